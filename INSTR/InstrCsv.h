#pragma once
// The instruction table as comma-separated text: one "%c,%c,%s" line per used entry (category,
// op code, text), no header, no quoting.

#include "INSTR/InstrTable.h"
#include "INSTR/TInstr.h"

#include <exception>
#include <string>
#include <vector>

// The import found no empty entry left for a line; the lines imported before it stay.
class TinstListOverflowException : public std::exception {
public:
    const char *what() const noexcept override { return "instruction list overflow"; }
};

// "instList.csv" in the current directory.
std::string instructionCsvPath();

// Writes one line per used entry in table order; 0 done, -1 the file cannot be created or written
// whole (it then keeps its previous content).
int exportInstructionsCsv(const std::vector<TInstr> &table, const std::string &path);

// Adds every well-formed line to the first empty entry of the table; 0 done (also when no line was
// taken), -1 the file cannot be opened (missing, unreadable or not a regular file), -3 an unexpected
// error while reading. Throws TinstListOverflowException when a line finds no empty entry.
//
// The file is one the user picks: it has no largest size. It is read until the table is full and
// the rest is left unread; what bounds the read otherwise is its text. A run of more than
// TextLineReader::LongestLine characters without a line end is no text (a sparse file reads as
// zeros without end): the read stops there with -3, the lines imported before it staying.
int importInstructionsCsv(std::vector<TInstr> &table, const std::string &path);

// true when the whole line is one character, ",", one character, "," and the text (possibly empty);
// a trailing line end is not part of the text.
bool splitInstructionCsvLine(const char *line, char &category, char &opCode, std::string &text);

// The entry an import line makes: a category outside 'A'..'Z' becomes a blank, the text keeps 41
// characters, and every text byte outside 32..126 other than TAB becomes a blank.
TInstr importedInstruction(char category, char opCode, const std::string &text);
