#include "Plugins/Stepplan/TsequenceEditor.h"

#include "INSTR/InstructionNames.h"
#include "INSTR/OpCodeDefinitions.h"
#include "INSTR/StepWords.h"
#include "INSTR/asEdFilterPopup.h"
#include "INSTR/instEdit.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/Printer.h"
#include "Platform/Shell.h"
#include "INSTR/OpCodeValidation.h"
#include "INSTR/RedrawSuspension.h"
#include "INSTR/SequenceRows.h"
#include "Plugins/Stepplan/printing.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int StepSlots = static_cast<int>(Tautosequence::StepCount);
constexpr char UnusedTitleEdit[] = "(unused)          ";
constexpr char CategoryLoadError[] =
    "There has been an error initializing the category descriptors\rThis will not affect the operation of "
    "the program, however all\rinstructions will be displayed without a category name.";

// The categories that carry a description; the lookups add empty ones for every letter they meet.
TcategoryMap describedCategories(const TcategoryMap &categories)
{
    TcategoryMap described;
    for (const auto &[letter, text] : categories)
        if (!text.empty())
            described.emplace(letter, text);
    return described;
}

bool endsList(std::uint16_t step)
{
    return step == StepEnd || step == StepFiller;
}

using CellPainter = void (TsequenceEditor::*)(QPainter &, const QRect &, int, int, bool);

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(TsequenceEditor *editor, CellPainter painter, QObject *parent)
        : QStyledItemDelegate(parent), editor_(editor), painter_(painter)
    {
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        (editor_->*painter_)(*painter, option.rect, index.row() + 1, index.column(),
                             option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

private:
    TsequenceEditor *editor_;
    CellPainter painter_;
};

// The fixed header row: silver cells, and on instList the sort arrow of the sorted column.
class GridHeader : public QHeaderView {
public:
    GridHeader(TsequenceEditor *editor, QTableWidget *grid, bool sortArrows)
        : QHeaderView(Qt::Horizontal, grid), editor_(editor), grid_(grid), sortArrows_(sortArrows)
    {
        setSectionsClickable(sortArrows);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override
    {
        painter->save();
        editor_->drawHeaderCell(*painter, rect, logicalIndex, sortArrows_, *grid_);
        painter->restore();
    }

private:
    TsequenceEditor *editor_;
    QTableWidget *grid_;
    bool sortArrows_;
};

// A grid as both grids are built: a fixed header row, 16-pixel rows, whole-row selection, the
// given initial column widths, and every cell drawn by the editor.
QTableWidget *makeGrid(TsequenceEditor *editor, const char *name, const std::vector<int> &widths, bool sortArrows,
                       CellPainter cellPainter)
{
    auto *grid = new QTableWidget(editor);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumnCount(static_cast<int>(widths.size()));
    grid->setHorizontalHeader(new GridHeader(editor, grid, sortArrows));
    grid->horizontalHeader()->setMinimumSectionSize(8);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(16);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->setItemDelegate(new GridDelegate(editor, cellPainter, grid));
    for (std::size_t column = 0; column < widths.size(); ++column)
        grid->setColumnWidth(static_cast<int>(column), widths[column]);
    return grid;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, const QRect &bounds)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(bounds);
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
    QPixmap pixmap(9, 6);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    painter.drawPolygon(up ? QPolygon({QPoint(4, 0), QPoint(8, 5), QPoint(0, 5)})
                           : QPolygon({QPoint(0, 0), QPoint(8, 0), QPoint(4, 5)}));
    return pixmap;
}

// A title as the record stores it: upper case, blank-filled to 18 characters.
void storeTitle(char (&field)[19], const QString &text)
{
    std::string title = kv::toAnsi(text.toUpper());
    title.resize(Tautosequence::TitleLength, ' ');
    std::copy(title.begin(), title.end(), field);
}

QString shownTitle(const char (&field)[19])
{
    std::string title(field, strnlen(field, sizeof field));
    title.erase(title.find_last_not_of(' ') + 1);
    return kv::fromAnsi(title);
}

} // namespace

// ---- construction ----

TsequenceEditor::TsequenceEditor(QWidget *owner)
    : QDialog(owner)
{
    buildForm();
    connectHandlers();
}

TsequenceEditor::TsequenceEditor(QWidget *owner, _hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                                 Tautosequence *sequence, SaveCallback saveSequences, bool allowSequenceCalls)
    : QDialog(owner)
    , hostInfo_(hostInfo)
    , instrTable_(instrTable)
    , sequence_(sequence)
    , saveSequences_(std::move(saveSequences))
    , allowSequenceCalls_(allowSequenceCalls)
{
    buildForm();
    connectHandlers();
    title1txt->setText(shownTitle(sequence_->title1));
    title2txt->setText(shownTitle(sequence_->title2));
    loadInstructionNames();
    setInstructionNames(&opCodeNames_);
    loadSortImages();
    loadCategoryDescriptions();
    loadPortBaud();
    sortCode = 1;
    filter_.includeOpCodeA = allowSequenceCalls_;
    filter_.reset();
    applyFilter();
    refreshGrids(2, 1, 1);
}

TsequenceEditor::~TsequenceEditor()
{
    withdrawInstructionNames(&opCodeNames_);
    if (!instrTable_)
        return;
    if (categoriesRead_ || describedCategories(categoryMap_) != describedCategories(categoriesAsRead_))
        saveCategories(categoryMap_, categoryFilePath());
}

void TsequenceEditor::buildForm()
{
    setObjectName("sequenceEditor");
    setWindowTitle("Autosequence Editor");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont formFont("MS Sans Serif");
    formFont.setPointSize(8);
    setFont(formFont);
    setFixedSize(778, 466);

    makeLabel(this, "Title 1:", 8, 12);
    title1txt = new QLineEdit(this);
    title1txt->setObjectName("title1txt");
    title1txt->setMaxLength(18);
    title1txt->setGeometry(60, 8, 160, 21);
    makeLabel(this, "Title 2:", 8, 38);
    title2txt = new QLineEdit(this);
    title2txt->setObjectName("title2txt");
    title2txt->setMaxLength(18);
    title2txt->setGeometry(60, 34, 160, 21);

    makeLabel(this, "Tester Port:", 240, 12);
    testerPortlst = new QComboBox(this);
    testerPortlst->setObjectName("testerPortlst");
    testerPortlst->setGeometry(320, 8, 110, 21);
    makeLabel(this, "Baud Rate:", 240, 38);
    baudRatelst = new QComboBox(this);
    baudRatelst->setObjectName("baudRatelst");
    baudRatelst->setGeometry(320, 34, 110, 21);

    makeLabel(this, "Available Instructions", 8, 64);
    instList = makeGrid(this, "instList", {35, 61, 73, 160}, true, &TsequenceEditor::instListDrawCell);
    instList->setGeometry(8, 80, 360, 332);

    makeLabel(this, "Autosequence Contents", 434, 64);
    asList = makeGrid(this, "asList", {19, 50, 66, 194}, false, &TsequenceEditor::asListDrawCell);
    asList->setGeometry(434, 80, 336, 300);

    btnAdd = makeButton(this, "btnAdd", "Add", QRect(376, 160, 50, 25));
    btnRemove = makeButton(this, "btnRemove", "Remove", QRect(376, 195, 50, 25));
    btnClear = makeButton(this, "btnClear", "Clear", QRect(376, 230, 50, 25));

    btnTop = makeButton(this, "btnTop", QString(), QRect(434, 386, 30, 25));
    btnTop->setIcon(moveIcon(true, true));
    btnTop->setToolTip("Move Instructon To The Top Of The List");
    btnUp = makeButton(this, "btnUp", QString(), QRect(468, 386, 30, 25));
    btnUp->setIcon(moveIcon(true, false));
    btnUp->setToolTip("Move Instructon Up One Place");
    btnDown = makeButton(this, "btnDown", QString(), QRect(502, 386, 30, 25));
    btnDown->setIcon(moveIcon(false, false));
    btnDown->setToolTip("Move Instructon Down One Place");
    btnBottom = makeButton(this, "btnBottom", QString(), QRect(536, 386, 30, 25));
    btnBottom->setIcon(moveIcon(false, true));
    btnBottom->setToolTip("Move Instructon To The Bottom Of The List");

    btnFilter = makeButton(this, "btnFilter", "Filter Instruction List", QRect(8, 422, 170, 25));
    btnEditInst = makeButton(this, "btnEditInst", "Edit Instruction Table", QRect(198, 422, 170, 25));

    QFont bold = formFont;
    bold.setPointSize(12);
    bold.setBold(true);
    btnPrint = makeButton(this, "btnPrint", "Print", QRect(494, 422, 86, 33));
    btnHelp = makeButton(this, "btnHelp", "Help", QRect(589, 422, 86, 33));
    btnOk = makeButton(this, "btnOk", "OK", QRect(684, 422, 86, 33));
    for (QPushButton *button : {btnPrint, btnHelp, btnOk})
        button->setFont(bold);
}

template <typename Handler> void TsequenceEditor::guarded(Handler handler)
{
    try {
        (this->*handler)();
    } catch (const std::exception &error) {
        kv::showMessage(error.what());
    }
}

void TsequenceEditor::connectHandlers()
{
    const auto bind = [this](QPushButton *button, void (TsequenceEditor::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { guarded(handler); });
    };
    bind(btnAdd, &TsequenceEditor::btnAddClick);
    bind(btnRemove, &TsequenceEditor::btnRemoveClick);
    bind(btnClear, &TsequenceEditor::btnClearClick);
    bind(btnTop, &TsequenceEditor::btnTopClick);
    bind(btnUp, &TsequenceEditor::btnUpClick);
    bind(btnDown, &TsequenceEditor::btnDownClick);
    bind(btnBottom, &TsequenceEditor::btnBottomClick);
    bind(btnOk, &TsequenceEditor::btnOkClick);
    bind(btnHelp, &TsequenceEditor::btnHelpClick);
    bind(btnFilter, &TsequenceEditor::btnFilterClick);
    bind(btnEditInst, &TsequenceEditor::btnEditInstClick);
    bind(btnPrint, &TsequenceEditor::btnPrintClick);
    // Only the user's choices count as changes, not the lists being filled.
    connect(testerPortlst, &QComboBox::activated, this, [this] { testerPortlstChange(); });
    connect(baudRatelst, &QComboBox::activated, this, [this] { baudRatelstChange(); });
    connect(instList->horizontalHeader(), &QHeaderView::sectionPressed, this, [this](int column) {
        try {
            instListMouseDown(column);
        } catch (const std::exception &error) {
            kv::showMessage(error.what());
        }
    });
}

// ---- reading the op-code names and categories ----

int TsequenceEditor::readInstructionName(const std::string &path, TinstStruct &entry)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return -1;
    std::string line1;
    std::string line2;
    const bool read = readDefinitionLine(file, line1) && line1.size() >= 2 && readDefinitionLine(file, line2);
    std::fclose(file);
    if (!read)
        return -1;
    entry.opCode = line1[0];
    entry.name = line1;
    entry.flag = !line2.empty() && line2[0] == 'Y';
    return 0;
}

int TsequenceEditor::loadInstructionNames()
{
    const std::vector<std::string> files = listInstructionDefinitionFiles();
    if (files.empty()) {
        kv::messageBox(NoDefinitionFilesText, "ERROR!", kv::MB_OK | kv::MB_ICONSTOP);
        return -1;
    }
    for (const std::string &path : files) {
        TinstStruct entry;
        if (readInstructionName(path, entry) != 0) {
            kv::messageBox(corruptDefinitionFileText(path), "ERROR", kv::MB_OK | kv::MB_ICONSTOP);
            throw TsequenceEditorError("Unreadable instruction definition file " + path);
        }
        opCodeNames_.emplace(entry.opCode, entry);
    }
    if (allowSequenceCalls_)
        opCodeNames_.emplace('A', TinstStruct{"A - Autosequence", 'A', false});
    return 0;
}

void TsequenceEditor::loadCategoryDescriptions()
{
    categoriesRead_ = loadCategories(categoryMap_, categoryFilePath()) == 0;
    categoriesAsRead_ = categoryMap_;
    if (categoriesRead_)
        return;
    kv::messageBox(CategoryLoadError, "ERROR", kv::MB_OK | kv::MB_ICONSTOP);
}

void TsequenceEditor::loadSortImages()
{
    sortUpImage_ = sortArrow(true);
    sortDownImage_ = sortArrow(false);
}

// ---- port and baud rate ----

void TsequenceEditor::loadPortBaud()
{
    if (sequence_->portBaud > 31)
        sequence_->portBaud = 0;
    const QSignalBlocker portBlocker(testerPortlst);
    const QSignalBlocker baudBlocker(baudRatelst);
    testerPortlst->clear();
    testerPortlst->addItems({"Port Unused", "1", "2", "3", "4", "5", "6"});
    baudRatelst->clear();
    baudRatelst->addItems({"2400 baud", "4800 baud", "9600 baud", "19200 baud"});
    const std::uint16_t word = sequence_->portBaud;
    if (word == 0) {
        testerPortlst->setCurrentIndex(0);
        baudRatelst->setCurrentIndex(-1);
        return;
    }
    const int port = word & 7;
    testerPortlst->setCurrentIndex(port <= 6 ? port : -1);
    baudRatelst->setCurrentIndex(word >> 3);
}

void TsequenceEditor::storePortBaud()
{
    const int port = testerPortlst->currentIndex();
    if (port >= 1 && port <= 6)
        sequence_->portBaud = static_cast<std::uint16_t>(8 * std::max(0, baudRatelst->currentIndex()) + port);
    else
        sequence_->portBaud = 0;
}

void TsequenceEditor::testerPortlstChange()
{
    if (testerPortlst->currentIndex() == 0)
        baudRatelst->setCurrentIndex(-1);
    else if (baudRatelst->currentIndex() < 0)
        baudRatelst->setCurrentIndex(0);
    storePortBaud();
}

void TsequenceEditor::baudRatelstChange()
{
    storePortBaud();
}

// ---- the grids ----

void TsequenceEditor::applyFilter()
{
    filter_.apply(*instrTable_, shownIndexes_, categoryMap_);
}

void TsequenceEditor::refreshGrids(int which, int instRow, int stepRow)
{
    if (which == 0 || which == 2)
        fillInstList(instRow);
    if (which == 1 || which == 2)
        fillAsList(stepRow);
}

void TsequenceEditor::fillInstList(int row)
{
    std::vector<SequenceGridRow> rows;
    try {
        rows = instListRows(*instrTable_, shownIndexes_, categoryMap_);
    } catch (...) {
    }
    fillSequenceGrid(*instList, InstListHeader, rows, row, 16);
    sizeLastColumn(instList);
}

void TsequenceEditor::fillAsList(int row)
{
    std::vector<SequenceGridRow> rows;
    try {
        rows = asListRows(*instrTable_, sequence_->steps, categoryMap_);
    } catch (...) {
    }
    fillSequenceGrid(*asList, AsListHeader, rows, row, 14);
    sizeLastColumn(asList);
}

// The header's text counts with the room of a sort arrow in both grids, so that the two grids size
// their last column alike.
void TsequenceEditor::sizeLastColumn(QTableWidget *grid)
{
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    if (const QTableWidgetItem *header = grid->horizontalHeaderItem(3))
        widest = metrics.horizontalAdvance(header->text()) + sortDownImage_.width();
    for (int r = 0; r < grid->rowCount(); ++r)
        if (const QTableWidgetItem *item = grid->item(r, 3))
            widest = std::max(widest, metrics.horizontalAdvance(item->text()));
    grid->setColumnWidth(3, widest + 10);
}

void TsequenceEditor::drawCellText(QPainter &painter, const QString &text, int alignment, const QRect &rect)
{
    const QFontMetrics metrics(painter.font());
    const int width = metrics.horizontalAdvance(text);
    int x = rect.left() + 2;
    if (alignment == 1)
        x = rect.right() - width - 2;
    else if (alignment == 2)
        x = rect.left() + (rect.width() - width) / 2;
    const int y = (rect.top() + rect.bottom() - metrics.height()) / 2;
    painter.setClipRect(rect);
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TsequenceEditor::drawHeaderCell(QPainter &painter, const QRect &rect, int column, bool sortArrows,
                                     const QTableWidget &grid)
{
    painter.fillRect(rect, QColor(192, 192, 192));
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(rect.topRight(), rect.bottomRight());
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    QRect textRect = rect;
    if (sortArrows && column < 3) {
        const int up = 2 * column + 1;
        if (sortCode == up || sortCode == up + 1) {
            const QPixmap &image = sortCode == up ? sortUpImage_ : sortDownImage_;
            painter.drawPixmap(rect.left() + 3, rect.top() + (rect.height() - image.height()) / 2 + 1, image);
        }
        textRect.setLeft(rect.left() + sortDownImage_.width() + 6);
    }
    painter.setPen(Qt::black);
    painter.setFont(grid.font());
    if (const QTableWidgetItem *header = grid.horizontalHeaderItem(column))
        drawCellText(painter, header->text(), 0, textRect);
}

void TsequenceEditor::instListDrawCell(QPainter &painter, const QRect &rect, int row, int column, bool selected)
{
    drawGridCell(*instList, painter, rect, row, column, selected);
}

void TsequenceEditor::asListDrawCell(QPainter &painter, const QRect &rect, int row, int column, bool selected)
{
    drawGridCell(*asList, painter, rect, row, column, selected);
}

void TsequenceEditor::drawGridCell(const QTableWidget &grid, QPainter &painter, const QRect &rect, int row,
                                   int column, bool selected)
{
    painter.fillRect(rect, selected ? palette().highlight() : palette().base());
    painter.setPen(selected ? palette().color(QPalette::HighlightedText) : palette().color(QPalette::Text));
    painter.setFont(grid.font());
    if (const QTableWidgetItem *item = grid.item(row - 1, column))
        drawCellText(painter, item->text(), 0, rect);
}

void TsequenceEditor::instListMouseDown(int column)
{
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
    instList->horizontalHeader()->viewport()->update();
}

int TsequenceEditor::selectedInstRow() const
{
    if (shownIndexes_.empty() || instList->selectedItems().isEmpty())
        return 0;
    return instList->currentRow() + 1;
}

int TsequenceEditor::selectedStepRow() const
{
    if (stepCount() == 0 || asList->selectedItems().isEmpty())
        return 0;
    return asList->currentRow() + 1;
}

int TsequenceEditor::stepCount() const
{
    return static_cast<int>(usedSteps(sequence_->steps).size());
}

// ---- step operations ----

void TsequenceEditor::btnAddClick()
{
    const int row = selectedInstRow();
    if (row < 1 || shownIndexes_.empty())
        return;
    std::uint16_t *steps = sequence_->steps;
    if (endsList(steps[StepSlots - 1])) {
        // The new step goes where the shown list ends: lists from the analyzer may end with the
        // filler and hold no 0 at all.
        const auto slot = std::find_if(steps, steps + StepSlots, endsList);
        if (slot != steps + StepSlots) {
            *slot = static_cast<std::uint16_t>(shownIndexes_[static_cast<std::size_t>(row - 1)] + 1);
            if (slot + 1 < steps + StepSlots)
                *(slot + 1) = StepEnd;
        }
    } else {
        kv::messageBox("The selected instruction cannot be added because\nthe autosequence is full.",
                       "Autosequence Full", kv::MB_OK | kv::MB_ICONWARNING);
    }
    fillAsList(1);
}

void TsequenceEditor::btnRemoveClick()
{
    std::uint16_t *steps = sequence_->steps;
    const int row = selectedStepRow();
    if (endsList(steps[0]) || row < 1)
        return;
    std::copy(steps + row, steps + StepSlots, steps + row - 1);
    steps[StepSlots - 1] = endsList(steps[StepSlots - 2]) ? StepFiller : StepEnd;
    fillAsList(row == 1 ? 1 : row - 1);
}

void TsequenceEditor::btnClearClick()
{
    clearSteps(sequence_->steps);
    fillAsList(1);
}

void TsequenceEditor::btnTopClick()
{
    std::uint16_t *steps = sequence_->steps;
    const int row = selectedStepRow();
    if (endsList(steps[0]) || endsList(steps[1]) || row <= 1)
        return;
    std::rotate(steps, steps + row - 1, steps + row);
    fillAsList(1);
}

void TsequenceEditor::btnUpClick()
{
    std::uint16_t *steps = sequence_->steps;
    const int row = selectedStepRow();
    if (endsList(steps[0]) || endsList(steps[1]) || row <= 1)
        return;
    std::swap(steps[row - 1], steps[row - 2]);
    fillAsList(row - 1);
}

void TsequenceEditor::btnDownClick()
{
    std::uint16_t *steps = sequence_->steps;
    const int row = selectedStepRow();
    if (endsList(steps[0]) || endsList(steps[1]) || row < 1 || row >= stepCount())
        return;
    std::swap(steps[row - 1], steps[row]);
    fillAsList(row + 1);
}

void TsequenceEditor::btnBottomClick()
{
    std::uint16_t *steps = sequence_->steps;
    const int row = selectedStepRow();
    if (endsList(steps[0]) || endsList(steps[1]) || row < 1)
        return;
    const int last = stepCount() - 1;
    std::rotate(steps + row - 1, steps + row, steps + last + 1);
    fillAsList(last + 1);
}

// ---- the other buttons ----

void TsequenceEditor::btnOkClick()
{
    if (title1txt->text() != QLatin1String(UnusedTitleEdit))
        storeTitle(sequence_->title1, title1txt->text());
    storeTitle(sequence_->title2, title2txt->text());
    storePortBaud();
    if (saveSequences_)
        saveSequences_();
    done(kv::mrOk);
}

void TsequenceEditor::btnEditInstClick()
{
    auto editor = std::make_unique<TinstructionEditorForm>(nullptr, instrTable_, hostInfo_, allowSequenceCalls_);
    storePortBaud();
    if (saveSequences_)
        saveSequences_();
    kv::showModal(*editor);
    loadCategoryDescriptions();
    setInstructionNames(&opCodeNames_);
    applyFilter();
    refreshGrids(2, 1, 1);
    editor.reset();
}

void TsequenceEditor::btnFilterClick()
{
    if (!instrTable_)
        return;
    auto dialog = std::make_unique<TinstructionFilterForm>(nullptr, &filter_, &categoryMap_, &opCodeNames_,
                                                           allowSequenceCalls_);
    filter_.reset();
    filter_.setSortColumn(sortCode);
    if (kv::showModal(*dialog) == kv::mrOk) {
        applyFilter();
        fillInstList(1);
    }
    dialog.reset();
}

void TsequenceEditor::btnHelpClick()
{
    try {
        kv::htmlHelp(kv::programPath("STEPPLAN.CHM"), "sequenceEditor.html");
    } catch (...) {
    }
}

void TsequenceEditor::btnPrintClick()
{
    if (sequence_->isUnused()) {
        kv::messageBox("Autosequence is unused.\nPrint operation not initiated.", "Empty Autosequence",
                       kv::MB_OK | kv::MB_ICONINFORMATION);
        return;
    }
    if (!kv::showPrinterSetupDialog(this))
        return;
    if (printAutosequence(sequence_, *instrTable_, categoryMap_) != 0) {
        kv::messageBox("An error occurred while printing.\nPrint operation aborted.", "Printing Error",
                       kv::MB_OK | kv::MB_ICONSTOP);
    }
}
