/*
 * Turns master-table entries and step words into the text cells that the grids show and the
 * printouts print. describeStep reads an entry only through masterInstruction and otherwise falls
 * back to a KV480 reference. instListRows and asListRows build four-string rows. fillSequenceGrid
 * loads such rows into a QTableWidget with redrawing suspended.
 */
#include "INSTR/SequenceRows.h"

#include "INSTR/InstructionNames.h"
#include "INSTR/RedrawSuspension.h"
#include "INSTR/StepWords.h"
#include "Platform/AnsiText.h"

#include <QTableWidget>
#include <algorithm>
#include <cstring>

std::string entryText(const TInstr &entry, char tabMark)
{
    // strnlen stops at the 42 bytes of the array, so even an unterminated text (the 0xFF filler)
    // is never read past its end.
    std::string text(entry.text, strnlen(entry.text, sizeof entry.text));
    for (char &c : text)
        if (c == '\t')
            c = tabMark;
    return text;
}

StepCells describeStep(const std::vector<TInstr> &table, TcategoryMap &categories, std::uint16_t step,
                       char tabMark)
{
    // masterInstruction is null for the end mark, the filler, analyzer and invalid values, and
    // master values beyond the table's size.
    if (const TInstr *entry = masterInstruction(table, step))
        return {getInstrCategoryName(categories, *entry), getInstrName(*entry), entryText(*entry, tabMark)};
    // Beyond this table: the analyzer resolves the step itself.
    const StepTarget target = decodeStep(step);
    // For example, step 32770 decodes to index 1 and shows "Analyzer instruction 2".
    if (target.kind == StepKind::Analyzer)
        return {std::string(), "KV480", "Analyzer instruction " + std::to_string(target.index + 1)};
    // Invalid values and master values beyond the table show the raw word, for example "Analyzer
    // step 40000".
    return {std::string(), "KV480", "Analyzer step " + std::to_string(step)};
}

std::string trimBlanks(const std::string &text)
{
    const auto first = text.find_first_not_of(' ');
    // An empty or all-blank text gives an empty string; only spaces are trimmed, not TABs.
    if (first == std::string::npos)
        return {};
    // For "  ab ", first = 2 and last = 3, so substr(2, 2) gives "ab".
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<SequenceGridRow> instListRows(const std::vector<TInstr> &table, const std::vector<int> &shownIndexes,
                                          TcategoryMap &categories)
{
    std::vector<SequenceGridRow> rows;
    rows.reserve(shownIndexes.size());
    for (int index : shownIndexes) {
        // Out-of-range indexes are skipped, so the numbers shown can have gaps.
        if (index < 0 || static_cast<std::size_t>(index) >= table.size())
            continue;
        const TInstr &entry = table[static_cast<std::size_t>(index)];
        rows.push_back({std::to_string(index + 1), getInstrCategoryName(categories, entry), getInstrName(entry),
                        entryText(entry, GridTabMark)});
    }
    return rows;
}

std::vector<SequenceGridRow> asListRows(const std::vector<TInstr> &table, std::span<const std::uint16_t> steps,
                                        TcategoryMap &categories)
{
    std::vector<SequenceGridRow> rows;
    // Rows are numbered by position in the list, from 1.
    int number = 0;
    for (std::uint16_t step : usedSteps(steps)) {
        StepCells cells = describeStep(table, categories, step, GridTabMark);
        rows.push_back({std::to_string(++number), std::move(cells.category), std::move(cells.name),
                        std::move(cells.text)});
    }
    return rows;
}

void fillSequenceGrid(QTableWidget &grid, const std::array<const char *, 4> &header,
                      const std::vector<SequenceGridRow> &rows, int row, int topMargin)
{
    // The header is set before redrawing is switched off.
    grid.setHorizontalHeaderLabels({header[0], header[1], header[2], header[3]});
    const RedrawSuspension redrawOff(&grid);
    try {
        const int count = static_cast<int>(rows.size());
        grid.clearContents();
        // At least one row always remains, so an empty list keeps a blank row.
        grid.setRowCount(std::max(count, 1));
        for (int r = 0; r < count; ++r)
            for (int column = 0; column < 4; ++column)
                grid.setItem(r, column, new QTableWidgetItem(kv::fromAnsi(rows[r][column])));
        if (count > 0) {
            // For example, row 0 becomes 1, and row 30 in a 12-row list becomes 12.
            const int selected = std::clamp(row, 1, count);
            grid.setCurrentCell(selected - 1, 0);
            grid.selectRow(selected - 1);
            // The selected row stays in view near the bottom of the grid's visible rows.
            const int top = selected > topMargin ? selected - topMargin + 1 : 1;
            // For example, selected 20 and topMargin 8 give top 13, so row 20 is the eighth
            // visible row; any selection up to topMargin scrolls to the first row.
            grid.scrollToItem(grid.item(top - 1, 0), QAbstractItemView::PositionAtTop);
        } else {
            for (int column = 0; column < 4; ++column)
                grid.setItem(0, column, new QTableWidgetItem(QString()));
            grid.clearSelection();
            // (-1, -1) leaves the grid with no current cell.
            grid.setCurrentCell(-1, -1);
        }
    } catch (...) {
        // The grid shows the rows filled so far.
    }
}
