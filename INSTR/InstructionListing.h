#pragma once
// The printed instruction listing: the rows of the instruction table editor's grid as it stands
// (filtered and sorted), in a fixed-pitch font with the columns padded by blanks, and the title and
// the column header at the top of every page.

#include "Platform/Printer.h"

#include <string>
#include <vector>

// Device units of the margins: left and top, and the space kept free at the right edge.
constexpr int ListingMargin = 200;

// One printed line: every cell padded with blanks to its column's width + 2, the last cell to its
// column's width; texts are never cut.
std::string listingLine(const std::vector<std::string> &cells, const std::vector<std::size_t> &widths);

// The widest cell of each column, header included.
std::vector<std::size_t> listingColumnWidths(const std::vector<std::vector<std::string>> &rows);

// Prints rows[1..] under the header rows[0]. Texts are Windows-1252 bytes.
void printInstructionListing(kv::Printer &printer, const std::vector<std::vector<std::string>> &rows);
