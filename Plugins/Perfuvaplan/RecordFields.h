#pragma once
// The text fields of the tester records: blank-padded, ended by a 0.

#include <cstddef>
#include <cstdint>
#include <string>

// The text of a blank-padded field of at most size bytes, up to its first 0, without the blanks
// around it. Shared by the tester records.
std::string trimmedField(const std::uint8_t *field, std::size_t size);
// Fills size - 1 bytes with blanks, copies at most size - 1 characters of text in and ends with 0.
void setPaddedField(std::uint8_t *field, std::size_t size, const std::string &text);
// Trims blanks and control characters on both sides.
std::string trimText(const std::string &text);
