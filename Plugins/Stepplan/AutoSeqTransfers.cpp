// The frame's transfers: the upload and the download of the instruction table and the
// autosequences, and the check of a downloaded table against the op-code definition files.
//
// A download is received into copies of the model, which replace the model only once the transfer
// has completed; so a failed, cancelled or broken download leaves both the model and the files as
// they were.

#include "Plugins/Stepplan/AutoSeqTransfers.h"
#include "Plugins/Stepplan/DefinitionFiles.h"
#include "Plugins/Stepplan/TAutoSeqEditFrame.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/DownloadThread.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/Progress.h"
#include "INSTR/TdownloadCommStruct.h"
#include "INSTR/TuploadCommStruct.h"
#include "INSTR/UploadThread.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

namespace {

constexpr char MarkerText[] = "**!!**UNRECOGNIZED OP CODE**!!**          ";
// The marker takes the first 40 characters of the text; a NUL follows them.
constexpr std::size_t MarkerLength = 40;

constexpr char UnrecognizedWarning[] =
    "ATTENTION!!\nDO NOT UPLOAD ANY DATA TO THE ANALYZER!!\n\nOne or more instructions contain unrecognized op "
    "codes.\nThe most likely reason for this is that the data is being\ndownloaded to a PC with an incomplete "
    "software configuration.\nPlease verify that the latest version of all purchased\nplugins have been "
    "installed (your product's distributor publishes the latest plugin versions on its download page)"
    ".\n\nA less likely possiblity is that the master instruction table\nwithin the analyzer has become "
    "corrupted.  If you have ensured\nthat the latest versions of the purchased plugins have been\ninstalled "
    "on your PC, then please contact your nearest\nsales or service representitive";

} // namespace

char readOpCodeDefinition(const std::string &path, int &sortNumber)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    std::string line1;
    std::string line2;
    const bool read = readDefinitionLine(file, line1) && readDefinitionLine(file, line2);
    std::fclose(file);
    // Line 1 must hold the op code and at least one more character.
    if (!read || line1.size() < 2)
        return 0;
    sortNumber = DefaultSortNumber;
    if (line2.size() >= 3 && line2[1] == ' ') {
        char flag = 0;
        char blank = 0;
        int number = DefaultSortNumber;
        if (std::sscanf(line2.c_str(), "%c%c%d", &flag, &blank, &number) == 3)
            sortNumber = number;
    }
    return line1[0];
}

void TAutoSeqEditFrame::validateInstructionOpCodes()
{
    try {
        const std::vector<std::string> files = listInstructionDefinitionFiles();
        if (files.empty()) {
            kv::messageBox(NoDefinitionFilesText, "ERROR!", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            return;
        }
        std::vector<char> known;
        std::vector<std::pair<char, int>> priorities;
        for (const std::string &path : files) {
            int sortNumber = DefaultSortNumber;
            const char opCode = readOpCodeDefinition(path, sortNumber);
            if (opCode == 0) {
                kv::messageBox(corruptDefinitionFileText(path), "ERROR", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
                return;
            }
            known.push_back(opCode);
            priorities.emplace_back(opCode, sortNumber);
        }
        // The definition with the lowest sort number stands in; among equals the first one read.
        const char replacement = std::min_element(priorities.begin(), priorities.end(), [](const auto &a, const auto &b) {
                                     return a.second < b.second;
                                 })->first;

        bool rewritten = false;
        for (TInstr &entry : instrTable) {
            if (entry.opCode == 0 || std::find(known.begin(), known.end(), entry.opCode) != known.end())
                continue;
            entry.opCode = replacement;
            std::memcpy(entry.text, MarkerText, MarkerLength);
            entry.text[MarkerLength] = 0;
            entry.category = ' ';
            rewritten = true;
        }
        if (rewritten)
            kv::messageBox(UnrecognizedWarning, "UNRECOGNIZED OP CODE", kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
    } catch (...) {
        kv::messageBox("Error Validating Op Codes", "Error", kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
    }
}

void TAutoSeqEditFrame::BtnUploadClick()
{
    try {
        // Declared in the order of creation, so that they are released in the reverse order.
        std::unique_ptr<TuploadCommStruct> request;
        std::unique_ptr<TcomSelectFrm> settings;
        std::unique_ptr<TfrmProgress> progress;
        std::unique_ptr<TuploadThread> thread;

        request = std::make_unique<TuploadCommStruct>(&instrTable, &testProcedures, &userTesters, &inspectionSequences);
        request->transferFlags = TransferInstructions | TransferAutosequences;
        BtnBackupClick();

        settings = std::make_unique<TcomSelectFrm>(nullptr, true);
        settings->setWindowTitle("Communication Settings");
        if (kv::showModal(*settings) != kv::mrOk)
            return;
        request->direction = 0;
        settings->copyLinkChoice(*request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);

        progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        thread = std::make_unique<TuploadThread>(true, progress.get(), hostInfo);
        request->worker = thread.get();
        kv::showModal(*progress);
        progress->applyCompletedTransfer();
    } catch (const std::exception &error) {
        kv::showMessage(error.what());
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the upload operation.\nPlease try to upload again.",
                       "Error", kv::MB_OK | kv::MB_ICONSTOP);
    }
}

void TAutoSeqEditFrame::BtnDownloadClick()
{
    bool committed = false;
    try {
        // The download lands in copies; the model takes them only after a completed transfer.
        std::vector<TInstr> receivedTable = instrTable;
        TEST_PROCEDURE receivedProcedures = testProcedures;
        USER_AUTO receivedTesters = userTesters;
        INSP_AUTO receivedInspection = inspectionSequences;

        std::unique_ptr<TdownloadCommStruct> request;
        std::unique_ptr<TcomSelectFrm> settings;
        std::unique_ptr<TfrmProgress> progress;
        std::unique_ptr<TdownloadThread> thread;

        request = std::make_unique<TdownloadCommStruct>(&receivedTable, &receivedProcedures, &receivedTesters,
                                                        &receivedInspection);
        request->transferFlags = TransferInstructions | TransferAutosequences;

        settings = std::make_unique<TcomSelectFrm>(nullptr, false);
        settings->setWindowTitle("Communication Settings");
        if (kv::showModal(*settings) != kv::mrOk)
            return;
        request->direction = 1;
        settings->copyLinkChoice(*request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);

        progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        thread = std::make_unique<TdownloadThread>(true, progress.get(), hostInfo);
        request->worker = thread.get();
        const int result = kv::showModal(*progress);
        const bool applied = progress->applyCompletedTransfer();
        if (result != kv::mrOk || !applied)
            return;

        instrTable.swap(receivedTable);
        testProcedures.swap(receivedProcedures);
        userTesters.swap(receivedTesters);
        inspectionSequences.swap(receivedInspection);
        committed = true;

        validateInstructionOpCodes();
        refreshDisplay(2);
        thread.reset();
        progress.reset();
        settings.reset();
        BtnBackupClick();
    } catch (...) {
        kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                       "again.\n\nIf this error persists, please contact the system vendor.",
                       "Error", kv::MB_OK | kv::MB_ICONSTOP);
        // A download that completed is kept; anything less leaves the files alone.
        if (committed)
            BtnBackupClick();
    }
}
