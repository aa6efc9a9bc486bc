#pragma once
// Data files in the shapes a plug-in may find them, for the tests that show what its save makes of
// each: nothing the file had may be lost. Also what a tester table file holds after an editor that
// read it wrote its tests back unchanged: the editors update a range of the file in place, so every
// byte the file had stays where it was, a short file gains zeros up to the end of that range, and
// the slots an editor always clears take their cleared bytes.

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace kvtest {

struct FoundFile {
    std::string name;
    std::string bytes;
};

// A table file whole, cut at each length given, empty, and with bytes past its end.
std::vector<FoundFile> foundTables(const std::string &whole, std::initializer_list<std::size_t> cuts);

// A file of a version word and fixed records that its reader refuses: of another version, one byte
// short, and with bytes past its records.
std::vector<FoundFile> refusedRecordFiles(const std::string &good, const std::string &otherVersion);

// original: the file before; end: where the range the editor writes ends; cleared: offset -> the
// bytes the editor writes there whatever the file held.
std::string tableAfterUnchangedWrite(const std::string &original, std::size_t end,
                                     const std::map<std::size_t, std::string> &cleared = {});

// Empty when both are equal; else where they first differ and how, readable for files of kilobytes.
std::string firstDifference(const std::string &expected, const std::string &actual);

} // namespace kvtest
