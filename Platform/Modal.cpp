/*
 * Runs modal dialogs while keeping a stack of the widgets whose exec() loops are active, plus
 * callbacks waiting for the loops above a widget to end. runModalLoop registers the dialog for the
 * duration of exec(). When a loop ends, its registration removes it and queues each waiter whose
 * widget no longer has a loop above it, dropping waiters whose context object is gone. showModal
 * crosses to the GUI thread and lets an installed handler replace the real loop; execModal maps
 * Qt's rejected result to mrCancel.
 */
#include "Platform/Modal.h"

#include "Platform/GuiThread.h"

#include <QDialog>
#include <QPointer>
#include <algorithm>
#include <mutex>
#include <vector>

namespace kv {
namespace {

std::mutex handlerMutex;
ModalHandler &currentHandler()
{
    static ModalHandler handler;
    return handler;
}

// GUI thread only: the widgets whose modal loops run, innermost last, and who waits for them.
struct OpenLoops {
    struct Waiter {
        const QWidget *widget;
        QPointer<QObject> context;
        std::function<void()> then;
    };
    std::vector<const QWidget *> loops;
    std::vector<Waiter> waiters;
};

OpenLoops &openLoops()
{
    static OpenLoops open;
    return open;
}

// Example: with loops [A, B], A has B above it and B has none. A widget that is not in the list
// counts as having none.
bool loopAbove(const OpenLoops &open, const QWidget *widget)
{
    const auto own = std::find(open.loops.begin(), open.loops.end(), widget);
    return own != open.loops.end() && own + 1 != open.loops.end();
}

// Ends the registration when exec() returns, however it returns, and hands the waiters whose
// widget is now on top their call.
class LoopRegistration {
public:
    explicit LoopRegistration(const QWidget &widget) : widget_(widget) { openLoops().loops.push_back(&widget_); }
    ~LoopRegistration()
    {
        OpenLoops &open = openLoops();
        // The search runs from the top, and the reverse iterator is converted back to erase
        // exactly the element found, so if one widget ran two nested loops the innermost entry
        // goes.
        const auto own = std::find(open.loops.rbegin(), open.loops.rend(), &widget_);
        if (own != open.loops.rend())
            open.loops.erase(std::next(own).base());
        std::vector<OpenLoops::Waiter> ready;
        // stable_partition keeps the still-blocked waiters in front in their order; the rest move
        // to ready in the order they were registered.
        const auto waiting = std::stable_partition(open.waiters.begin(), open.waiters.end(),
                                                   [&open](const OpenLoops::Waiter &w) {
                                                       return w.context && loopAbove(open, w.widget);
                                                   });
        std::move(waiting, open.waiters.end(), std::back_inserter(ready));
        open.waiters.erase(waiting, open.waiters.end());
        // Each call is queued on its context rather than called here, so a context deleted before
        // the event loop reaches it drops the call.
        for (OpenLoops::Waiter &w : ready)
            if (w.context)
                QMetaObject::invokeMethod(w.context, std::move(w.then), Qt::QueuedConnection);
    }
    LoopRegistration(const LoopRegistration &) = delete;
    LoopRegistration &operator=(const LoopRegistration &) = delete;

private:
    const QWidget &widget_;
};

} // namespace

int runModalLoop(QDialog &dialog)
{
    const LoopRegistration registration(dialog);
    return dialog.exec();
}

int execModal(QDialog &dialog)
{
    const int result = runModalLoop(dialog);
    // QDialog::reject() (Escape, the title bar's close) ends with 0; the class library gave mrCancel.
    return result == QDialog::Rejected ? mrCancel : result;
}

int showModal(QDialog &dialog)
{
    int result = mrCancel;
    runOnGuiThread([&] {
        ModalHandler handler;
        {
            std::lock_guard lock(handlerMutex);
            handler = currentHandler();
        }
        result = handler ? handler(dialog) : execModal(dialog);
    });
    return result;
}

ModalHandler setModalHandler(ModalHandler handler)
{
    std::lock_guard lock(handlerMutex);
    ModalHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

bool hasModalAbove(const QWidget &widget)
{
    return loopAbove(openLoops(), &widget);
}

void whenNoModalAbove(const QWidget &widget, QObject *context, std::function<void()> then)
{
    // A null context leaves nowhere to queue then, so the request is dropped.
    if (!context)
        return;
    if (!hasModalAbove(widget)) {
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        return;
    }
    // The widget pointer is only compared and never dereferenced, so a widget whose loop has ended
    // matches nothing and its waiter is released at the next loop end.
    openLoops().waiters.push_back({&widget, context, std::move(then)});
}

} // namespace kv
