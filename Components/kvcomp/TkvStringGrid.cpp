/*
 * Shows strings as a grid in which row 0 is the header and rows 1 and up are the model's rows 0
 * and up. Header and data cells are both painted through DrawCell and then its OnDrawCell hook. A
 * display list maps each shown row to a data index. A list of flags indexed by that data index
 * holds the selection, so the selection follows the data items when the display list is re-sorted.
 * The last column is kept filling the width the others leave. Column widths, sort column and
 * direction are read from and saved to an ini section named after the object.
 */
#include "Components/kvcomp/TkvStringGrid.h"

#include "Components/kvcomp/TkvGridCellDelegate.h"
#include "Components/kvcomp/TkvGridHeader.h"
#include "Components/kvcomp/TkvStringGridModel.h"
#include "Platform/TIniFile.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

constexpr int kMinRowHeight = 18;
// A stored width outside this range is not a width the user could have dragged: the default is taken.
constexpr int kMinStoredWidth = 4;
constexpr int kMaxStoredWidth = 8192;
// This is the grey of the column separators and of the closing line under the last row, both drawn
// by drawDataCell.
const QColor kCellLineColor(0xC0, 0xC0, 0xC0);

} // namespace

// The two pixmaps are the sort arrows drawn in the sort column's header; their width also goes
// into growColumnsToHeaders.
TkvStringGrid::TkvStringGrid(QWidget *parent)
    : QTableView(parent), cells_(new TkvStringGridModel(this)), sortUp_(":/kvcomp/BMP_SORTUP.xpm"),
      sortDown_(":/kvcomp/BMP_SORTDOWN.xpm")
{
    // Both the header and the delegate take this grid as their Qt parent, so they are deleted with
    // it, and both paint through DrawCell.
    auto *header = new TkvGridHeader(*this);
    setHorizontalHeader(header);
    setModel(cells_);
    setItemDelegate(new TkvGridCellDelegate(*this));
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    // Qt keeps no selection of its own; what is highlighted comes from selLst_ or the current row,
    // through isRowHighlighted.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Per-item scrolling makes the vertical scroll bar value a count of rows, which TopRow,
    // setTopRow and wheelEvent rely on.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    applyRowHeight();
    // Resizing any section re-fits the last column, which itself resizes a section. That second
    // pass finds the width already right and stops.
    connect(header, &QHeaderView::sectionClicked, this, &TkvStringGrid::headerClicked);
    connect(header, &QHeaderView::sectionResized, this, [this] { resizeLastCol(); });
    // The grid starts with five columns and one data row below the header.
    setColCount(5);
    setRowCount(2);
}

TkvStringGrid::~TkvStringGrid() = default;

// Rows are 18 pixels, or taller when the font needs it, so that no text is cut.
void TkvStringGrid::applyRowHeight()
{
    // Example: a font 20 pixels high gives rows of 24, while one 12 high keeps 18. The header gets
    // the same height.
    rowHeight_ = std::max(kMinRowHeight, fontMetrics().height() + 4);
    // Fixed sections keep every row the same height, which VisibleRowCount and repaintRow assume
    // when they divide by or add rowHeight_.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(rowHeight_);
    horizontalHeader()->setFixedHeight(rowHeight_);
}

// --- the string grid ---------------------------------------------------------------------------

int TkvStringGrid::ColCount() const
{
    return cells_->columnCount();
}

void TkvStringGrid::setColCount(int count)
{
    const int old = ColCount();
    // At least one column always exists. New columns start 64 pixels wide and existing ones keep
    // their widths; for example, setColCount(0) leaves one column.
    cells_->setColumns(std::max(count, 1));
    for (int c = old; c < ColCount(); ++c)
        horizontalHeader()->resizeSection(c, 64);
    resizeLastCol();
}

int TkvStringGrid::RowCount() const
{
    // The header counts as row 0, so a model of 3 rows gives 4.
    return cells_->rowCount() + 1;
}

void TkvStringGrid::setRowCount(int count)
{
    // The current row is read before the model shrinks. If it falls off the end, or the model no
    // longer has a current index, moveToRow puts it on the new last row.
    const int row = Row();
    // At least one data row always remains: setRowCount(0) and setRowCount(1) both leave the model
    // with one row.
    cells_->setRows(std::max(count, 2) - 1);
    if (!currentIndex().isValid() || row != Row())
        moveToRow(std::min(row, RowCount() - 1));
    viewport()->update(); // the closing line moves to the new last row
}

QString TkvStringGrid::Cells(int col, int row) const
{
    return row == 0 ? cells_->headerText(col) : cells_->cell(col, row - 1);
}

void TkvStringGrid::setCells(int col, int row, const QString &text)
{
    // Row 0 writes the header text; any other row r writes model row r-1, matching Cells.
    if (row == 0)
        cells_->setHeaderText(col, text);
    else
        cells_->setCell(col, row - 1, text);
}

void TkvStringGrid::setRowCells(int row, const QStringList &texts)
{
    // This takes a grid row number and, unlike setCells, has no header case.
    cells_->setRowTexts(row - 1, texts);
}

int TkvStringGrid::Row() const
{
    const QModelIndex current = currentIndex();
    // Without a current index, the grid reports row 1, the first data row.
    return current.isValid() ? current.row() + 1 : 1;
}

void TkvStringGrid::setRow(int row)
{
    moveToRow(row);
}

void TkvStringGrid::moveToRow(int row)
{
    // Rows are clamped to 1..RowCount()-1, so moveToRow(0) lands on row 1 and the header never
    // becomes current. The column stays where it was (0 if there was none), limited to the last
    // column.
    row = std::clamp(row, 1, RowCount() - 1);
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex target = cells_->index(row - 1, std::min(column, ColCount() - 1));
    // The index is set only when it changes, but scrollTo runs every time, so each call also
    // brings the row into view.
    if (target != currentIndex())
        setCurrentIndex(target);
    scrollTo(target);
}

int TkvStringGrid::TopRow() const
{
    // The scroll value counts whole rows from 0, so a value of 0 is TopRow 1.
    return verticalScrollBar()->value() + 1;
}

void TkvStringGrid::setTopRow(int row)
{
    verticalScrollBar()->setValue(row - 1);
}

int TkvStringGrid::ColWidths(int col) const
{
    return horizontalHeader()->sectionSize(col);
}

void TkvStringGrid::setColWidths(int col, int width)
{
    // Columns out of range are ignored, and negative widths become 0.
    if (col >= 0 && col < ColCount())
        horizontalHeader()->resizeSection(col, std::max(width, 0));
}

int TkvStringGrid::DefaultRowHeight() const
{
    return rowHeight_;
}

int TkvStringGrid::ClientWidth() const
{
    // Before the grid is first shown its viewport has not been laid out yet.
    if (isVisible())
        return viewport()->width();
    // maximumViewportSize gives the width the viewport would have; a negative result is treated as
    // 0.
    return std::max(maximumViewportSize().width(), 0);
}

int TkvStringGrid::VisibleRowCount() const
{
    // This counts whole rows only, and at least 1. For example, a viewport 50 pixels high with
    // 18-pixel rows gives 2. The value serves as the page size for PageUp and PageDown.
    return std::max(1, viewport()->height() / rowHeight_);
}

int TkvStringGrid::dataRowAt(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    // The result is -1 when the point hits no cell, for example below the last row.
    return index.isValid() ? index.row() + 1 : -1;
}

bool TkvStringGrid::MouseToCell(const QPoint &pos, int &col, int &row) const
{
    const QModelIndex index = indexAt(pos);
    // Both outputs are -1 when no cell is hit, and the return value says whether one was.
    col = index.isValid() ? index.column() : -1;
    row = index.isValid() ? index.row() + 1 : -1;
    return index.isValid();
}

QRect TkvStringGrid::CellRect(int col, int row) const
{
    // The header and negative rows give an empty rectangle; data rows give the cell in viewport
    // coordinates.
    if (row < 1)
        return {};
    return visualRect(cells_->index(row - 1, col));
}

// --- selection list ----------------------------------------------------------------------------

bool TkvStringGrid::getSelLst(int dataIndex) const
{
    // The list is indexed by data index, not by shown row; indexes out of range read as
    // unselected.
    return dataIndex >= 0 && dataIndex < getSelLstSize() && selLst_[dataIndex];
}

void TkvStringGrid::setSelLst(int dataIndex, bool value)
{
    // An index exactly one past the end is appended, so the list can grow in order; anything
    // further out is ignored. Example: with size 3, setSelLst(3, true) appends, but setSelLst(5,
    // true) does nothing.
    if (dataIndex < 0 || dataIndex > getSelLstSize())
        return;
    if (dataIndex == getSelLstSize())
        selLst_.push_back(value);
    else
        selLst_[dataIndex] = value;
}

void TkvStringGrid::clearSelLst()
{
    selLst_.clear();
    // The grid repaints because the delegate reads the highlight from this list.
    viewport()->update();
}

int TkvStringGrid::getSelLstSize() const
{
    return static_cast<int>(selLst_.size());
}

void TkvStringGrid::setSelLstSize()
{
    // The flags are resized to the count of shown rows: existing ones are kept, new ones start
    // unselected, and flags beyond that count are dropped.
    selLst_.resize(dispLst_.size(), false);
    viewport()->update();
}

int TkvStringGrid::getSelCount() const
{
    // Flags of data items not in the display list are counted too.
    return static_cast<int>(std::count(selLst_.begin(), selLst_.end(), true));
}

void TkvStringGrid::addSelLst(bool value)
{
    selLst_.push_back(value);
}

void TkvStringGrid::delSelLst(int dataIndex)
{
    // Removing a flag shifts the flags of all later data indexes down by one, so they line up
    // again only if the owner's later data indexes shift down too.
    if (dataIndex >= 0 && dataIndex < getSelLstSize())
        selLst_.erase(selLst_.begin() + dataIndex);
}

// --- rows --------------------------------------------------------------------------------------

void TkvStringGrid::selectRow(int row)
{
    // Rows are display positions 1..getDispLstSize(); a row past the display list is ignored even
    // when the model has it.
    if (row < 1 || row > getDispLstSize())
        return;
    const int dataIndex = dispLst_[row - 1];
    // A negative data index in the display list is skipped.
    if (dataIndex < 0)
        return;
    // The bit of an item the selection list does not reach yet is added, as a bit set grows.
    if (dataIndex >= getSelLstSize())
        selLst_.resize(static_cast<size_t>(dataIndex) + 1, false);
    selLst_[dataIndex] = true;
    repaintRow(row);
}

void TkvStringGrid::deselectRow(int row)
{
    if (row < 1 || row > getDispLstSize())
        return;
    const int dataIndex = dispLst_[row - 1];
    // Deselecting an item that has no flag yet leaves the list unchanged, but the row is still
    // repainted.
    if (dataIndex >= 0 && dataIndex < getSelLstSize())
        selLst_[dataIndex] = false;
    repaintRow(row);
}

bool TkvStringGrid::isRowSelected(int row) const
{
    return row >= 1 && row <= getDispLstSize() && getSelLst(dispLst_[row - 1]);
}

void TkvStringGrid::deselectAll()
{
    // Only selected rows are touched, so only they repaint. Flags of data items that are not in
    // the display list stay set.
    for (int row = 1; row < RowCount(); ++row)
        if (isRowSelected(row))
            deselectRow(row);
}

bool TkvStringGrid::isRowHighlighted(int row) const
{
    // Without multiSelect, only the current row is highlighted, whatever the list holds. With it,
    // only the list counts, and the current row shows just its focus rectangle.
    return multiSelect ? isRowSelected(row) : row == Row();
}

void TkvStringGrid::repaintRow(int row)
{
    // rowViewportPosition gives the row's top in viewport pixels, which is negative above the
    // view; only rows at least partly visible are updated.
    const int y = rowViewportPosition(row - 1);
    if (y + rowHeight_ >= 0 && y < viewport()->height())
        viewport()->update(0, y, viewport()->width(), rowHeight_);
}

// --- display list ------------------------------------------------------------------------------

int TkvStringGrid::getDispLst(int position) const
{
    // A negative position is turned into the list's size, so at() throws std::out_of_range for it
    // just as for any position past the end.
    return dispLst_.at(static_cast<size_t>(position < 0 ? dispLst_.size() : position));
}

void TkvStringGrid::setDispLst(int position, int dataIndex)
{
    // The same rule applies here: negative or past-the-end positions throw.
    dispLst_.at(static_cast<size_t>(position < 0 ? dispLst_.size() : position)) = dataIndex;
}

void TkvStringGrid::clearDispLst()
{
    // Clearing neither repaints nor touches the selection flags, which stay tied to data indexes.
    dispLst_.clear();
}

void TkvStringGrid::addDispLst(int dataIndex)
{
    dispLst_.push_back(dataIndex);
}

void TkvStringGrid::delDispLst(int position)
{
    if (position < 0 || position >= getDispLstSize())
        throw std::out_of_range("List index out of bounds (" + std::to_string(position) + ")");
    dispLst_.erase(dispLst_.begin() + position);
}

int TkvStringGrid::getDispLstSize() const
{
    return static_cast<int>(dispLst_.size());
}

// --- layout ------------------------------------------------------------------------------------

void TkvStringGrid::loadGridSettings(kv::TIniFile *ini)
{
    if (!ini)
        return;
    // Each grid keeps its settings in an ini section named by its objectName, so two grids with
    // the same name share a section.
    const std::string section = objectName().toStdString();
    // The default divides the client width by one more than the column count: 600 pixels with 5
    // columns gives 100 each.
    const int defaultWidth = ClientWidth() / (ColCount() + 1);
    // An entry of 0 marks a column that got a stored width. A nonzero entry records a default that
    // settleProvisionalWidths recomputes once the real width is known.
    provisionalWidths_.assign(static_cast<std::size_t>(std::max(ColCount(), 0)), 0);
    // The last column is neither read nor saved, because resizeLastCol sizes it.
    for (int col = 0; col < ColCount() - 1; ++col) {
        const std::string key = "COL_" + std::to_string(col) + "_WIDTH";
        const int width = ini->ReadInteger(section, key, defaultWidth);
        // A missing key, or a stored width under 4 or over 8192, falls back to the default.
        const bool usable = ini->ValueExists(section, key) && width >= kMinStoredWidth && width <= kMaxStoredWidth;
        setColWidths(col, usable ? width : defaultWidth);
        // A grid in a layout has no size of its own until it is shown.
        if (!usable && !isVisible())
            provisionalWidths_[static_cast<std::size_t>(col)] = defaultWidth;
    }
    const int sortBy = ini->ReadInteger(section, "COL_SORTBY", 0);
    // A sort column outside -1..ColCount()-1 becomes 0. A value of -1 is kept, and then no header
    // shows an arrow.
    sortCol = sortBy >= -1 && sortBy < ColCount() ? sortBy : 0;
    // Any nonzero stored value means ascending, and a missing key also gives ascending.
    ascending = ini->ReadInteger(section, "ASCENDING", 1) != 0;
    resizeLastCol();
    // The header is repainted so that the arrow shows the loaded sort column and direction.
    horizontalHeader()->viewport()->update();
}

void TkvStringGrid::saveGridSettings(kv::TIniFile *ini)
{
    if (!ini)
        return;
    const std::string section = objectName().toStdString();
    // Only the first ColCount()-1 widths are written, matching what loadGridSettings reads.
    for (int col = 0; col < ColCount() - 1; ++col)
        ini->WriteInteger(section, "COL_" + std::to_string(col) + "_WIDTH", ColWidths(col));
    ini->WriteInteger(section, "COL_SORTBY", sortCol);
    ini->WriteInteger(section, "ASCENDING", ascending ? 1 : 0);
}

// Without lines between the columns, the last column fills exactly what the others leave.
void TkvStringGrid::resizeLastCol()
{
    const int last = ColCount() - 1;
    if (last < 0)
        return;
    int sum = 0;
    for (int col = 0; col < last; ++col)
        sum += ColWidths(col);
    const int client = ClientWidth();
    // Example: a client width of 500 with the other columns summing to 380 gives the last column
    // 120. When the others already fill or overflow the client width, the last column keeps its
    // width.
    if (sum < client && ColWidths(last) != client - sum)
        setColWidths(last, client - sum);
}

void TkvStringGrid::growColumnsToHeaders()
{
    const QFontMetrics metrics(font());
    for (int col = 0; col < ColCount() - 1; ++col) {
        // The heading needs a 3-pixel inset, the text, an 8-pixel gap, the arrow and 3 more
        // pixels, so the arrow fits beside the text where drawHeaderCell puts it. Columns only
        // grow here.
        const int needed = 3 + metrics.horizontalAdvance(Cells(col, 0)) + 8 + sortUp_.width() + 3;
        if (ColWidths(col) < needed)
            setColWidths(col, needed);
    }
    resizeLastCol();
}

void TkvStringGrid::growColumnsToContents()
{
    growColumnsToHeaders();
    const QFontMetrics metrics(font());
    for (int col = 0; col < ColCount() - 1; ++col) {
        int widest = 0;
        for (int row = 1; row < RowCount(); ++row)
            widest = std::max(widest, metrics.horizontalAdvance(Cells(col, row)));
        // The widest text needs a 3-pixel inset on each side plus one pixel for the column line.
        // Because the header pass runs first, a heading wider than the data still wins.
        if (ColWidths(col) < widest + 3 + 3 + 1)
            setColWidths(col, widest + 3 + 3 + 1);
    }
    resizeLastCol();
}

// --- drawing -----------------------------------------------------------------------------------

void TkvStringGrid::DrawCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state)
{
    // The grid's font is set on the painter so that header and data text are measured and drawn
    // with the same font.
    painter.setFont(font());
    if (state & gdFixed)
        drawHeaderCell(painter, col, rect);
    else
        drawDataCell(painter, col, row, rect, state);
    // The owner's hook runs after the default drawing, so it can paint over it. It gets the same
    // row numbering (0 = header) and state flags.
    if (OnDrawCell)
        OnDrawCell(painter, col, row, rect, state);
}

void TkvStringGrid::drawHeaderCell(QPainter &painter, int col, const QRect &rect)
{
    const QPalette &pal = palette();
    // The raised look uses light lines on the top and left and dark lines on the bottom and right.
    painter.fillRect(rect, pal.color(QPalette::Button));
    painter.setPen(pal.color(QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(pal.color(QPalette::Dark));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());

    QRect textRect = rect.adjusted(3, 2, -3, 0);
    const QString text = Cells(col, 0);
    if (col == sortCol) {
        const QPixmap &arrow = ascending ? sortUp_ : sortDown_;
        const int textWidth = painter.fontMetrics().horizontalAdvance(text);
        const int right = rect.left() + rect.width(); // the edge just past the cell
        // The arrow goes 8 pixels after the text when text, gap and arrow fit; otherwise it sits
        // 12 pixels in from the right edge. Example: a 100-pixel cell with 60-pixel text and a
        // 10-pixel arrow gives x = left + 68.
        const int x = rect.width() >= textWidth + arrow.width() + 8 ? rect.left() + textWidth + 8 : right - 12;
        painter.drawPixmap(x, rect.top() + 4, arrow);
        // The text area gives up 9 pixels on the right, so squeezed text stops near where the
        // pushed-in arrow starts.
        textRect.setRight(textRect.right() - 9);
    }
    painter.setPen(pal.color(QPalette::ButtonText));
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(textRect.width(), 0));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void TkvStringGrid::drawDataCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state)
{
    const QPalette &pal = palette();
    if (state & gdSelected) {
        painter.fillRect(rect, pal.color(QPalette::Highlight));
        painter.setPen(pal.color(QPalette::HighlightedText));
    } else {
        // Unselected rows alternate: even grid rows take altRowColor and odd ones white, so the
        // first data row is white.
        painter.fillRect(rect, row % 2 == 0 ? altRowColor : QColor(Qt::white));
        painter.setPen(pal.color(QPalette::Text));
    }
    const QRect textRect = rect.adjusted(3, 2, -3, 0);
    const QString shown = painter.fontMetrics().elidedText(Cells(col, row), Qt::ElideRight, std::max(textRect.width(), 0));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);

    const int last = ColCount() - 1;
    // The current row's focus rectangle is drawn once, from the last column's cell, whether or not
    // the grid has focus. It spans from the first cell's left edge to this cell's right edge, with
    // clipping off so it can cross the other cells.
    if (row == Row() && col == last) {
        const QRect first = CellRect(0, row);
        const QRect focus(QPoint(first.left(), rect.top()), rect.bottomRight());
        QPen dotted(painter.pen().color(), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.setClipping(false);
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
    // Lines are drawn only while the display list has rows. The last row also gets a bottom line,
    // which is why setRowCount repaints the viewport.
    if (!dispLst_.empty()) {
        painter.setPen(QPen(kCellLineColor, 1));
        painter.drawLine(rect.right(), rect.top(), rect.right(), rect.bottom() + 1);
        if (row == RowCount() - 1)
            painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
}

// --- mouse and keys ----------------------------------------------------------------------------

void TkvStringGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // The press position is kept for mouseMoveEvent, which drag-selects only when the press was on
    // a data row.
    mouseDownPos = pos;
    dragSelected_ = false;
    const int row = dataRowAt(pos);
    const bool rowsShown = getDispLstSize() > 0;
    const Qt::KeyboardModifiers mods = event->modifiers();
    // On a shown row, Ctrl toggles that row and Shift adds a range. A plain click on an unselected
    // row makes it the only selection. A plain click on a selected row keeps the selection so that
    // a drag can start; mouseReleaseEvent may narrow it later.
    if (row >= 1 && event->button() == Qt::LeftButton && rowsShown) {
        if (mods & Qt::ControlModifier) {
            if (isRowSelected(row))
                deselectRow(row);
            else
                selectRow(row);
        } else if (mods & Qt::ShiftModifier) {
            // Shift only adds rows: with current row 3 and a click on 7, rows 3 to 7 are selected
            // and nothing else is cleared.
            const int from = std::min(Row(), row);
            const int to = std::max(Row(), row);
            for (int r = from; r <= to; ++r)
                selectRow(r);
        } else if (!isRowSelected(row)) {
            deselectAll();
            selectRow(row);
        }
    } else if (row >= 1 && event->button() == Qt::RightButton) {
        moveToRow(row);
        if (!isRowSelected(row) && rowsShown) {
            deselectAll();
            selectRow(row);
        }
        if (PopupMenu)
            PopupMenu->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
    // The clicked row becomes current only after the selection code above has run, so the Shift
    // range was measured from the previous current row.
    if (row >= 1 && event->button() == Qt::LeftButton)
        moveToRow(row);
}

void TkvStringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    // A selection just made by dragging is what the user wanted: the release keeps it.
    if (!keepSelOnMouseUp && !dragSelected_ && plain && event->button() == Qt::LeftButton) {
        const int row = dataRowAt(event->position().toPoint());
        if (row >= 1 && isRowSelected(row) && getSelCount() >= 2) {
            deselectAll();
            selectRow(row);
        }
    }
    dragSelected_ = false;
    QTableView::mouseReleaseEvent(event);
}

void TkvStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    // Each row the pointer passes over is added and never removed by moving back. dragSelected_ is
    // set once the pointer reaches a row other than the one pressed.
    if (dragSelect && getDispLstSize() > 0 && (event->buttons() & Qt::LeftButton) && dataRowAt(mouseDownPos) >= 1) {
        const int row = dataRowAt(event->position().toPoint());
        if (row >= 1) {
            if (row != dataRowAt(mouseDownPos))
                dragSelected_ = true;
            selectRow(row);
        }
    }
    QTableView::mouseMoveEvent(event);
}

// One line per wheel notch; the current row stays where it is.
void TkvStringGrid::wheelEvent(QWheelEvent *event)
{
    // Deltas add up until a full 120-unit notch is reached: 250 gives 2 lines and keeps 10 for
    // later. A positive delta lowers the scroll value, moving toward the top.
    wheelRemainder_ += event->angleDelta().y();
    const int lines = wheelRemainder_ / 120;
    wheelRemainder_ -= lines * 120;
    if (lines != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - lines);
    event->accept();
}

void TkvStringGrid::keyPressEvent(QKeyEvent *event)
{
    if (moveKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    // Ctrl+A selects every shown row only with multiSelect; without it, the key is still consumed.
    if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
        if (multiSelect)
            for (int row = 1; row <= getDispLstSize(); ++row)
                selectRow(row);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// The keys that move the current row. Left and Right move it like Up and Down: the grid selects
// whole rows, so there is nothing to move across.
bool TkvStringGrid::moveKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const int row = Row();
    const int lastRow = RowCount() - 1;
    // Without Shift, the selection is cleared first. With Shift, stepping onto a row that is
    // already selected while the current one is also selected deselects the current row, which
    // shrinks the selection; otherwise the target row is added.
    auto step = [&](int towards) {
        if (!shift)
            deselectAll();
        if (isRowSelected(row) && isRowSelected(towards))
            deselectRow(row);
        else
            selectRow(towards);
        moveToRow(towards);
    };
    switch (key) {
    // Arrow keys are consumed even at the first or last row, so Qt never moves the current index
    // itself.
    case Qt::Key_Up:
    case Qt::Key_Left:
        if (row > 1)
            step(row - 1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        if (row < lastRow)
            step(row + 1);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int page = VisibleRowCount();
        // Page keys move by VisibleRowCount rows, and Home and End jump to the first or last data
        // row. moveToRow clamps any overshoot, and the new current row becomes the only selection,
        // with or without Shift.
        const int target = key == Qt::Key_PageUp ? row - page : key == Qt::Key_PageDown ? row + page
                           : key == Qt::Key_Home ? 1 : lastRow;
        moveToRow(target);
        deselectAll();
        selectRow(Row());
        return true;
    }
    default:
        return false;
    }
}

void TkvStringGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Resizing the grid re-fits the last column to the new client width.
    resizeLastCol();
}

void TkvStringGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    // Widths defaulted before the grid was shown are recomputed now that the viewport has its real
    // size.
    settleProvisionalWidths();
}

// The default widths of settings loaded before the grid was laid out are worked out again from
// the width it is shown with; a column given a width since then keeps it.
void TkvStringGrid::settleProvisionalWidths()
{
    const int defaultWidth = ClientWidth() / (ColCount() + 1);
    for (int col = 0; col < ColCount() - 1 && col < static_cast<int>(provisionalWidths_.size()); ++col) {
        const int provisional = provisionalWidths_[static_cast<std::size_t>(col)];
        // A column still at exactly its provisional width counts as unchanged. Example: with 5
        // columns, one left at 60 becomes 900 / 6 = 150 when the grid is shown 900 pixels wide.
        if (provisional > 0 && ColWidths(col) == provisional)
            setColWidths(col, defaultWidth);
    }
    // The record is dropped so that later shows do not reset the widths again.
    provisionalWidths_.clear();
    resizeLastCol();
}

void TkvStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // The focus rectangle, and without multiSelect the highlight, span the whole row.
    if (previous.isValid())
        repaintRow(previous.row() + 1);
    if (current.isValid())
        repaintRow(current.row() + 1);
}
