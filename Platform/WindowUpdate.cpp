#include "Platform/WindowUpdate.h"

#include <QPointer>
#include <QWidget>

namespace kv {
namespace {

QPointer<QWidget> &lockedSlot()
{
    static QPointer<QWidget> locked;
    return locked;
}

void unlock()
{
    QPointer<QWidget> &slot = lockedSlot();
    if (slot) {
        slot->setUpdatesEnabled(true);
        slot->update();
    }
    slot = nullptr;
}

} // namespace

bool LockWindowUpdate(QWidget *window)
{
    const bool wasLocked = !lockedSlot().isNull();
    unlock();
    if (!window)
        return wasLocked;
    QWidget *top = window->window();
    top->setUpdatesEnabled(false);
    lockedSlot() = top;
    return true;
}

QWidget *lockedWindow()
{
    return lockedSlot().data();
}

} // namespace kv
