#pragma once
// The master instruction table and its file "Data\mit.dat": the entries in table order as
// consecutive 44-byte records, no header, no trailer.

#include "INSTR/StepWords.h"
#include "INSTR/TInstr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv {
class SafeFileWriter;
}

// Entry i of the table is named by step value i + 1; the owner keeps exactly this many entries.
constexpr std::size_t MasterTableSize = 1044;

// 0 written; -1 the file cannot be created; -2 a record or the flush to disk came back short (the
// file then keeps its previous content whole).
int writeInstructionFile(const std::vector<TInstr> &table, const std::string &path);
// The same records into a writer that its owner commits (a file saved together with others): 0, or
// -2 when a record could not be written.
int writeInstructionFile(const std::vector<TInstr> &table, kv::SafeFileWriter &file);

// The most records any reader of an instruction file takes: the entries a step word can name (the
// analyzer's proprietary table has 3,072). A file may hold more, of any size; the records past
// these are never read, since no step can use them.
constexpr std::size_t MostInstructionRecords = LastMasterStep;

// Replaces the table by the file's whole records, the first MostInstructionRecords of them (a
// trailing partial record is ignored); 0 read, whatever the count or the file's size; -1 the file
// cannot be opened (missing, not a regular file) or a read failed, and the table is left as it was.
int readInstructionFile(std::vector<TInstr> &table, const std::string &path);

// Empties every entry whose category is 'A'..'Z'; blank and empty categories stay. Returns 0.
int clearCategorisedEntries(std::vector<TInstr> &table);

// Index of the first empty entry, -1 when there is none.
int findFreeInstructionSlot(const std::vector<TInstr> &table);

// Pads the table with empty entries or cuts it so that it holds exactly MasterTableSize entries.
void fitToMasterTableSize(std::vector<TInstr> &table);

// The loading rule: reads "Data\mit.dat" beside the program, shows "Warning!! Corrupt Instruction
// List..." when it cannot be read, then fits the table to MasterTableSize entries (a table that could
// not be read keeps what it held). Returns the read result. A plug-in that also saves the table loads
// it through InstrTableStore (InstrTableStore.h), whose saver then spares a file that could not be read.
int loadMasterInstructionTable(std::vector<TInstr> &table);
