#pragma once
// What the five pages of the safety limits editor show: per standard its tab, title, rows, the
// boxes of each row with their table entries, and the default table. The frame builds its pages
// from these descriptions; nothing else names a box or a default value.

#include "Components/Limitkit/LimitTable.h"

#include <string>
#include <vector>

namespace limitplan {

// One column of a row: a caption beside the boxes ("Type BF"), the entry of its box (-1: the
// column shows "N/A") and, for an r.m.s. and d.c. pair, the entry of the d.c. box. A single box
// of a leakage row holds one value for both.
struct LimitCell {
    const char *caption;
    int first;
    int second = -1;
};

struct LimitRow {
    const char *title;         // may hold a line break
    const char *note = "";     // the conditions under the title
    std::vector<LimitCell> cells;
    const char *edition2 = ""; // IEC60601: the earlier edition's value beside the row
};

struct LimitPage {
    const char *sheetName;  // "TabSheet601"
    const char *caption;    // "IEC60601"
    const char *title;      // "IEC60601 Safety Limits"
    const char *boxPrefix;  // "601": the boxes are txt601_ir_L1L2, txt601_ir_AP, txt601_pe, txt601_0 ...
    std::vector<LimitRow> rows;
};

// The five pages in table-type order.
const std::vector<LimitPage> &limitPages();

// The name of the box of an entry: index 0 "txt<prefix>_ir_L1L2", 1 "txt<prefix>_ir_AP",
// 2 "txt<prefix>_pe", N from 3 on "txt<prefix>_<N - 3>".
std::string boxName(const char *prefix, int index);

// Entries 0 and 1 are Megohm limits, entry 2 milliohm, all others microamperes.
TUnitType unitOfEntry(int index);

// The built-in defaults; entries not listed hold 0.
LimitTables defaultLimitTables();

} // namespace limitplan
