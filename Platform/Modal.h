#pragma once
// Modal dialogs with the class library's modal results.
//
// Every modal dialog of the system is shown through showModal(), so that tests can script it. A
// dialog ends its modal loop with done(mrOk), done(mrCancel) and so on; closing it from the title bar
// gives mrCancel.
//
// The modal loops that run now (showModal's and messageBox's real ones) are kept in the order they
// were opened. Loops nest: a loop can only return after every loop opened above it, so a dialog that
// is told to end while a box is still open above it (a worker's box carried to the GUI thread, say)
// asks hasModalAbove() and ends once the box is gone, rather than vanishing beneath it.

#include <functional>

class QDialog;
class QObject;
class QWidget;

namespace kv {

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

using ModalHandler = std::function<int(QDialog &)>;

// Shows the dialog modally on the GUI thread and returns its modal result.
int showModal(QDialog &dialog);

// Installs a handler in place of the real modal loop and returns the previous one. An empty handler
// restores the real loop.
ModalHandler setModalHandler(ModalHandler handler);

// The real modal loop, for handlers that script a dialog and then let it run.
int execModal(QDialog &dialog);

// Runs the dialog's own exec() as one of the open modal loops and returns what exec() gives. GUI
// thread only; the message boxes' real loop uses it too.
int runModalLoop(QDialog &dialog);

// True while a modal loop opened after the one of widget runs. False when widget runs no modal loop.
// GUI thread only.
bool hasModalAbove(const QWidget &widget);

// Queues then on context once no modal loop runs above the one of widget (checked each time a loop
// ends); nothing when context is gone by then. GUI thread only.
void whenNoModalAbove(const QWidget &widget, QObject *context, std::function<void()> then);

} // namespace kv
