#pragma once
// TkvStringGrid: the list control of the report generator and the tester editors.
//
// One header row (row 0) above the data rows (1 .. RowCount() - 1). The grid keeps two lists apart:
//   - the display list: entry n is the data index shown in row n + 1, in display order;
//   - the selection list: one bit per data item, indexed by data index.
// Because the selection belongs to the data items, reordering the display list keeps the selected
// items selected. The grid never sorts: its owner builds the display list in the wanted order (see
// TkvSort), fills the cells (row n + 1 shows display entry n) and then sizes the selection list with
// setSelLstSize().
//
// The mouse and keyboard select rows as a file list does: Ctrl toggles, Shift extends from the
// current row, a plain click selects one row, the arrows extend with Shift and the page keys select
// the row they land on. The header of `sortCol` shows an arrow, up when `ascending`.
//
// Positions in the viewport (mouseDownPos, MouseToCell) are viewport coordinates: the header row
// lies above them and reports its clicks through headerClicked().

#include "Platform/Export.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QTableView>
#include <functional>
#include <vector>

class QMenu;
class TkvStringGridModel;

namespace kv {
class TIniFile;
}

class KV_EXPORT TkvStringGrid : public QTableView {
    Q_OBJECT
public:
    // The draw state handed to DrawCell and OnDrawCell.
    enum DrawState : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
    using DrawCellEvent = std::function<void(QPainter &, int col, int row, const QRect &, unsigned state)>;

    explicit TkvStringGrid(QWidget *parent = nullptr);
    ~TkvStringGrid() override;

    // Owners read and write these directly.
    int sortCol = 0;          // column whose header shows the arrow; -1 or out of range: none
    bool ascending = true;    // arrow up when true
    bool multiSelect = true;  // highlight the selected items (else the current row); Ctrl+A allowed
    QColor altRowColor{0xE8, 0xF1, 0xF9};
    bool keepSelOnMouseUp = false; // a plain click inside a multi-selection does not reduce it
    bool dragSelect = false;       // dragging with the left button selects the rows passed over
    QPoint mouseDownPos{-1, -1};   // viewport position of the last mouse press
    QMenu *PopupMenu = nullptr;    // not owned; opened by the right button
    DrawCellEvent OnDrawCell;      // called after the grid has drawn a cell

    // The string grid.
    int ColCount() const;
    void setColCount(int count);
    // Including the header row; at least 2, as a grid always shows one data row.
    int RowCount() const;
    void setRowCount(int count);
    // Row 0 is the header. Cells outside the grid read as empty and are not written.
    QString Cells(int col, int row) const;
    void setCells(int col, int row, const QString &text);
    // All cells of one data row (row >= 1) at once.
    void setRowCells(int row, const QStringList &texts);
    // The current row, 1 .. RowCount() - 1.
    int Row() const;
    void setRow(int row);
    // The first data row in view.
    int TopRow() const;
    void setTopRow(int row);
    int ColWidths(int col) const;
    void setColWidths(int col, int width);
    int DefaultRowHeight() const;
    int ClientWidth() const;
    // Data rows that fit the viewport entirely (at least 1).
    int VisibleRowCount() const;
    // The cell under a viewport position; false (col and row -1) when there is none.
    bool MouseToCell(const QPoint &pos, int &col, int &row) const;
    // A data cell's rectangle in viewport coordinates (empty when out of view or out of range).
    QRect CellRect(int col, int row) const;
    TkvStringGridModel &cellModel() const { return *cells_; }

    // Selection list, by data index.
    bool getSelLst(int dataIndex) const;
    void setSelLst(int dataIndex, bool value);
    void clearSelLst();
    int getSelLstSize() const;
    void setSelLstSize();
    int getSelCount() const;
    void addSelLst(bool value);
    void delSelLst(int dataIndex);

    // Rows, 1 .. display count; others are ignored (false).
    void selectRow(int row);
    void deselectRow(int row);
    bool isRowSelected(int row) const;
    void deselectAll();
    // Whether a data row is drawn highlighted.
    bool isRowHighlighted(int row) const;

    // Display list; positions outside it throw std::out_of_range.
    int getDispLst(int position) const;
    void setDispLst(int position, int dataIndex);
    void clearDispLst();
    void addDispLst(int dataIndex);
    void delDispLst(int position);
    int getDispLstSize() const;

    // Column widths and sort state in the section named after the grid's objectName().
    void loadGridSettings(kv::TIniFile *ini);
    void saveGridSettings(kv::TIniFile *ini);
    // Gives the last column the width the others leave free.
    void resizeLastCol();
    // Widens every column but the last whose heading, with room for the sort arrow, does not fit.
    void growColumnsToHeaders();
    // Widens every column but the last whose heading or any of whose cells does not fit; a column is
    // never made narrower.
    void growColumnsToContents();

    virtual void DrawCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state);

    const QPixmap &sortUpBitmap() const { return sortUp_; }
    const QPixmap &sortDownBitmap() const { return sortDown_; }

signals:
    // A click on the heading of a column.
    void headerClicked(int col);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    void drawHeaderCell(QPainter &painter, int col, const QRect &rect);
    void drawDataCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state);
    void repaintRow(int row);
    int dataRowAt(const QPoint &pos) const;
    void moveToRow(int row);
    bool moveKey(int key, Qt::KeyboardModifiers modifiers);
    void applyRowHeight();
    void settleProvisionalWidths();

    TkvStringGridModel *cells_;
    std::vector<bool> selLst_;
    std::vector<int> dispLst_;
    QPixmap sortUp_;
    QPixmap sortDown_;
    int rowHeight_ = 18;
    int wheelRemainder_ = 0;
    bool dragSelected_ = false; // this press has selected rows by dragging
    // Default widths given before the grid had its size (0: none), worked out again when it is shown.
    std::vector<int> provisionalWidths_;
};
