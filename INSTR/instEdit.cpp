/*
 * Edits a table of TInstr entries: a grid lists the entries the filter lets through, in the chosen
 * sort, and a group box below shows the selected entry with an op-code list, a category list and
 * one parameter panel per op code, each built from a definition file. shownIndexes_ ties the
 * 1-based grid rows to table indexes, opComboMap and revOpComboMap tie op codes to op-list
 * positions, and category list position p stands for the letter 64 + p. Editing goes startEditing,
 * then op and category changes written straight into the table entry, then Update (panel values
 * into the entry) or Cancel (the copy saved at the start put back). While editing, setEditMode
 * locks the grid and the commands, and the dialog cannot close. Every signal handler runs through
 * guarded, so exceptions stop inside the dialog.
 */
#include "INSTR/instEdit.h"

#include "INSTR/InstrTable.h"
#include "INSTR/InstructionNames.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/TcategoryEditorForm.h"
#include "INSTR/TdeleteInstructionFrm.h"
#include "INSTR/asEdFilterPopup.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"
#include "Platform/Shell.h"
#include "TInstrPanel/TInstrPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The columns are number, category, op code and command text; sizeColumns fits the first three to
// their contents and gives the last whatever width remains.
constexpr int ColumnCount = 4;

// The parameter panels: their font size, their design width, and the most fields one panel shares
// its width among (a caption and a text box each).
constexpr int PanelFontSize = 10;
// widening() measures against this width, so at exactly this width no control moves and the form
// keeps its design size.
constexpr int PanelDesignWidth = 517;
// The fullest panel is assumed to hold this many caption-and-box pairs side by side, so the wanted
// width is this many times one pair.
constexpr int PanelMostFields = 3;
// A prompt is the longest field an instruction usually has; its box shows this many characters.
constexpr int PromptCharacters = 20;

// The width that gives each field of the fullest panel a "Prompt:" caption and a box showing a
// usual prompt whole at the panel's font; never narrower than the design.
int parameterPanelWidth()
{
    QFont font = QApplication::font();
    font.setPointSize(PanelFontSize);
    const QFontMetrics metrics(font);
    const int caption = metrics.horizontalAdvance(QStringLiteral("Prompt:")) + 2;
    const int box = metrics.horizontalAdvance(QString(PromptCharacters, QLatin1Char('n'))) + 8;
    const int gap = 10;
    // Example with made-up metrics: caption 38 + 2 = 40, box 140 + 8 = 148, gap 10 gives one pair
    // 198 wide, so the panels get 3 * 198 = 594 and the form widens by 594 - 517 = 77.
    return std::max(PanelDesignWidth, PanelMostFields * (caption + box + gap));
}
// Shown by fatalInvalidInstruction just before it throws, when an entry or the op list names an op
// code that has no panel.
constexpr char FatalText[] =
    "Fatal Error - Invalid Instruction\n\nIt appears that either the master instruction table or the "
    "instruction files are corrupt.\nPlease try re-starting the program.  If the problem persists, please "
    "contact your software vendor.\n\nDO NOT sync with the safety analyzer!";

// Light blue of the even data rows (red 0xDD, green 0xEE, blue 0xFF).
const QColor EvenRowColour(0xDD, 0xEE, 0xFF);

// The grid draws every cell itself, after the view's own drawing, as the form always has.
class InstListDelegate : public QStyledItemDelegate {
public:
    // form_ is only borrowed; the delegate's parent is the grid, which the form itself creates and
    // owns.
    InstListDelegate(TinstructionEditorForm *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , form_(form)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Saved and restored because instListDrawCell changes the pen, font and clip rectangle,
        // which the view's following paint calls must not inherit.
        painter->save();
        // Grid rows are 1-based everywhere in the form, so the model row is shifted by one; the
        // drawing code then colours rows 2, 4, 6 and so on in the even-row blue.
        form_->instListDrawCell(*painter, option.rect, index.row() + 1, index.column(),
                                option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

private:
    TinstructionEditorForm *form_;
};

// The fixed header row: silver cells, the sort arrow before the caption of the sorted column.
class InstListHeader : public QHeaderView {
public:
    // Like the delegate, the header only borrows the form and leaves the drawing of each section
    // to it.
    InstListHeader(TinstructionEditorForm *form, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
        , form_(form)
    {
        // Clickable sections emit sectionPressed, which connectHandlers routes to
        // instListMouseDown to change the sort.
        setSectionsClickable(true);
        // Highlighting is off because drawHeaderCell paints every section the same way, whatever
        // row is selected.
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        form_->drawHeaderCell(*painter, rect, logicalIndex);
        painter->restore();
    }
    // The room the caption is drawn in, the sort arrow's place included.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        // Only the width is replaced: the height stays what the style computes, while the width
        // leaves room for the sort arrow, which the default size would not count.
        size.setWidth(form_->headerCellWidth(logicalIndex));
        return size;
    }

private:
    TinstructionEditorForm *form_;
};

// A 9 by 6 pixel dark triangle on a transparent ground, pointing up or down; drawHeaderCell places
// it before the caption of the sorted column.
QPixmap sortArrow(bool up)
{
    QPixmap pixmap(9, 6);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    const QPolygon triangle = up ? QPolygon({QPoint(4, 0), QPoint(8, 5), QPoint(0, 5)})
                                 : QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 5)});
    painter.drawPolygon(triangle);
    return pixmap;
}

QPushButton *makeButton(const char *text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(name);
    // With auto-default off, the focused button does not become the dialog's default, so Return
    // does not press whichever command button last had focus.
    button->setAutoDefault(false);
    return button;
}

QLabel *makeLabel(const char *text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    return label;
}

QComboBox *makeList(const char *name, QWidget *parent)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

} // namespace

// ---- construction ----------------------------------------------------------------------------------

TinstructionEditorForm::TinstructionEditorForm(QWidget *owner, std::vector<TInstr> *table,
                                               _hostInfoStruct *hostInfoRecord, bool allowCalls)
    : QDialog(owner)
{
    // Must come first: everything below uses the widgets, and buildForm also sets panelWidth_,
    // which loadInstructionDefinitions hands to every panel.
    buildForm();
    btnExport->hide();
    btnSync->hide();
    hostInfo = hostInfoRecord;
    allowSequenceCalls = allowCalls;
    editRow = 0;
    // Broken into three lines because the button is 58 by 57 pixels, too narrow for the caption on
    // one line.
    btnSync->setText("Sync\nWith\nKV480");
    sortUpImage_ = sortArrow(true);
    sortDownImage_ = sortArrow(false);

    // Its result is not checked: on failure the op list is still refilled from whatever
    // definitions loaded, which also drops the design-time names added by buildForm.
    loadInstructionDefinitions();
    // fillOpCodeList lists only op codes that have an entry in opCodeNames_, so the definitions
    // must be read first.
    fillOpCodeList();
    // Registers the names for getInstrName and the filter's name sort; the destructor withdraws
    // the same pointer, so nothing keeps it after the form is gone.
    setInstructionNames(&opCodeNames_);

    // A non-zero result means the category file could not be read; the lists then show bare
    // letters, since categoryListText falls back to the letter.
    if (categoryFile_.load(categoryMap_) != 0)
        kv::messageBox("There has been an error initializing the category descriptors\rThis will not affect the "
                       "operation of the program, however all\rinstructions will be displayed without a category "
                       "name.",
                       "ERROR", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    // Also when the file could not be read: position p must always stand for the letter 64 + p.
    fillCategoryList();

    // The table must be set before applyFilter, which otherwise shows nothing.
    instrTable = table;
    // Sort code 1 selects column 0 with the up arrow; sort codes run 2c+1 and 2c+2 for column c.
    sortCode_ = 1;
    filter.includeOpCodeA = allowSequenceCalls;
    filter.reset();
    applyFilter();
    // Row 1 is selected and its entry shown in the group box, or the edit controls are hidden if
    // the filter lets nothing through.
    refreshGrid(1);
    // Edit and Delete need a row to act on; setEditMode keeps the same rule afterwards.
    btnEditInst->setEnabled(!shownIndexes_.empty());
    btnDelete->setEnabled(!shownIndexes_.empty());
    connectHandlers();
}

// This constructor has no table and loads no definitions: shownIndexes_ stays empty and panels has
// none, so the grid shows its one blank row and New returns at once.
TinstructionEditorForm::TinstructionEditorForm(QWidget *owner)
    : QDialog(owner)
{
    kv::messageBox("Fatal Error - Please contact your software vendor immediately!",
                   "Error 0001 - TinstructionEditorForm::TinstructionEditorForm()",
                   kv::MB_ICONEXCLAMATION | kv::MB_TASKMODAL);
    buildForm();
    btnExport->hide();
    btnSync->hide();
    allowSequenceCalls = true;
    sortUpImage_ = sortArrow(true);
    sortDownImage_ = sortArrow(false);
    fillCategoryList();
    refreshGrid(1);
    connectHandlers();
}

TinstructionEditorForm::~TinstructionEditorForm()
{
    // The panels belong to pnlInst and go with it; the definitions and maps are members.
    panels.clear();
    // Undoes the setInstructionNames call of the full constructor, so the name lookups never point
    // into a destroyed form.
    withdrawInstructionNames(&opCodeNames_);
}

void TinstructionEditorForm::buildForm()
{
    setObjectName("instructionEditorForm");
    setWindowTitle("Instruction Table");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont formFont = font();
    formFont.setPixelSize(11);
    setFont(formFont);
    // Measured before any control is placed, because setFixedSize and placeControls read it
    // through widening().
    panelWidth_ = parameterPanelWidth();
    // The design size grows only in width, e.g. 700 + 77 = 777 pixels with the example width of
    // parameterPanelWidth.
    setFixedSize(700 + widening(), 500);

    instList = new QTableWidget(this);
    instList->setObjectName("instList");
    instList->setColumnCount(ColumnCount);
    // The header and the delegate below send all painting back to the form (drawHeaderCell and
    // instListDrawCell).
    instList->setHorizontalHeader(new InstListHeader(this, instList));
    instList->verticalHeader()->hide();
    // Fixed 16-pixel rows; instListDrawCell fills each cell rectangle itself.
    instList->verticalHeader()->setDefaultSectionSize(16);
    instList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    instList->horizontalHeader()->setFixedHeight(18);
    instList->setSelectionBehavior(QAbstractItemView::SelectRows);
    instList->setSelectionMode(QAbstractItemView::SingleSelection);
    instList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    instList->setWordWrap(false);
    instList->setItemDelegate(new InstListDelegate(this, instList));
    // No horizontal scroll bar: sizeColumns makes the columns fill exactly the inner width
    // instead.
    instList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    btnFilter = makeButton("Filter Instructions", "btnFilter", this);
    btnEditInst = makeButton("Edit Instruction", "btnEditInst", this);
    btnNewInst = makeButton("New Instruction", "btnNewInst", this);
    btnDelete = makeButton("Delete Instruction", "btnDelete", this);
    btnImport = makeButton("Import Instructions", "btnImport", this);
    btnPrint = makeButton("Print Instructions", "btnPrint", this);
    btnExport = makeButton("Export Inst.", "btnExport", this);
    btnSync = makeButton("Sync With KV480", "btnSync", this);
    btnHelp = makeButton("Help", "btnHelp", this);
    btnOk = makeButton("OK", "btnOk", this);
    QFont bold = formFont;
    bold.setBold(true);
    // Only OK and the group box caption are bold; the group's children get the plain font back
    // just below, or they would inherit the bold one.
    btnOk->setFont(bold);

    pnlInst = new QGroupBox("Instruction ", this);
    pnlInst->setObjectName("pnlInst");
    pnlInst->setFont(bold);
    lblOp = makeLabel("OP Code:", "lblOp", pnlInst);
    lstOp = makeList("lstOp", pnlInst);
    lblCat = makeLabel("Category:", "lblCat", pnlInst);
    lstCat = makeList("lstCat", pnlInst);
    btnNewCat = makeButton("New Category", "btnNewCat", pnlInst);
    btnEditCat = makeButton("Edit Category", "btnEditCat", pnlInst);
    btnUpdate = makeButton("", "btnUpdate", pnlInst);
    btnUpdate->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btnUpdate->setToolTip("Update Instruction");
    btnCancel = makeButton("", "btnCancel", pnlInst);
    btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnCancel->setToolTip("Cancel Edit");
    // Resets the children of pnlInst to the plain form font, undoing the bold they would take from
    // the group box.
    for (QWidget *w : {static_cast<QWidget *>(lblOp), static_cast<QWidget *>(lstOp), static_cast<QWidget *>(lblCat),
                       static_cast<QWidget *>(lstCat), static_cast<QWidget *>(btnNewCat),
                       static_cast<QWidget *>(btnEditCat), static_cast<QWidget *>(btnUpdate),
                       static_cast<QWidget *>(btnCancel)})
        w->setFont(formFont);

    // The design-time op codes, replaced once the definition files are read.
    for (const char *name : {"P - Pass/Fail", "I - Input", "E - Data Entry", "K - OK Prompt", "T - Stopwatch",
                             "D - Delay", "C - Control", "R - Remote w Entry", "M - Measure", "L - Meas. w Limits"})
        lstOp->addItem(QString::fromLatin1(name));

    placeControls();
    // Puts the form into browse mode: grid and commands enabled, Update and Cancel hidden.
    setEditMode(false);
    for (QWidget *w : {static_cast<QWidget *>(lblOp), static_cast<QWidget *>(lstOp), static_cast<QWidget *>(lblCat),
                       static_cast<QWidget *>(lstCat), static_cast<QWidget *>(btnNewCat),
                       static_cast<QWidget *>(btnEditCat)})
        w->setEnabled(false);
}

// The design positions, adapted where the font in use needs more room than the design gives: the
// row of command buttons shares the grid's width, the category buttons give up room of the category
// list, and the form grows by what the parameter panels need beyond their design width, the controls
// right of the panels moving with them.
void TinstructionEditorForm::placeControls()
{
    const int wider = widening();
    // The grid spans the form's width less its margins, growing by the same widening as the
    // panels.
    instList->setGeometry(8, 8, 673 + wider, 321);

    const std::vector<QPushButton *> row = {btnFilter, btnEditInst, btnNewInst, btnDelete, btnImport, btnPrint};
    int width = 97;
    for (QPushButton *b : row)
        width = std::max(width, b->sizeHint().width());
    const int left = 8;
    const int span = instList->width();
    // The buttons share the grid's width evenly: the gap is what is left after the buttons, split
    // over the five spaces between six buttons, but never under 2 pixels.
    const int gap = std::max(2, (span - width * static_cast<int>(row.size())) / static_cast<int>(row.size() - 1));
    // Shrinks the buttons when even 2-pixel gaps do not fit. Example: 673 pixels and buttons of 97
    // give a gap of (673 - 582) / 5 = 18; a widest button of 120 gives a gap of 2 and then width
    // (673 - 10) / 6 = 110.
    width = std::min(width, (span - gap * static_cast<int>(row.size() - 1)) / static_cast<int>(row.size()));
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i]->setGeometry(left + static_cast<int>(i) * (width + gap), 336, width, 23);

    // The controls right of the group box keep their design positions shifted by the widening.
    btnExport->setGeometry(600 + wider, 306, 80, 21);
    btnSync->setGeometry(624 + wider, 364, 58, 57);
    btnHelp->setGeometry(624 + wider, 400, 58, 25);
    btnOk->setGeometry(624 + wider, 432, 58, 25);

    pnlInst->setGeometry(6, 364, 608 + wider, 97);
    lblOp->setGeometry(8, 24, 62, 21);
    lstOp->setGeometry(71, 24, 153, 22);
    // The label is at least its design width and wider when the font needs it; the category list
    // starts after it.
    lblCat->setGeometry(228, 24, std::max(56, lblCat->sizeHint().width()), 21);
    const int categoryButton = std::max({73, btnNewCat->sizeHint().width(), btnEditCat->sizeHint().width()});
    // The two category buttons sit flush against the right of the group box, as wide as the wider
    // of their texts and at least 73 pixels.
    btnEditCat->setGeometry(pnlInst->width() - 6 - categoryButton, 24, categoryButton, 22);
    btnNewCat->setGeometry(btnEditCat->x() - 4 - categoryButton, 24, categoryButton, 22);
    const int categoryLeft = std::max(288, lblCat->x() + lblCat->width() + 2);
    // The category list fills the room between label and buttons. Example at design width: Edit at
    // 608 - 6 - 73 = 529, New at 452, list from 288 and 452 - 4 - 288 = 160 pixels wide.
    lstCat->setGeometry(categoryLeft, 24, btnNewCat->x() - 4 - categoryLeft, 22);
    btnUpdate->setGeometry(529 + wider, 58, 25, 25);
    btnCancel->setGeometry(560 + wider, 58, 25, 25);
}

int TinstructionEditorForm::widening() const
{
    // Zero at the design width and never negative, since parameterPanelWidth never returns less
    // than the design width.
    return panelWidth_ - PanelDesignWidth;
}

// Called last in both constructors, so the filling of lists and grid during construction runs no
// handler.
void TinstructionEditorForm::connectHandlers()
{
    connect(btnFilter, &QPushButton::clicked, this, [this] { guarded([this] { btnFilterClick(); }); });
    connect(btnEditInst, &QPushButton::clicked, this, [this] { guarded([this] { btnEditInstClick(); }); });
    connect(btnNewInst, &QPushButton::clicked, this, [this] { guarded([this] { btnNewInstClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { guarded([this] { btnDeleteClick(); }); });
    connect(btnImport, &QPushButton::clicked, this, [this] { guarded([this] { btnImportClick(); }); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { guarded([this] { btnPrintClick(); }); });
    connect(btnExport, &QPushButton::clicked, this, [this] { guarded([this] { btnExportClick(); }); });
    connect(btnSync, &QPushButton::clicked, this, [this] { guarded([this] { btnSyncClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { guarded([this] { btnHelpClick(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this] { guarded([this] { btnOkClick(); }); });
    connect(btnNewCat, &QPushButton::clicked, this, [this] { guarded([this] { btnNewCatClick(); }); });
    connect(btnEditCat, &QPushButton::clicked, this, [this] { guarded([this] { btnEditCatClick(); }); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { guarded([this] { btnUpdateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { guarded([this] { btnCancelClick(); }); });
    connect(lstOp, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lstOpChange(); }); });
    connect(lstCat, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { lstCatChange(); }); });
    // refreshGrid moves the current cell while it rebuilds the grid and then shows the entry
    // itself, so the click handler is skipped during a refresh.
    connect(instList, &QTableWidget::currentCellChanged, this, [this] {
        if (!refreshing_)
            guarded([this] { instListClick(); });
    });
    connect(instList, &QTableWidget::cellDoubleClicked, this,
            [this](int row) { guarded([this, row] { instListDblClick(row + 1); }); });
    // A press on a header section re-sorts by that column.
    connect(instList->horizontalHeader(), &QHeaderView::sectionPressed, this,
            [this](int column) { guarded([this, column] { instListMouseDown(column); }); });
}

// Exceptions must not cross Qt's event loop; the fatal box has been shown when one arrives here, and
// the dialog stays as it is.
template <typename Handler> void TinstructionEditorForm::guarded(Handler handler)
{
    try {
        handler();
    } catch (const TinstructionEditorFormException &) {
        // The fatal box has been shown.
    } catch (const std::exception &e) {
        kv::messageBox(e.what(), "Error", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    }
}

// Builds one hidden, disabled panel in pnlInst and one name entry per definition file. Returns -1,
// keeping what loaded so far, when there are no files, a panel cannot be built or memory runs out,
// and 0 otherwise; a file whose op code cannot be read throws TinstructionDefinitionError.
int TinstructionEditorForm::loadInstructionDefinitions()
{
    const std::vector<std::string> files = listInstructionDefinitionFiles();
    if (files.empty()) {
        kv::messageBox(NoDefinitionFilesText, "ERROR!", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
        return -1;
    }
    for (const std::string &path : files) {
        TInstrPanel *panel = nullptr;
        try {
            // The panel is built from the file before loadInstructionDefinition reads the file for
            // its op code and name below.
            panel = new TInstrPanel(pnlInst, path, 56, 4, PanelFontSize, 25, panelWidth_);
            panel->initAuto();
        } catch (const TInstrPanelError &) {
            kv::messageBox("Warning!\nInstruction List Files Appear Corrupt!\nPlease restart program.\n"
                           "If this problem persists, contact your software vendor.",
                           "ERROR!", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            return -1;
        } catch (const std::bad_alloc &) {
            // panel is still null when the allocation itself failed, and deleting a null pointer
            // does nothing.
            delete panel;
            kv::messageBox("System does not have enough memory resources!\nPlease restart program and shut down "
                           "any other programs you may be running.",
                           "SYSTEM ERROR!", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            return -1;
        }
        // Every panel starts hidden and disabled; showEntry shows the one of the selected entry
        // and editing enables it.
        panel->Hide();
        panel->Disable();

        TinstStruct definition;
        // Returns 0 when the file is unreadable; it also fills sortNumbers, the order that
        // opCodeOrder later gives the op list.
        const char opCode = loadInstructionDefinition(path, definition, sortNumbers);
        if (opCode == 0) {
            delete panel;
            kv::messageBox(corruptDefinitionFileText(path), "ERROR", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
            throw TinstructionDefinitionError("unreadable op-code definition file " + path);
        }
        // The 'A' op code is dropped entirely when sequence calls are not allowed, so it gets
        // neither panel nor name.
        if (opCode == 'A' && !allowSequenceCalls) {
            delete panel;
            continue;
        }
        // A second file with the same op code keeps its panel in the group box, never shown.
        panels.emplace(opCode, panel);
        // As with panels, a later file with the same op code does not replace the name already
        // stored.
        opCodeNames_.emplace(opCode, definition);
    }
    return 0;
}

void TinstructionEditorForm::fillOpCodeList()
{
    // Blocked so clearing and refilling the list does not run lstOpChange on the current entry.
    const QSignalBlocker block(lstOp);
    lstOp->clear();
    opComboMap.clear();
    revOpComboMap.clear();
    int position = 0;
    // Op codes without a loaded definition are skipped, so positions stay dense: with the order P,
    // I, E and no I, P sits at 0 and E at 1, and both maps say so.
    for (const char opCode : opCodeOrder(sortNumbers)) {
        if (opCode == 'A' && !allowSequenceCalls)
            continue;
        const auto definition = opCodeNames_.find(opCode);
        if (definition == opCodeNames_.end())
            continue;
        lstOp->addItem(kv::fromAnsi(definition->second.name));
        opComboMap[opCode] = position;
        revOpComboMap[position] = opCode;
        ++position;
    }
}

void TinstructionEditorForm::fillCategoryList()
{
    // Blocked so the refill does not run lstCatChange and write a category into the selected
    // entry.
    const QSignalBlocker block(lstCat);
    const int position = lstCat->currentIndex();
    lstCat->clear();
    // Position 0 is the blank category ' ', and 'A' through 'Z' follow at positions 1 to 26, so
    // position p is letter 64 + p ('A' is 65).
    lstCat->addItem(QString());
    for (char c = 'A'; c <= 'Z'; ++c)
        lstCat->addItem(categoryListText(categoryMap_, c));
    // clear() drops the selection, so the position held before is restored; this keeps an entry's
    // category selected after a description was edited.
    lstCat->setCurrentIndex(position);
}

// ---- the grid --------------------------------------------------------------------------------------

void TinstructionEditorForm::applyFilter()
{
    if (!instrTable) {
        shownIndexes_.clear();
        return;
    }
    try {
        // Refills shownIndexes_ with the table indexes that pass the filter, in the filter's sort
        // order.
        filter.apply(*instrTable, shownIndexes_, categoryMap_);
    } catch (const InstructionNameError &) {
        // An op code without a definition cannot be sorted by name: show the table order instead,
        // without an arrow that would claim another order.
        sortCode_ = 0;
        filter.setSortColumn(0);
        filter.apply(*instrTable, shownIndexes_, categoryMap_);
    }
}

std::string TinstructionEditorForm::cellText(int index, int column)
{
    // index is a table index, not a grid row.
    TInstr &entry = (*instrTable)[static_cast<std::size_t>(index)];
    switch (column) {
    case 0:
        // The number column shows the 1-based table position, which stays the same whatever the
        // filter or sort; Delete's confirmation uses the same number.
        return std::to_string(index + 1);
    case 1:
        return getInstrCategoryName(categoryMap_, entry);
    case 2:
        return getInstrName(entry);
    default: {
        // strnlen keeps the copy inside the array even when the text fills it without a
        // terminating zero.
        std::string text(entry.text, strnlen(entry.text, sizeof entry.text));
        // Tabs are swapped for the byte 0xBB so they show as a visible mark in the single-line
        // cell instead of a gap.
        for (char &c : text)
            if (c == '\t')
                c = '\xBB';
        return text;
    }
    }
}

// gridRow is 1-based and clamped to the rows there are: asking for row 9 of 5 selects row 5, and 0
// selects row 1.
void TinstructionEditorForm::refreshGrid(int gridRow)
{
    refreshing_ = true;
    instList->setUpdatesEnabled(false);
    const int count = static_cast<int>(shownIndexes_.size());
    instList->clearContents();
    // An empty list still keeps one blank row; selectedRow checks shownIndexes_, so that row never
    // counts as an entry.
    instList->setRowCount(count > 0 ? count : 1);
    instList->setHorizontalHeaderLabels({"No.", "Category", "Op Code", "Command"});
    for (int k = 0; k < count; ++k)
        for (int column = 0; column < ColumnCount; ++column)
            instList->setItem(k, column, new QTableWidgetItem(kv::fromAnsi(cellText(shownIndexes_[static_cast<std::size_t>(k)], column))));

    if (count > 0) {
        const int row = std::clamp(gridRow, 1, count);
        instList->setCurrentCell(row - 1, 0);
        instList->selectRow(row - 1);
        // Selecting the row also shows its entry below, since the click handler is suppressed
        // while refreshing_ is set.
        showEditControls(true);
        showEntry((*instrTable)[static_cast<std::size_t>(shownIndexes_[static_cast<std::size_t>(row - 1)])]);
    } else {
        for (int column = 0; column < ColumnCount; ++column)
            instList->setItem(0, column, new QTableWidgetItem(QString()));
        instList->clearSelection();
        // No current cell, so selectedRow and selectedEntry report no entry.
        instList->setCurrentCell(-1, -1);
        showEditControls(false);
        btnUpdate->hide();
        btnCancel->hide();
        hideAllPanels();
    }
    // Sized after the items are set, because the widths are measured from their texts.
    sizeColumns();
    instList->setUpdatesEnabled(true);
    // Updates were off during the rebuild, so the viewport is repainted once here.
    instList->viewport()->update();
    refreshing_ = false;
}

// Each of the first three columns gets the widest of its header (with arrow room) and its cells,
// plus 10; the command column takes the rest of the inner width, leaving room for a vertical
// scroll bar, and never less than 40. Example: inner 650 with 300 used gives 348.
void TinstructionEditorForm::sizeColumns()
{
    const QFontMetrics metrics(instList->font());
    int used = 0;
    for (int column = 0; column < ColumnCount - 1; ++column) {
        int width = 0;
        const QTableWidgetItem *header = instList->horizontalHeaderItem(column);
        if (header)
            width = metrics.horizontalAdvance(header->text()) + sortDownImage_.width() + 6;
        for (int row = 0; row < instList->rowCount(); ++row)
            if (const QTableWidgetItem *item = instList->item(row, column))
                width = std::max(width, metrics.horizontalAdvance(item->text()));
        width += 10;
        instList->setColumnWidth(column, width);
        used += width;
    }
    const int inner = instList->width() - 2 * instList->frameWidth() -
                      instList->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    instList->setColumnWidth(ColumnCount - 1, std::max(40, inner - used - 2));
}

void TinstructionEditorForm::instListDrawCell(QPainter &painter, const QRect &rect, int gridRow, int column,
                                              bool selected)
{
    // gridRow is 1-based, so the first row is white and the second light blue; the highlight
    // colours override both on the selected row.
    QColor background = gridRow % 2 == 0 ? EvenRowColour : QColor(Qt::white);
    QColor foreground = palette().color(QPalette::Text);
    if (selected) {
        background = palette().color(QPalette::Highlight);
        foreground = palette().color(QPalette::HighlightedText);
    }
    painter.fillRect(rect, background);
    // The last row gets a black line along its bottom, marking the end of the list.
    if (gridRow == instList->rowCount()) {
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    const QTableWidgetItem *item = instList->item(gridRow - 1, column);
    if (!item)
        return;
    painter.setPen(foreground);
    painter.setFont(instList->font());
    // Clipped to the cell so long command text does not spill into the next cell.
    painter.setClipRect(rect);
    painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, item->text());
}

int TinstructionEditorForm::headerCellWidth(int column) const
{
    const QTableWidgetItem *header = instList->horizontalHeaderItem(column);
    const int text = header ? QFontMetrics(instList->font()).horizontalAdvance(header->text()) : 0;
    // Only the three sortable columns reserve arrow room. Example: a caption 40 wide gives 15 + 2
    // + 40 + 2 = 59.
    const int arrow = column < 3 ? sortDownImage_.width() + 6 : 0;
    return arrow + 2 + text + 2;
}

void TinstructionEditorForm::drawHeaderCell(QPainter &painter, const QRect &rect, int column) const
{
    painter.fillRect(rect, QColor(0xC0, 0xC0, 0xC0));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    QRect textRect = rect;
    if (column < 3) {
        // Column c is sorted up at code 2c+1 and down at 2c+2, e.g. column 1 at 3 and 4; sort code
        // 0 matches no column, so no arrow is drawn.
        const int up = 2 * column + 1;
        if (sortCode_ == up || sortCode_ == up + 1) {
            const QPixmap &image = sortCode_ == up ? sortUpImage_ : sortDownImage_;
            painter.drawPixmap(rect.left() + 3, rect.top() + (rect.height() - image.height()) / 2 + 1, image);
        }
        // The caption moves past the arrow room on every sortable column, arrow or not, so
        // captions do not jump when the sort column changes.
        textRect.setLeft(rect.left() + sortDownImage_.width() + 6);
    }
    const QTableWidgetItem *header = instList->horizontalHeaderItem(column);
    if (!header)
        return;
    painter.setPen(Qt::black);
    painter.setFont(instList->font());
    painter.setClipRect(rect);
    painter.drawText(textRect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, header->text());
}

// Returns the 1-based grid row of the current cell, or 0 when nothing is current or the only row
// is the blank one of an empty list.
int TinstructionEditorForm::selectedRow() const
{
    if (shownIndexes_.empty())
        return 0;
    const int row = instList->currentRow();
    return row < 0 ? 0 : row + 1;
}

TInstr *TinstructionEditorForm::selectedEntry()
{
    const int row = selectedRow();
    if (row <= 0 || !instrTable)
        return nullptr;
    // The pointer points into the table vector and stays valid only while that vector is not
    // resized.
    return &(*instrTable)[static_cast<std::size_t>(shownIndexes_[static_cast<std::size_t>(row - 1)])];
}

// Returns the header captions as the first row, then every grid row's texts converted back with
// kv::toAnsi; the blank row of an empty list gives a row of empty strings.
std::vector<std::vector<std::string>> TinstructionEditorForm::gridTexts() const
{
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header;
    for (int column = 0; column < ColumnCount; ++column)
        header.push_back(kv::toAnsi(instList->horizontalHeaderItem(column)->text()));
    rows.push_back(header);
    for (int row = 0; row < instList->rowCount(); ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < ColumnCount; ++column) {
            const QTableWidgetItem *item = instList->item(row, column);
            cells.push_back(item ? kv::toAnsi(item->text()) : std::string());
        }
        rows.push_back(cells);
    }
    return rows;
}

void TinstructionEditorForm::instListClick()
{
    // While editing, the selected entry is the one being changed and the panel must keep the
    // user's input.
    if (editing_)
        return;
    if (TInstr *entry = selectedEntry())
        showEntry(*entry);
}

void TinstructionEditorForm::instListDblClick(int gridRow)
{
    // Double-clicking a row behaves like Edit, but only on a real entry and outside edit mode.
    if (gridRow <= 0 || shownIndexes_.empty() || editing_)
        return;
    btnEditInstClick();
}

void TinstructionEditorForm::instListMouseDown(int column)
{
    switch (column) {
    case 0:
        // Pressing the sorted column again flips its direction; pressing another column starts it
        // at its up code, e.g. from 1 a press on column 1 gives 3.
        sortCode_ = sortCode_ == 1 ? 2 : 1;
        break;
    case 1:
        sortCode_ = sortCode_ == 3 ? 4 : 3;
        break;
    case 2:
        sortCode_ = sortCode_ == 5 ? 6 : 5;
        break;
    // The command column is not sortable: the current sort is applied again unchanged.
    default:
        break;
    }
    filter.setSortColumn(sortCode_);
    applyFilter();
    // A new sort starts again at the top row.
    refreshGrid(1);
    // The header is repainted so the arrow moves to the new sort column.
    instList->horizontalHeader()->viewport()->update();
}

// ---- showing and editing an entry ------------------------------------------------------------------

void TinstructionEditorForm::showEditControls(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(lblOp), static_cast<QWidget *>(lstOp), static_cast<QWidget *>(lblCat),
                       static_cast<QWidget *>(lstCat), static_cast<QWidget *>(btnNewCat),
                       static_cast<QWidget *>(btnEditCat)})
        w->setVisible(visible);
    // Update and Cancel belong to edit mode only; setEditMode and lstOpChange show them again.
    btnUpdate->hide();
    btnCancel->hide();
}

void TinstructionEditorForm::hideAllPanels()
{
    for (auto &[opCode, panel] : panels)
        panel->Hide();
}

void TinstructionEditorForm::disableAllPanels()
{
    for (auto &[opCode, panel] : panels)
        panel->Disable();
}

void TinstructionEditorForm::fatalInvalidInstruction() const
{
    kv::messageBox(FatalText, "FATAL ERROR", kv::MB_ICONEXCLAMATION | kv::MB_TASKMODAL);
    // guarded catches this exception and says nothing more, since the box has just been shown.
    throw TinstructionEditorFormException();
}

TInstrPanel *TinstructionEditorForm::panelOrFatal(char opCode) const
{
    const auto it = panels.find(opCode);
    // fatalInvalidInstruction always throws, so the end iterator is never dereferenced.
    if (it == panels.end())
        fatalInvalidInstruction();
    return it->second;
}

TInstrPanel *TinstructionEditorForm::panel(char opCode) const
{
    const auto it = panels.find(opCode);
    return it == panels.end() ? nullptr : it->second;
}

char TinstructionEditorForm::smallestPanelOpCode() const
{
    // The op code of the first panel in the panels' key order, or 0 when none loaded; a new entry
    // starts with it.
    return panels.empty() ? 0 : panels.begin()->first;
}

char TinstructionEditorForm::selectedOpCode() const
{
    const auto it = revOpComboMap.find(lstOp->currentIndex());
    // 0 when the list has no selection (index -1) or a position without an op code.
    return it == revOpComboMap.end() ? 0 : it->second;
}

char TinstructionEditorForm::selectedCategory() const
{
    const int position = lstCat->currentIndex();
    // The reverse of the category list's layout: position 3 gives 'C', and the blank row or no
    // selection gives the blank category ' '.
    return position <= 0 ? ' ' : static_cast<char>(64 + position);
}

void TinstructionEditorForm::showEntry(TInstr &entry)
{
    // The op-list mapping is written to the log each time an entry is shown.
    writeDiagnosticLog();
    showEditControls(true);
    hideAllPanels();

    // Blocked so that selecting the entry's op code and category does not run lstOpChange or
    // lstCatChange and write back into the entry.
    const QSignalBlocker blockOp(lstOp);
    const QSignalBlocker blockCat(lstCat);
    // The blank category maps to position 0 and letter L to L - 64, e.g. 'C' to 3.
    lstCat->setCurrentIndex(entry.category == ' ' ? 0 : static_cast<unsigned char>(entry.category) - 64);
    const auto it = panels.find(entry.opCode);
    if (it == panels.end()) {
        // Merely looking at an entry whose op code has no definition must not change the table: it is
        // shown without a panel, and only an edit gives it an op code that has one.
        lstOp->setCurrentIndex(-1);
        return;
    }
    _instructionStruct record;
    entry.toRecord(record);
    // Shown before it is filled, so the panel is visible even when filling fails below.
    it->second->Show();
    try {
        it->second->SetInstr(record);
    } catch (const TInstrPanelError &e) {
        // Panel error codes 1 to 4 get one more try with empty parameter text; any other error, or
        // a failing retry, leaves the panel as it stands.
        if (e.code() >= 1 && e.code() <= 4) {
            std::memset(record.text, 0, sizeof record.text);
            try {
                it->second->SetInstr(record);
            } catch (const TInstrPanelError &) {
            }
        }
    }
    const auto position = opComboMap.find(entry.opCode);
    // Set last; an op code that has a panel but no list position leaves the list without a
    // selection.
    lstOp->setCurrentIndex(position == opComboMap.end() ? -1 : position->second);
}

void TinstructionEditorForm::writeDiagnosticLog() const
{
    std::string text = "revOpComboMap\r\n";
    for (const auto &[position, opCode] : revOpComboMap)
        text += "  " + std::to_string(position) + " - " + opCode + "\r\n";
    // Nothing reads the log: one that cannot be written is skipped without a word.
    (void)kv::writeFileAtomically(kv::winPath("lstOpChange.log"), text);
}

void TinstructionEditorForm::setEditMode(bool edit)
{
    editing_ = edit;
    // While editing, the grid and every command that could change rows or close the dialog are
    // disabled; the disabled OK also makes FormCloseQuery refuse closing.
    for (QWidget *w : {static_cast<QWidget *>(btnSync), static_cast<QWidget *>(btnOk),
                       static_cast<QWidget *>(btnImport), static_cast<QWidget *>(btnNewInst),
                       static_cast<QWidget *>(btnFilter), static_cast<QWidget *>(instList),
                       static_cast<QWidget *>(btnPrint)})
        w->setEnabled(!edit);
    // Edit and Delete additionally need a listed entry.
    btnEditInst->setEnabled(!edit && !shownIndexes_.empty());
    btnDelete->setEnabled(!edit && !shownIndexes_.empty());
    for (QWidget *w : {static_cast<QWidget *>(lblOp), static_cast<QWidget *>(lstOp), static_cast<QWidget *>(lblCat),
                       static_cast<QWidget *>(lstCat), static_cast<QWidget *>(btnNewCat),
                       static_cast<QWidget *>(btnEditCat)})
        w->setEnabled(edit);
    btnUpdate->setVisible(edit);
    btnUpdate->setEnabled(edit);
    btnCancel->setVisible(edit);
    btnCancel->setEnabled(edit);
    // The whole group box is enabled only in edit mode, so the panel fields cannot be typed into
    // while browsing.
    pnlInst->setEnabled(edit);
}

void TinstructionEditorForm::startEditing()
{
    TInstr *entry = selectedEntry();
    if (!entry)
        return;
    // The copy Cancel puts back; btnNewInstClick overwrites it afterwards with the slot's earlier
    // content.
    savedEntry_ = *entry;
    if (lstOp->currentIndex() < 0 && !panels.empty()) {
        // An entry without a panel of its own: the edit offers the first op code of the list, and the
        // table changes only when the user updates.
        const QSignalBlocker block(lstOp);
        lstOp->setCurrentIndex(0);
        if (TInstrPanel *offered = panel(selectedOpCode())) {
            offered->Show();
            offered->Clear();
        }
    }
    // The list positions at the start of the edit.
    savedOpIndex = lstOp->currentIndex();
    savedCategoryIndex = lstCat->currentIndex();
    // Looked up before edit mode starts: an op code without a panel shows the fatal box and
    // throws, leaving the form in browse mode.
    TInstrPanel *edited = panelOrFatal(selectedOpCode());
    setEditMode(true);
    edited->Enable();
}

void TinstructionEditorForm::btnEditInstClick()
{
    if (shownIndexes_.empty())
        return;
    // -1 marks an edit of an existing entry, so Cancel only restores it and removes no grid row.
    newEntryIndex_ = -1;
    startEditing();
}

void TinstructionEditorForm::lstOpChange()
{
    TInstr *entry = selectedEntry();
    if (!entry || !editing_)
        return;
    // An unmapped list position leaves the entry's op code as it was.
    if (selectedOpCode() == 0)
        return;
    // The op code goes into the table entry at once; Cancel undoes it from savedEntry_.
    entry->opCode = selectedOpCode();
    // Re-showing switches to the new op code's panel, filled from the entry's current record.
    showEntry(*entry);
    TInstrPanel *edited = panelOrFatal(entry->opCode);
    edited->Enable();
    // showEntry hid Update and Cancel through showEditControls, so they are shown again.
    btnUpdate->setVisible(true);
    btnUpdate->setEnabled(true);
    btnCancel->setVisible(true);
    btnCancel->setEnabled(true);
}

void TinstructionEditorForm::lstCatChange()
{
    TInstr *entry = selectedEntry();
    if (!entry || !editing_)
        return;
    // Like the op code, the category goes into the table entry at once and Cancel undoes it.
    entry->category = selectedCategory();
}

void TinstructionEditorForm::btnUpdateClick()
{
    TInstr *entry = selectedEntry();
    if (!entry)
        return;
    const char opCode = selectedOpCode();
    TInstrPanel *edited = panelOrFatal(opCode);
    _instructionStruct record;
    // The record starts from the entry, so the panel fills in only its own fields over it.
    entry->toRecord(record);
    try {
        edited->GetInstr(record);
    } catch (const std::invalid_argument &e) {
        // A lone '-' or '.' in a ranged box: the user corrects it, the edit goes on.
        kv::messageBox(e.what(), "Error", kv::MB_ICONSTOP | kv::MB_TASKMODAL);
        return;
    }
    // Taken before leaving edit mode, so the grid comes back on the same row; refreshGrid turns a
    // 0 into row 1.
    editRow = selectedRow();
    TInstr parameters;
    parameters.fromRecord(record);
    setEditMode(false);
    disableAllPanels();
    // The filter is not re-applied, so an entry that no longer matches stays listed until the next
    // filtering.
    entry->set(selectedCategory(), opCode, parameters.text);
    newEntryIndex_ = -1;
    refreshGrid(editRow == -1 ? 1 : editRow);
}

void TinstructionEditorForm::btnCancelClick()
{
    TInstr *entry = selectedEntry();
    if (!entry)
        return;
    // Taken before the entry is restored, so the grid returns to the row that was being edited.
    editRow = selectedRow();
    *entry = savedEntry_;
    disableAllPanels();
    if (newEntryIndex_ >= 0) {
        // A new entry that was never updated leaves no trace in the table, and the grid lists what it
        // listed before New: re-applying the filter here would also drop the entries that earlier
        // updates moved out of the filter while they are still shown.
        std::erase(shownIndexes_, newEntryIndex_);
        newEntryIndex_ = -1;
        // After a cancelled New the grid goes back to the row selected before New.
        editRow = rowBeforeNew_;
    }
    setEditMode(false);
    refreshGrid(editRow == -1 ? 1 : editRow);
    // The panel of the restored entry stays visible but disabled, as in browse mode.
    if (TInstrPanel *shown = panel(selectedOpCode()))
        shown->Disable();
}

void TinstructionEditorForm::btnNewInstClick()
{
    // Without a table or any panel a new entry could not be edited, so New does nothing.
    if (!instrTable || panels.empty())
        return;
    // -1 means no free slot is left in the table.
    const int index = findFreeInstructionSlot(*instrTable);
    if (index == -1) {
        kv::messageBox("Warning: Instruction table full!\nInstruction cannot be added.\n\nPlease delete one or more "
                       "existing instructions.",
                       "Instruction Table Full", kv::MB_ICONEXCLAMATION | kv::MB_TASKMODAL);
        return;
    }
    // Remembered for Cancel; at least row 1, also when nothing was selected.
    rowBeforeNew_ = std::max(1, selectedRow());
    TInstr &entry = (*instrTable)[static_cast<std::size_t>(index)];
    // The slot's content before New, put back if the edit is cancelled.
    const TInstr before = entry;
    // The new index is appended to the shown list, so the entry is the last grid row whatever the
    // filter or sort.
    shownIndexes_.push_back(index);
    // A blank category, the first panel's op code and empty text, so the edit opens on a panel
    // that exists.
    entry.set(' ', smallestPanelOpCode(), "");
    showEntry(entry);
    // Selects the new last row, which also shows the new entry below.
    refreshGrid(static_cast<int>(shownIndexes_.size()));
    newEntryIndex_ = index;
    startEditing();
    // startEditing has just saved the blank entry; the slot's earlier content replaces it, so
    // Cancel leaves the slot as it was.
    savedEntry_ = before;
}

void TinstructionEditorForm::btnDeleteClick()
{
    if (shownIndexes_.empty() || !instrTable)
        return;
    const int row = selectedRow();
    if (row <= 0)
        return;
    const int index = shownIndexes_[static_cast<std::size_t>(row - 1)];
    // The number asked about is the 1-based table position, the same as the grid's number column.
    if (!confirmInstructionDelete(static_cast<std::uint16_t>(index + 1)))
        return;
    (*instrTable)[static_cast<std::size_t>(index)].clear();
    // The filter is applied again and the grid returns to row 1 after the deletion.
    applyFilter();
    refreshGrid(1);
    // Once nothing is listed, Edit and Delete have no row to act on.
    if (shownIndexes_.empty()) {
        btnEditInst->setEnabled(false);
        btnDelete->setEnabled(false);
    }
}

// ---- categories, filter, help, closing -------------------------------------------------------------

void TinstructionEditorForm::btnNewCatClick()
{
    const int position = lstCat->currentIndex();
    // Hands the editor the letter of the current position, 64 + p; with the blank row or no
    // selection that is 64.
    runCategoryEditor(&categoryMap_, static_cast<char>(64 + std::max(0, position)), false);
    // Refilled so a new or changed description shows, with the position kept.
    fillCategoryList();
}

void TinstructionEditorForm::btnEditCatClick()
{
    const int position = lstCat->currentIndex();
    // The blank category (position 0) and no selection have no letter to edit.
    if (position <= 0) {
        kv::messageBox("You cannot edit this category.\nPlease change the instruction's category.",
                       "Cannot Edit Category", kv::MB_ICONEXCLAMATION | kv::MB_TASKMODAL);
        return;
    }
    runCategoryEditor(&categoryMap_, static_cast<char>(64 + position), true);
    fillCategoryList();
}

void TinstructionEditorForm::btnFilterClick()
{
    if (!instrTable)
        return;
    // The dialog writes straight into filter while it is open and reads the op-code names from
    // opCodeNames_.
    TinstructionFilterForm dialog(nullptr, &filter, &categoryMap_, &opCodeNames_, allowSequenceCalls);
    // Each dialog starts from a reset filter that keeps the grid's current sort column.
    filter.reset();
    filter.setSortColumn(sortCode_);
    // Only OK re-applies the filter and refills the grid from row 1.
    if (kv::showModal(dialog) != kv::mrOk)
        return;
    applyFilter();
    refreshGrid(1);
}

void TinstructionEditorForm::btnHelpClick()
{
    // The help file depends on whether sequence calls are allowed.
    const std::string helpFile = kv::programPath(allowSequenceCalls ? "Procplan.CHM" : "STEPPLAN.CHM");
    kv::htmlHelp(helpFile, "InstructionEditor.html");
}

void TinstructionEditorForm::btnOkClick()
{
    // The category descriptions are saved only on OK; closing any other way keeps them in memory
    // only.
    categoryFile_.save(categoryMap_);
    done(kv::mrOk);
}

bool TinstructionEditorForm::FormCloseQuery()
{
    // OK is enabled only outside edit mode, so closing is refused in the middle of an edit.
    return btnOk->isEnabled();
}

void TinstructionEditorForm::reject()
{
    // Escape and the title-bar close both come here; during an edit they are ignored.
    if (!FormCloseQuery())
        return;
    done(kv::mrCancel);
}

void TinstructionEditorForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The base class runs first, then the focus is set.
    FormShow();
}

void TinstructionEditorForm::FormShow()
{
    // New gets the focus each time the dialog is shown.
    btnNewInst->setFocus();
}
