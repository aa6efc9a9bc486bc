/*
 * Shows a report viewer window in one of three ways: empty, generated from chosen downloaded
 * records, or loaded from a saved report file. reports_ holds one list of lines per report.
 * showReports joins these lists into the read-only text pane, and saving to text, saving to CSV
 * and printing all read from reports_. The window's geometry and the last save folder are stored
 * in reportloom.ini. Closing the window only emits closed, so the owner decides when the window is
 * deleted.
 */
#include "Plugins/Reportloom/TTestReportDisplayForm.h"

#include "Platform/AnsiText.h"
#include "Platform/Clock.h"
#include "Platform/DateText.h"
#include "Platform/DialogFolder.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Printer.h"
#include "Platform/SafeFileWriter.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/TSaveProgressForm.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace {

constexpr char kSection[] = "TestReportViewer";
constexpr int kDefaultHeight = 710;
constexpr int kDefaultWidth = 587;
constexpr int kMargin = 200;
constexpr char kLineSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz123456789!@#$%^&*()_+-=[]{};':\",./<>?";

QFont reportFont()
{
    QFont font("Courier New", 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

std::string withSeparator(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace

TTestReportDisplayForm::TTestReportDisplayForm(QWidget *owner)
    : QMainWindow(owner), settingsPath(kv::programPath("reportloom.ini"))
{
    buildForm();
    loadSettings();
}

TTestReportDisplayForm::TTestReportDisplayForm(QWidget *owner, const std::vector<int> &selection, const KVI &kvi,
                                               const std::vector<TEST_REC> &records, const std::vector<PR_DATA> &items,
                                               bool linked)
    : QMainWindow(owner), settingsPath(kv::programPath("reportloom.ini")), kvi_(kvi), items_(items), linked_(linked)
{
    // Indexes outside the records are dropped, which keeps selection_ and records_ parallel. For
    // example, selection {2, 7, 0} with five records gives records_ = {records[2], records[0]} and
    // selection_ = {2, 0}.
    for (int d : selection) {
        if (d < 0 || d >= static_cast<int>(records.size()))
            continue;
        selection_.push_back(d);
        records_.push_back(records[d]);
    }
    buildForm();
    loadSettings();
    MemoDisplay->clear();
    generateReport();
}

TTestReportDisplayForm::TTestReportDisplayForm(QWidget *owner, const std::string &fileName)
    : QMainWindow(owner), settingsPath(kv::programPath("reportloom.ini"))
{
    buildForm();
    // A saved report has no records_ for the save methods to walk, so both save routes are
    // disabled. Printing still works from reports_.
    for (QAction *save : {tbSaveToText, tbSaveToCSV, mmSaveToText, mmSaveToCSV})
        save->setEnabled(false);
    MemoDisplay->clear();
    loadSettings();
    // The whole file becomes a single entry in reports_.
    reports_.push_back(readSavedReport(fileName));
    showReports();
}

TTestReportDisplayForm::~TTestReportDisplayForm()
{
    // Geometry is written on every destruction, including for viewers that were never shown
    // maximised.
    saveSettings();
    progress_.reset();
    kv::htmlHelpCloseAll();
}

void TTestReportDisplayForm::buildForm()
{
    setObjectName("TestReportDisplayForm");
    setWindowTitle("KV480pc Test Report Viewer");
    // Each viewer is a window of its own with its own task-bar entry.
    setWindowFlag(Qt::Window);
    // The window is not deleted on close; the owner that receives closed deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    MemoDisplay = new QPlainTextEdit(this);
    MemoDisplay->setObjectName("MemoDisplay");
    MemoDisplay->setReadOnly(true);
    MemoDisplay->setLineWrapMode(QPlainTextEdit::NoWrap);
    MemoDisplay->setFont(reportFont());
    MemoDisplay->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoDisplay->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setCentralWidget(MemoDisplay);

    QMenu *file = menuBar()->addMenu("&File");
    mmSaveToText = file->addAction("&Save To Text...", QKeySequence("Ctrl+S"), this, &TTestReportDisplayForm::saveToText);
    mmSaveToText->setObjectName("mmSaveToText");
    mmSaveToCSV = file->addAction("Save To CSV...", this, &TTestReportDisplayForm::saveToCSV);
    mmSaveToCSV->setObjectName("mmSaveToCSV");
    mmPrint = file->addAction("&Print...", QKeySequence("Ctrl+P"), this, &TTestReportDisplayForm::BtnPrintClick);
    mmPrint->setObjectName("mmPrint");
    QMenu *help = menuBar()->addMenu("&Help");
    mmHelp = help->addAction("&Help", QKeySequence(Qt::Key_F1), this, &TTestReportDisplayForm::mmHelpClick);
    mmHelp->setObjectName("mmHelp");

    ToolBar1 = addToolBar("Tools");
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    tbSaveToText = ToolBar1->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton), "Save To Text");
    tbSaveToText->setObjectName("tbSaveToText");
    tbSaveToCSV = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), "Save To CSV");
    tbSaveToCSV->setObjectName("tbSaveToCSV");
    tbPrint = ToolBar1->addAction(style()->standardIcon(QStyle::SP_FileIcon), "Print");
    tbPrint->setObjectName("tbPrint");
    connect(tbSaveToText, &QAction::triggered, this, &TTestReportDisplayForm::saveToText);
    connect(tbSaveToCSV, &QAction::triggered, this, &TTestReportDisplayForm::saveToCSV);
    connect(tbPrint, &QAction::triggered, this, &TTestReportDisplayForm::BtnPrintClick);
    resize(kDefaultWidth, kDefaultHeight);
}

void TTestReportDisplayForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit closed(this);
}

// --- settings ------------------------------------------------------------------------------------

void TTestReportDisplayForm::loadSettings()
{
    kv::TIniFile ini(settingsPath);
    const int top = ini.ReadInteger(kSection, "TOP", -1), left = ini.ReadInteger(kSection, "LEFT", -1);
    int height = ini.ReadInteger(kSection, "HEIGHT", -1), width = ini.ReadInteger(kSection, "WIDTH", -1);
    // If either dimension is missing, both fall back to the defaults, so a half-written entry is
    // never mixed with a default.
    if (height < 0 || width < 0) {
        height = kDefaultHeight;
        width = kDefaultWidth;
    }
    resize(std::clamp(width, 200, 10000), std::clamp(height, 200, 10000));
    // With no stored position, the window is centred on the primary screen's available area.
    if (top < 0 || left < 0) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    } else {
        move(left, top);
    }
    // The value 2 is the maximised marker that saveSettings writes.
    if (ini.ReadInteger(kSection, "WINDOWSTATE", 0) == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void TTestReportDisplayForm::saveSettings()
{
    kv::TIniFile ini(settingsPath);
    const bool maximised = windowState() & Qt::WindowMaximized;
    ini.WriteInteger(kSection, "WINDOWSTATE", maximised ? 2 : 0);
    // While maximised or minimised, the earlier normal position and size stay in the file, so a
    // later restore does not inherit full-screen geometry.
    if (maximised || (windowState() & Qt::WindowMinimized))
        return;
    ini.WriteInteger(kSection, "TOP", y());
    ini.WriteInteger(kSection, "LEFT", x());
    ini.WriteInteger(kSection, "HEIGHT", height());
    ini.WriteInteger(kSection, "WIDTH", width());
}

std::string TTestReportDisplayForm::saveDirectory() const
{
    const std::string documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
    // The folder defaults to the user's Documents folder, with a trailing '/' added so that file
    // names can be appended directly.
    return kv::TIniFile(settingsPath).ReadString("Paths", "SaveDirectory", withSeparator(documents));
}

void TTestReportDisplayForm::setSaveDirectory(const std::string &folder)
{
    kv::TIniFile(settingsPath).WriteString("Paths", "SaveDirectory", withSeparator(folder));
}

// --- reports -------------------------------------------------------------------------------------

void TTestReportDisplayForm::generateReport()
{
    progress_ = std::make_unique<TSaveProgressForm>(this, false, static_cast<int>(records_.size()));
    InstructionTables tables;
    // A failed read of the tables is reported, and generation goes on with empty tables instead of
    // stopping.
    if (!readInstructionTables(tables)) {
        kv::messageBox("An error occurred opening Instruction data file.", "Error Generating Procedure Data",
                       kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
        tables = InstructionTables{};
    }
    reports_.clear();
    for (std::size_t k = 0; k < records_.size(); ++k) {
        try {
            // selection_[k] is the record's index in the download, which is kept parallel to
            // records_ by the constructor.
            reports_.push_back(generateRecordReport(kvi_, records_[k], selection_[k], items_, tables));
        } catch (...) {
            kv::messageBox("An unspecified error occurred generating the procedure data.",
                           "Error Generating Procedure Data", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            // An empty report keeps reports_ the same length as records_, which both save methods
            // rely on when they index by record.
            reports_.emplace_back();
        }
        progress_->step();
    }
    progress_->finish();
    progress_.reset();
    showReports();
}

void TTestReportDisplayForm::showReports()
{
    QString text;
    for (const ReportLines &report : reports_)
        for (const std::string &line : report)
            text += kv::fromAnsi(line) + '\n';
    // Repainting is suspended while the text is replaced in one call, so a long report is not
    // redrawn part by part.
    MemoDisplay->setUpdatesEnabled(false);
    MemoDisplay->setPlainText(text);
    MemoDisplay->setUpdatesEnabled(true);
}

// Returns false after telling the user. Both save loops ignore the result, so one failed file does
// not stop the rest.
bool TTestReportDisplayForm::writeOrReport(const std::string &path, const ReportLines &lines)
{
    if (writeReportFile(path, lines))
        return true;
    kv::messageBox("Cannot create file \"" + kv::toAnsi(QString::fromStdString(path)) + "\".", "Error",
                   kv::MB_OK | kv::MB_ICONSTOP);
    return false;
}

void TTestReportDisplayForm::saveToText()
{
    QFileDialog chooser(this, "Select Folder", kv::dialogStartFolder(QString::fromStdString(saveDirectory())));
    chooser.setObjectName("SelectFolderDialog");
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    if (kv::showModal(chooser) != kv::mrOk || chooser.selectedFiles().isEmpty())
        return;
    const std::string folder = withSeparator(chooser.selectedFiles().first().toStdString());
    // The chosen folder is stored before writing, so it is remembered even if some writes fail.
    setSaveDirectory(folder);
    progress_ = std::make_unique<TSaveProgressForm>(this, true, static_cast<int>(records_.size()));
    // A single SaveNames serves the whole save, so unique() sees every name handed out during it.
    SaveNames names;
    // textFilePlan decides which record indexes go into each file, depending on linked_. The bar
    // steps once per record, not once per file, matching the count it was given.
    for (const ReportFile &file : textFilePlan(records_, linked_)) {
        ReportLines lines;
        for (int k : file.records) {
            lines.insert(lines.end(), reports_[k].begin(), reports_[k].end());
            progress_->step();
        }
        writeOrReport(folder + names.unique(file.name), lines);
    }
    // Unlike generating, the progress window is kept, so it stays up showing OK until the user
    // dismisses it.
    progress_->finish();
}

void TTestReportDisplayForm::saveToCSV()
{
    QFileDialog chooser(this, "Save Comma Separated File to",
                        kv::dialogStartFolder(QString::fromStdString(saveDirectory())),
                        "Comma Separated Value files (*.csv *.CSV);;All files (*)");
    chooser.setObjectName("SaveReportDialog");
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setDefaultSuffix("csv");
    if (kv::showModal(chooser) != kv::mrOk || chooser.selectedFiles().isEmpty())
        return;
    const QString chosen = chooser.selectedFiles().first();
    // The CSV's own folder becomes the save folder, and each record's text file is written next to
    // the CSV.
    const std::string folder = withSeparator(QFileInfo(chosen).absolutePath().toStdString());
    setSaveDirectory(folder);
    progress_ = std::make_unique<TSaveProgressForm>(this, true, static_cast<int>(records_.size()));
    // The first CSV line is a title built from the identification block and the current date and
    // time.
    ReportLines csv = {csvTitleLine(kvi_, kv::shortDateTimeText(kv::now()))};
    SaveNames names;
    for (std::size_t k = 0; k < records_.size(); ++k) {
        const TEST_REC &r = records_[k];
        // Each record's text file name comes from its device id, date and time. unique() keeps two
        // records with the same values from sharing a path.
        const std::string path = folder + names.unique(createFileName(recordText(r.deviceId), recordText(r.date), "txt",
                                                                      recordText(r.time)));
        // Each CSV row carries the path of the text file written for that record.
        csv.push_back(csvRecordLine(r, path));
        writeOrReport(path, reports_[k]);
        progress_->step();
    }
    // The CSV is written only after every per-record file has been attempted.
    writeOrReport(chosen.toStdString(), csv);
    progress_->finish();
}

void TTestReportDisplayForm::BtnPrintClick()
{
    if (!kv::showPrintDialog(this))
        return;
    kv::Printer &printer = kv::currentPrinter();
    printer.Title = "KV480pc Test Report";
    printer.BeginDoc();
    kv::PrinterCanvas &canvas = printer.Canvas();
    canvas.Font = kv::PrintFont{"Courier New", 10, 0};
    // The line pitch is the height of a sample row plus 10. For example, a height of 40 gives 50,
    // so a 3000-high page holds (3000 − 400) / 50 = 52 lines between the margins.
    const int lineHeight = canvas.TextHeight(kLineSample) + 10;
    // At least one line per page, so a page shorter than twice the margin cannot produce zero or a
    // negative count.
    const int perPage = std::max(1, (printer.PageHeight() - 2 * kMargin) / lineHeight);
    const int right = printer.PageWidth() - kMargin;
    bool firstReport = true;
    for (const ReportLines &report : reports_) {
        // Each report after the first starts on a new page.
        if (!firstReport)
            printer.NewPage();
        firstReport = false;
        int line = 0;
        for (const std::string &text : report) {
            if (line == perPage) {
                printer.NewPage();
                line = 0;
            }
            const int top = kMargin + line * lineHeight;
            // Each line is drawn clipped to the right margin, so long lines are cut off rather
            // than wrapped.
            canvas.TextRect(kMargin, top, right, top + lineHeight, kMargin, top, text);
            ++line;
        }
    }
    printer.EndDoc();
}

void TTestReportDisplayForm::mmHelpClick()
{
    try {
        // Any error from the help viewer is swallowed, so a missing help file does not disturb the
        // viewer.
        kv::htmlHelp(kv::programPath("Reportloom.CHM"), "Reportloom.html");
    } catch (...) {
    }
}
