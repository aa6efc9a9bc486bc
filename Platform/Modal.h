#pragma once
// Modal dialogs with the class library's modal results.
//
// Every modal dialog of the system is shown through showModal(), so that tests can script it. A
// dialog ends its modal loop with done(mrOk), done(mrCancel) and so on; closing it from the title bar
// gives mrCancel.

#include <functional>

class QDialog;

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

} // namespace kv
