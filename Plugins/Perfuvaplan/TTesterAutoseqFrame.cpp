#include "Plugins/Perfuvaplan/TTesterAutoseqFrame.h"

#include "INSTR/Communicationsselector.h"
#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"
#include "Platform/Shell.h"
#include "Platform/WindowUpdate.h"
#include "PluginComponents/TpluginfrmProgress.h"
#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/TesterAutoseqList.h"
#include "Plugins/Perfuvaplan/TesterRecordImages.h"
#include "Plugins/Perfuvaplan/TesterTransfers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

constexpr char OpenErrorCaption[] = "Error Opening File";
constexpr char AutoSeqReadError[] = "Could not open autosequence data file for reading.";
constexpr char AutoSeqWriteError[] = "Could not open autosequence data file for writing.";
constexpr char TableReadError[] = "Could not open proprietary instruction data file for reading.";
constexpr char TableWriteError[] = "Could not open proprietary instruction data file for writing.";
constexpr char InternalError[] = "An internal error occurred that prevented the download operation.\nPlease try to "
                                 "download again.\n\nIf this error persists, please contact the system vendor.";
constexpr char NoLinkError[] = "Could not initialize connection.\nOperation Canceled.";
constexpr char CopyCaption[] = "Copy Autosequence?";
constexpr int AnalyzerPort = 60601;

void errorBox(const char *text, const char *caption)
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONSTOP);
}

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(105, 41);
    return button;
}

QToolButton *makeToolButton(QToolBar *bar, const char *name, const std::string &hint, QStyle::StandardPixmap icon)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromStdString(hint));
    button->setIcon(bar->style()->standardIcon(icon));
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

bool allZero(const TesterRecord &record)
{
    return std::all_of(record.begin(), record.end(), [](std::uint8_t b) { return b == 0; });
}

} // namespace

TTesterAutoseqFrame::TTesterAutoseqFrame(QWidget *owner, _hostInfoStruct *host, _hostPathStruct *paths,
                                         TesterInstrument instrument)
    : Tkv480Frame(owner)
    , hostInfo(host)
    , hostPaths(paths)
    , instrument_(std::move(instrument))
    , unsaved_(host)
{
    records.assign(std::size_t(instrument_.recordCount), instrument_.defaultRecord());
    buildForm();
    connectHandlers();
    refreshFrame();
}

TTesterAutoseqFrame::~TTesterAutoseqFrame()
{
    kv::htmlHelpCloseAll();
}

void TTesterAutoseqFrame::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setMinimumHeight(41);
    auto *titleLayout = new QHBoxLayout(Panel1);
    lblTitle = new QLabel(QString::fromStdString(instrument_.title), Panel1);
    lblTitle->setObjectName(QString::fromStdString(instrument_.titleName));
    QFont titleFont = lblTitle->font();
    if (!instrument_.titleFont.empty())
        titleFont.setFamily(QString::fromStdString(instrument_.titleFont));
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    titleLayout->addWidget(lblTitle);
    layout->addWidget(Panel1);

    tbAutoSeq = new QToolBar(this);
    tbAutoSeq->setObjectName("tbAutoSeq");
    tbEditAutoSeq = makeToolButton(tbAutoSeq, "tbEditAutoSeq", "Edit Autosequence", QStyle::SP_FileDialogDetailedView);
    tbCopy = makeToolButton(tbAutoSeq, "tbCopy", "Copy Autosequence", QStyle::SP_FileDialogNewFolder);
    tbPaste = makeToolButton(tbAutoSeq, "tbPaste", "Paste Autosequence", QStyle::SP_DialogSaveButton);
    tbAutoSeq->addSeparator();
    tbEditTable = makeToolButton(tbAutoSeq, instrument_.editTableButton.c_str(), instrument_.editTableHint,
                                 QStyle::SP_FileDialogListView);
    if (!instrument_.editTableCaption.empty()) {
        tbEditTable->setText(QString::fromStdString(instrument_.editTableCaption));
        tbEditTable->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    // The two editors are not part of this frame yet.
    tbEditAutoSeq->setEnabled(bool(instrument_.editAutoSeq));
    tbEditTable->setEnabled(bool(instrument_.editTable));
    tbPaste->setEnabled(false);
    layout->addWidget(tbAutoSeq);

    lstAutoSeq = new TesterAutoseqList(this, this);
    lstAutoSeq->installEventFilter(this);
    layout->addWidget(lstAutoSeq, 1);

    pnlButtons = new QFrame(this);
    pnlButtons->setObjectName("pnlButtons");
    pnlButtons->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *buttons = new QHBoxLayout(pnlButtons);
    btnUpload = makeButton(pnlButtons, "btnUpload", "Upload\nTo KV480");
    btnDownload = makeButton(pnlButtons, "btnDownload", "Download\nFrom KV480");
    btnHelp = makeButton(pnlButtons, "btnHelp", "Help");
    btnExit = makeButton(pnlButtons, "btnExit", "Return To\nMain Window");
    for (QPushButton *button : {btnUpload, btnDownload, btnHelp, btnExit}) {
        buttons->addStretch(1);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    layout->addWidget(pnlButtons);
}

void TTesterAutoseqFrame::connectHandlers()
{
    connect(tbEditAutoSeq, &QToolButton::clicked, this, &TTesterAutoseqFrame::tbEditAutoSeqClick);
    connect(lstAutoSeq, &QListWidget::itemDoubleClicked, this, &TTesterAutoseqFrame::tbEditAutoSeqClick);
    connect(tbEditTable, &QToolButton::clicked, this, &TTesterAutoseqFrame::tbEditTableClick);
    connect(tbCopy, &QToolButton::clicked, this, &TTesterAutoseqFrame::tbCopyClick);
    connect(tbPaste, &QToolButton::clicked, this, &TTesterAutoseqFrame::tbPasteClick);
    connect(btnUpload, &QPushButton::clicked, this, &TTesterAutoseqFrame::btnUploadClick);
    connect(btnDownload, &QPushButton::clicked, this, &TTesterAutoseqFrame::btnDownloadClick);
    connect(btnHelp, &QPushButton::clicked, this, &TTesterAutoseqFrame::btnHelpClick);
    connect(btnExit, &QPushButton::clicked, this, &TTesterAutoseqFrame::btnExitClick);
}

bool TTesterAutoseqFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lstAutoSeq && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_C) {
                tbCopyClick();
                return true;
            }
            if (key->key() == Qt::Key_V) {
                tbPasteClick();
                return true;
            }
        }
    }
    return Tkv480Frame::eventFilter(watched, event);
}

void TTesterAutoseqFrame::buildPaths()
{
    tablePath_ = kv::programPath(instrument_.tableFile);
    autoSeqPath_ = kv::programPath(instrument_.autoSeqFile);
    settingsPath_ = kv::programPath(instrument_.settingsFile);
}

void TTesterAutoseqFrame::refreshFrame()
{
    buildPaths();
    copyBuffer_.clear();
    tbPaste->setEnabled(false);
    dragMark_ = -1;
    lstAutoSeq->setMark(-1);
    loadAutoSeqFile();
    refreshList();
    lstAutoSeq->setCurrentRow(0);
}

void TTesterAutoseqFrame::loadAutoSeqFile()
{
    // A reload drops what was not saved, whatever it finds.
    changed_ = false;
    unsaved_.lower();
    damagedFile_ = kv::DamagedFileKeeper({autoSeqPath_});
    // Nothing past the records is read; bytes there are not the analyzer's, but they are the user's.
    kv::DataFileReader file(autoSeqPath_, instrument_.recordSize * std::size_t(instrument_.recordCount));
    if (!file.isOpen()) {
        // Something there that could not be read is not replaced unchanged.
        damagedFile_.setLoaded(file.status() != kv::DataFileReader::Status::Missing);
        errorBox(AutoSeqReadError, OpenErrorCaption);
        return;
    }
    std::string content;
    file.readAll(content);
    damagedFile_.setLoaded(!file.ok());
    records = recordsFromFile(content, instrument_);
}

bool TTesterAutoseqFrame::saveAutoSeqFile()
{
    // What stands in for a file that could not be read whole never replaces it unchanged, and a
    // change replaces it only once it is kept beside itself.
    if (!damagedFile_.mayReplace(changed_))
        return false;
    if (!damagedFile_.keepBeforeSave()) {
        errorBox(AutoSeqWriteError, OpenErrorCaption);
        return false;
    }
    std::string bytes;
    for (const TesterRecord &record : records)
        bytes.append(record.begin(), record.end());
    if (!kv::writeFileAtomically(autoSeqPath_, bytes)) {
        damagedFile_.saveFailed();
        errorBox(AutoSeqWriteError, OpenErrorCaption);
        return false;
    }
    changed_ = false;
    unsaved_.lower();
    return true;
}

void TTesterAutoseqFrame::refreshList()
{
    const int selected = lstAutoSeq->currentRow();
    lstAutoSeq->clear();
    for (std::size_t i = 0; i < records.size(); ++i)
        lstAutoSeq->addItem(QString::fromStdString(std::to_string(i + 1) + ". " + instrument_.listText(records[i])));
    if (selected >= 0 && selected < lstAutoSeq->count())
        lstAutoSeq->setCurrentRow(selected);
}

void TTesterAutoseqFrame::recordsChanged()
{
    changed_ = true;
    unsaved_.raise();
    refreshList();
}

void TTesterAutoseqFrame::tbEditAutoSeqClick()
{
    const int row = selectedRow();
    if (row < 0 || !instrument_.editAutoSeq)
        return;
    TesterRecord edited = records[std::size_t(row)];
    if (!instrument_.editAutoSeq(this, edited, row + 1) || edited == records[std::size_t(row)])
        return;
    records[std::size_t(row)] = edited;
    recordsChanged();
    lstAutoSeq->setCurrentRow(row);
}

void TTesterAutoseqFrame::tbEditTableClick()
{
    if (instrument_.editTable)
        instrument_.editTable(this);
}

int TTesterAutoseqFrame::selectedRow() const
{
    const int row = lstAutoSeq->currentRow();
    if (row < 0 || row >= int(records.size()) || !lstAutoSeq->item(row)->isSelected())
        return -1;
    return row;
}

bool TTesterAutoseqFrame::hasCopy() const
{
    // A record whose analyzer part is all zero stands for nothing copied.
    const std::size_t wire = std::min(instrument_.wireRecordSize, copyBuffer_.size());
    return !copyBuffer_.empty() && !allZero(TesterRecord(copyBuffer_.begin(), copyBuffer_.begin() + std::ptrdiff_t(wire)));
}

void TTesterAutoseqFrame::tbCopyClick()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    copyBuffer_ = records[std::size_t(row)];
    tbPaste->setEnabled(true);
}

void TTesterAutoseqFrame::tbPasteClick()
{
    const int row = selectedRow();
    if (!hasCopy() || row < 0)
        return;
    const std::string question = "Are you sure you want to overwrite autosequence #" + std::to_string(row + 1)
                                 + "\nwith the contents from the clipboard?";
    if (kv::messageBox(question, CopyCaption, kv::MB_YESNO | kv::MB_ICONQUESTION) != kv::IDYES)
        return;
    records[std::size_t(row)] = copyBuffer_;
    recordsChanged();
}

bool TTesterAutoseqFrame::lstAutoSeqDragOver(QObject *source, const QPoint &point)
{
    QListWidgetItem *item = lstAutoSeq->itemAt(point);
    const int row = item ? lstAutoSeq->row(item) : -1;
    const bool accepted = source && source->objectName() == "lstAutoSeq" && row >= 0
                          && row != lstAutoSeq->currentRow();
    if (accepted) {
        dragMark_ = row;
        lstAutoSeq->setMark(row);
    } else if (dragMark_ >= 0) {
        dragMark_ = -1;
        lstAutoSeq->setMark(-1);
    }
    return accepted;
}

void TTesterAutoseqFrame::lstAutoSeqDragDrop(const QPoint &point)
{
    QListWidgetItem *item = lstAutoSeq->itemAt(point);
    const int target = item ? lstAutoSeq->row(item) : -1;
    const int source = lstAutoSeq->currentRow();
    if (target < 0 || source < 0 || target == source || source >= int(records.size()))
        return;
    const std::string question = "Are you sure you want to overwrite autosequence #" + std::to_string(target + 1)
                                 + "\nwith autosequence #" + std::to_string(source + 1) + "?";
    if (kv::messageBox(question, CopyCaption, kv::MB_YESNO | kv::MB_ICONQUESTION) != kv::IDYES)
        return;
    records[std::size_t(target)] = records[std::size_t(source)];
    recordsChanged();
}

void TTesterAutoseqFrame::lstAutoSeqEndDrag()
{
    dragMark_ = -1;
    lstAutoSeq->setMark(-1);
}

void TTesterAutoseqFrame::btnHelpClick()
{
    kv::htmlHelp(kv::programPath(instrument_.helpFile), instrument_.helpTopic);
}

void TTesterAutoseqFrame::btnExitClick()
{
    // A failed save has shown its box and keeps the claim up; the way home stays open.
    saveAutoSeqFile();
    QWidget *mainWindow = hostInfo ? hostInfo->mainWindow : nullptr;
    Tkv480Frame *homeFrame = hostInfo ? hostInfo->homeFrame : nullptr;
    try {
        const kv::WindowUpdateLock lock(mainWindow);
        hide();
        if (homeFrame)
            homeFrame->show();
    } catch (...) {
        if (homeFrame)
            homeFrame->show();
        kv::LockWindowUpdate(nullptr);
    }
}

void TTesterAutoseqFrame::showInternalError() const
{
    errorBox(InternalError, "Error");
}

bool TTesterAutoseqFrame::getCommSettings(TcommStruct &request)
{
    try {
        TcomSelectFrm settings(nullptr);
        settings.setWindowTitle("Communication Settings");
        if (kv::showModal(settings) != kv::mrOk)
            return false;
        // Without a port there is nothing to open: the transfer stops here.
        if (!settings.hasLinkChoice()) {
            errorBox(NoLinkError, "Error");
            return false;
        }
        settings.copyLinkChoice(request, AnalyzerPort);
        return true;
    } catch (...) {
        showInternalError();
        return false;
    }
}

bool TTesterAutoseqFrame::readInstrFile(std::vector<std::uint8_t> &table, std::vector<std::uint8_t> &autoSeqs)
{
    const std::vector<std::uint8_t> image = wireImage(records, instrument_);
    autoSeqs.resize(std::max(autoSeqs.size(), image.size()));
    std::copy(image.begin(), image.end(), autoSeqs.begin());

    // The table is all that is read of its file, however long the file is.
    kv::DataFileReader file(tablePath_, instrument_.tableSize);
    std::string bytes;
    if (file.isOpen())
        file.readAll(bytes);
    // Exactly the table is sent, or nothing: the analyzer would take a gap in it as tests.
    if (bytes.size() != instrument_.tableSize || file.status() == kv::DataFileReader::Status::Unreadable) {
        errorBox(TableReadError, OpenErrorCaption);
        return false;
    }
    table.resize(std::max(table.size(), bytes.size()));
    std::copy(bytes.begin(), bytes.end(), table.begin());
    return true;
}

void TTesterAutoseqFrame::writeInstrFile(const std::vector<std::uint8_t> &table,
                                         const std::vector<std::uint8_t> &autoSeqs)
{
    // The table file is updated in place, never created.
    const bool writable =
        updateExistingFile(tablePath_, 0, table.data(), std::min(instrument_.tableSize, table.size()));
    if (!writable)
        errorBox(TableWriteError, OpenErrorCaption);

    takeWireImage(records, autoSeqs, instrument_);
    recordsChanged();
}

void TTesterAutoseqFrame::btnUploadClick()
{
    try {
        TtesterCommStruct request(instrument_.putTable, instrument_.putAutoSeqs);
        if (!getCommSettings(request) || !readInstrFile(request.table, request.autoSeqs))
            return;
        request.direction = 0;
        TpluginfrmProgress progress(nullptr, &request);
        TtesterUploadThread thread(&progress, hostInfo, instrument_);
        request.worker = &thread;
        kv::showModal(progress);
        progress.applyCompletedTransfer();
    } catch (...) {
        showInternalError();
    }
}

void TTesterAutoseqFrame::btnDownloadClick()
{
    if (kv::messageBox(instrument_.downloadQuestion, instrument_.downloadCaption, kv::MB_YESNO | kv::MB_ICONWARNING)
        != kv::IDYES)
        return;
    try {
        TtesterCommStruct request(instrument_.getTable, instrument_.getAutoSeqs);
        if (!getCommSettings(request))
            return;
        request.direction = 1;
        bool completed = false;
        {
            TpluginfrmProgress progress(nullptr, &request);
            TtesterDownloadThread thread(&progress, hostInfo, instrument_);
            request.worker = &thread;
            const int result = kv::showModal(progress);
            completed = progress.applyCompletedTransfer() && result == kv::mrOk;
        }
        // The images are read only after the worker has ended with a completed transfer.
        if (completed)
            writeInstrFile(request.table, request.autoSeqs);
    } catch (...) {
        showInternalError();
    }
}
