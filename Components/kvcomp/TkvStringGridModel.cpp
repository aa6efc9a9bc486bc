#include "Components/kvcomp/TkvStringGridModel.h"

TkvStringGridModel::TkvStringGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int TkvStringGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int TkvStringGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns_;
}

QVariant TkvStringGridModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return cell(index.column(), index.row());
}

QVariant TkvStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headerText(section);
}

bool TkvStringGridModel::inside(int column, int row) const
{
    return column >= 0 && column < columns_ && row >= 0 && row < rows_;
}

void TkvStringGridModel::setRows(int rows)
{
    rows = std::max(rows, 0);
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        cells_.resize(static_cast<size_t>(rows) * columns_);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        cells_.resize(static_cast<size_t>(rows) * columns_);
        rows_ = rows;
        endRemoveRows();
    }
}

void TkvStringGridModel::setColumns(int columns)
{
    columns = std::max(columns, 0);
    if (columns == columns_)
        return;
    std::vector<QString> cells(static_cast<size_t>(rows_) * columns);
    const int kept = std::min(columns, columns_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < kept; ++c)
            cells[static_cast<size_t>(r) * columns + c] = std::move(cells_[static_cast<size_t>(r) * columns_ + c]);
    if (columns > columns_) {
        beginInsertColumns({}, columns_, columns - 1);
        cells_ = std::move(cells);
        header_.resize(columns);
        columns_ = columns;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, columns, columns_ - 1);
        cells_ = std::move(cells);
        header_.resize(columns);
        columns_ = columns;
        endRemoveColumns();
    }
}

QString TkvStringGridModel::cell(int column, int row) const
{
    return inside(column, row) ? cells_[static_cast<size_t>(row) * columns_ + column] : QString();
}

void TkvStringGridModel::setCell(int column, int row, const QString &text)
{
    if (!inside(column, row))
        return;
    QString &target = cells_[static_cast<size_t>(row) * columns_ + column];
    if (target == text)
        return;
    target = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void TkvStringGridModel::setRowTexts(int row, const QStringList &texts)
{
    if (row < 0 || row >= rows_ || columns_ == 0)
        return;
    for (int c = 0; c < columns_; ++c)
        cells_[static_cast<size_t>(row) * columns_ + c] = c < texts.size() ? texts[c] : QString();
    emit dataChanged(index(row, 0), index(row, columns_ - 1), {Qt::DisplayRole});
}

QString TkvStringGridModel::headerText(int column) const
{
    return column >= 0 && column < columns_ ? header_[column] : QString();
}

void TkvStringGridModel::setHeaderText(int column, const QString &text)
{
    if (column < 0 || column >= columns_)
        return;
    header_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}
