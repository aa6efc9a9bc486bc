// The instruction table editor's exchanges of the whole table with the outside: CSV import and
// export, the printed listing and the synchronisation from the analyzer.

#include "INSTR/instEdit.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/InstSyncThread.h"
#include "INSTR/InstrCsv.h"
#include "INSTR/InstrTable.h"
#include "INSTR/Progress.h"
#include "INSTR/TsyncCommStruct.h"
#include "INSTR/InstructionListing.h"
#include "Platform/AnsiText.h"
#include "Platform/DialogFolder.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Printer.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <cstdio>
#include <memory>

// Prints the grid's texts, so the listing has the rows and order currently shown; cancelling the
// print dialog prints nothing.
void TinstructionEditorForm::btnPrintClick()
{
    if (!kv::showPrintDialog(this))
        return;
    printInstructionListing(kv::currentPrinter(), gridTexts());
}

// Adds the file's instructions to the caller's table in place. Afterwards the grid is rebuilt with
// the sort code at 0 and the filter reset, even when the file dialog was cancelled. Only a
// non-zero import result returns before that rebuild.
void TinstructionEditorForm::btnImportClick()
{
    // Without a table, from the designer's constructor, there is nothing to import into.
    if (!instrTable)
        return;
    QFileDialog instTableOpenDlg(nullptr, "Import Instructions", kv::dialogStartFolder(QDir::currentPath()),
                                 "Comma Separated Files (*.csv *.CSV)");
    instTableOpenDlg.setOption(QFileDialog::DontUseNativeDialog);
    instTableOpenDlg.setFileMode(QFileDialog::ExistingFile);
    instTableOpenDlg.setAcceptMode(QFileDialog::AcceptOpen);
    instTableOpenDlg.setDefaultSuffix("csv");
    if (kv::showModal(instTableOpenDlg) == kv::mrOk && !instTableOpenDlg.selectedFiles().isEmpty()) {
        const std::string file = instTableOpenDlg.selectedFiles().first().toStdString();
        try {
            const int result = importInstructionsCsv(*instrTable, file);
            // -1 is reported as a file I/O error, and any other non-zero value as an unhandled
            // exception.
            if (result != 0) {
                char text[1024];
                std::snprintf(text, sizeof text,
                              "An error occurred while importing the instrucitons.\nAn error code of %d was "
                              "returned - %s.",
                              result, result == -1 ? "File I/O Error" : "Unhandled Exception");
                kv::messageBox(text, "ERROR", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
                return;
            }
        } catch (const TinstListOverflowException &) {
            kv::messageBox("WARNING!\n\nNot all instructions could be imported because there\nwas insufficient "
                           "space in the Instruction Table to\ninsert all of the instructions from the specified "
                           "file.",
                           "OVERFLOW", kv::MB_ICONEXCLAMATION | kv::MB_TASKMODAL);
        }
    }
    sortCode_ = 0;
    filter.reset();
    applyFilter();
    refreshGrid(1);
    // Edit and Delete need a shown row to act on.
    btnEditInst->setEnabled(!shownIndexes_.empty());
    btnDelete->setEnabled(!shownIndexes_.empty());
}

// Writes the whole table, not the filtered view, to instructionCsvPath.
void TinstructionEditorForm::btnExportClick()
{
    if (instrTable)
        exportInstructionsCsv(*instrTable, instructionCsvPath());
}

// The settings dialog chooses the link, then the progress dialog runs the transfer thread. Only
// when that dialog was not cancelled and applyCompletedTransfer reports success are the grid
// rebuilt and the table saved to Data\mit.dat.
void TinstructionEditorForm::btnSyncClick()
{
    if (!instrTable)
        return;
    try {
        // Released in the reverse order of creation on every way out: thread, progress dialog,
        // settings dialog, request. Destroying the thread waits until it has ended.
        const auto request = std::make_unique<TsyncCommStruct>(instrTable);
        const auto settings = std::make_unique<TcomSelectFrm>(nullptr, false);
        settings->setWindowTitle("Communication Settings");
        if (kv::showModal(*settings) == kv::mrCancel)
            return;
        request->direction = 1;
        // hostInfo's default port, or kvDefaultPort when the editor has no host info.
        settings->copyLinkChoice(*request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);
        const auto progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        const auto thread = std::make_unique<TinstSyncThread>(true, progress.get(), hostInfo);
        // Links the request to the thread; the progress dialog already holds the request.
        request->worker = thread.get();
        const int result = kv::showModal(*progress);
        // Called before the dialog result is checked, so it runs even after Cancel.
        const bool applied = progress->applyCompletedTransfer();
        if (result == kv::mrCancel || !applied)
            return;

        sortCode_ = 0;
        filter.reset();
        applyFilter();
        refreshGrid(1);
        // A failed save only shows an error; the synchronised entries stay in the table in memory.
        if (writeInstructionFile(*instrTable, kv::programPath("Data\\mit.dat")) != 0)
            kv::messageBox("An error occured while backing up the master instruction table", "File Error",
                           kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    } catch (const std::exception &e) {
        // The exception's own text is shown; any other thrown value gets the generic message
        // below.
        kv::messageBox(e.what(), "KV480pc", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                       "again.\n\nIf this error persists, please contact the system vendor.",
                       "Error", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    }
}
