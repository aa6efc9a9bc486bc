#include "Plugins/Saturixplan/SaturixPrintouts.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/Printer.h"

#include <algorithm>
#include <vector>

namespace {

struct TopLine {
    int line;
    std::string text;
};

using Row = std::vector<std::string>;

std::vector<Row> gridRows(const TkvStringGrid &grid)
{
    std::vector<Row> rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        Row row;
        for (int c = 0; c < grid.ColCount(); ++c)
            row.push_back(kv::toAnsi(grid.Cells(c, r)));
        rows.push_back(row);
    }
    return rows;
}

std::string padRight(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

bool printListing(const std::vector<Row> &rows, const std::vector<TopLine> &top, int headerLine, const std::string &title)
{
    std::vector<std::size_t> widths;
    for (const Row &row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    auto line = [&](const Row &row) {
        std::string text;
        for (std::size_t c = 0; c < row.size(); ++c)
            text += padRight(row[c], c + 1 < row.size() ? widths[c] + 2 : widths[c]);
        return text;
    };

    kv::Printer &printer = kv::currentPrinter();
    printer.Title = title;
    try {
        printer.BeginDoc();
    } catch (...) {
        return false;
    }
    kv::PrinterCanvas &canvas = printer.Canvas();
    canvas.Font = {"Courier New", 10, 0};
    const int height = canvas.TextHeight("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ123456789!@#$%^&*()") + 10;
    const int perPage = std::max((printer.PageHeight() - 400) / height, headerLine + 2);
    auto write = [&](int n, const std::string &text, unsigned style) {
        canvas.Font.Style = style;
        canvas.TextRect(200, 200 + n * height, printer.PageWidth() - 200, 200 + (n + 1) * height, 200,
                        200 + n * height, text);
    };
    int n = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (n >= perPage) {
            printer.NewPage();
            n = 0;
        }
        if (n == 0) {
            for (const TopLine &head : top)
                write(head.line, head.text, kv::fsBold);
            write(headerLine, line(rows[0]), kv::fsBold | kv::fsUnderline);
            n = headerLine + 1;
        }
        write(n++, line(rows[r]), 0);
    }
    printer.EndDoc();
    return true;
}

} // namespace

bool printSaturixAutosequence(const TkvStringGrid &steps, int sequenceNumber, const std::string &title1,
                              const std::string &title2)
{
    return printListing(gridRows(steps),
                        {{0, "KV480 Saturix Autosequence #" + std::to_string(sequenceNumber)},
                         {2, "Title 1: " + title1},
                         {3, "Title 2: " + title2}},
                        5, "Saturix Autosequence");
}

bool printSaturixTestListing(const TkvStringGrid &tests)
{
    return printListing(gridRows(tests), {{0, "KV480 Saturix Test Listing"}}, 2, "Saturix Test Listing");
}
