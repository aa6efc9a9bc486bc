#pragma once
// Updating a tester table file in place: the file must already exist and be writable; the bytes go
// over it from offset on, and what lies outside them (the file's length included, unless the bytes
// reach past its end) stays as it was. The new content replaces the file through the one atomic
// writer, so a failure leaves the old file whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The largest file updated: the tables are a few kilobytes, and the update reads the whole file to
// keep what lies past the table. A larger file is not read and not updated.
constexpr std::uint64_t LargestUpdatedFile = 1 << 20;

// False, with the file untouched, when it does not exist, is not a regular file, is larger than
// LargestUpdatedFile, cannot be opened for update, or cannot be replaced.
bool updateExistingFile(const std::string &path, std::size_t offset, const std::uint8_t *bytes, std::size_t size);
