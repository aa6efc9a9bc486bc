// The frame's grid: which columns it shows, their titles and widths, and the order of the rows.

#include "Plugins/Assetbook/TAssetbookFrame.h"

#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/EquipRowOrder.h"
#include "Plugins/Assetbook/SortArrowHeader.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <algorithm>

namespace {

std::string widthKey(int column)
{
    return "COL_" + std::to_string(column) + "_WIDTH";
}

} // namespace

void TAssetbookFrame::loadDisplayOptions()
{
    display = assetbook::DisplayOptions::load();
}

void TAssetbookFrame::buildColumnMaps()
{
    fieldColumns.clear();
    columnFields.clear();
    int column = 0;
    const auto add = [&](TfieldDesignator field, bool shown) {
        if (!shown)
            return;
        fieldColumns[field] = column;
        columnFields[column] = field;
        ++column;
    };
    add(FieldRecordNumber, true);
    add(0, true);
    add(1, display.showDescription);
    add(2, display.showManufacturer);
    add(3, display.showModel);
    add(FieldTestProc, true);
    add(FieldTestProcTitle, display.showTitle);
    add(4, display.showCustom1);
    add(5, display.showCustom2);
    add(6, display.showCustom3);
}

TfieldDesignator TAssetbookFrame::columnField(int column) const
{
    const auto found = columnFields.find(column);
    return found == columnFields.end() ? 0 : found->second;
}

std::string TAssetbookFrame::columnTitle(TfieldDesignator field) const
{
    switch (field) {
    case 0: return "Control Number";
    case 1: return "Description";
    case 2: return "Manufacturer";
    case 3: return "Model";
    case 4: return display.customNames[0];
    case 5: return display.customNames[1];
    case 6: return display.customNames[2];
    case FieldRecordNumber: return "No.";
    case FieldTestProc: return "Test Procedure";
    case FieldTestProcTitle: return "Test Procedure Title";
    default: return {};
    }
}

void TAssetbookFrame::fillGrid()
{
    QHeaderView *header = tblEqRec->horizontalHeader();
    std::vector<int> widths;
    for (int i = 0; i < header->count(); ++i)
        widths.push_back(header->sectionSize(i));
    std::vector<TfieldDesignator> fields;
    std::vector<std::string> titles;
    for (const auto &[column, field] : columnFields) {
        fields.push_back(field);
        titles.push_back(columnTitle(field));
    }
    const int count = static_cast<int>(fields.size());
    model_->setColumns(std::move(fields), std::move(titles));
    // Columns keep their widths; a column the grid gains starts at the grid's default.
    const int defaultWidth = tblEqRec->width() / (count + 1);
    for (int i = 0; i < count; ++i)
        header->resizeSection(i, i < static_cast<int>(widths.size())
                                     ? widths[static_cast<std::size_t>(i)]
                                     : std::max(defaultWidth, header->sectionSizeHint(i)));
    showSortArrow();
}

void TAssetbookFrame::refreshGrid()
{
    tblEqRec->setUpdatesEnabled(false);
    try {
        const std::vector<int> selected = selectedRows();
        const int current = currentGridRow();
        fillGrid();
        if (!selected.empty() && selected.back() < model_->rowCount())
            selectRows(selected.front(), selected.back());
        if (current > 0 && current <= model_->rowCount())
            tblEqRec->selectionModel()->setCurrentIndex(model_->index(current - 1, 0), QItemSelectionModel::NoUpdate);
    } catch (...) {
        tblEqRec->setUpdatesEnabled(true);
        return;
    }
    tblEqRec->setUpdatesEnabled(true);
    tblEqRec->viewport()->update();
}

void TAssetbookFrame::showSortArrow()
{
    // A sort column outside the grid sorts by control number and shows no arrow.
    header_->setSortColumn(sortColumn >= 0 && sortColumn < header_->count() ? sortColumn : -1, sortAscending);
}

void TAssetbookFrame::sortRows()
{
    // Column 0 shows the record number; a column outside the grid counts as the control number.
    sortRowIndex(records, testProcTitles, sortColumn == 0 ? FieldRecordNumber : columnField(sortColumn),
                 sortAscending, rowIndex);
}

void TAssetbookFrame::tblEqRecMouseDown(int column)
{
    if (column != sortColumn) {
        sortColumn = column;
        sortAscending = true;
    } else {
        sortAscending = !sortAscending;
    }
    sortRows();
    refreshGrid();
}

void TAssetbookFrame::loadGridLayout()
{
    const kv::TIniFile ini(assetbook::settingsPath());
    QHeaderView *header = tblEqRec->horizontalHeader();
    const int count = header->count();
    const int defaultWidth = tblEqRec->width() / (count + 1);
    for (int i = 0; i < count; ++i) {
        const int fit = std::max(defaultWidth, header->sectionSizeHint(i));
        const int width = ini.ReadInteger("GRID", widthKey(i), fit);
        header->resizeSection(i, width > 0 ? width : fit);
    }
    sortAscending = ini.ReadInteger("GRID", "SORTASC", 1) == 1;
    sortColumn = ini.ReadInteger("GRID", "SORTCOL", 0);
    if (sortColumn < 0 || sortColumn >= count) {
        sortColumn = 0;
        sortAscending = true;
    }
}

void TAssetbookFrame::fitColumnsWithoutSavedWidth()
{
    const kv::TIniFile ini(assetbook::settingsPath());
    QHeaderView *header = tblEqRec->horizontalHeader();
    const QAbstractItemModel *model = tblEqRec->model();
    QStyleOptionViewItem option;
    option.initFrom(tblEqRec);
    option.font = tblEqRec->font();
    option.fontMetrics = tblEqRec->fontMetrics();
    // The first rows stand for the list: a long list is not measured whole.
    const int rows = std::min(model->rowCount(), 1000);
    for (int i = 0; i < header->count(); ++i) {
        if (ini.ValueExists("GRID", widthKey(i)))
            continue;
        int width = std::max(header->sectionSize(i), header->sectionSizeHint(i));
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, i);
            width = std::max({width, tblEqRec->itemDelegate()->sizeHint(option, index).width(),
                              option.fontMetrics.horizontalAdvance(index.data().toString()) + 8});
        }
        header->resizeSection(i, width);
    }
}

void TAssetbookFrame::saveGridLayout()
{
    kv::TIniFile ini(assetbook::settingsPath());
    const QHeaderView *header = tblEqRec->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        ini.WriteInteger("GRID", widthKey(i), header->sectionSize(i));
    ini.WriteInteger("GRID", "SORTCOL", sortColumn);
    ini.WriteInteger("GRID", "SORTASC", sortAscending ? 1 : 0);
}
