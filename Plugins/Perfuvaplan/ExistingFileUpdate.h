#pragma once
// Updating a tester table file in place: the file must already exist as a regular file this user may
// read and write; the bytes go over it from offset on, and what lies outside them (the file's length
// included, unless the bytes reach past its end) stays as it was, however large the file is. The new
// content replaces the file through the one atomic writer, so a failure leaves the old file whole;
// the bytes the update keeps are copied into it without being read into memory, the holes of a
// sparse file kept as holes.

#include <cstddef>
#include <cstdint>
#include <string>

// False, with the file untouched, when it does not exist, is not a regular file, cannot be read or
// written, or cannot be replaced.
bool updateExistingFile(const std::string &path, std::size_t offset, const std::uint8_t *bytes, std::size_t size);
