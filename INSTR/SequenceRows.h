#pragma once
// What the sequence editors' grids, the frames and the printouts show for a title and for one step
// word, and the rows of the two grids of a sequence editor: the available instructions ("No.",
// "Category", "Op Code", "Command") and the steps of one sequence ("#", "Category", "Op Code",
// "Command").
//
// A step names an entry of the master table only when that entry exists; a step of the analyzer's own
// instruction range is shown as a reference to that instruction, and any other value beyond the table
// as the analyzer's step value, so that nothing outside the table is ever read. A step list is shown
// up to its first 0 (or filler), and never past its own length: 24 steps for an autosequence, 96 for
// a test procedure.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QTableWidget;

// The character that stands for each TAB between the parameter values of an entry's text: on screen
// in the grids, and on paper.
inline constexpr char GridTabMark = '\xBB';
inline constexpr char PrintTabMark = '\x95';

struct StepCells {
    std::string category;
    std::string name;
    std::string text;
};

StepCells describeStep(const std::vector<TInstr> &table, TcategoryMap &categories, std::uint16_t step,
                       char tabMark);

// An entry's text up to its terminating zero, with every TAB shown as tabMark.
std::string entryText(const TInstr &entry, char tabMark);

// Text with leading and trailing blanks removed, as titles and names are shown and printed.
std::string trimBlanks(const std::string &text);

// One grid row: number, category, op-code name, text.
using SequenceGridRow = std::array<std::string, 4>;

inline const std::array<const char *, 4> InstListHeader = {"No.", "Category", "Op Code", "Command"};
inline const std::array<const char *, 4> AsListHeader = {"#", "Category", "Op Code", "Command"};

// One row per shown table index, in the order given: the 1-based table number, the category text,
// the op-code name and the text with GridTabMark for each TAB. An index outside the table gives no row.
std::vector<SequenceGridRow> instListRows(const std::vector<TInstr> &table, const std::vector<int> &shownIndexes,
                                          TcategoryMap &categories);

// One row per used step (up to the first 0 or filler, at most steps.size()): the 1-based step number
// and the step's cells with GridTabMark for each TAB.
std::vector<SequenceGridRow> asListRows(const std::vector<TInstr> &table, std::span<const std::uint16_t> steps,
                                        TcategoryMap &categories);

// Refills a four-column grid with the header and the rows and selects row (1 = the first row; it is
// brought into the range of rows). An empty list leaves one blank row and no selection. The selected
// row is kept in view, topMargin rows below the first visible one at most. Redrawing is off meanwhile
// and back on afterwards, also when the refill fails; a failure leaves the rows filled so far.
void fillSequenceGrid(QTableWidget &grid, const std::array<const char *, 4> &header,
                      const std::vector<SequenceGridRow> &rows, int row, int topMargin);
