#include "Plugins/Perfuvaplan/TesterListingPrint.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"

#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <exception>

namespace {

constexpr int Margin = 200;
constexpr int LineGap = 10;
// Every letter, the digits and the punctuation: the tallest line the font can print.
constexpr const char *SampleLine =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::string padRight(const std::string &text, std::size_t width)
{
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::vector<std::size_t> columnWidths(const GridListing &listing)
{
    std::vector<std::size_t> widths(listing.header.size(), 0);
    auto widen = [&widths](const std::vector<std::string> &row) {
        if (row.size() > widths.size())
            widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    };
    widen(listing.header);
    for (const auto &row : listing.rows)
        widen(row);
    return widths;
}

std::string rowLine(const std::vector<std::string> &row, const std::vector<std::size_t> &widths)
{
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::string cell = c < row.size() ? row[c] : std::string();
        line += padRight(cell, c + 1 == widths.size() ? widths[c] : widths[c] + 2);
    }
    return line;
}

} // namespace

void takeGridRows(const TkvStringGrid &grid, GridListing &listing)
{
    listing.header.clear();
    listing.rows.clear();
    for (int c = 0; c < grid.ColCount(); ++c)
        listing.header.push_back(kv::toAnsi(grid.Cells(c, 0)));
    for (int r = 1; r < grid.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row.push_back(kv::toAnsi(grid.Cells(c, r)));
        listing.rows.push_back(std::move(row));
    }
}

std::vector<std::string> listingLines(const GridListing &listing)
{
    const auto widths = columnWidths(listing);
    std::vector<std::string> lines{rowLine(listing.header, widths)};
    for (const auto &row : listing.rows)
        lines.push_back(rowLine(row, widths));
    return lines;
}

bool printGridListing(kv::Printer &printer, const GridListing &listing)
{
    if (listing.landscape)
        printer.qPrinter().setPageOrientation(QPageLayout::Landscape);
    printer.Title = listing.jobTitle;
    try {
        printer.BeginDoc();
    } catch (const std::exception &) {
        return false;
    }
    const std::vector<std::string> lines = listingLines(listing);
    kv::PrinterCanvas &canvas = printer.Canvas();
    canvas.Font = {"Courier New", 10, 0};
    const int lineHeight = canvas.TextHeight(SampleLine) + LineGap;
    const int linesPerPage = std::max(1, (printer.PageHeight() - 2 * Margin) / lineHeight);
    const int right = printer.PageWidth() - Margin;

    auto printLine = [&](int n, const std::string &text, unsigned style) {
        canvas.Font = {"Courier New", 10, style};
        const int y = Margin + n * lineHeight;
        canvas.TextRect(Margin, y, right, y + lineHeight, Margin, y, text);
    };
    auto topBlock = [&] {
        for (const ListingTopLine &top : listing.top)
            printLine(top.line, top.text, top.style);
        printLine(listing.headerLine, lines.front(), kv::fsBold | kv::fsUnderline);
    };

    topBlock();
    int line = listing.firstRowLine;
    for (std::size_t r = 1; r < lines.size(); ++r) {
        if (line >= linesPerPage) {
            printer.NewPage();
            topBlock();
            line = listing.firstRowLine;
        }
        printLine(line++, lines[r], 0);
    }
    printer.EndDoc();
    return true;
}

bool printGridListingWithDialog(QWidget *parent, const GridListing &listing)
{
    if (!kv::showPrintDialog(parent))
        return false;
    return printGridListing(kv::currentPrinter(), listing);
}
