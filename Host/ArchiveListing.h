#pragma once
// What the archiver lists of an archive ("7za l -ba -slt"): one block of "Key = value" lines for each
// entry, the blocks parted by an empty line. The archiver writes the control characters of a name as
// '_', so a name cannot break its block; a block without a blank line before its "Path" still starts a
// new entry.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The outside archiver, found beside kv480pc or on PATH.
inline constexpr const char *kArchiver = "7za";

struct ArchiveEntry {
    std::string path;
    bool folder = false;
    // Stored as a symbolic link, as far as the listing tells: a tar archive lists no attributes.
    bool link = false;
    // The unpacked size the archive claims; none when the listing gives none.
    std::optional<uint64_t> size;
};

std::vector<ArchiveEntry> parseArchiveListing(std::string_view listing);

// The entries of archive (a full path) as the archiver lists them, or nothing when it cannot read it.
std::optional<std::vector<ArchiveEntry>> listArchive(const std::string &archive);
