#pragma once
// The two instruction tables that name the steps of a report's procedure section, as received with
// the test records: "DATA\mit.tmp" (master, 1044 records of 44 bytes) and "DATA\pit.tmp"
// (proprietary, 1488 records). Both are written only from a completed download, whole or not at
// all. A table that cannot be written must not leave the copy of an earlier download behind, where
// it would name other records' steps: the stale copy is removed and the user told.

#include <cstdint>
#include <string>
#include <vector>

std::string masterTablePath();
std::string proprietaryTablePath();

// Writes the table; on failure shows "Could not write " + path + "." ("File Error", warning) and
// removes what an earlier download left there. Returns whether the file now holds the table.
bool writeInstructionTableFile(const std::string &path, const std::vector<std::uint8_t> &table);
