#pragma once
// The text fields of the tester records: blank-padded, ended by a 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text of a blank-padded field of at most size bytes, up to its first 0, without the blanks
// around it. Shared by the tester records.
std::string trimmedField(const std::uint8_t *field, std::size_t size);
// Fills size - 1 bytes with blanks, copies at most size - 1 characters of text in and ends with 0.
void setPaddedField(std::uint8_t *field, std::size_t size, const std::string &text);
// Trims blanks and control characters on both sides.
std::string trimText(const std::string &text);

// A slot of a tester's test table: 44 bytes in the instruction layout (designator, op code, text).
inline constexpr std::size_t TestTableSlotSize = 44;
// Makes a slot one that holds no test, as the shipped empty tables and the table editors write it:
// designator and op code 0, the 42 text bytes 0xFF.
void clearTableSlot(std::uint8_t *slot);
// A table of `slots` slots that hold no test.
std::vector<std::uint8_t> emptyTestTable(std::size_t slots);

// The 88-byte autosequence layout every tester record begins with: title 1 at byte 0 and title 2 at
// byte 19 (18 characters and a 0 each), 24 step words from byte 38, the port word at byte 86.
namespace autoseqlayout {

inline constexpr int StepWords = 24;

// Title n (1 or 2), trimmed; at most 18 characters, up to its 0.
std::string title(const std::uint8_t *record, int n);
void setTitles(std::uint8_t *record, const std::string &title1, const std::string &title2);
// "title 1 - title 2", the separator only when both have text.
std::string listText(const std::uint8_t *record);
// Step word i; 0 for i outside 0 to 23, where setWord stores nothing.
std::uint16_t word(const std::uint8_t *record, int i);
void setWord(std::uint8_t *record, int i, std::uint16_t value);
std::uint16_t portWord(const std::uint8_t *record);
// 1 to 6 for the port words 17 to 22, else 0.
int testerPort(const std::uint8_t *record);
// The port word 16 + port for 1 to 6, else 17 (port 1).
void setTesterPort(std::uint8_t *record, int port);

} // namespace autoseqlayout
