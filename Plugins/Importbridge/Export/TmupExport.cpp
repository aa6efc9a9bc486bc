/*
 * Drives the export: asks for the target file name, downloads records, items and tables under the
 * progress dialog, writes the table files, and hands copies of the received data to a new
 * generation window. startExportDownload() owns the request, progress dialog and thread for one
 * transfer, and it fills the caller's ExportBuffers only through the request's apply(). TmupExport
 * keeps one window at a time through a QPointer. A busy_ flag covers the whole call, since every
 * step runs the event loop.
 */
#include "Plugins/Importbridge/Export/TmupExport.h"

#include "INSTR/Progress.h"
#include "Platform/Clock.h"
#include "Platform/DialogFolder.h"
#include "Platform/HostRecords.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Plugins/Importbridge/Export/TGenerateMup.h"
#include "Plugins/Importbridge/Export/TdownloadCommStruct.h"
#include "Plugins/Importbridge/Export/TdownloadThread.h"
#include "Plugins/Reportloom/InstructionTableFiles.h"

#include <QFileDialog>
#include <QStringList>
#include <cstring>

namespace importbridge {

namespace {

constexpr char InternalErrorText[] =
    "An internal error occurred that prevented the download operation.\nPlease try to download again.\n\nIf this "
    "error persists, please contact the system vendor.";

// Program-relative path of the downloaded test procedure table.
std::string testProcedurePath()
{
    return kv::programPath("DATA\\testProc.tmp");
}

// The save dialog; an empty name when the user cancels.
std::string askMupFileName(QWidget *owner, const std::string &initialFolder)
{
    QFileDialog SaveDialogMup(owner, "Save Reroduvi32 MUP file");
    SaveDialogMup.setObjectName("SaveDialogMup");
    SaveDialogMup.setOption(QFileDialog::DontUseNativeDialog);
    SaveDialogMup.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets .mup appended.
    SaveDialogMup.setDefaultSuffix("mup");
    SaveDialogMup.setNameFilter("MUP files (*.mup *.MUP)");
    SaveDialogMup.setDirectory(kv::dialogStartFolder(QString::fromStdString(initialFolder)));
    SaveDialogMup.selectFile(proposedMupFileName(kv::now()));
    if (kv::showModal(SaveDialogMup) != kv::mrOk)
        return {};
    const QStringList chosen = SaveDialogMup.selectedFiles();
    // An accepted dialog with no selection also yields an empty name, which the caller treats as a
    // cancel.
    return chosen.isEmpty() ? std::string() : chosen.first().toStdString();
}

// The tables name this download's procedures and steps: they land together, or are reported and
// their stale copies removed.
void writeTableFiles(const ExportBuffers &buffers)
{
    const auto file = [](std::string path, const std::vector<std::uint8_t> &table) {
        return DownloadFile{std::move(path), {reinterpret_cast<const char *>(table.data()), table.size()}, true};
    };
    std::vector<DownloadFile> files{file(testProcedurePath(), buffers.testProcedures)};
    // An empty master table means no items came, so neither instruction table file is written; the
    // procedure file is always in the set.
    if (!buffers.masterTable.empty()) {
        files.push_back(file(masterTablePath(), buffers.masterTable));
        files.push_back(file(proprietaryTablePath(), buffers.proprietaryTable));
    }
    saveDownloadFiles(files);
}

InstructionTables tablesOf(const ExportBuffers &buffers)
{
    InstructionTables tables;
    tables.masterPresent = !buffers.masterTable.empty();
    const auto split = [](const std::vector<std::uint8_t> &image, std::vector<InstructionRecord> &table) {
        // Only whole records are kept, so a trailing partial record is dropped; an empty image
        // gives an empty table and skips the memcpy.
        table.resize(image.size() / INSTRUCTION_RECORD_SIZE);
        if (!table.empty())
            std::memcpy(table.data(), image.data(), table.size() * INSTRUCTION_RECORD_SIZE);
    };
    split(buffers.masterTable, tables.master);
    split(buffers.proprietaryTable, tables.proprietary);
    return tables;
}

} // namespace

QString proposedMupFileName(const QDateTime &when)
{
    return when.toString("MMddHHmm") + ".mup";
}

int startExportDownload(const ExportLink &link, _hostInfoStruct *hostInfo, ExportBuffers &buffers)
{
    try {
        // Declared in the order of creation, so that they are released in the reverse order.
        auto request = std::make_unique<TdownloadCommStruct>(buffers.records.data(), buffers.items.data(),
                                                             &buffers.kvi, &buffers);
        // Direction 1 is the value the download requests in ImportTransfers also set; the upload
        // request sets 0.
        request->direction = 1;
        request->linkType = link.linkType;
        // Only the fields of the chosen link are copied; link type 0 or any other value leaves the
        // address and ports at the request's defaults.
        if (link.linkType == 1) {
            std::copy(std::begin(link.ipAddress), std::end(link.ipAddress), request->ipAddress);
            request->tcpPort = link.tcpPort;
        } else if (link.linkType == 2) {
            request->comPort = link.comPort;
        }
        auto progress = std::make_unique<TfrmProgress>(nullptr, request.get());
        progress->setDirectionChecked(false);
        auto thread = std::make_unique<TdownloadThread>(progress.get(), hostInfo);
        request->worker = thread.get();
        const int result = kv::showModal(*progress);
        // The table files are written only when the transfer completed and the dialog returned
        // mrOk.
        if (!progress->applyCompletedTransfer() || result != kv::mrOk)
            return 1;
        writeTableFiles(buffers);
        return 0;
    } catch (...) {
        kv::messageBox(InternalErrorText, "Error", kv::MB_OK | kv::MB_ICONSTOP);
        return 1;
    }
}

TmupExport::TmupExport(QWidget *owner) : owner_(owner)
{
}

TmupExport::~TmupExport()
{
    // QPointer yields null once the window is gone, and deleting null does nothing.
    delete mupWindow_.data();
}

bool TmupExport::isGenerating() const
{
    // Having no window yet counts as not generating.
    return mupWindow_ && mupWindow_->isGenerating();
}

void TmupExport::cancelGeneration()
{
    if (isGenerating())
        mupWindow_->BtnCancelClick();
}

bool TmupExport::exportTestRecords(const ExportLink &link, _hostInfoStruct *hostInfo, const std::string &initialFolder)
{
    // Every step below lets the event loop run; a second press meanwhile has nothing to do.
    if (busy_)
        return false;
    busy_ = true;
    // Clears busy_ on every return below, the early ones included.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{busy_};

    // The name is asked first, so a cancelled save dialog costs no transfer.
    const std::string fileName = askMupFileName(owner_, initialFolder);
    if (fileName.empty())
        return false;
    auto buffers = std::make_unique<ExportBuffers>();
    if (startExportDownload(link, hostInfo, *buffers) != 0)
        return false;

    MupSources sources;
    sources.kvi = buffers->kvi;
    // Only the counted items and records are copied; the rest of the fixed-size buffers is left
    // behind.
    sources.items.assign(buffers->items.begin(), buffers->items.begin() + buffers->itemCount());
    sources.testProcedures = buffers->testProcedures;
    sources.instructions = tablesOf(*buffers);
    std::vector<TEST_REC> records(buffers->records.begin(), buffers->records.begin() + buffers->recordCount());

    // The old window cannot be generating here: a generation only runs inside this call, and busy_
    // refuses a second call.
    delete mupWindow_.data();
    mupWindow_ = new TGenerateMup(owner_, std::move(sources), std::move(records));
    mupWindow_->show();
    // The result is the generation's own: false after Cancel or a failed write.
    return mupWindow_->generateMupFile(fileName);
}

} // namespace importbridge
