#include "INSTR/SequencePrinting.h"

#include "INSTR/SequenceRows.h"
#include "INSTR/StepWords.h"
#include "Platform/Clock.h"
#include "Platform/DateText.h"
#include "Platform/Printer.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int Margin = 200;
// Measured only for its height, so that the line height covers capitals, descenders and
// punctuation alike.
constexpr char SampleLine[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?()";
// The analyzer's name; its second word, the edition, is printed in italics.
constexpr char NamePrefix[] = "KV480 ";
constexpr char EditionWord[] = "Vero ";
constexpr char NameSuffix[] = "Safety Analyzer";

int lineTop(int line)
{
    return Margin + line * printJob().lineHeight;
}

void setStyle(kv::PrinterCanvas &canvas, unsigned style)
{
    canvas.Font.Style = style;
}

void newPage()
{
    PrintJob &job = printJob();
    job.currentLine = 0;
    ++job.pageCount;
    kv::currentPrinter().NewPage();
}

// The index is the port and baud word shifted right by 3; 4 and above give null, and then no baud
// line is printed.
const char *baudLine(int index)
{
    switch (index) {
    case 0:
        return "Baud Rate: 2400 Baud";
    case 1:
        return "Baud Rate: 4800 Baud";
    case 2:
        return "Baud Rate: 9600 Baud";
    case 3:
        return "Baud Rate: 19200 Baud";
    default:
        return nullptr;
    }
}

} // namespace

PrintJob &printJob()
{
    static PrintJob job;
    return job;
}

int beginPrint(int pointSize)
{
    try {
        kv::Printer &printer = kv::currentPrinter();
        printer.BeginDoc();
        printer.Canvas().Font = kv::PrintFont{"Arial", pointSize, 0};
        PrintJob &job = printJob();
        // The 10 units are the gap between lines.
        job.lineHeight = printer.Canvas().TextHeight(SampleLine) + 10;
        // The 400 are the top and bottom margins of 200 each; for example, page height 6600 and
        // line height 60 give 6200 / 60 = 103 lines.
        job.linesPerPage = (printer.PageHeight() - 400) / job.lineHeight;
        job.currentLine = 0;
        job.pageCount = 0;
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

int endPrint()
{
    try {
        printJob().currentLine = 0;
        kv::currentPrinter().EndDoc();
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

// The line counter is reset before Abort, so it is 0 even when Abort throws; swallowing that
// exception lets every catch block call this.
void abortPrint()
{
    printJob().currentLine = 0;
    try {
        kv::currentPrinter().Abort();
    } catch (...) {
    }
}

int printLine(const char *text)
{
    try {
        kv::Printer &printer = kv::currentPrinter();
        const int right = printer.PageWidth() - Margin;
        // With no width left between the margins, for example PageWidth 400 giving right 200,
        // nothing is printed.
        if (right <= Margin) {
            abortPrint();
            return -3;
        }
        PrintJob &job = printJob();
        const int y = lineTop(job.currentLine);
        // The rectangle is one line high, from the left margin to the right limit; a null text
        // prints as an empty line.
        printer.Canvas().TextRect(Margin, y, right, y + job.lineHeight, Margin, y, text ? text : "");
        ++job.currentLine;
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

int printPageHeader(const char *title)
{
    try {
        kv::Printer &printer = kv::currentPrinter();
        kv::PrinterCanvas &c = printer.Canvas();
        // The date text is cut to at most 128 characters.
        const std::string dateText = kv::longDateTimeText(kv::now()).substr(0, 128);
        const char *date = dateText.c_str();

        // Each part is measured in the style it is printed in, because bold italic text is wider
        // than bold.
        c.Font.Style = kv::fsBold;
        const int dateWidth = c.TextWidth(date);
        const int prefixWidth = c.TextWidth(NamePrefix);
        c.Font.Style = kv::fsBold | kv::fsItalic;
        const int editionWidth = c.TextWidth(EditionWord);
        c.Font.Style = kv::fsBold;
        const int suffixWidth = c.TextWidth(NameSuffix);
        const int titleWidth = c.TextWidth(title);

        const int pageWidth = printer.PageWidth();
        if (pageWidth - Margin <= Margin) {
            abortPrint();
            return -3;
        }
        // The three name parts are centred as one run; for example, page width 4800 and widths 600
        // + 400 + 1000 give x0 = 1400.
        const int x0 = (pageWidth - prefixWidth - editionWidth - suffixWidth) / 2;
        c.TextOut(x0, lineTop(0), NamePrefix);
        c.Font.Style = kv::fsBold | kv::fsItalic;
        c.TextOut(x0 + prefixWidth, lineTop(0), EditionWord);
        c.Font.Style = kv::fsBold;
        c.TextOut(x0 + prefixWidth + editionWidth, lineTop(0), NameSuffix);
        c.TextOut((pageWidth - titleWidth) / 2, lineTop(1), title);
        c.TextOut((pageWidth - dateWidth) / 2, lineTop(2), date);
        printJob().currentLine = 4;
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

int printHeadingLine(const char *text)
{
    if (printLine(text) != 0)
        return -1;
    // The break comes after the line that reached linesPerPage, so the next line starts at the top
    // of a new page.
    if (printJob().currentLine >= printJob().linesPerPage)
        newPage();
    return 0;
}

int printPortAndBaud(std::uint16_t portBaud)
{
    // A word of 0 means no port, and nothing is printed.
    if (portBaud == 0)
        return 0;
    char line[32];
    // For example, word 10 gives port 10 AND 7 = 2 and baud index 10 >> 3 = 1, which is 4800 baud.
    std::snprintf(line, sizeof line, "Port: %d", portBaud & 7);
    const char *baud = baudLine(portBaud >> 3);
    if (printHeadingLine(line) != 0 || (baud && printHeadingLine(baud) != 0) || printHeadingLine("") != 0)
        return -1;
    return 0;
}

// Leaves currentLine on the last row printed, not on the line after it.
void printStepTable(std::span<const std::uint16_t> steps, const std::vector<TInstr> &table,
                    TcategoryMap &categories)
{
    kv::Printer &printer = kv::currentPrinter();
    kv::PrinterCanvas &c = printer.Canvas();
    PrintJob &job = printJob();

    // All rows are built first, so the column widths can be measured before anything is drawn.
    const auto used = usedSteps(steps);
    std::vector<StepCells> rows;
    std::vector<std::string> numbers;
    for (std::size_t i = 0; i < used.size(); ++i) {
        rows.push_back(describeStep(table, categories, used[i], PrintTabMark));
        numbers.push_back("    " + std::to_string(i + 1) + ". ");
    }
    // Each column starts from the width of the header to its right, as the printout always has.
    int w0 = c.TextWidth("Category");
    // The header widths are measured in the font in use before the font name is changed.
    int w1 = c.TextWidth("Op Code");
    int w2 = c.TextWidth("Command");
    c.Font.Name = "MS Sans Serif";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The number column is as wide as "Category" or the widest "    n. ", whichever is larger.
        w0 = std::max(w0, c.TextWidth(numbers[i]));
        w1 = std::max(w1, c.TextWidth(rows[i].category));
        w2 = std::max(w2, c.TextWidth(rows[i].name));
    }
    const int x0 = Margin;
    // There are 100-unit gaps between columns; for example, w0 = 500, w1 = 700 and w2 = 600 give
    // x1 = 700, x2 = 1500 and x3 = 2200.
    const int x1 = Margin + w0;
    const int x2 = 300 + w0 + w1;
    const int x3 = 400 + w0 + w1 + w2;
    const int right = printer.PageWidth() - Margin;

    setStyle(c, kv::fsBold | kv::fsUnderline);
    int y = lineTop(job.currentLine);
    // The header row leaves the number column empty.
    c.TextRect(x1, y, right, y + job.lineHeight, x1, y, "Category");
    c.TextRect(x2, y, right, y + job.lineHeight, x2, y, "Op Code");
    c.TextRect(x3, y, right, y + job.lineHeight, x3, y, "Command");

    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The line advances before each row, so the first row goes below the header row.
        ++job.currentLine;
        // A table longer than the page goes on at the top of the next one.
        if (job.currentLine >= job.linesPerPage)
            newPage();
        setStyle(c, 0);
        y = lineTop(job.currentLine);
        // Only the number cell is clipped at the next column; the other cells run up to the right
        // limit.
        c.TextRect(x0, y, x1, y + job.lineHeight, x0, y, numbers[i]);
        c.TextRect(x1, y, right, y + job.lineHeight, x1, y, rows[i].category);
        c.TextRect(x2, y, right, y + job.lineHeight, x2, y, rows[i].name);
        c.TextRect(x3, y, right, y + job.lineHeight, x3, y, rows[i].text);
    }
}

int printSequence(const std::string &heading, std::uint16_t portBaud, std::span<const std::uint16_t> steps,
                  const std::vector<TInstr> &table, TcategoryMap &categories)
{
    // A failed start has already aborted the job.
    if (beginPrint() != 0)
        return -1;
    try {
        // The job has already been aborted here, so endPrint is not called.
        if (printPageHeader() != 0)
            return -3;
        kv::PrinterCanvas &canvas = kv::currentPrinter().Canvas();
        canvas.Font.Style = kv::fsBold;
        if (printHeadingLine(heading.c_str()) != 0 || printHeadingLine("") != 0) {
            endPrint();
            return -1;
        }
        // The port and baud lines and the table rows are printed in the regular style.
        canvas.Font.Style = 0;
        if (printPortAndBaud(portBaud) != 0) {
            endPrint();
            return -1;
        }
        // A printer failure inside the table arrives as an exception and is aborted below.
        printStepTable(steps, table, categories);
        return endPrint() == 0 ? 0 : -3;
    } catch (...) {
        abortPrint();
        return -3;
    }
}
