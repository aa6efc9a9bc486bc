/*
 * Builds the byte strings that the save tests feed a plug-in and the bytes they expect back, and
 * compares two byte strings for a failure message. Each function is pure: it takes strings,
 * returns new ones and shares no state.
 */
#include "tests/support/FoundFiles.h"

namespace kvtest {

std::vector<FoundFile> foundTables(const std::string &whole, std::initializer_list<std::size_t> cuts)
{
    // The whole file comes first, then one cut per requested length in the order given. For
    // example, cuts {10, 20} give five files: whole, 10 bytes, 20 bytes, empty, and with trailing
    // bytes. A cut at or past the length gives the whole file again.
    std::vector<FoundFile> files = {{"whole", whole}};
    for (std::size_t cut : cuts)
        files.push_back({"cut after " + std::to_string(cut) + " bytes", whole.substr(0, cut)});
    files.push_back({"empty", ""});
    files.push_back({"with bytes past its end", whole + "user's notes"});
    return files;
}

std::vector<FoundFile> refusedRecordFiles(const std::string &good, const std::string &otherVersion)
{
    return {
        {"another version", otherVersion},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"with bytes past the records", good + "notes"},
    };
}

std::string tableAfterUnchangedWrite(const std::string &original, std::size_t end,
                                     const std::map<std::size_t, std::string> &cleared)
{
    std::string after = original;
    // The file only grows. A file longer than end keeps its bytes past end, and a 3-byte file with
    // end 8 gains 5 zeros. Cleared slots are written after the padding, so they may lie inside it.
    if (after.size() < end)
        after.resize(end, '\0');
    for (const auto &[offset, bytes] : cleared)
        after.replace(offset, bytes.size(), bytes);
    return after;
}

std::string firstDifference(const std::string &expected, const std::string &actual)
{
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    // When one string is a prefix of the other, at stops at the shorter size and byteAt gives
    // "none" for that side. For example, "ab" against "abc" gives "byte 2: expected none, found 99
    // (sizes 2 and 3)".
    if (at == expected.size() && at == actual.size())
        return {};
    const auto byteAt = [at](const std::string &bytes) {
        return at < bytes.size() ? std::to_string(static_cast<unsigned char>(bytes[at])) : std::string("none");
    };
    return "byte " + std::to_string(at) + ": expected " + byteAt(expected) + ", found " + byteAt(actual) + " (sizes "
        + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) + ")";
}

} // namespace kvtest
