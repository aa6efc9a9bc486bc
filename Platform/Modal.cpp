#include "Platform/Modal.h"

#include "Platform/GuiThread.h"

#include <QDialog>
#include <mutex>

namespace kv {
namespace {

std::mutex handlerMutex;
ModalHandler &currentHandler()
{
    static ModalHandler handler;
    return handler;
}

} // namespace

int execModal(QDialog &dialog)
{
    const int result = dialog.exec();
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

} // namespace kv
