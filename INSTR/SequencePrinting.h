#pragma once
// The print job of the sequence printouts, on kv::currentPrinter(): a page header with the analyzer's
// name, the word "Autosequences" and the date, lines of text at the left margin, and the table of a
// sequence's steps. One print job at a time; its state (line height, lines per page, current line,
// page count) is the one PrintJob below, which the printouts of the plug-ins read and advance.
//
// Geometry, in printer units: line n stands at y = 200 + n x line height; text starts at the left
// margin 200 and is clipped 200 units before the page's right edge. After the page header the current
// line is 4. The functions report failures by result codes and never show a message themselves.

#include "INSTR/Categories.h"
#include "INSTR/TInstr.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PrintJob {
    int lineHeight = 0;
    int linesPerPage = 0;
    int currentLine = 0;
    int pageCount = 0;
};

// The state of the one print job.
PrintJob &printJob();

// Starts the job in "Arial" at pointSize (10 unless given): line height = text height + 10, lines per page = (page height -
// 400) / line height, line and page counters 0. 0; -3 after a failure (the job is aborted).
int beginPrint(int pointSize = 10);
// Ends the job. 0; -3 after a failure (the job is aborted).
int endPrint();
// Gives the job up; never fails.
void abortPrint();
// Lines 0 to 2: the analyzer's name, the title ("Autosequences" unless given) and the date of the
// system's clock by "%B %d %Y - %X" (kv::longDateTimeText), centred and in bold; the current line is 4 afterwards. 0; -3 when the page is too
// narrow for the margins or the printer fails (the job is aborted).
int printPageHeader(const char *title = "Autosequences");
// Prints text on the current line at the left margin and moves to the next; no page break. 0; -3
// when the page is too narrow or the printer fails (the job is aborted).
int printLine(const char *text);

// printLine, then the page rule: when the current line has reached the lines per page, the job goes
// on at line 0 of a new page. 0; -1 when the line failed.
int printHeadingLine(const char *text);

// When the sequence's port and baud word is not 0: "Port: %d" with the word AND 7, the baud line the
// word shifted right by 3 names ("Baud Rate: 2400 Baud" to "Baud Rate: 19200 Baud", none beyond),
// and an empty line, each by printHeadingLine. 0; -1 when a line failed.
int printPortAndBaud(std::uint16_t portBaud);

// The step table at the current line: the header row "Category", "Op Code", "Command" in bold and
// underlined, then one row per used step (up to the first 0, at most steps.size()) with the number
// ("    n. "), category, op-code name and text (PrintTabMark for each TAB) in "MS Sans Serif". Each
// column is as wide as its widest text, the number column measured from the header to its right. A
// table longer than the page goes on at the top of the next one. Throws what the printer throws.
void printStepTable(std::span<const std::uint16_t> steps, const std::vector<TInstr> &table,
                    TcategoryMap &categories);

// One sequence's whole printout: the page header, the heading in bold, an empty line, the port and
// baud lines (printPortAndBaud) and the step table. 0 printed; -1 the job did not start or a heading
// line failed (the job is then ended); -3 the page header, the table or the end of the job failed.
int printSequence(const std::string &heading, std::uint16_t portBaud, std::span<const std::uint16_t> steps,
                  const std::vector<TInstr> &table, TcategoryMap &categories);
