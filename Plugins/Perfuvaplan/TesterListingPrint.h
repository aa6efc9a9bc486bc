#pragma once
// The grid listing printout of the tester editors: a grid's rows as lines of Courier New 10 in
// columns as wide as their longest cell, under a top block that repeats on every page.
//
//   - column width = the longest cell of the column, header included; each cell is padded with
//     blanks to its width + 2, the last to its width; the cells are joined without separators;
//   - line height = the printed height of a sample line + 10; lines per page = (page height - 400)
//     / line height; line n of a page stands at x 200, y 200 + n x line height, clipped to page
//     width - 200 and to one line;
//   - every page begins with the top lines (bold unless their style says otherwise) and the header
//     row (bold and underlined) at headerLine; the rows follow from firstRowLine.

#include "Platform/Printer.h"

#include <string>
#include <vector>

class TkvStringGrid;

struct ListingTopLine {
    int line = 0;
    std::string text;
    unsigned style = kv::fsBold;
};

struct GridListing {
    std::vector<ListingTopLine> top;
    std::vector<std::string> header;            // the grid's row 0
    std::vector<std::vector<std::string>> rows; // rows 1 onwards
    int headerLine = 2;
    int firstRowLine = 3;
    bool landscape = false; // the page is turned before the job starts
    std::string jobTitle;
};

// The header and data rows of a grid's cells, as the grid shows them.
void takeGridRows(const TkvStringGrid &grid, GridListing &listing);

// The lines the rows print as, header first (padding only, no fonts).
std::vector<std::string> listingLines(const GridListing &listing);

// Prints on the printer. False when the job could not begin (nothing printed).
bool printGridListing(kv::Printer &printer, const GridListing &listing);

// The print dialog first; false when it was cancelled or the job could not begin.
bool printGridListingWithDialog(QWidget *parent, const GridListing &listing);
