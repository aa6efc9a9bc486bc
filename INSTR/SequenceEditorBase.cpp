/*
 * Builds the modal dialog that edits one step list, its grids, buttons and port and baud lists,
 * and carries out every button's action on the caller's record in place. The constructor only
 * builds and wires the form; open() must run before any handler, since it stores the table, step
 * and port/baud pointers that every step operation, grid fill and the port lists dereference. Each
 * grid's header and cells are painted by the editor itself through a member-function pointer. Step
 * operations rewrite steps_ and then refill asList. Handlers that raise std::exception end with a
 * message box, not an unwound dialog.
 */
#include "INSTR/SequenceEditorBase.h"

#include "INSTR/InstructionNames.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/OpCodeValidation.h"
#include "INSTR/RedrawSuspension.h"
#include "INSTR/SequenceRows.h"
#include "INSTR/StepWords.h"
#include "INSTR/asEdFilterPopup.h"
#include "INSTR/instEdit.h"
#include "Platform/AnsiText.h"
#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Printer.h"
#include "Platform/Shell.h"
#include "TInstrPanel/DefinitionFile.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// Shown when the category file cannot be loaded; the dialog still opens, but categoriesRead_ stays
// false, so the destructor writes the map back only if descriptions changed.
constexpr char CategoryLoadError[] =
    "There has been an error initializing the category descriptors\rThis will not affect the operation of "
    "the program, however all\rinstructions will be displayed without a category name.";

// A step that ends the used part of the list. Add, Remove and all four move buttons test for both
// markers, since a list may end with either.
bool endsList(std::uint16_t step)
{
    return step == StepEnd || step == StepFiller;
}

using CellPainter = void (SequenceEditorBase::*)(QPainter &, const QRect &, int, int, bool);

// Passes every cell's painting to the editor's draw method for its grid. The row is handed on
// 1-based (model row + 1), the form's numbering, and drawGridCell subtracts the 1 again.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(SequenceEditorBase *editor, CellPainter painter, QObject *parent)
        : QStyledItemDelegate(parent), editor_(editor), painter_(painter)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // drawGridCell and drawCellText change pen, font and clip rectangle; restoring keeps them
        // from reaching the next cell painted with this painter.
        painter->save();
        (editor_->*painter_)(*painter, option.rect, index.row() + 1, index.column(),
                             option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

private:
    SequenceEditorBase *editor_;
    CellPainter painter_;
};

// The fixed header row: silver cells, and on instList the sort arrow of the sorted column.
class GridHeader : public QHeaderView {
public:
    // Only instList's sections are clickable; a press there re-sorts the list. Section
    // highlighting is off so that the selected row never tints the header.
    GridHeader(SequenceEditorBase *editor, QTableWidget *grid, bool sortArrows)
        : QHeaderView(Qt::Horizontal, grid), editor_(editor), grid_(grid), sortArrows_(sortArrows)
    {
        setSectionsClickable(sortArrows);
        setHighlightSections(false);
    }

protected:
    // The style draws nothing here: fill, lines, sort arrow and caption all come from
    // drawHeaderCell.
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        editor_->drawHeaderCell(*painter, rect, logicalIndex, sortArrows_, *grid_);
        painter->restore();
    }
    // The room the caption is drawn in, the sort arrow's place included, so that a header is judged
    // by what it paints.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        // Width = indent + caption advance + 2. With the 9-pixel sort arrow, a 40-pixel caption in
        // instList's column 0 needs 17 + 40 + 2 = 59 pixels; in asList, 2 + 40 + 2 = 44.
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        const QTableWidgetItem *header = grid_->horizontalHeaderItem(logicalIndex);
        // A section with no header item is sized for its indent alone.
        const int text = header ? QFontMetrics(grid_->font()).horizontalAdvance(header->text()) : 0;
        size.setWidth(editor_->headerTextIndent(logicalIndex, sortArrows_) + text + 2);
        return size;
    }

private:
    SequenceEditorBase *editor_;
    QTableWidget *grid_;
    bool sortArrows_;
};

// A grid as both grids are built: a fixed header row, 16-pixel rows, whole-row selection, the
// given initial column widths, and every cell drawn by the editor.
QTableWidget *makeGrid(SequenceEditorBase *editor, const char *name, const std::array<int, 4> &widths,
                       bool sortArrows, CellPainter cellPainter)
{
    // The grid is parented to the editor, which owns and deletes it.
    auto *grid = new QTableWidget(editor);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumnCount(static_cast<int>(widths.size()));
    grid->setHorizontalHeader(new GridHeader(editor, grid, sortArrows));
    grid->horizontalHeader()->setMinimumSectionSize(8);
    grid->verticalHeader()->hide();
    // Rows stay 16 pixels high and can't be resized.
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; their text changes only when the grid is refilled.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setItemDelegate(new GridDelegate(editor, cellPainter, grid));
    // These are starting widths only; fitColumns and sizeLastColumn widen the columns after each
    // fill.
    for (std::size_t column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(static_cast<int>(column), widths[column]);
    return grid;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &bounds)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(bounds);
    // Keeps a focused button from becoming the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *text, int left, int top)
{
    auto *label = new QLabel(QString::fromLatin1(text), parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The move buttons' images: an arrow, with a bar for the moves to either end.
QIcon moveIcon(bool up, bool toEnd)
{
    // Transparent 16 x 16 image with a navy triangle; the moves to either end add a bar above (up)
    // or below (down) the arrow.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    const QPolygon arrow = up ? QPolygon({QPoint(8, 4), QPoint(14, 11), QPoint(2, 11)})
                              : QPolygon({QPoint(2, 4), QPoint(14, 4), QPoint(8, 11)});
    painter.drawPolygon(arrow);
    if (toEnd)
        painter.drawRect(up ? QRect(2, 1, 12, 2) : QRect(2, 13, 12, 2));
    return QIcon(pixmap);
}

QPixmap sortArrow(bool up)
{
    // The width of these 9 x 6 images feeds headerTextIndent, fitColumns and sizeLastColumn, so
    // the header's room for an arrow follows the image.
    QPixmap pixmap(9, 6);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawPolygon(up ? QPolygon({QPoint(4, 0), QPoint(8, 5), QPoint(0, 5)})
                           : QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 5)}));
    return pixmap;
}

} // namespace

// ---- construction ----

SequenceEditorBase::SequenceEditorBase(QWidget *owner, const SequenceEditorLayout &layout)
    : QDialog(owner)
    , layout_(layout)
{
    // connectHandlers needs the buttons, lists and grids that buildForm has just created.
    buildForm();
    connectHandlers();
}

void SequenceEditorBase::open(_hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                              std::span<std::uint16_t> steps, std::uint16_t *portBaud, SaveCallback save,
                              bool allowSequenceCalls)
{
    // The pointers are kept, not copied: the caller's table, steps and port/baud word must outlive
    // the dialog, and each step operation writes straight into them.
    hostInfo_ = hostInfo;
    instrTable_ = instrTable;
    steps_ = steps;
    portBaud_ = portBaud;
    save_ = std::move(save);
    allowSequenceCalls_ = allowSequenceCalls;
    // An empty definition directory shows its box and returns -1, and opening goes on without
    // names; an unreadable file throws out of open().
    loadInstructionNames();
    // Registered here and withdrawn again in the destructor.
    setInstructionNames(&opCodeNames_);
    loadSortImages();
    loadCategoryDescriptions();
    loadPortBaud();
    // Sort code 2c+1 sorts column c with the up arrow, 2c+2 with the down arrow; 1 is column 0
    // with the up arrow.
    sortCode = 1;
    filter_.includeOpCodeA = allowSequenceCalls_;
    filter_.reset();
    applyFilter();
    // Both grids, each with its first row selected.
    refreshGrids(2, 1, 1);
}

SequenceEditorBase::~SequenceEditorBase()
{
    withdrawInstructionNames(&opCodeNames_);
    // Without a table pointer open() never started, so the category file is left alone.
    if (!instrTable_)
        return;
    if (categoriesRead_ || categoryFile_.changed(categoryMap_))
        categoryFile_.save(categoryMap_);
}

void SequenceEditorBase::buildForm()
{
    setObjectName("sequenceEditor");
    setWindowTitle(QString::fromLatin1(layout_.caption));
    // A fixed-size dialog with a title and close button only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont formFont("MS Sans Serif");
    formFont.setPointSize(8);
    setFont(formFont);
    setFixedSize(778, 466);

    // The port and baud lists get no geometry here; each editor places them along with their
    // labels.
    testerPortlst = new QComboBox(this);
    testerPortlst->setObjectName("testerPortlst");
    baudRatelst = new QComboBox(this);
    baudRatelst->setObjectName("baudRatelst");

    makeLabel(this, "Available Instructions", 8, 64);
    instList = makeGrid(this, "instList", layout_.instListWidths, true, &SequenceEditorBase::instListDrawCell);
    instList->setGeometry(8, 80, 360, 332);

    makeLabel(this, layout_.contentsLabel, 434, 64);
    asList = makeGrid(this, "asList", layout_.asListWidths, false, &SequenceEditorBase::asListDrawCell);
    asList->setGeometry(434, 80, 336, 300);

    btnAdd = makeButton(this, "btnAdd", "Add", QRect(372, 160, 58, 25));
    btnRemove = makeButton(this, "btnRemove", "Remove", QRect(372, 195, 58, 25));
    btnClear = makeButton(this, "btnClear", "Clear", QRect(372, 230, 58, 25));

    // The references bind to the four button members so the loop fills them in; the order Top, Up,
    // Down, Bottom matches moveHints. The buttons sit at x 434, 468, 502 and 536.
    const struct {
        QPushButton *&button;
        const char *name;
        bool up;
        bool toEnd;
    } moves[] = {{btnTop, "btnTop", true, true},
                 {btnUp, "btnUp", true, false},
                 {btnDown, "btnDown", false, false},
                 {btnBottom, "btnBottom", false, true}};
    for (int i = 0; i < 4; ++i) {
        moves[i].button = makeButton(this, moves[i].name, QString(), QRect(434 + 34 * i, 386, 30, 25));
        moves[i].button->setIcon(moveIcon(moves[i].up, moves[i].toEnd));
        moves[i].button->setToolTip(QString::fromLatin1(layout_.moveHints[static_cast<std::size_t>(i)]));
    }

    btnFilter = makeButton(this, "btnFilter", "Filter Instruction List", QRect(8, 422, 170, 25));
    btnEditInst = makeButton(this, "btnEditInst", "Edit Instruction Table", QRect(198, 422, 170, 25));

    // Print, Help and OK use a bold 12-point copy of the form font.
    QFont bold = formFont;
    bold.setPointSize(12);
    bold.setBold(true);
    btnPrint = makeButton(this, "btnPrint", "Print", QRect(494, 422, 86, 33));
    btnHelp = makeButton(this, "btnHelp", "Help", QRect(589, 422, 86, 33));
    btnOk = makeButton(this, "btnOk", "OK", QRect(684, 422, 86, 33));
    for (QPushButton *button : {btnPrint, btnHelp, btnOk})
        button->setFont(bold);
}

template <typename Handler> void SequenceEditorBase::guarded(Handler handler)
{
    // Only std::exception is reported; any other exception still leaves the handler.
    try {
        (this->*handler)();
    } catch (const std::exception &error) {
        kv::showMessage(error.what());
    }
}

void SequenceEditorBase::connectHandlers()
{
    // Every button's click runs its handler through guarded, so one failing action reports its
    // error and the dialog stays usable.
    const auto bind = [this](QPushButton *button, void (SequenceEditorBase::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    };
    bind(btnAdd, &SequenceEditorBase::btnAddClick);
    bind(btnRemove, &SequenceEditorBase::btnRemoveClick);
    bind(btnClear, &SequenceEditorBase::btnClearClick);
    bind(btnTop, &SequenceEditorBase::btnTopClick);
    bind(btnUp, &SequenceEditorBase::btnUpClick);
    bind(btnDown, &SequenceEditorBase::btnDownClick);
    bind(btnBottom, &SequenceEditorBase::btnBottomClick);
    bind(btnOk, &SequenceEditorBase::btnOkClick);
    bind(btnHelp, &SequenceEditorBase::btnHelpClick);
    bind(btnFilter, &SequenceEditorBase::btnFilterClick);
    bind(btnEditInst, &SequenceEditorBase::btnEditInstClick);
    bind(btnPrint, &SequenceEditorBase::btnPrintClick);
    // Only the user's choices count as changes, not the lists being filled.
    connect(testerPortlst, &QComboBox::activated, this, [this] { testerPortlstChange(); });
    connect(baudRatelst, &QComboBox::activated, this, [this] { baudRatelstChange(); });
    // The pressed column is passed on, so this handler cannot go through guarded; it reports
    // errors the same way.
    connect(instList->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int column) {
        try {
            instListMouseDown(column);
        } catch (const std::exception &error) {
            kv::showMessage(error.what());
        }
    });
}

// ---- reading the op-code names and categories ----

int SequenceEditorBase::readInstructionName(const std::string &path, TinstStruct &entry)
{
    // The reader is bounded by LargestDefinitionFile. The file needs two lines, the first at least
    // two characters long; the op code is the first line's first character and the name the whole
    // first line.
    kv::DataFileReader file(path, LargestDefinitionFile);
    if (!file.ok())
        return -1;
    std::string line1;
    std::string line2;
    const bool read =
        readDefinitionLine(file.stream(), line1) && line1.size() >= 2 && readDefinitionLine(file.stream(), line2);
    if (!read)
        return -1;
    entry.opCode = line1[0];
    entry.name = line1;
    // The flag is set only when the second line starts with 'Y'; an empty second line gives false.
    entry.flag = !line2.empty() && line2[0] == 'Y';
    return 0;
}

int SequenceEditorBase::loadInstructionNames()
{
    const std::vector<std::string> files = listInstructionDefinitionFiles();
    if (files.empty()) {
        kv::messageBox(NoDefinitionFilesText, "ERROR!", kv::MB_OK | kv::MB_ICONSTOP);
        return -1;
    }
    for (const std::string &path : files) {
        TinstStruct entry;
        // A single unreadable file stops loading: its box names the file, then the exception ends
        // open().
        if (readInstructionName(path, entry) != 0) {
            kv::messageBox(corruptDefinitionFileText(path), "ERROR", kv::MB_OK | kv::MB_ICONSTOP);
            throw TsequenceEditorError("Unreadable instruction definition file " + path);
        }
        opCodeNames_.emplace(entry.opCode, entry);
    }
    // The op code 'A' entry is added only when the record may call other sequences.
    if (allowSequenceCalls_)
        opCodeNames_.emplace('A', TinstStruct{"A - Autosequence", 'A', false});
    return 0;
}

void SequenceEditorBase::loadCategoryDescriptions()
{
    // load returns 0 on success; the flag is set again on every reload, including after the
    // instruction table editor closes.
    categoriesRead_ = categoryFile_.load(categoryMap_) == 0;
    if (categoriesRead_)
        return;
    kv::messageBox(CategoryLoadError, "ERROR", kv::MB_OK | kv::MB_ICONSTOP);
}

void SequenceEditorBase::loadSortImages()
{
    sortUpImage_ = sortArrow(true);
    sortDownImage_ = sortArrow(false);
}

// ---- port and baud rate ----

void SequenceEditorBase::loadPortBaud()
{
    // The word keeps the port in its low 3 bits and the baud index above them, so 31 (port 7, baud
    // 3) is the largest value it can hold; anything larger is reset to 0.
    if (*portBaud_ > 31)
        *portBaud_ = 0;
    // The lists are refilled and set without their signals firing.
    const QSignalBlocker portBlocker(testerPortlst);
    const QSignalBlocker baudBlocker(baudRatelst);
    testerPortlst->clear();
    testerPortlst->addItems({"Port Unused", "1", "2", "3", "4", "5", "6"});
    baudRatelst->clear();
    baudRatelst->addItems({"2400 baud", "4800 baud", "9600 baud", "19200 baud"});
    const std::uint16_t word = *portBaud_;
    const int port = word & 7;
    // Example: 19 is port 3 with baud index 2, "3" and "9600 baud". A word of 0, or port 7 when
    // the layout says so, opens as "Port Unused" with no baud.
    if (word == 0 || (port == 7 && layout_.portSevenOpensUnused)) {
        testerPortlst->setCurrentIndex(0);
        baudRatelst->setCurrentIndex(-1);
        return;
    }
    // Port 7 under the other layout selects no port item; a word such as 8 (port 0, baud 1) shows
    // "Port Unused" with "4800 baud".
    testerPortlst->setCurrentIndex(port <= 6 ? port : -1);
    baudRatelst->setCurrentIndex(word >> 3);
}

void SequenceEditorBase::storePortBaud()
{
    // The inverse of loadPortBaud: port 3 with baud index 2 stores 8 * 2 + 3 = 19. With no baud
    // selected (-1) the baud counts as 0; "Port Unused" or no port stores 0.
    const int port = testerPortlst->currentIndex();
    if (port >= 1 && port <= 6)
        *portBaud_ = static_cast<std::uint16_t>(8 * std::max(0, baudRatelst->currentIndex()) + port);
    else
        *portBaud_ = 0;
}

void SequenceEditorBase::testerPortlstChange()
{
    // "Port Unused" blanks the baud rate; picking a port while no baud is chosen selects "2400
    // baud", then the record is updated at once.
    if (testerPortlst->currentIndex() == 0)
        baudRatelst->setCurrentIndex(-1);
    else if (baudRatelst->currentIndex() < 0)
        baudRatelst->setCurrentIndex(0);
    storePortBaud();
}

void SequenceEditorBase::baudRatelstChange()
{
    storePortBaud();
}

// ---- the grids ----

void SequenceEditorBase::applyFilter()
{
    // Recomputes shownIndexes_: the table index of each instList row, in filter and sort order.
    // btnAddClick maps a selected row back to the table through it.
    filter_.apply(*instrTable_, shownIndexes_, categoryMap_);
}

void SequenceEditorBase::refreshGrids(int which, int instRow, int stepRow)
{
    if (which == 0 || which == 2)
        fillInstList(instRow);
    if (which == 1 || which == 2)
        fillAsList(stepRow);
}

void SequenceEditorBase::fillInstList(int row)
{
    std::vector<SequenceGridRow> rows;
    try {
        // A failure building the rows leaves the grid empty rather than ending the refill.
        rows = instListRows(*instrTable_, shownIndexes_, categoryMap_);
    } catch (...) {
    }
    fillSequenceGrid(*instList, InstListHeader, rows, row, 16);
    // The indent of 15 is the arrow's 9 pixels plus 6, the same room headerTextIndent gives before
    // its 2-pixel text inset.
    fitColumns(instList, layout_.instListWidths, sortDownImage_.width() + 6);
    sizeLastColumn(instList);
}

void SequenceEditorBase::fillAsList(int row)
{
    std::vector<SequenceGridRow> rows;
    try {
        rows = asListRows(*instrTable_, steps_, categoryMap_);
    } catch (...) {
    }
    fillSequenceGrid(*asList, AsListHeader, rows, row, 14);
    fitColumns(asList, layout_.asListWidths, 2);
    sizeLastColumn(asList);
}

// The first three columns start at their given widths and grow to fit their header and their texts
// in the grid's font, so that no category or op-code name is cut off.
void SequenceEditorBase::fitColumns(QTableWidget *grid, const std::array<int, 4> &widths, int headerIndent)
{
    // Only the first three columns are fitted; column 3 is sized by sizeLastColumn.
    const QFontMetrics metrics(grid->font());
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    option.fontMetrics = metrics;
    // Each column takes the largest of its starting width, its caption with indent plus 4, and
    // every non-empty cell's delegate size hint and text advance plus 4. A column starting at 60
    // with a 70-pixel text becomes 74.
    for (int column = 0; column < 3; ++column) {
        int widest = widths[static_cast<std::size_t>(column)];
        if (const QTableWidgetItem *header = grid->horizontalHeaderItem(column))
            widest = std::max(widest, headerIndent + metrics.horizontalAdvance(header->text()) + 4);
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QModelIndex index = grid->model()->index(r, column);
            if (index.data(Qt::DisplayRole).toString().isEmpty())
                continue;
            widest = std::max({widest, grid->itemDelegate()->sizeHint(option, index).width(),
                               metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4});
        }
        // The grid line takes the column's last pixel.
        grid->setColumnWidth(column, widest + (grid->showGrid() ? 1 : 0));
    }
}

// The header's text counts with the room of a sort arrow in both grids, so that the two grids size
// their last column alike.
void SequenceEditorBase::sizeLastColumn(QTableWidget *grid)
{
    // Example: a 50-pixel header gives 59; a cell text of 80 pixels raises it to 80, and the
    // column becomes 90.
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    if (const QTableWidgetItem *header = grid->horizontalHeaderItem(3))
        widest = metrics.horizontalAdvance(header->text()) + sortDownImage_.width();
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem *item = grid->item(r, 3))
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    grid->setColumnWidth(3, widest + 10);
}

void SequenceEditorBase::drawCellText(QPainter &painter, const QString &text, int alignment, const QRect &rect)
{
    // x starts 2 pixels in (left), ends 2 pixels short of the right edge (right), or centres the
    // text. Vertically, a cell from y 0 to 15 with a 13-pixel font gives a top of (0 + 15 - 13) /
    // 2 = 1, and the baseline goes at top + ascent.
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    int x = rect.left() + 2;
    if (alignment == 1)
        x = rect.right() - width - 2;
    else if (alignment == 2)
        x = rect.left() + (rect.width() - width) / 2;
    const int y = (rect.top() + rect.bottom() - metrics.height()) / 2;
    // Clipping cuts text that is wider than its cell at the cell's edge.
    painter.setClipRect(rect);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

int SequenceEditorBase::headerTextIndent(int column, bool sortArrows) const
{
    // drawCellText starts the text 2 pixels into its rectangle.
    return (sortArrows && column < 3 ? sortDownImage_.width() + 6 : 0) + 2;
}

void SequenceEditorBase::drawHeaderCell(QPainter &painter, const QRect &rect, int column, bool sortArrows,
                                        const QTableWidget &grid)
{
    // Silver fill with a grey line on the right and bottom edges.
    painter.fillRect(rect, QColor(192, 192, 192));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    QRect textRect = rect;
    if (sortArrows && column < 3) {
        // Column c shows the up arrow for sort code 2c+1 and the down arrow for 2c+2; sort code 4,
        // for instance, puts the down arrow in column 1.
        const int up = 2 * column + 1;
        if (sortCode == up || sortCode == up + 1) {
            const QPixmap &image = sortCode == up ? sortUpImage_ : sortDownImage_;
            painter.drawPixmap(rect.left() + 3, rect.top() + (rect.height() - image.height()) / 2 + 1, image);
        }
        // The indent minus 2, because drawCellText adds the 2 back, so the caption starts exactly
        // at headerTextIndent.
        textRect.setLeft(rect.left() + headerTextIndent(column, sortArrows) - 2);
    }
    painter.setPen(Qt::black);
    painter.setFont(grid.font());
    if (const QTableWidgetItem *header = grid.horizontalHeaderItem(column))
        drawCellText(painter, header->text(), 0, textRect);
}

void SequenceEditorBase::instListDrawCell(QPainter &painter, const QRect &rect, int row, int column, bool selected)
{
    drawGridCell(*instList, painter, rect, row, column, selected);
}

void SequenceEditorBase::asListDrawCell(QPainter &painter, const QRect &rect, int row, int column, bool selected)
{
    drawGridCell(*asList, painter, rect, row, column, selected);
}

void SequenceEditorBase::drawGridCell(const QTableWidget &grid, QPainter &painter, const QRect &rect, int row,
                                      int column, bool selected)
{
    painter.fillRect(rect, selected ? palette().highlight() : palette().base());
    painter.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
    painter.setFont(grid.font());
    // The 1-based row from GridDelegate goes back to the model row.
    if (const QTableWidgetItem *item = grid.item(row - 1, column))
        drawCellText(painter, item->text(), 0, rect);
}

void SequenceEditorBase::instListMouseDown(int column)
{
    // Pressing the sorted column again flips its direction; another of the first three columns
    // starts with its up sort. Column 3 keeps the current code but still reapplies the filter.
    switch (column) {
    case 0:
        sortCode = sortCode == 1 ? 2 : 1;
        break;
    case 1:
        sortCode = sortCode == 3 ? 4 : 3;
        break;
    case 2:
        sortCode = sortCode == 5 ? 6 : 5;
        break;
    case 3:
        break;
    default:
        return;
    }
    filter_.setSortColumn(sortCode);
    applyFilter();
    fillInstList(1);
    // Repaints the header so the arrow moves to the new column or direction.
    instList->horizontalHeader()->viewport()->update();
}

int SequenceEditorBase::selectedInstRow() const
{
    // An empty list or no selection gives 0, which every caller treats as no choice.
    if (shownIndexes_.empty() || instList->selectedItems().isEmpty())
        return 0;
    return instList->currentRow() + 1;
}

int SequenceEditorBase::selectedStepRow() const
{
    if (stepCount() == 0 || asList->selectedItems().isEmpty())
        return 0;
    return asList->currentRow() + 1;
}

int SequenceEditorBase::stepCount() const
{
    return static_cast<int>(usedSteps(steps_).size());
}

// ---- step operations ----

void SequenceEditorBase::btnAddClick()
{
    // The step stores the table index plus one: if shown row 3 maps to table index 17, the step
    // word becomes 18.
    const int row = selectedInstRow();
    if (row < 1 || shownIndexes_.empty())
        return;
    const auto tableIndex = static_cast<std::size_t>(shownIndexes_[static_cast<std::size_t>(row - 1)]);
    // Whether there is room is the editor's own rule; when there is none it reports this itself.
    if (hasRoomFor(tableIndex)) {
        // The new step goes where the shown list ends: lists from the analyzer may end with the
        // filler and hold no 0 at all.
        const auto slot = std::find_if(steps_.begin(), steps_.end(), endsList);
        if (slot != steps_.end()) {
            *slot = static_cast<std::uint16_t>(tableIndex + 1);
            // The slot after the new step becomes the end marker, unless the new step took the
            // last slot.
            if (slot + 1 != steps_.end())
                *(slot + 1) = StepEnd;
        }
    } else {
        reportFull();
    }
    // The step grid is refilled with its first row selected.
    fillAsList(1);
}

void SequenceEditorBase::btnRemoveClick()
{
    const int row = selectedStepRow();
    const std::size_t slotCount = steps_.size();
    // Nothing happens on an empty list or without a selected step.
    if (endsList(steps_[0]) || row < 1)
        return;
    // Every slot after the selected step moves down by one, overwriting it; the last slot keeps
    // its old value until the next line sets it.
    std::copy(steps_.begin() + row, steps_.end(), steps_.begin() + row - 1);
    // The freed last slot becomes filler when the slot before it already ends the list, otherwise
    // the end marker. The selection moves to the previous row, or stays on row 1.
    steps_[slotCount - 1] = endsList(steps_[slotCount - 2]) ? StepFiller : StepEnd;
    fillAsList(row == 1 ? 1 : row - 1);
}

void SequenceEditorBase::btnClearClick()
{
    clearSteps(steps_);
    fillAsList(1);
}

void SequenceEditorBase::btnTopClick()
{
    const int row = selectedStepRow();
    // The moves need at least two steps; Top and Up also need a selected step below the first.
    if (endsList(steps_[0]) || endsList(steps_[1]) || row <= 1)
        return;
    // Moves the selected step to the front and shifts the ones above it down: row 4 turns a b c d
    // e into d a b c e.
    std::rotate(steps_.begin(), steps_.begin() + row - 1, steps_.begin() + row);
    fillAsList(1);
}

void SequenceEditorBase::btnUpClick()
{
    const int row = selectedStepRow();
    if (endsList(steps_[0]) || endsList(steps_[1]) || row <= 1)
        return;
    // Swaps with the step above, and the selection follows the moved step.
    std::swap(steps_[row - 1], steps_[row - 2]);
    fillAsList(row - 1);
}

void SequenceEditorBase::btnDownClick()
{
    const int row = selectedStepRow();
    // The last used step can't move down.
    if (endsList(steps_[0]) || endsList(steps_[1]) || row < 1 || row >= stepCount())
        return;
    std::swap(steps_[row - 1], steps_[row]);
    fillAsList(row + 1);
}

void SequenceEditorBase::btnBottomClick()
{
    const int row = selectedStepRow();
    if (endsList(steps_[0]) || endsList(steps_[1]) || row < 1)
        return;
    const int last = stepCount() - 1;
    // Moves the selected step after the last used step and shifts the ones below it up: with 5
    // steps, row 2 turns a b c d e into a c d e b, and row 5 is selected.
    std::rotate(steps_.begin() + row - 1, steps_.begin() + row, steps_.begin() + last + 1);
    fillAsList(last + 1);
}

// ---- the other buttons ----

void SequenceEditorBase::btnOkClick()
{
    // Titles and port/baud reach the record before the save callback runs, and only then does the
    // dialog close with mrOk.
    storeTitles();
    storePortBaud();
    if (save_)
        save_();
    done(kv::mrOk);
}

void SequenceEditorBase::btnEditInstClick()
{
    auto editor = std::make_unique<TinstructionEditorForm>(nullptr, instrTable_, hostInfo_, allowSequenceCalls_);
    // The record's port and baud are stored and saved before the instruction table editor opens.
    storePortBaud();
    if (save_)
        save_();
    kv::showModal(*editor);
    // After the editor closes, categories and names are read again, the filter reapplied and both
    // grids refilled to their first rows, before the editor is destroyed.
    loadCategoryDescriptions();
    setInstructionNames(&opCodeNames_);
    applyFilter();
    refreshGrids(2, 1, 1);
    editor.reset();
}

void SequenceEditorBase::btnFilterClick()
{
    // Without a table there is nothing to filter.
    if (!instrTable_)
        return;
    auto dialog = std::make_unique<TinstructionFilterForm>(nullptr, &filter_, &categoryMap_, &opCodeNames_,
                                                           allowSequenceCalls_);
    // The filter is reset and given the current sort before the dialog shows; the list is only
    // recomputed and refilled when the dialog closes with OK.
    filter_.reset();
    filter_.setSortColumn(sortCode);
    if (kv::showModal(*dialog) == kv::mrOk) {
        applyFilter();
        fillInstList(1);
    }
    dialog.reset();
}

void SequenceEditorBase::btnHelpClick()
{
    // Failures to open help are ignored.
    try {
        kv::htmlHelp(kv::programPath(layout_.helpFile), layout_.helpTopic);
    } catch (...) {
    }
}

void SequenceEditorBase::btnPrintClick()
{
    // An unused record shows a box instead of printing; a cancelled printer setup ends silently,
    // and only a failed print reports an error.
    if (recordUnused()) {
        kv::messageBox("Autosequence is unused.\nPrint operation not initiated.", "Empty Autosequence",
                       kv::MB_OK | kv::MB_ICONINFORMATION);
        return;
    }
    if (!kv::showPrinterSetupDialog(this))
        return;
    if (printRecord() != 0) {
        kv::messageBox("An error occurred while printing.\nPrint operation aborted.", "Printing Error",
                       kv::MB_OK | kv::MB_ICONSTOP);
    }
}
