// The record search: up to eight field searches whose matches are joined in a fixed order.

#include "Plugins/Assetbook/TAssetbookFrame.h"

#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <QLineEdit>

namespace {

// Converts the edit's text to ANSI and trims it before it is stored as a search term.
std::string trimmedEdit(const QLineEdit *edit)
{
    return std::string(trimmedText(kv::toAnsi(edit->text())));
}

} // namespace

void TAssetbookFrame::btnSearchClick()
{
    // With no rows shown the click does nothing, and the stored terms and searchActive keep their
    // earlier values.
    if (rowIndex.empty())
        return;
    searchDescription = trimmedEdit(txtDescSearch);
    searchManufacturer = trimmedEdit(txtManufacturerSearch);
    searchModel = trimmedEdit(txtModelSearch);
    searchGeneral = trimmedEdit(txtGeneralSearch);
    applySearch();
    sortRows();
    refreshGrid();
    searchActive = true;
}

void TAssetbookFrame::applySearch()
{
    // searchRecords starts from all records, not from the rows now shown, so a new search replaces
    // the last one instead of narrowing it. When search.empty() is true, the current rows stay as
    // they are.
    const RecordSearch search{searchDescription, searchManufacturer, searchModel, searchGeneral};
    if (rowIndex.empty() || search.empty())
        return;
    rowIndex = searchRecords(records, testProcTitles, search);
}

void TAssetbookFrame::btnClearSearchClick()
{
    for (QLineEdit *edit : {txtDescSearch, txtManufacturerSearch, txtModelSearch, txtGeneralSearch})
        edit->clear();
    // The index is rebuilt first so that sorting and the grid cover every record again.
    resetRowIndex();
    sortRows();
    refreshGrid();
    searchActive = false;
}
