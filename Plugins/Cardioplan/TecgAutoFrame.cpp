/*
 * Runs the ECG sequence editor over the single static table that ecgAutos() returns. The combo box
 * picks a record, and the right-hand list mirrors that record's steps. Each edit changes the
 * record through the ecgsteps helpers and marks the data unsaved. The constructor sets every
 * record to its defaults, builds and wires the widgets, fills the selector, then reloads the data
 * file through readTable. Backup, Exit and every completed upload or download write the whole
 * table back through writeTable, and transfers hand the same table to the shared threads once a
 * link is chosen.
 */
#include "Plugins/Cardioplan/TecgAutoFrame.h"

#include "INSTR/Communicationsselector.h"
#include "INSTR/FrameParts.h"
#include "Platform/AnsiText.h"
#include "Platform/HostRecords.h"
#include "Platform/LogFile.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "PluginComponents/SequenceFrameActions.h"
#include "PluginComponents/SequenceFrameParts.h"
#include "PluginComponents/TableTransferRun.h"
#include "PluginComponents/TpluginfrmProgress.h"
#include "Plugins/Cardioplan/EcgAutoFile.h"
#include "Plugins/Cardioplan/EcgPrinting.h"
#include "Plugins/Cardioplan/EcgSteps.h"
#include "Plugins/Cardioplan/TfrmDuplicateWave.h"
#include "Plugins/Cardioplan/TfrmTitleEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// The first three texts go to the data file object as its caption and its restore and save failure
// messages; the rest are the editor's own boxes.
constexpr const char *FileErrorCaption = "ECG Autosequence File Error";
constexpr const char *RestoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
constexpr const char *SaveFailed = "An error occurred while saving the data.\nThe changes have not been saved.";
// Shown when Add finds the record already holding EcgStepCapacity steps.
constexpr const char *SequenceFull = "The autosequence already has the maximum number\n"
                                     "of waveforms.  The selected waveform cannot be added.";
constexpr const char *AddFailed = "An unspecified error occurred while trying\nto add the selected waveform.";
constexpr const char *DeleteQuestion = "Are you sure you want to delete this sequence?\r\r"
                                       "This operation cannot be undone.";
constexpr const char *NoLink = "Could not initialize connection.\nOperation Canceled.";
// Shown under the Add, Remove and Delete buttons; a drop on the sequence list ends in the same Add
// handler.
constexpr const char *Hint = "Select the waveform\ntype on the left and a\nscale from above then\n"
                             "click the Add button to\ninsert the selected\nwaveform into the\ncurrent sequence.";

// A stop-icon OK box, captioned Error unless another caption is given.
void errorBox(const char *text, const char *caption = "Error")
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONSTOP);
}

// The picture of a move button: an arrow, with a bar before its point when it goes to the end.
QIcon moveIcon(bool up, bool toEnd)
{
    QPixmap picture(16, 16);
    // The transparent fill lets only the arrow and the bar show over the button face.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // Up arrows point to y 3, or to y 5 when a bar fills rows 1 and 2; down arrows point to y 12,
    // or 10 with the bar at rows 13 and 14, so a bar never touches the tip.
    const int tip = up ? (toEnd ? 5 : 3) : (toEnd ? 10 : 12);
    const int base = up ? 12 : 3;
    painter.drawPolygon(QPolygon({QPoint(8, tip), QPoint(2, base), QPoint(14, base)}));
    if (toEnd)
        painter.drawRect(2, up ? 1 : 13, 12, 2);
    return QIcon(picture);
}

// An icon-only button owned by parent; the tool tip carries its meaning.
QPushButton *moveButton(QWidget *parent, const char *name, const char *hint, bool up, bool toEnd)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(moveIcon(up, toEnd));
    return b;
}

// Fills the whole shared table from the file; the version the reader reports is dropped, and its
// return code goes back to the data file object.
int readTable(const char *path)
{
    std::uint32_t version = 0;
    return readEcgAutoFile(path, ecgAutos().data(), EcgAutoCount, &version);
}

int writeTable(const char *path)
{
    return writeEcgAutoFile(path, ecgAutos().data(), EcgAutoCount);
}

} // namespace

// A function-local static, zero-filled on first use and shared by the editor, the file functions,
// printing and the transfer requests for the life of the plug-in.
cardioplan::EcgAutoTable &ecgAutos()
{
    static cardioplan::EcgAutoTable table{};
    return table;
}

void logEcgError(const char *text)
{
    kv::appendLogLine("ecgerr.log", text);
}

// A drag is accepted only when the owner has set dragOver and it approves the source; with no
// callback every drag is refused.
void TDropListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (dragOver && dragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The same test runs at every pointer move, replacing the list's own move handling, so a refused
// source stays refused wherever it goes.
void TDropListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (dragOver && dragOver(event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Items never come from the drag data: the base drop handling is replaced, and the owner's
// callback alone decides what is added.
void TDropListBox::dropEvent(QDropEvent *event)
{
    if (dragDrop)
        dragDrop(event->source());
    event->acceptProposedAction();
}

// file_ receives unsaved_, which is declared before it and so is already built when file_ is
// constructed.
TecgAutoFrame::TecgAutoFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner)
    , hostInfo(hostInfo)
    , hostPaths(hostPaths)
    , unsaved_(hostInfo)
    , file_(unsaved_, {FileErrorCaption, RestoreFailed, SaveFailed}, ecgAutoFilePath, readTable, writeTable)
{
    // This overwrites whatever an earlier frame left in the static table, so a missing or
    // unreadable file still leaves defaults.
    for (_ECG_AUTO &record : ecgAutos())
        setEcgAutoDefault(&record);
    buildForm();
    connectHandlers();
    // The selector is filled before the reload so it shows titles even when the reload returns
    // nothing and refills nothing.
    fillSequenceSelector();
    btnRestoreClick();
}

TecgAutoFrame::~TecgAutoFrame() = default;

void TecgAutoFrame::buildForm()
{
    setObjectName("ecgAutoFrame");
    resize(792, 546);

    sequenceSelector = new QComboBox(this);
    const SequenceHeading heading = buildSequenceHeading(this, "ECG Sequence:", sequenceSelector,
                                                         "06 - WWWWWWWWWWWWWWWWWW - WWWWWWWWWWWWWWWWWW");
    lblSequence = heading.label;
    btnAutoSeqTitle = heading.titleButton;
    QHBoxLayout *top = heading.row;

    lblWaveforms = new QLabel("Simulator Waveforms", this);
    waveformList = new QListWidget(this);
    waveformList->setObjectName("waveformList");
    // Add derives the waveform code from the row, so rows must stay in the order of
    // EcgWaveformListNames and the list must never be sorted.
    for (const char *name : EcgWaveformListNames)
        waveformList->addItem(QString::fromLatin1(name));
    // Drag-only: a drop from here on the sequence list adds this list's current row, just as Add
    // does.
    waveformList->setDragEnabled(true);
    waveformList->setDragDropMode(QAbstractItemView::DragOnly);
    waveformList->setMinimumWidth(waveformList->sizeHintForColumn(0) + 30);
    auto *left = new QVBoxLayout;
    left->addWidget(lblWaveforms);
    left->addWidget(waveformList, 1);

    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addWidget(buildMiddle());
    middle->addWidget(buildSequenceColumn(), 1);

    const SequenceFrameButtons buttons = buildSequenceFrameButtons(this);
    btnRestore = buttons.restore;
    btnBackup = buttons.backup;
    btnUpload = buttons.upload;
    btnDownload = buttons.download;
    btnPrint = buttons.print;
    btnHelp = buttons.help;
    btnExit = buttons.exit;
    QHBoxLayout *bottom = buttons.row;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 6, 7, 6);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
}

QWidget *TecgAutoFrame::buildMiddle()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);

    radRelScale = new QGroupBox("Relative Scale ", column);
    radRelScale->setObjectName("radRelScale");
    scaleButtons = new QButtonGroup(radRelScale);
    auto *scales = new QVBoxLayout(radRelScale);
    const char *const captions[EcgScaleCount] = {"x1 Scale", "x2 Scale", "x0.5 Scale"};
    for (int i = 0; i < EcgScaleCount; ++i) {
        auto *choice = new QRadioButton(captions[i], radRelScale);
        choice->setObjectName(QString("scale%1").arg(i));
        // Button ids are the scale indexes that Add multiplies by the waveform count: id 0 is x1,
        // 1 is x2, 2 is x0.5, and the order must match the codes.
        scaleButtons->addButton(choice, i);
        scales->addWidget(choice);
    }
    // With x1 checked from the start and the group exclusive, checkedId never gives -1, and
    // scaleIndex stays in range.
    scaleButtons->button(0)->setChecked(true);
    layout->addWidget(radRelScale);

    btnAdd = makeSequenceFrameButton(column, "btnAdd", "Add ");
    btnRemove = makeSequenceFrameButton(column, "btnRemove", "Remove");
    btnDelete = makeSequenceFrameButton(column, "btnDelete", "Delete Sequence");
    for (QPushButton *b : {btnAdd, btnRemove, btnDelete})
        layout->addWidget(b);
    lblHint = new QLabel(Hint, column);
    lblHint->setObjectName("lblHint");
    layout->addWidget(lblHint);
    layout->addStretch();
    return column;
}

QWidget *TecgAutoFrame::buildSequenceColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    lblSequenceList = new QLabel("Waveform Sequence", column);
    autoSequenceList = new TDropListBox(column);
    autoSequenceList->setObjectName("autoSequenceList");
    autoSequenceList->setAcceptDrops(true);
    autoSequenceList->setDragDropMode(QAbstractItemView::DropOnly);
    // Wide enough for the waveform names plus the text " - x 0.5".
    autoSequenceList->setMinimumWidth(waveformList->minimumWidth() + autoSequenceList->fontMetrics().horizontalAdvance(" - x 0.5"));
    layout->addWidget(lblSequenceList);
    layout->addWidget(autoSequenceList, 1);

    btnTop = moveButton(column, "btnTop", "Move To Top", true, true);
    btnUp = moveButton(column, "btnUp", "Move Up", true, false);
    btnDown = moveButton(column, "btnDown", "Move Down", false, false);
    btnBottom = moveButton(column, "btnBottom", "Move To Bottom", false, true);
    auto *moves = new QHBoxLayout;
    moves->addStretch();
    for (QPushButton *b : {btnTop, btnUp, btnDown, btnBottom})
        moves->addWidget(b);
    moves->addStretch();
    layout->addLayout(moves);
    return column;
}

void TecgAutoFrame::connectHandlers()
{
    // fillSequenceSelector blocks this signal while it rebuilds, so the list refills only on the
    // user's choice or by explicit calls.
    connect(sequenceSelector, &QComboBox::currentIndexChanged, this, [this] { sequenceSelectorChange(); });
    // The drop list reaches the frame through these callbacks rather than signals; it is a child
    // of the frame, so the captured this outlives it.
    autoSequenceList->dragOver = [this](QObject *source) { return autoSequenceListDragOver(source); };
    autoSequenceList->dragDrop = [this](QObject *source) { autoSequenceListDragDrop(source); };
    connect(btnAutoSeqTitle, &QPushButton::clicked, this, &TecgAutoFrame::btnAutoSeqTitleClick);
    connect(btnAdd, &QPushButton::clicked, this, &TecgAutoFrame::btnAddClick);
    connect(btnRemove, &QPushButton::clicked, this, &TecgAutoFrame::btnRemoveClick);
    connect(btnDelete, &QPushButton::clicked, this, &TecgAutoFrame::btnDeleteClick);
    connect(btnTop, &QPushButton::clicked, this, &TecgAutoFrame::btnTopClick);
    connect(btnUp, &QPushButton::clicked, this, &TecgAutoFrame::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TecgAutoFrame::btnDownClick);
    connect(btnBottom, &QPushButton::clicked, this, &TecgAutoFrame::btnBottomClick);
    connect(btnRestore, &QPushButton::clicked, this, &TecgAutoFrame::btnRestoreClick);
    connect(btnBackup, &QPushButton::clicked, this, [this] { btnBackupClick(); });
    connect(btnUpload, &QPushButton::clicked, this, &TecgAutoFrame::btnUploadClick);
    connect(btnDownload, &QPushButton::clicked, this, &TecgAutoFrame::btnDownloadClick);
    connect(btnPrint, &QPushButton::clicked, this, &TecgAutoFrame::btnPrintClick);
    connect(btnHelp, &QPushButton::clicked, this, &TecgAutoFrame::btnHelpClick);
    connect(btnExit, &QPushButton::clicked, this, &TecgAutoFrame::btnExitClick);
}

// For example, index 0 gives "01 - " followed by the record's title text; %.2d pads to two digits,
// and the 16 extra bytes hold the number and separator, with snprintf truncating rather than
// overrunning.
QString TecgAutoFrame::sequenceItem(int index) const
{
    char title[EcgStepNameSize];
    // index must lie in 0..EcgAutoCount-1, because std::array's operator[] does no bounds check.
    getEcgAutoTitle(&ecgAutos()[static_cast<std::size_t>(index)], title, sizeof title);
    char item[EcgStepNameSize + 16];
    std::snprintf(item, sizeof item, "%.2d - %s", index + 1, title);
    return kv::fromAnsi(item);
}

void TecgAutoFrame::fillSequenceSelector()
{
    // Signals stay blocked while the selector is cleared and refilled, so the list is not refilled
    // once per item; callers that need the list refill it afterwards.
    const QSignalBlocker quiet(sequenceSelector);
    sequenceSelector->clear();
    for (int i = 0; i < EcgAutoCount; ++i)
        sequenceSelector->addItem(sequenceItem(i));
    // After every rebuild the first record is chosen again, whatever was chosen before.
    sequenceSelector->setCurrentIndex(0);
}

// Row i always names step slot i of the current record, so row numbers from the list can be used
// directly as slot numbers.
void TecgAutoFrame::fillSequenceList()
{
    autoSequenceList->clear();
    const _ECG_AUTO &record = current();
    for (int i = 0, n = ecgsteps::count(record); i < n; ++i) {
        char name[EcgStepNameSize];
        ECGstepName(name, sizeof name, record.waveCodes[i], EcgWaveStepKind);
        autoSequenceList->addItem(QString::fromLatin1(name));
    }
}

int TecgAutoFrame::currentIndex() const
{
    // The clamp turns the -1 of an empty selector into 0 and keeps any index inside the table, so
    // current() always refers to a real record.
    return std::clamp(sequenceSelector->currentIndex(), 0, EcgAutoCount - 1);
}

_ECG_AUTO &TecgAutoFrame::current()
{
    return ecgAutos()[static_cast<std::size_t>(currentIndex())];
}

int TecgAutoFrame::scaleIndex() const
{
    return scaleButtons->checkedId();
}

// If the index really changes, the selector signal refills the list once; the reload then refills
// the selector and the list from the file.
void TecgAutoFrame::refreshFrame()
{
    sequenceSelector->setCurrentIndex(0);
    btnRestoreClick();
}

void TecgAutoFrame::sequenceSelectorChange()
{
    fillSequenceList();
}

void TecgAutoFrame::btnAutoSeqTitleClick()
{
    const int i = currentIndex();
    _ECG_AUTO &record = current();
    // editTitle writes title1 and title2 in place and returns true only on OK; on Cancel nothing
    // changes and the flag stays as it was.
    if (!cardioplan::editTitle(record.title1, record.title2, EcgTitleSize, EcgTitleSize))
        return;
    sequenceSelector->setItemText(i, sequenceItem(i));
    sequenceSelector->setCurrentIndex(i);
    unsaved_.raise();
}

bool TecgAutoFrame::confirmDuplicate()
{
    try {
        kv::TIniFile settings(CardioplanSettingsFile);
        // A missing SHOWREPEATFORM key counts as 1, which means ask; 0 means the user chose not to
        // be asked, and every duplicate is then accepted.
        if (settings.ReadInteger("DISPLAY", "SHOWREPEATFORM", 1) == 0)
            return true;
        TfrmDuplicateWave question(nullptr);
        kv::showModal(question);
        // Ticking the box stores 0 whichever button was pressed, so later duplicates are added
        // without asking.
        if (question.chkHide->isChecked())
            settings.WriteInteger("DISPLAY", "SHOWREPEATFORM", 0);
        return question.answer;
    } catch (...) {
        return true;
    }
}

void TecgAutoFrame::btnAddClick()
{
    const int chosen = waveformList->currentRow();
    if (chosen < 0)
        return;
    // Codes run scale after scale: with N rows, row r at scale s gives N*s + r + 1. For example,
    // with 40 rows, row 4 at x2 (id 1) gives 40*1 + 4 + 1 = 45, and x1 codes are 1..40.
    const auto code = static_cast<std::uint16_t>(waveformList->count() * scaleIndex() + chosen + 1);
    _ECG_AUTO &record = current();
    // The question is asked once for each copy already in the record, so with two copies it can
    // come up twice, and any No stops the add; after the box is ticked, later calls return true at
    // once.
    for (int asked = ecgsteps::occurrences(record, code); asked > 0; --asked)
        if (!confirmDuplicate())
            return;
    // The flag rises before the capacity and name checks, so an add that is then refused still
    // counts as a change.
    unsaved_.raise();
    if (ecgsteps::count(record) >= EcgStepCapacity) {
        kv::messageBox(SequenceFull, "Warning", kv::MB_OK | kv::MB_ICONWARNING);
        return;
    }
    char name[EcgStepNameSize];
    const int result = ECGstepName(name, sizeof name, code, EcgWaveStepKind);
    // A nonzero result is shown and logged with the code, and the step is not added, so the record
    // never holds a code the list cannot name.
    if (result != 0) {
        errorBox(AddFailed);
        char line[96];
        std::snprintf(line, sizeof line, "ECGwaveName() returned %d with waveform number %d.", result, int(code));
        logEcgError(line);
        return;
    }
    // Record and list grow together, which keeps row i equal to slot i without a full refill.
    ecgsteps::append(record, code);
    autoSequenceList->addItem(QString::fromLatin1(name));
}

bool TecgAutoFrame::autoSequenceListDragOver(QObject *source) const
{
    // Any QListWidget passes, including the sequence list itself; the drop handler then sets that
    // one aside.
    return qobject_cast<QListWidget *>(source) != nullptr;
}

void TecgAutoFrame::autoSequenceListDragDrop(QObject *source)
{
    // There is no reordering by dragging: a drop from the sequence itself changes nothing.
    if (source == autoSequenceList || !qobject_cast<QListWidget *>(source))
        return;
    // The waveform list's current row is added, whichever other list widget the drop came from.
    btnAddClick();
}

void TecgAutoFrame::btnRemoveClick()
{
    const int k = autoSequenceList->currentRow();
    if (k < 0)
        return;
    unsaved_.raise();
    // After the list is rebuilt from the record, the row above is chosen; removing row 0 gives -1,
    // which leaves no row chosen.
    ecgsteps::remove(current(), k);
    fillSequenceList();
    autoSequenceList->setCurrentRow(k - 1);
}

bool TecgAutoFrame::moveChosenStep(int to)
{
    const int k = autoSequenceList->currentRow();
    // ecgsteps::move receives the raw current row, -1 included, and decides whether anything can
    // move.
    if (!ecgsteps::move(current(), k, to))
        return false;
    fillSequenceList();
    autoSequenceList->setCurrentRow(to);
    return true;
}

void TecgAutoFrame::btnTopClick()
{
    // Top and Bottom raise the flag even when nothing moves; Up and Down raise it only after
    // moveChosenStep reports a move.
    unsaved_.raise();
    if (autoSequenceList->currentRow() > 0)
        moveChosenStep(0);
}

void TecgAutoFrame::btnUpClick()
{
    const int k = autoSequenceList->currentRow();
    if (k > 0 && moveChosenStep(k - 1))
        unsaved_.raise();
}

void TecgAutoFrame::btnDownClick()
{
    const int k = autoSequenceList->currentRow();
    // k + 1 < count stops the last row from moving down: with 5 rows, row 4 is refused.
    if (k >= 0 && k + 1 < autoSequenceList->count() && moveChosenStep(k + 1))
        unsaved_.raise();
}

void TecgAutoFrame::btnBottomClick()
{
    unsaved_.raise();
    const int k = autoSequenceList->currentRow();
    // An empty list gives last = -1, so k < last fails for every k and nothing moves.
    const int last = autoSequenceList->count() - 1;
    if (k >= 0 && k < last)
        moveChosenStep(last);
}

void TecgAutoFrame::btnDeleteClick()
{
    // Nothing changes unless the user answers Yes.
    if (kv::messageBox(DeleteQuestion, "Confirm Delete", kv::MB_YESNO | kv::MB_ICONQUESTION | kv::MB_TASKMODAL) !=
        kv::IDYES)
        return;
    const int i = currentIndex();
    autoSequenceList->clear();
    // The record is reset to its defaults rather than removed, so the table keeps EcgAutoCount
    // records, and that row's selector text is rebuilt from the default titles.
    setEcgAutoDefault(&current());
    sequenceSelector->setItemText(i, sequenceItem(i));
    sequenceSelector->setCurrentIndex(i);
    unsaved_.raise();
}

void TecgAutoFrame::btnRestoreClick()
{
    // An empty result leaves the screen alone; 0 also lowers the unsaved flag; any value refills
    // the selector and list from the table.
    const std::optional<int> code = file_.reload();
    if (!code)
        return;
    if (*code == 0)
        unsaved_.lower();
    fillSequenceSelector();
    fillSequenceList();
}

bool TecgAutoFrame::btnBackupClick()
{
    return file_.save();
}

bool TecgAutoFrame::chooseLink(TcommStruct &request)
{
    // The settings dialog is modal and lives on the stack. Only OK with a link choice copies the
    // link into request, using the host's default port when there is a host and kvDefaultPort
    // otherwise.
    TcomSelectFrm settings(nullptr);
    settings.setWindowTitle("Communication Settings");
    if (kv::showModal(settings) != kv::mrOk)
        return false;
    if (!settings.hasLinkChoice()) {
        errorBox(NoLink);
        return false;
    }
    settings.copyLinkChoice(request, hostInfo ? hostInfo->defaultPort : kvDefaultPort);
    return true;
}

void TecgAutoFrame::btnUploadClick()
{
    // The request works on the shared table, and the lambda's result is true only when a link was
    // chosen and runTableTransfer returned true. Only then is the file written.
    const bool completed = runSequenceTransfer([this] {
        cardioplan::TuploadCommStruct request(&ecgAutos());
        return chooseLink(request)
            && runTableTransfer<TpluginfrmProgress, cardioplan::TuploadThread>(request, hostInfo);
    });
    if (completed)
        btnBackupClick();
}

void TecgAutoFrame::btnDownloadClick()
{
    const bool completed = runSequenceTransfer([this] {
        cardioplan::TdownloadCommStruct request(&ecgAutos());
        // The table takes the received blocks on the GUI thread, once the worker has ended.
        return chooseLink(request)
            && runTableTransfer<TpluginfrmProgress, cardioplan::TdownloadThread>(request, hostInfo);
    });
    if (!completed)
        return;
    // The selector and list are rebuilt from the received table, and takeDownload comes before the
    // save so that the save counts the download as a change.
    fillSequenceSelector();
    fillSequenceList();
    file_.takeDownload();
    btnBackupClick();
}

void TecgAutoFrame::btnPrintClick()
{
    // printChosenSequences receives two callbacks, one for the chosen record numbered from 1 and
    // one for every record; it decides which of them runs.
    printChosenSequences(
        this,
        [this] {
            const int i = currentIndex();
            return printEcgSequence(&ecgAutos()[static_cast<std::size_t>(i)], i + 1);
        },
        [] { return printAllEcgSequences(ecgAutos().data(), EcgAutoCount); });
}

void TecgAutoFrame::btnHelpClick()
{
    try {
        // The help file sits in the program's folder; any exception from opening it is swallowed,
        // and no error is shown.
        kv::shellOpen(kv::programDir() + "CARDIOPLAN.CHM", kv::SW_RESTORE);
    } catch (...) {
    }
}

void TecgAutoFrame::btnExitClick()
{
    // The save result is not checked: the frame goes home whether or not the save succeeded.
    btnBackupClick();
    returnToHomeFrame(*this, hostInfo);
}
