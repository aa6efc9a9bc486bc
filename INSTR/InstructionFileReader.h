#pragma once
// Reading a file of 44-byte instruction records (the master table "Data\mit.dat", and the report
// generator's downloaded copies "DATA\mit.tmp" and "DATA\pit.tmp") where a file that cannot be opened
// is an error of its caller's operation, not a result code to check.

#include "INSTR/TInstr.h"

#include <stdexcept>
#include <string>
#include <vector>

class InstructionFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InstructionFileReader {
public:
    // The file's whole records, at most the MostInstructionRecords a step word can name, through
    // readInstructionFile (a trailing partial record is ignored). Throws InstructionFileError, naming the path, when the file cannot be
    // opened or read.
    std::vector<TInstr> read(const std::string &path) const;
};
