#pragma once
// What a tester table file should hold after an editor that read it wrote its tests back unchanged:
// the editors update a range of the file in place, so every byte the file had is kept where it was,
// a short file gains zeros up to the end of that range, and the slots an editor always clears take
// their cleared bytes.

#include <cstddef>
#include <map>
#include <string>

namespace kvtest {

// original: the file before; end: where the range the editor writes ends; cleared: offset -> the
// bytes the editor writes there whatever the file held.
std::string tableAfterUnchangedWrite(const std::string &original, std::size_t end,
                                     const std::map<std::size_t, std::string> &cleared = {});

// Empty when both are equal; else where they first differ and how, readable for files of kilobytes.
std::string firstDifference(const std::string &expected, const std::string &actual);

} // namespace kvtest
