#include "Plugins/Stepplan/printing.h"

#include "INSTR/StepWords.h"
#include "Plugins/Stepplan/StepDisplay.h"
#include "Platform/Printer.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

// The state of the one print job.
int lineHeight = 0;
int linesPerPage = 0;
int currentLine = 0;

constexpr int Margin = 200;
constexpr char SampleLine[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,;:!?()";
// The analyzer's name; its second word, the edition, is printed in italics.
constexpr char NamePrefix[] = "KV480 ";
constexpr char EditionWord[] = "Vero ";
constexpr char NameSuffix[] = "Safety Analyzer";
// Separators of an entry's parameter values print as a bullet.
constexpr char PrintTabMark = '\x95';

kv::PrinterCanvas &canvas()
{
    return kv::currentPrinter().Canvas();
}

int lineTop(int line)
{
    return Margin + line * lineHeight;
}

void setStyle(unsigned style)
{
    canvas().Font.Style = style;
}

// printLine followed by the page check.
int printTableLine(const char *text)
{
    if (printLine(text) != 0)
        return -1;
    if (currentLine >= linesPerPage) {
        currentLine = 0;
        kv::currentPrinter().NewPage();
    }
    return 0;
}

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

int beginPrint()
{
    try {
        kv::Printer &printer = kv::currentPrinter();
        printer.BeginDoc();
        printer.Canvas().Font = kv::PrintFont{"Arial", 10, 0};
        lineHeight = printer.Canvas().TextHeight(SampleLine) + 10;
        linesPerPage = (printer.PageHeight() - 400) / lineHeight;
        currentLine = 0;
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

int endPrint()
{
    try {
        currentLine = 0;
        kv::currentPrinter().EndDoc();
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

void abortPrint()
{
    currentLine = 0;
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
        if (right <= Margin) {
            abortPrint();
            return -3;
        }
        const int y = lineTop(currentLine);
        printer.Canvas().TextRect(Margin, y, right, y + lineHeight, Margin, y, text ? text : "");
        ++currentLine;
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

int printPageHeader()
{
    try {
        kv::Printer &printer = kv::currentPrinter();
        kv::PrinterCanvas &c = printer.Canvas();
        char date[129] = {0};
        const std::time_t now = std::time(nullptr);
        std::strftime(date, 128, "%B %d %Y - %X", std::localtime(&now));

        c.Font.Style = kv::fsBold;
        const int dateWidth = c.TextWidth(date);
        const int prefixWidth = c.TextWidth(NamePrefix);
        c.Font.Style = kv::fsBold | kv::fsItalic;
        const int editionWidth = c.TextWidth(EditionWord);
        c.Font.Style = kv::fsBold;
        const int suffixWidth = c.TextWidth(NameSuffix);
        const int titleWidth = c.TextWidth("Autosequences");

        const int pageWidth = printer.PageWidth();
        if (pageWidth - Margin <= Margin) {
            printer.Abort();
            currentLine = 0;
            return -3;
        }
        const int x0 = (pageWidth - prefixWidth - editionWidth - suffixWidth) / 2;
        c.TextOut(x0, lineTop(0), NamePrefix);
        c.Font.Style = kv::fsBold | kv::fsItalic;
        c.TextOut(x0 + prefixWidth, lineTop(0), EditionWord);
        c.Font.Style = kv::fsBold;
        c.TextOut(x0 + prefixWidth + editionWidth, lineTop(0), NameSuffix);
        c.TextOut((pageWidth - titleWidth) / 2, lineTop(1), "Autosequences");
        c.TextOut((pageWidth - dateWidth) / 2, lineTop(2), date);
        currentLine = 4;
        return 0;
    } catch (...) {
        abortPrint();
        return -3;
    }
}

int printAutosequence(const Tautosequence *sequence, std::vector<TInstr> &instrTable, TcategoryMap &categoryMap)
{
    if (!sequence)
        return -3;
    if (beginPrint() != 0)
        return -1;
    try {
        if (printPageHeader() != 0)
            return -3;
        kv::Printer &printer = kv::currentPrinter();
        kv::PrinterCanvas &c = printer.Canvas();

        char line[128];
        std::snprintf(line, sizeof line, "AutoSequence %s - %s", trimBlanks(sequence->title1Text()).c_str(),
                      trimBlanks(sequence->title2Text()).c_str());
        setStyle(kv::fsBold);
        if (printTableLine(line) != 0 || printTableLine("") != 0) {
            endPrint();
            return -1;
        }

        setStyle(0);
        if (sequence->portBaud != 0) {
            std::snprintf(line, sizeof line, "Port: %d", sequence->portBaud & 7);
            const char *baud = baudLine(sequence->portBaud >> 3);
            if (printTableLine(line) != 0 || (baud && printTableLine(baud) != 0) || printTableLine("") != 0) {
                endPrint();
                return -1;
            }
        }

        // Each column is as wide as its widest text; the number column starts from the width of the
        // header to its right, as the printout always has.
        const auto steps = usedSteps(sequence->steps);
        std::vector<StepCells> rows;
        std::vector<std::string> numbers;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            rows.push_back(describeStep(instrTable, categoryMap, steps[i], PrintTabMark));
            numbers.push_back("    " + std::to_string(i + 1) + ". ");
        }
        int w0 = c.TextWidth("Category");
        int w1 = c.TextWidth("Op Code");
        int w2 = c.TextWidth("Command");
        c.Font.Name = "MS Sans Serif";
        for (std::size_t i = 0; i < rows.size(); ++i) {
            w0 = std::max(w0, c.TextWidth(numbers[i]));
            w1 = std::max(w1, c.TextWidth(rows[i].category));
            w2 = std::max(w2, c.TextWidth(rows[i].name));
        }
        const int x0 = Margin;
        const int x1 = Margin + w0;
        const int x2 = 300 + w0 + w1;
        const int x3 = 400 + w0 + w1 + w2;
        const int right = printer.PageWidth() - Margin;

        setStyle(kv::fsBold | kv::fsUnderline);
        int y = lineTop(currentLine);
        c.TextRect(x1, y, right, y + lineHeight, x1, y, "Category");
        c.TextRect(x2, y, right, y + lineHeight, x2, y, "Op Code");
        c.TextRect(x3, y, right, y + lineHeight, x3, y, "Command");

        for (std::size_t i = 0; i < rows.size(); ++i) {
            ++currentLine;
            // A table longer than the page goes on at the top of the next one.
            if (currentLine >= linesPerPage) {
                printer.NewPage();
                currentLine = 0;
            }
            setStyle(0);
            y = lineTop(currentLine);
            c.TextRect(x0, y, x1, y + lineHeight, x0, y, numbers[i]);
            c.TextRect(x1, y, right, y + lineHeight, x1, y, rows[i].category);
            c.TextRect(x2, y, right, y + lineHeight, x2, y, rows[i].name);
            c.TextRect(x3, y, right, y + lineHeight, x3, y, rows[i].text);
        }
        return endPrint() == 0 ? 0 : -3;
    } catch (...) {
        abortPrint();
        return -3;
    }
}
