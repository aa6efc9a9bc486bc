/*
 * Builds the autosequence editor's frame in code, wires its buttons, list and tree to handlers,
 * and shows the model: the inspection autosequences in a numbered list, and the user testers with
 * their autosequences in a two-level tree. Edits run through modal editors that change the model
 * in place, and after each one updateUnsavedFlag compares the model with the copies remembered
 * from the files. The tree's nodes are built once and later only given new texts, each holding its
 * tester or sequence index under Qt::UserRole. A left press on a row's text refuses to fold or
 * unfold that row for one double-click interval, so a double click opens the editor instead.
 */
#include "Plugins/Stepplan/TAutoSeqEditFrame.h"

#include "INSTR/FrameEdits.h"
#include "INSTR/FrameParts.h"
#include "INSTR/InstrTable.h"
#include "INSTR/NumberedList.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "INSTR/RedrawSuspension.h"
#include "INSTR/SequenceRows.h"
#include "Plugins/Stepplan/TseqTitleEditForm.h"
#include "Plugins/Stepplan/TsequenceEditor.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The one question that both Clear buttons ask before they mark an autosequence unused.
constexpr char ClearQuestion[] = "Are you sure you want to clear this Autosequence?\nThis operation cannot be undone.";

// The text colour of a tester-tree node whose autosequence is unused.
const QColor Silver(192, 192, 192);

// How the list and the tree name an autosequence: "<unused>", or its two trimmed titles; the
// separator stands even when a title is empty.
std::string sequenceText(const Tautosequence &sequence)
{
    if (sequence.isUnused())
        return UnusedItemText;
    return trimBlanks(sequence.title1Text()) + " - " + trimBlanks(sequence.title2Text());
}

// Routes the painting of every tree row to the frame's LstUTSCustomDrawItem. It saves and restores
// the painter around the call, so the font and pen set there do not carry over to the next row.
class TesterTreeDelegate : public QStyledItemDelegate {
public:
    explicit TesterTreeDelegate(TAutoSeqEditFrame *frame) : QStyledItemDelegate(frame), frame_(frame) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QTreeWidgetItem *node = frame_->LstUTS->itemFromIndex(index);
        painter->save();
        frame_->LstUTSCustomDrawItem(*painter, node, option.rect, option.state & QStyle::State_Selected);
        painter->restore();
    }

private:
    TAutoSeqEditFrame *frame_;
};

} // namespace

// The n <= 38 bound keeps n / 10 within the four entries of tens. For example, 14 gives "x" + "iv"
// = "xiv" and 38 gives "xxx" + "viii"; 0 and 39 give the empty text.
std::string romanNumeral(int n)
{
    static const char *const tens[] = {"", "x", "xx", "xxx"};
    static const char *const units[] = {"", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
    if (n < 1 || n > 38)
        return {};
    return std::string(tens[n / 10]) + units[n % 10];
}

// Sizes the instruction table to MasterTableSize entries and builds the controls, but loads
// nothing; the unsaved-data claim gets no host records.
TAutoSeqEditFrame::TAutoSeqEditFrame(QWidget *owner)
    : Tkv480Frame(owner)
    , instrTable(MasterTableSize)
    , unsaved_(nullptr)
{
    buildForm();
    connectHandlers();
}

// Everything is loaded before buildTesterTree, because that call makes the tree's only nodes: one
// per tester and one child per autosequence present at that moment. Selection is cleared and the
// timer is stopped so that no earlier press counts. The flag is updated last, so it reflects what
// was just read.
TAutoSeqEditFrame::TAutoSeqEditFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner)
    , instrTable(MasterTableSize)
    , hostInfo(hostInfo)
    , hostPaths(hostPaths)
    , unsaved_(hostInfo)
{
    buildForm();
    connectHandlers();
    loadInstrTable();
    loadInspectionSequences();
    loadUserTesterSequences();
    loadTestProcedures();
    LstUTS->setCurrentItem(nullptr);
    LstUTS->clearSelection();
    lstIP->setCurrentRow(-1);
    LstUTSTimer->stop();
    LstUTSTimer->setInterval(QApplication::doubleClickInterval());
    buildTesterTree();
    refreshDisplay(2);
    updateUnsavedFlag();
}

// Closes every help window, including the one BtnHelpClick may have opened.
TAutoSeqEditFrame::~TAutoSeqEditFrame()
{
    kv::htmlHelpCloseAll();
}

// Fixed geometry in pixels. The object names set here are the ones findChild looks up elsewhere,
// for example the screenshot views' "PageControl1", "LstUTS", "BtnIPEdit" and "BtnUTSEdit".
void TAutoSeqEditFrame::buildForm()
{
    setObjectName("AutoSeqEditFrame");
    resize(792, 546);

    const FrameButtonPanel panel = buildFrameButtonPanel(this);
    Panel1 = panel.panel;
    BtnRestore = panel.restore;
    BtnBackup = panel.backup;
    BtnUpload = panel.upload;
    BtnDownload = panel.download;
    BtnHelp = panel.help;
    BtnExit = panel.exit;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->setGeometry(16, 8, 745, 433);

    TabSheet1 = new QWidget;
    TabSheet1->setObjectName("TabSheet1");
    PageControl1->addTab(TabSheet1, "Inspection Procedures");
    Label1 = makeFrameHeading(TabSheet1, "Label1", "Inspection Procedures", 8, 9);
    // Each row of the numbered list is painted through lstIPDrawItem.
    lstIP = makeNumberedList(TabSheet1, "lstIP", QRect(8, 36, 593, 357),
                             [this](QPainter &painter, int index, const QRect &rect, bool selected) {
                                 lstIPDrawItem(painter, index, rect, selected);
                             });
    BtnIPEdit = makeFrameButton(TabSheet1, "BtnIPEdit", "Edit Procedure", 616, 316, 105, 25);
    BtnIPClear = makeFrameButton(TabSheet1, "BtnIPClear", "Clear Procedure", 616, 364, 105, 25);
    BtnInstEd = makeFrameButton(TabSheet1, "BtnInstEd", "Edit\nInstruction\nTable", 621, 77, 100, 88);
    BtnInstEd->setFont(msSansSerif(13));

    TabSheet2 = new QWidget;
    TabSheet2->setObjectName("TabSheet2");
    PageControl1->addTab(TabSheet2, "User Tester Sequences");
    Label2 = makeFrameHeading(TabSheet2, "Label2", "User Tester Sequences", 8, 9);
    LstUTS = new QTreeWidget(TabSheet2);
    LstUTS->setObjectName("LstUTS");
    LstUTS->setGeometry(8, 36, 593, 357);
    LstUTS->setFont(msSansSerif(13));
    LstUTS->setHeaderHidden(true);
    LstUTS->setIndentation(19);
    LstUTS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click on a node opens its editor; only the node's button folds and unfolds it.
    LstUTS->setExpandsOnDoubleClick(false);
    LstUTS->setItemDelegate(new TesterTreeDelegate(this));
    // The filter on the viewport sees a press before the tree handles it. lastHitTest is therefore
    // set before any itemExpanded or itemCollapsed signal that this same press causes.
    LstUTS->viewport()->installEventFilter(this);
    BtnUTSEdit = makeFrameButton(TabSheet2, "BtnUTSEdit", "Edit Sequence", 616, 316, 105, 25);
    BtnUTSClear = makeFrameButton(TabSheet2, "BtnUTSClear", "Clear Sequence", 616, 364, 105, 25);
    BtnInstEd2 = makeFrameButton(TabSheet2, "BtnInstEd2", "Edit\nInstruction\nTable", 621, 77, 100, 88);
    BtnInstEd2->setFont(msSansSerif(13));

    PageControl1->setCurrentIndex(0);

    // A repeating timer that LstUTSTimerTimer stops at its first timeout, so each start gives
    // exactly one timeout one double-click interval later.
    LstUTSTimer = new QTimer(this);
    LstUTSTimer->setObjectName("LstUTSTimer");
    LstUTSTimer->setSingleShot(false);
    LstUTSTimer->setInterval(QApplication::doubleClickInterval());
}

// Both Edit Instruction Table buttons share BtnInstEdClick. The tree's fold signals are answered
// by undoing the change when the guard refuses it.
void TAutoSeqEditFrame::connectHandlers()
{
    connect(BtnRestore, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnRestoreClick);
    connect(BtnBackup, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnBackupClick);
    connect(BtnUpload, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnUploadClick);
    connect(BtnDownload, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnDownloadClick);
    connect(BtnHelp, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnHelpClick);
    connect(BtnExit, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnExitClick);
    connect(BtnIPEdit, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnIPEditClick);
    connect(BtnIPClear, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnIPClearClick);
    connect(BtnInstEd, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnInstEdClick);
    connect(BtnInstEd2, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnInstEdClick);
    connect(BtnUTSEdit, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnUTSEditClick);
    connect(BtnUTSClear, &QPushButton::clicked, this, &TAutoSeqEditFrame::BtnUTSClearClick);
    connect(lstIP, &QListWidget::itemDoubleClicked, this, [this] { lstIPDblClick(); });
    connect(LstUTS, &QTreeWidget::itemDoubleClicked, this, [this] { LstUTSDblClick(); });
    connect(LstUTSTimer, &QTimer::timeout, this, &TAutoSeqEditFrame::LstUTSTimerTimer);
    // The node is already expanded when this signal arrives, so a refusal folds it back. Signals
    // are blocked during that, so the reversal does not reach the itemCollapsed handler and get
    // refused there in turn.
    connect(LstUTS, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        if (!LstUTSExpanding(node)) {
            const QSignalBlocker blocker(LstUTS);
            node->setExpanded(false);
        }
    });
    connect(LstUTS, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *node) {
        if (!LstUTSCollapsing(node)) {
            const QSignalBlocker blocker(LstUTS);
            node->setExpanded(true);
        }
    });
}

// ---- display ----

void TAutoSeqEditFrame::refreshDisplay(int which)
{
    if (which == 0 || which == 2)
        refreshInspectionList();
    if (which == 1 || which == 2)
        refreshTesterTree();
}

// Rebuilds the list's texts from the model each time, one per inspection autosequence, in model
// order.
void TAutoSeqEditFrame::refreshInspectionList()
{
    std::vector<std::string> texts;
    for (const Tautosequence &sequence : inspectionSequences)
        texts.push_back(sequenceText(sequence));
    refillNumberedList(*lstIP, texts);
}

void TAutoSeqEditFrame::lstIPDrawItem(QPainter &painter, int index, const QRect &rect, bool selected)
{
    drawNumberedListItem(*lstIP, painter, index, rect, selected, "88. ");
}

// Writes the default name into the model when the stored name is blank. After that the name no
// longer matches the remembered copy, so the next updateUnsavedFlag reports a change. For tester
// index 2, the text begins with "iii. ".
std::string TAutoSeqEditFrame::testerNodeText(int tester)
{
    _user_auto_group &group = userTesters[tester];
    const std::string defaultName = unnamedTesterName(tester + 1);
    if (trimBlanks(group.name).empty())
        group.name = defaultName;
    // A name the analyzer never wrote shows as an unnamed tester's, and keeps its bytes.
    const std::string shown = trimBlanks(kv::beforeUnwritten(group.name));
    return romanNumeral(tester + 1) + ". " + (shown.empty() ? defaultName : shown);
}

// number is 1-based; the tree passes the child index plus one.
std::string TAutoSeqEditFrame::sequenceNodeText(const Tautosequence &sequence, int number) const
{
    return std::to_string(number) + ". " + sequenceText(sequence);
}

// Top-level nodes store their tester index and children store their sequence index under
// Qt::UserRole. LstUTSCustomDrawItem, selectedTester and selectedTesterSequence read those indices
// back.
void TAutoSeqEditFrame::buildTesterTree()
{
    const RedrawSuspension redrawOff(LstUTS);
    LstUTS->clear();
    for (int i = 0; i < static_cast<int>(userTesters.size()); ++i) {
        auto *testerNode = new QTreeWidgetItem(LstUTS);
        testerNode->setText(0, kv::fromAnsi(testerNodeText(i)));
        testerNode->setData(0, Qt::UserRole, i);
        const std::vector<Tautosequence> &sequences = userTesters[i].sequences;
        for (int j = 0; j < static_cast<int>(sequences.size()); ++j) {
            auto *sequenceNode = new QTreeWidgetItem(testerNode);
            sequenceNode->setText(0, kv::fromAnsi(sequenceNodeText(sequences[j], j + 1)));
            sequenceNode->setData(0, Qt::UserRole, j);
        }
    }
}

// Each loop stops at the smallest of its bounds, so an autosequence added after buildTesterTree
// gets no node, and a node beyond the model's autosequences keeps its old text.
void TAutoSeqEditFrame::refreshTesterTree()
{
    // The nodes were made once; only their texts change, so expansion and selection survive.
    const RedrawSuspension redrawOff(LstUTS);
    for (int i = 0; i < static_cast<int>(UserTesterCount) && i < LstUTS->topLevelItemCount(); ++i) {
        QTreeWidgetItem *testerNode = LstUTS->topLevelItem(i);
        testerNode->setText(0, kv::fromAnsi(testerNodeText(i)));
        const std::vector<Tautosequence> &sequences = userTesters[i].sequences;
        for (int j = 0; j < static_cast<int>(UserTesterSequenceCount) && j < testerNode->childCount()
             && j < static_cast<int>(sequences.size());
             ++j) {
            testerNode->child(j)->setText(0, kv::fromAnsi(sequenceNodeText(sequences[j], j + 1)));
        }
    }
}

// Text is white when selected and black otherwise. Any node for an unused autosequence turns
// silver even when selected. Tester nodes and nodes whose stored indices fall outside the model
// keep black or white.
void TAutoSeqEditFrame::LstUTSCustomDrawItem(QPainter &painter, QTreeWidgetItem *node, const QRect &rect,
                                            bool selected)
{
    if (!node)
        return;
    QColor colour = selected ? Qt::white : Qt::black;
    QTreeWidgetItem *parent = node->parent();
    if (parent) {
        const int tester = parent->data(0, Qt::UserRole).toInt();
        const int sequence = node->data(0, Qt::UserRole).toInt();
        if (tester >= 0 && tester < static_cast<int>(userTesters.size()) && sequence >= 0
            && sequence < static_cast<int>(userTesters[tester].sequences.size())
            && userTesters[tester].sequences[sequence].isUnused())
            colour = Silver;
    }
    const QPalette &palette = LstUTS->palette();
    painter.fillRect(rect, selected ? palette.highlight() : palette.base());
    painter.setFont(LstUTS->font());
    painter.setPen(colour);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, node->text(0));
}

// ---- double-click protection of the tree ----

bool TAutoSeqEditFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Only left presses on the tree's viewport are recorded. Every event is still handed on to the
    // base filter.
    if (watched == LstUTS->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            LstUTSMouseDown(mouse->position().toPoint());
    }
    return Tkv480Frame::eventFilter(watched, event);
}

// A press inside a row but outside the row's visual rectangle counts as a press on the fold
// button. Each press restarts the timer, so the hit is kept for one double-click interval. For
// example, a press on a tester's text sets htOnItem, and a fold that follows within the interval
// is refused.
void TAutoSeqEditFrame::LstUTSMouseDown(const QPoint &position)
{
    const QModelIndex index = LstUTS->indexAt(position);
    if (!index.isValid())
        lastHitTest = htNowhere;
    else
        lastHitTest = LstUTS->visualRect(index).contains(position) ? htOnItem : htOnButton;
    LstUTSTimer->start();
}

// Forgets the last press, so folding and unfolding are allowed again.
void TAutoSeqEditFrame::LstUTSTimerTimer()
{
    LstUTSTimer->stop();
    lastHitTest = htNowhere;
}

// Allowed after htNowhere (0) or htOnButton (2), because neither has the htOnItem bit (1). Refused
// while a press on the item's text is remembered.
bool TAutoSeqEditFrame::LstUTSExpanding(QTreeWidgetItem *) const
{
    return !(lastHitTest & htOnItem);
}

// The same rule as LstUTSExpanding, so a double click on the text neither folds nor unfolds a
// node.
bool TAutoSeqEditFrame::LstUTSCollapsing(QTreeWidgetItem *) const
{
    return !(lastHitTest & htOnItem);
}

// ---- editing ----

void TAutoSeqEditFrame::openSequenceEditor(Tautosequence &sequence)
{
    std::unique_ptr<TsequenceEditor> editor = std::make_unique<TsequenceEditor>(
        nullptr, hostInfo, &instrTable, &sequence, [this] { saveSequenceFiles(); }, false);
    kv::showModal(*editor);
    editor.reset();
    updateUnsavedFlag();
}

// A row outside the model does nothing inside the edit. The result is runFrameEdit's.
bool TAutoSeqEditFrame::editSelectedProcedure()
{
    return runFrameEdit([this] {
        const int row = lstIP->currentRow();
        if (row >= 0 && row < static_cast<int>(inspectionSequences.size()))
            openSequenceEditor(inspectionSequences[row]);
    });
}

// The Edit button is a save point: after a successful edit it writes all the data files through
// BtnBackupClick.
void TAutoSeqEditFrame::BtnIPEditClick()
{
    if (!editSelectedProcedure())
        return;
    refreshDisplay(0);
    BtnBackupClick();
}

// Unlike the Edit button, a double click only refreshes the list and saves nothing.
void TAutoSeqEditFrame::lstIPDblClick()
{
    if (editSelectedProcedure())
        refreshDisplay(0);
}

// Marks the autosequence unused in the model only. The files keep it until the next save point,
// and the unsaved flag is raised.
void TAutoSeqEditFrame::BtnIPClearClick()
{
    const int row = lstIP->currentRow();
    if (row < 0 || row >= static_cast<int>(inspectionSequences.size()))
        return;
    if (!confirmClear(ClearQuestion))
        return;
    inspectionSequences[row].setUnused();
    refreshDisplay(0);
    updateUnsavedFlag();
}

// For a sequence node the tester is read from the parent. A current item that is not selected
// counts as no selection. For example, the third child of tester 1 gives 1.
int TAutoSeqEditFrame::selectedTester() const
{
    const QTreeWidgetItem *node = LstUTS->currentItem();
    if (!node || !node->isSelected())
        return -1;
    const QTreeWidgetItem *testerNode = node->parent() ? node->parent() : node;
    const int tester = testerNode->data(0, Qt::UserRole).toInt();
    return tester >= 0 && tester < static_cast<int>(userTesters.size()) ? tester : -1;
}

// Null unless a selected child node names an existing autosequence of an existing tester.
Tautosequence *TAutoSeqEditFrame::selectedTesterSequence()
{
    const QTreeWidgetItem *node = LstUTS->currentItem();
    if (!node || !node->isSelected() || !node->parent())
        return nullptr;
    const int tester = selectedTester();
    const int sequence = node->data(0, Qt::UserRole).toInt();
    if (tester < 0 || sequence < 0 || sequence >= static_cast<int>(userTesters[tester].sequences.size()))
        return nullptr;
    return &userTesters[tester].sequences[sequence];
}

// From the Edit button the form's title and label are set explicitly, and the label loses the
// colon it has on a double click. OK stores the text trimmed and upper-cased through QString, so "
// lab 2 " becomes "LAB 2". Cancel leaves the name as it was.
void TAutoSeqEditFrame::renameTester(int tester, bool fromEditButton)
{
    auto form =
        std::make_unique<TseqTitleEditForm>(nullptr, kv::fromAnsi(kv::beforeUnwritten(userTesters[tester].name)));
    if (fromEditButton) {
        form->setWindowTitle("Tester Name Editor");
        form->Label1->setText("Tester Name");
    }
    if (kv::showModal(*form) == kv::mrOk) {
        const std::string name = trimBlanks(kv::toAnsi(form->sequenceTitle->text()));
        userTesters[tester].name = kv::toAnsi(kv::fromAnsi(name).toUpper());
    }
    form.reset();
}

// A tester node opens the rename form and a sequence node opens the sequence editor. With no
// selected node, the edit does nothing.
bool TAutoSeqEditFrame::editSelectedTreeNode(bool fromEditButton)
{
    return runFrameEdit([this, fromEditButton] {
        const QTreeWidgetItem *node = LstUTS->currentItem();
        if (!node || !node->isSelected())
            return;
        if (!node->parent()) {
            if (const int tester = selectedTester(); tester >= 0)
                renameTester(tester, fromEditButton);
        } else if (Tautosequence *sequence = selectedTesterSequence()) {
            openSequenceEditor(*sequence);
        }
    });
}

void TAutoSeqEditFrame::BtnUTSEditClick()
{
    if (!editSelectedTreeNode(true))
        return;
    refreshDisplay(1);
    BtnBackupClick();
}

// Stops the timer so the pending timeout does not fire. Unlike BtnUTSEditClick, it saves nothing
// and only refreshes the tree and the flag.
void TAutoSeqEditFrame::LstUTSDblClick()
{
    LstUTSTimer->stop();
    if (!editSelectedTreeNode(false))
        return;
    refreshDisplay(1);
    updateUnsavedFlag();
}

// Works only on a sequence node; a selected tester node gives null and nothing happens.
void TAutoSeqEditFrame::BtnUTSClearClick()
{
    Tautosequence *sequence = selectedTesterSequence();
    if (!sequence)
        return;
    if (!confirmClear(ClearQuestion))
        return;
    sequence->setUnused();
    refreshDisplay(1);
    updateUnsavedFlag();
}

// Writes every data file before the instruction table editor opens. That editor saves the table
// through saveInstrTable.
void TAutoSeqEditFrame::BtnInstEdClick()
{
    BtnBackupClick();
    editInstructionTable(instrTable, hostInfo, false, [this] { saveInstrTable(); });
    updateUnsavedFlag();
}

// Opens the plug-in's help file, found beside the program, at its stepplan page.
void TAutoSeqEditFrame::BtnHelpClick()
{
    kv::htmlHelp(kv::programPath("STEPPLAN.CHM"), "stepplan.html");
}

// Leaving the frame is a save point: all files are written before the host returns to its home
// frame.
void TAutoSeqEditFrame::BtnExitClick()
{
    BtnBackupClick();
    returnToHomeFrame(*this, hostInfo);
}

// Rereads every file, dropping unsaved edits. The tree keeps its existing nodes and only gets new
// texts.
void TAutoSeqEditFrame::BtnRestoreClick()
{
    loadModel();
    refreshDisplay(2);
}

// Writes the instruction table, the inspection file and the tester files. The test procedures are
// not written here.
void TAutoSeqEditFrame::BtnBackupClick()
{
    saveInstrTable();
    saveInspectionSequences();
    saveUserTesterSequences();
}

// Reads the same four parts as the host-info constructor, in the same order.
void TAutoSeqEditFrame::loadModel()
{
    loadInstrTable();
    loadInspectionSequences();
    loadUserTesterSequences();
    loadTestProcedures();
}

// Selections are cleared so that no highlighted row or node refers to data from before the reload.
void TAutoSeqEditFrame::refreshFrame()
{
    loadInstrTable();
    loadTestProcedures();
    loadInspectionSequences();
    loadUserTesterSequences();
    lstIP->setCurrentRow(-1);
    LstUTS->setCurrentItem(nullptr);
    LstUTS->clearSelection();
    refreshDisplay(2);
}

// ---- unsaved data ----

void TAutoSeqEditFrame::rememberSavedSequences()
{
    savedUserTesters_ = userTesters;
    savedInspectionSequences_ = inspectionSequences;
    inspectionSaveFailed_ = false;
    testerSaveFailed_ = false;
}

namespace {

// Two autosequences match when both titles, the baud setting and every step are equal; no other
// field is compared.
bool sameSequence(const Tautosequence &a, const Tautosequence &b)
{
    return a.title1Text() == b.title1Text() && a.title2Text() == b.title2Text() && a.portBaud == b.portBaud
        && std::equal(std::begin(a.steps), std::end(a.steps), std::begin(b.steps));
}

// Sizes are compared first, so std::equal never reads past the shorter vector.
bool sameSequences(const std::vector<Tautosequence> &a, const std::vector<Tautosequence> &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameSequence);
}

} // namespace

// The instruction table's store decides whether the table differs from what it last read or wrote.
bool TAutoSeqEditFrame::instructionsChanged() const
{
    return instrTableStore_.unsaved(instrTable);
}

bool TAutoSeqEditFrame::inspectionChanged() const
{
    return !sameSequences(inspectionSequences, savedInspectionSequences_);
}

// A tester index beyond either the model or its saved copy counts as changed.
bool TAutoSeqEditFrame::testerChanged(std::size_t tester) const
{
    return tester >= userTesters.size() || tester >= savedUserTesters_.size()
        || userTesters[tester].name != savedUserTesters_[tester].name
        || !sameSequences(userTesters[tester].sequences, savedUserTesters_[tester].sequences);
}

// A failed save reports a change even when the model equals the remembered copy. A different
// number of testers is also a change.
bool TAutoSeqEditFrame::sequencesChanged() const
{
    if (inspectionSaveFailed_ || testerSaveFailed_ || inspectionChanged()
        || userTesters.size() != savedUserTesters_.size())
        return true;
    for (std::size_t t = 0; t < userTesters.size(); ++t) {
        if (testerChanged(t))
            return true;
    }
    return false;
}

// Raises the plug-in's claim when the instruction table or any autosequence data differs, and
// lowers it otherwise.
void TAutoSeqEditFrame::updateUnsavedFlag()
{
    unsaved_.set(instructionsChanged() || sequencesChanged());
}
