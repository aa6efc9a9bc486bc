#include "INSTR/InstructionListing.h"

namespace {

constexpr char Title[] = "KV480pc Instruction Listing";
// Letters, digits and punctuation, so that the measured height covers ascenders and descenders.
constexpr char HeightSample[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789()[]{}.,;:!?'\"/";

void printLine(kv::Printer &printer, int lineHeight, int line, const std::string &text)
{
    const int top = ListingMargin + line * lineHeight;
    printer.Canvas().TextRect(ListingMargin, top, printer.PageWidth() - ListingMargin, top + lineHeight,
                              ListingMargin, top, text);
}

} // namespace

std::vector<std::size_t> listingColumnWidths(const std::vector<std::vector<std::string>> &rows)
{
    std::vector<std::size_t> widths;
    for (const auto &row : rows) {
        if (widths.size() < row.size())
            widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].size());
    }
    return widths;
}

std::string listingLine(const std::vector<std::string> &cells, const std::vector<std::size_t> &widths)
{
    std::string line;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::string cell = c < cells.size() ? cells[c] : std::string();
        const std::size_t width = widths[c] + (c + 1 < widths.size() ? 2 : 0);
        line += cell;
        if (cell.size() < width)
            line.append(width - cell.size(), ' ');
    }
    return line;
}

void printInstructionListing(kv::Printer &printer, const std::vector<std::vector<std::string>> &rows)
{
    if (rows.empty())
        return;
    const std::vector<std::size_t> widths = listingColumnWidths(rows);
    const std::string header = listingLine(rows[0], widths);

    printer.Title = Title;
    printer.BeginDoc();
    kv::PrinterCanvas &canvas = printer.Canvas();
    const kv::PrintFont regular{"Courier New", 10, 0};
    canvas.Font = regular;
    const int lineHeight = canvas.TextHeight(HeightSample) + 10;
    const int linesPerPage = (printer.PageHeight() - 2 * ListingMargin) / lineHeight;

    int line = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        if (line == 0 || line >= linesPerPage) {
            if (line >= linesPerPage) {
                printer.NewPage();
                line = 0;
            }
            canvas.Font = {regular.Name, regular.Size, kv::fsBold};
            printLine(printer, lineHeight, line, Title);
            line += 2;
            canvas.Font = {regular.Name, regular.Size, kv::fsBold | kv::fsUnderline};
            printLine(printer, lineHeight, line, header);
            canvas.Font = regular;
            line += 1;
        }
        printLine(printer, lineHeight, line, listingLine(rows[r], widths));
        ++line;
    }
    printer.EndDoc();
}
