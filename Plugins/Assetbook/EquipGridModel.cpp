#include "Plugins/Assetbook/EquipGridModel.h"

#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <QColor>

EquipGridModel::EquipGridModel(const std::vector<TequipRec> &records, const std::vector<std::uint32_t> &rowIndex,
                               const TestProcTitles &titles, QObject *parent)
    : QAbstractTableModel(parent), records_(records), rowIndex_(rowIndex), titles_(titles)
{
}

void EquipGridModel::setColumns(std::vector<TfieldDesignator> fields, std::vector<std::string> titles)
{
    beginResetModel();
    fields_ = std::move(fields);
    titlesOfColumns_ = std::move(titles);
    endResetModel();
}

int EquipGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return rowIndex_.empty() ? 1 : static_cast<int>(rowIndex_.size());
}

int EquipGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

std::string EquipGridModel::cellText(int row, int column) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= rowIndex_.size() || column < 0
        || static_cast<std::size_t>(column) >= fields_.size())
        return {};
    const std::uint32_t position = rowIndex_[static_cast<std::size_t>(row)];
    if (position >= records_.size())
        return {};
    const TequipRec &record = records_[position];
    const TfieldDesignator field = fields_[static_cast<std::size_t>(column)];
    switch (field) {
    case FieldRecordNumber: return std::to_string(position + 1);
    case FieldTestProc: return std::to_string(record.testProcedure());
    case FieldTestProcTitle: return std::string(trimmedText(testProcTitle(titles_, record.testProcedure())));
    default: return field < TequipRec::FieldCount ? std::string(trimmedText(record.field(field))) : std::string();
    }
}

QVariant EquipGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return kv::fromAnsi(cellText(index.row(), index.column()));
    if (role == Qt::BackgroundRole) // grid rows counted from the title row: even ones pale blue
        return (index.row() + 1) % 2 == 0 ? QColor(0xDD, 0xEE, 0xFF) : QColor(Qt::white);
    return {};
}

QVariant EquipGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || static_cast<std::size_t>(section) >= titlesOfColumns_.size())
        return {};
    return kv::fromAnsi(titlesOfColumns_[static_cast<std::size_t>(section)]);
}
