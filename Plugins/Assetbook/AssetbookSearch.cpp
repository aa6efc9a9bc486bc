// The record search: up to eight field searches whose matches are joined in a fixed order.

#include "Plugins/Assetbook/TAssetbookFrame.h"

#include "Platform/AnsiText.h"
#include "Plugins/Assetbook/EquipSortKeys.h"

#include <QLineEdit>

namespace {

std::string trimmedEdit(const QLineEdit *edit)
{
    return std::string(trimmedText(kv::toAnsi(edit->text())));
}

} // namespace

void TAssetbookFrame::btnSearchClick()
{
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
    if (rowIndex.empty()
        || (searchDescription.empty() && searchManufacturer.empty() && searchModel.empty() && searchGeneral.empty()))
        return;
    const auto orGeneral = [this](const std::string &text) { return text.empty() ? searchGeneral : text; };
    // Field (a text designator, or the procedure title) and the text it is searched for, in join order.
    const std::pair<TfieldDesignator, std::string> searches[] = {
        {1, orGeneral(searchDescription)}, {2, orGeneral(searchManufacturer)}, {3, orGeneral(searchModel)},
        {0, searchGeneral},                {FieldTestProcTitle, searchGeneral}, {4, searchGeneral},
        {5, searchGeneral},                {6, searchGeneral},
    };
    std::vector<char> taken(records.size(), 0);
    std::vector<std::uint32_t> matches;
    for (const auto &[field, text] : searches) {
        if (text.empty())
            continue;
        const std::string wanted = kv::AnsiLowerCase(text);
        for (std::uint32_t position = 0; position < records.size(); ++position) {
            if (taken[position])
                continue;
            const TequipRec &record = records[position];
            const std::string haystack = kv::AnsiLowerCase(
                field == FieldTestProcTitle ? testProcTitle(testProcTitles, record.testProcedure())
                                            : std::string(record.field(field)));
            if (haystack.find(wanted) != std::string::npos) {
                taken[position] = 1;
                matches.push_back(position);
            }
        }
    }
    rowIndex = std::move(matches);
}

void TAssetbookFrame::btnClearSearchClick()
{
    for (QLineEdit *edit : {txtDescSearch, txtManufacturerSearch, txtModelSearch, txtGeneralSearch})
        edit->clear();
    resetRowIndex();
    sortRows();
    refreshGrid();
    searchActive = false;
}
