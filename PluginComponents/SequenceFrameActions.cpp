#include "PluginComponents/SequenceFrameActions.h"

#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "PluginComponents/TPrintSequence.h"

namespace {

constexpr char TransferFailed[] = "An internal error occurred that prevented the download operation.\n"
                                  "Please try to download again.\n\nIf this error persists, please contact the "
                                  "system vendor.";

void errorBox(const char *text)
{
    kv::messageBox(text, "Error", kv::MB_OK | kv::MB_ICONSTOP);
}

} // namespace

void printChosenSequences(QWidget *owner, const std::function<int()> &printCurrent,
                          const std::function<int()> &printAll)
{
    int choice = 0;
    TPrintSequence form(owner, &choice);
    kv::showModal(form);
    if (choice == 1) {
        if (printCurrent() != 0)
            errorBox("Error Printing Autosequence.  Printing Cancelled");
    } else if (choice == 2) {
        if (printAll() != 0)
            errorBox("Error Printing Autosequences.  Printing Cancelled");
    }
}

bool runSequenceTransfer(const std::function<bool()> &transfer)
{
    try {
        return transfer();
    } catch (...) {
        errorBox(TransferFailed);
        return false;
    }
}
