#pragma once
// Reading a tester's test table file for its editors: its first size bytes, whatever its length, as
// an image of size bytes, so a short file leaves zeros where it ends; nothing past them is read. A
// file that cannot be opened (missing, or not a regular file) gets the editors' box.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// False (after "Could not open proprietary instruction data file for reading." / "Error Opening
// File") when the file cannot be opened; image is then all zeros.
bool readTesterTable(const std::string &path, std::size_t size, std::vector<std::uint8_t> &image);
