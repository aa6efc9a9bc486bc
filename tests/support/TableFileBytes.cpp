/*
 * Builds the bytes a table file should hold after an unchanged write-back, and describes where two
 * byte strings first differ when they do not match.
 */
#include "tests/support/TableFileBytes.h"

namespace kvtest {

std::string tableAfterUnchangedWrite(const std::string &original, std::size_t end,
                                     const std::map<std::size_t, std::string> &cleared)
{
    std::string after = original;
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
    // A string that is a prefix of the other also stops the loop short of both ends and falls
    // through, with byteAt reporting "none" for the shorter one.
    if (at == expected.size() && at == actual.size())
        return {};
    const auto byteAt = [at](const std::string &bytes) {
        return at < bytes.size() ? std::to_string(static_cast<unsigned char>(bytes[at])) : std::string("none");
    };
    return "byte " + std::to_string(at) + ": expected " + byteAt(expected) + ", found " + byteAt(actual) + " (sizes "
        + std::to_string(expected.size()) + " and " + std::to_string(actual.size()) + ")";
}

} // namespace kvtest
