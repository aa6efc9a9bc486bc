/*
 * The converter window: two panels share one place above a row of four large buttons, the
 * directory and account entry when idle and the progress bar during an import. Choosing a
 * directory refills the account list, and the account then decides which three MTEXPORT files go
 * into the model and whether Import can be pressed. An import asks for confirmation, checks the
 * link, swaps the panels and walks the model's steps in order. Transfers run under a modal
 * progress dialog. Closing writes the directory and account to Importbridge.ini, saves the
 * conversion options and hands control back to the frame. The running_ flag, the model's cancel
 * flag and closeAfterExport_ are shared between the handlers.
 */
#include "Plugins/Importbridge/TReroduviForm.h"

#include "PluginComponents/TpluginfrmProgress.h"
#include "Platform/AnsiText.h"
#include "Platform/DialogFolder.h"
#include "Platform/HostRecords.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Importbridge/ImportTransfers.h"
#include "Plugins/Importbridge/ReroduviSearch.h"
#include "Plugins/Importbridge/TImportbridgeFrame.h"
#include "Plugins/Importbridge/TReroduviOptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char SettingsFile[] = "Importbridge.ini";
constexpr int ClientWidth = 528;
constexpr int ClientHeight = 191;
constexpr int PanelHeight = 121;
constexpr int EditDirWidth = 393;
constexpr int ProgressWidth = 489;
constexpr int ButtonWidth = 105;
constexpr int ButtonHeight = 41;
// The bar's upper end. model.stepProgress adds one per call, and a successful run sets the bar
// straight to the maximum, so the bar ends full even when fewer steps were counted.
constexpr int ProgressMaximum = 2044;

constexpr char OverwriteQuestion[] =
    "All category Z instructions, test procedure, and equipment record data\nused by KV480pc will be "
    "overwritten with imported Reroduvi32 data.\n\nPrior to importing, a backup of the current data will be "
    "made\nautomatically. Backup And Restore of the KV480pc main menu\ncan optionally be used to restore this "
    "data later, if desired.";

// A task-modal error box with only OK, used for the run's own abort messages.
void errorBox(const std::string &text, const char *caption)
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
}

// The button is at least the designed 105 by 41 and grows to its size hint where the font or a
// two-line caption needs more.
QPushButton *bigButton(const QString &caption, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumSize(std::max(ButtonWidth, button->sizeHint().width()),
                           std::max(ButtonHeight, button->sizeHint().height()));
    return button;
}

// Shown when preparing or running a transfer throws. Unlike errorBox, it is not task-modal.
void transferError()
{
    kv::messageBox(InternalErrorText, "Error", kv::MB_OK | kv::MB_ICONERROR);
}

// One transfer on the chosen link under the progress dialog, whose first showing starts the thread:
// 0 when it completed (and the received data were applied), 1 when it failed or was cancelled.
template <typename Thread, typename Request>
int runTransfer(Request &request, const LinkChoice &link, _hostInfoStruct *hostInfo)
{
    // The request takes the chosen link's settings before the progress dialog is built on it.
    link.copyTo(request);
    TpluginfrmProgress progress(nullptr, &request);
    Thread thread(true, hostInfo, &progress);
    request.worker = &thread;
    const int result = kv::showModal(progress);
    // This runs on both outcomes. mrOk maps to 0 and every other result to 1, the same "zero is
    // success" rule that runImport's other steps use.
    progress.applyCompletedTransfer();
    return result == kv::mrOk ? 0 : 1;
}

} // namespace

TReroduviForm::TReroduviForm(TImportbridgeFrame *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      frame(owner), hostInfo(hostInfo), hostPaths(hostPaths)
{
    buildForm();
    // The bar gets one step per call. processEvents lets a Cancel click reach its handler, which
    // sets model.cancel, while a conversion is still running. buildForm must come first, since the
    // lambda uses ProgressBarSave.
    model.stepProgress = [this] { ProgressBarSave->setValue(ProgressBarSave->value() + 1); };
    model.processMessages = [] { QApplication::processEvents(); };
    // The options are loaded only after both callbacks are set.
    model.loadOptions();
}

TReroduviForm::~TReroduviForm()
{
    // This saves the settings and options but does not call back into the frame.
    closingSteps(false);
}

void TReroduviForm::buildForm()
{
    setObjectName("TReroduviForm");
    setWindowTitle("KV480pc Importbridge");

    PanelConvert = new QWidget(this);
    PanelConvert->setObjectName("PanelConvert");
    LabelDesc = new QLabel("Reroduvi32 Directory", PanelConvert);
    LabelDesc->setObjectName("LabelDesc");
    EditDir = new QLineEdit(PanelConvert);
    EditDir->setObjectName("EditDir");
    EditDir->setMinimumWidth(EditDirWidth);
    BtnBrowse = new QPushButton("Browse...", PanelConvert);
    BtnBrowse->setObjectName("BtnBrowse");
    LabelAccount = new QLabel("Account Number", PanelConvert);
    LabelAccount->setObjectName("LabelAccount");
    ComboAccount = new QComboBox(PanelConvert);
    ComboAccount->setObjectName("ComboAccount");
    ComboAccount->setMinimumContentsLength(8);
    BtnOptions = new QPushButton("Options...", PanelConvert);
    BtnOptions->setObjectName("BtnOptions");
    // Grid rows: the directory label, then the edit with Browse, then the account label, then the
    // combo with Options.
    auto *convert = new QGridLayout(PanelConvert);
    convert->addWidget(LabelDesc, 0, 0, 1, 2);
    convert->addWidget(EditDir, 1, 0);
    convert->addWidget(BtnBrowse, 1, 1);
    convert->addWidget(LabelAccount, 2, 0, 1, 2);
    auto *account = new QHBoxLayout;
    account->addWidget(ComboAccount);
    account->addStretch();
    convert->addLayout(account, 3, 0);
    convert->addWidget(BtnOptions, 3, 1);

    PanelProgress = new QWidget(this);
    PanelProgress->setObjectName("PanelProgress");
    LabelProgress = new QLabel("Converting instructions...", PanelProgress);
    LabelProgress->setObjectName("LabelProgress");
    ProgressBarSave = new QProgressBar(PanelProgress);
    ProgressBarSave->setObjectName("ProgressBarSave");
    ProgressBarSave->setMinimumWidth(ProgressWidth);
    ProgressBarSave->setRange(0, ProgressMaximum);
    ProgressBarSave->setValue(0);
    BtnOK = new QPushButton("OK", PanelProgress);
    BtnOK->setObjectName("BtnOK");
    BtnCancel = new QPushButton("Cancel", PanelProgress);
    BtnCancel->setObjectName("BtnCancel");
    auto *progress = new QVBoxLayout(PanelProgress);
    progress->addWidget(LabelProgress);
    progress->addWidget(ProgressBarSave);
    auto *progressButtons = new QHBoxLayout;
    progressButtons->addStretch();
    progressButtons->addWidget(BtnOK);
    progressButtons->addWidget(BtnCancel);
    progress->addLayout(progressButtons);
    // The two panels lie on top of each other: one height for both, so the window keeps its size.
    const int panelHeight = std::max({PanelHeight, convert->sizeHint().height(), progress->sizeHint().height()});
    PanelConvert->setFixedHeight(panelHeight);
    PanelProgress->setFixedHeight(panelHeight);
    PanelProgress->hide();

    BtnImport = bigButton("Import\nReroduvi32 Data", "BtnImport", this);
    // Import stays disabled until DirChange finds all three export files.
    BtnImport->setEnabled(false);
    BtnExport = bigButton("Export\nTest Reports", "BtnExport", this);
    BtnHelp = bigButton("Help", "BtnHelp", this);
    BtnExit = bigButton("Close", "BtnExit", this);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {BtnImport, BtnExport, BtnHelp, BtnExit})
        buttons->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PanelConvert);
    layout->addWidget(PanelProgress);
    layout->addLayout(buttons);
    // A single border: the size is fixed, grown from the design where the font needs it.
    setFixedSize(std::max(ClientWidth, layout->sizeHint().width()), std::max(ClientHeight, layout->sizeHint().height()));

    // Typing in the directory refills the accounts. A new account then resolves the files again.
    connect(EditDir, &QLineEdit::textChanged, this, [this] { EditDirChange(); });
    connect(ComboAccount, &QComboBox::currentIndexChanged, this, [this] { DirChange(); });
    connect(BtnBrowse, &QPushButton::clicked, this, [this] { BtnBrowseClick(); });
    connect(BtnOptions, &QPushButton::clicked, this, [this] { BtnOptionsClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { resetProgress(); });
    // Cancel only raises the flag; the model's conversions look at it between lines.
    connect(BtnCancel, &QPushButton::clicked, this, [this] { model.cancel = true; });
    connect(BtnImport, &QPushButton::clicked, this, [this] { BtnImportClick(); });
    connect(BtnExport, &QPushButton::clicked, this, [this] { BtnExportClick(); });
    connect(BtnHelp, &QPushButton::clicked, this, [this] { BtnHelpClick(); });
    connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
}

void TReroduviForm::findReroduviDirectory()
{
    const kv::TIniFile ini(kv::programPath(SettingsFile));
    const std::string saved = ini.ReadString("Paths", "ReroduviDirectory", "");
    // Clearing first means that setting the saved path is a text change, so the account list is
    // rebuilt at every showing.
    EditDir->setText(QString());
    bool found = false;
    if (!saved.empty() && reroduvi::hasExportFiles(saved)) {
        EditDir->setText(kv::fromAnsi(saved));
        const QString account = kv::fromAnsi(ini.ReadString("Paths", "Account", ""));
        int chosen = -1;
        // If several items match, the last one wins. If none matches, the first account chosen by
        // EditDirChange stays.
        for (int i = 0; i < ComboAccount->count(); ++i)
            if (ComboAccount->itemText(i) == account)
                chosen = i;
        if (chosen >= 0) {
            ComboAccount->setCurrentIndex(chosen);
            // setCurrentIndex emits no signal when the index is unchanged, so the files are
            // resolved explicitly here.
            DirChange();
        }
        found = true;
    } else {
        // Only when the saved path is empty or has no export files are the fixed drives searched.
        // No saved account is restored on this path.
        const std::string folder = reroduvi::searchFixedDrives();
        if (!folder.empty()) {
            EditDir->setText(kv::fromAnsi(folder));
            found = true;
        }
    }
    if (found) {
        LabelDesc->setText("Reroduvi32 Directory");
        return;
    }
    // Nothing was found: the edit is left empty, the user is told, and focus goes to Browse.
    EditDir->setText(QString());
    kv::messageBox("Could not find medTester 5000 export files.\nPlease use the Browse button to select the "
                   "Reroduvi32 directory.",
                   "Reroduvi32 directory not found", kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
    BtnBrowse->setFocus();
}

void TReroduviForm::EditDirChange()
{
    // The blocker stops clear and addItem from calling DirChange once per change. The single call
    // at the end does the work instead.
    const QSignalBlocker blocker(ComboAccount);
    ComboAccount->clear();
    for (const std::string &name : reroduvi::accountNames(kv::toAnsi(EditDir->text())))
        ComboAccount->addItem(kv::fromAnsi(name));
    // Index 0 selects the first account; -1 is used when the directory has no accounts, so
    // DirChange then looks directly in the directory.
    ComboAccount->setCurrentIndex(ComboAccount->count() > 0 ? 0 : -1);
    DirChange();
}

void TReroduviForm::DirChange()
{
    // For example, "C:/Reroduvi32" with account "1001" gives the base "C:/Reroduvi32/1001/", and
    // MTEXPORT.ITM, .LST and .IDN are looked up under it.
    std::string base = reroduvi::withSeparator(kv::toAnsi(EditDir->text()));
    if (ComboAccount->currentIndex() >= 0)
        base += kv::toAnsi(ComboAccount->currentText()) + "/";
    std::string paths[3];
    const char *const names[3] = {"MTEXPORT.ITM", "MTEXPORT.LST", "MTEXPORT.IDN"};
    for (int i = 0; i < 3; ++i) {
        paths[i] = reroduvi::findFile(base, names[i]);
        if (paths[i].empty()) {
            // If any file is missing, the model keeps its earlier paths but Import is disabled.
            BtnImport->setEnabled(false);
            return;
        }
    }
    model.itmPath = paths[0];
    model.lstPath = paths[1];
    model.idnPath = paths[2];
    // During a run, Import stays off; setRunning(false) calls here again afterwards.
    BtnImport->setEnabled(!running_);
}

void TReroduviForm::BtnBrowseClick()
{
    QFileDialog picker(this, "Select Reroduvi32 directory", kv::dialogStartFolder(EditDir->text()));
    picker.setObjectName("SelectReroduviDirectory");
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly, true);
    if (kv::showModal(picker) != kv::mrOk || picker.selectedFiles().isEmpty())
        return;
    // The chosen folder gets a trailing separator. Setting the text refills the accounts through
    // EditDirChange.
    EditDir->setText(kv::fromAnsi(reroduvi::withSeparator(kv::toAnsi(picker.selectedFiles().first()))));
}

void TReroduviForm::BtnOptionsClick()
{
    // The dialog edits model.options in place. The options reach disk only in closingSteps.
    TReroduviOptions::execute(this, &model.options);
}

void TReroduviForm::BtnHelpClick()
{
    kv::htmlHelp(kv::programPath("Importbridge.chm"), "Importbridge.html");
}

void TReroduviForm::BtnExportClick()
{
    if (running_)
        return;
    setRunning(true);
    if (checkLink(link)) {
        importbridge::ExportLink chosen;
        chosen.linkType = link.linkType;
        // The link fields are copied one by one into the export's own link type.
        std::copy(std::begin(link.ipAddress), std::end(link.ipAddress), chosen.ipAddress);
        chosen.tcpPort = link.tcpPort;
        chosen.comPort = link.comPort;
        // Unlike DirChange, the folder gets no trailing "/" after the account.
        QString folder = QString::fromStdString(reroduvi::withSeparator(EditDir->text().toStdString()));
        if (ComboAccount->currentIndex() >= 0)
            folder += ComboAccount->currentText();
        mupExport.exportTestRecords(chosen, hostInfo, folder.toStdString());
    }
    setRunning(false);
    // Close was pressed while the export was generating. Closing, deferred until now, finishes
    // here once the export has returned.
    if (closeAfterExport_) {
        closeAfterExport_ = false;
        closingSteps(true);
    }
}

void TReroduviForm::resetProgress()
{
    PanelConvert->show();
    PanelProgress->hide();
    ProgressBarSave->setValue(0);
}

int TReroduviForm::backupData()
{
    // -1 means the host offers no backup function. runImport treats any nonzero value as failure.
    if (!hostInfo || !hostInfo->backupFunc)
        return -1;
    return hostInfo->backupFunc("Reroduvi Backup");
}

void TReroduviForm::setProgressText(const char *text)
{
    LabelProgress->setText(text);
    // repaint paints at once, so the label changes even though the steps that follow do not return
    // to the event loop.
    LabelProgress->repaint();
}

void TReroduviForm::setRunning(bool running)
{
    running_ = running;
    for (QPushButton *button : {BtnExport, BtnOptions, BtnBrowse})
        button->setEnabled(!running);
    if (running)
        BtnImport->setEnabled(false);
    else
        DirChange();
}

void TReroduviForm::BtnImportClick()
{
    if (running_)
        return;
    // The question comes before anything changes. Cancel leaves the window untouched.
    if (kv::messageBox(OverwriteQuestion, "Data will be overwritten",
                       kv::MB_OKCANCEL | kv::MB_ICONWARNING | kv::MB_TASKMODAL) != kv::IDOK)
        return;
    setRunning(true);
    if (!checkLink(link)) {
        setRunning(false);
        return;
    }
    PanelProgress->show();
    PanelConvert->hide();
    BtnCancel->setEnabled(true);
    BtnCancel->setFocus();
    BtnOK->setEnabled(false);
    model.cancel = false;
    PanelProgress->repaint();
    // A failed run returns to the idle panel. A successful one keeps the progress panel until OK
    // calls resetProgress.
    if (!runImport())
        resetProgress();
    setRunning(false);
}

bool TReroduviForm::runImport()
{
    // The instruction table starts empty. It is filled from the download or from the instruction
    // file.
    model.table.clear();
    if (model.options.downloadInstr) {
        setProgressText("Downloading instructions...");
        if (startInstrDownload() != 0)
            return false;
        model.cutTable();
    } else if (model.readInstrFile() != 0) {
        errorBox("Could not open instruction file. Import aborted.", "Error opening instruction file");
        return false;
    }
    const int reads = model.countItmLines();
    if (reads < 0) {
        errorBox("Could not open file\n" + model.itmPath, "Error opening file");
        return false;
    }
    // One less than the line count is compared with the free slots. For example, 51 lines against
    // 50 free slots goes on, while 52 lines stops with the table-full box.
    if (reads - 1 > model.countFreeSlots()) {
        errorBox("The instruction table does not have enough room to accomodate all of the Reroduvi32 "
                 "checkitems.\nDelete instructions before importing.",
                 "Instruction table full");
        return false;
    }
    setProgressText("Importing instructions...");
    if (model.convertCheckItems() != 0)
        return false;
    setProgressText("Importing procedures...");
    if (model.convertCheckLists() != 0)
        return false;
    setProgressText("Importing equipment records...");
    if (model.convertEquipment() != 0)
        return false;
    setProgressText("Backing up data...");
    const int backup = backupData();
    // This lets a Cancel click that arrived during the backup land before the check. A failed
    // backup or a cancel ends the run before anything is saved.
    QApplication::processEvents();
    if (backup != 0 || model.cancel)
        return false;
    setProgressText("Saving data...");
    if (!model.saveAll())
        return false;
    ProgressBarSave->setValue(ProgressBarSave->maximum());
    // The success message and the OK button are set before the upload starts.
    setProgressText("Import finished successfully.");
    BtnCancel->setEnabled(false);
    BtnOK->setEnabled(true);
    BtnOK->setFocus();
    startUpload();
    return true;
}

int TReroduviForm::startInstrDownload()
{
    try {
        importbridge::TdownloadInstrCommStruct request(&model.table);
        return runTransfer<importbridge::TdownloadInstrThread>(request, link, hostInfo);
    } catch (...) {
        transferError();
        return 1;
    }
}

int TReroduviForm::startUpload()
{
    try {
        importbridge::TuploadCommStruct request(model.table, model.procedures, model.equipRecords);
        return runTransfer<importbridge::TuploadThread>(request, link, hostInfo);
    } catch (...) {
        transferError();
        return 1;
    }
}

void TReroduviForm::closingSteps(bool returnHome)
{
    try {
        // The directory is stored with a trailing separator, and the account is stored empty when
        // none is selected.
        kv::TIniFile ini(kv::programPath(SettingsFile));
        ini.WriteString("Paths", "ReroduviDirectory",
                        reroduvi::withSeparator(kv::toAnsi(EditDir->text())));
        ini.WriteString("Paths", "Account",
                        ComboAccount->currentIndex() >= 0 ? kv::toAnsi(ComboAccount->currentText()) : "");
        // Raising the cancel flag stops a conversion that is still running at its next check,
        // before the panels are reset.
        model.cancel = true;
        resetProgress();
        // The conversion choices would be lost without a word: a table that cannot be written says so.
        if (!model.saveOptions())
            errorBox("The conversion table file could not be written.", "File Error");
        hide();
        // The destructor passes false, so only a user's close returns to the host's home frame.
        if (returnHome && frame)
            frame->BtnExitClick();
    } catch (...) {
        // Closing goes on whatever a settings file does.
    }
}

void TReroduviForm::BtnExitClick()
{
    // During a generation, Close only cancels it and marks the window for closing. BtnExportClick
    // finishes the close once the export returns.
    if (mupExport.isGenerating()) {
        mupExport.cancelGeneration();
        closeAfterExport_ = true;
        return;
    }
    closingSteps(true);
}

void TReroduviForm::closeEvent(QCloseEvent *event)
{
    if (mupExport.isGenerating()) {
        mupExport.cancelGeneration();
        closeAfterExport_ = true;
        // Ignoring the event keeps the window open until the cancelled export has returned.
        event->ignore();
        return;
    }
    closingSteps(true);
    event->accept();
}
