#pragma once
// The import options: which of the analyzer's own sequences replaces each medTester 5000 autosequence
// (check items A1 to A89), and whether an import starts by downloading the analyzer's instruction table.
//
// The conversion table lives in "DATA\senConvert.dat" beside the program: the 89 entries as they lie
// in memory, three signed 32-bit little-endian numbers each, 1,068 bytes, nothing else. The download
// switch is key DOWNLOAD_INSTR of [IMPORT_OPTIONS] in "Importbridge.ini".
//
// A file written by hand or damaged may hold any numbers: every text made from an entry below names
// an unknown type or number as such and never reads outside a list.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int ConvertEntryCount = 89;

// Three 32-bit fields, so no padding: the layout is the file's without packing.
struct _seqConvertStruct {
    std::int32_t checkitem; // the medTester check item number shown as "A<n>"; by default position + 1
    std::int32_t seqType;   // 0 safety autosequence, 1 general inspection, 2 to 6 user tester 1 to 5
    std::int32_t seqNum;    // the sequence's index in its list, from 0
};
static_assert(sizeof(_seqConvertStruct) == 12);

inline constexpr std::size_t ConvertTableSize = ConvertEntryCount * sizeof(_seqConvertStruct); // 1,068

struct _importOptionsStruct {
    _seqConvertStruct convert[ConvertEntryCount]; // entry n - 1 serves check item A<n>
    std::uint8_t downloadInstr;                   // non-zero: download the instruction table first
};

// Sequence types.
inline constexpr int SafetySequence = 0;
inline constexpr int InspectionSequence = 1;
inline constexpr int FirstUserTesterSequence = 2;
inline constexpr int LastUserTesterSequence = 6;

// Entry k (0 to 88) becomes (k + 1, safety autosequence, first sequence).
void setDefaultConversion(_importOptionsStruct &options, int k);

// Reads DOWNLOAD_INSTR (default 1) and the conversion table; a missing table file gives the
// defaults, a short one leaves the entries it does not cover zero, bytes beyond 1,068 are ignored.
void loadImportOptions(_importOptionsStruct &options);
// Writes DOWNLOAD_INSTR as 1 or 0 and the conversion table; false when the table could not be
// written (nothing is reported: the options are written again at the next close).
bool saveImportOptions(const _importOptionsStruct &options);

// The table's file image and back; fromConvertTable reads at most 1,068 bytes and leaves the rest.
std::string toConvertTable(const _importOptionsStruct &options);
void fromConvertTable(_importOptionsStruct &options, std::string_view bytes);

// The texts made from an entry, shared by the conversion and the options dialog.
// "Safety" ... "NIBP" for check items 1 to 89, else "Unknown Checkitem".
std::string checkitemGroupName(std::int32_t checkitem);
// "SAF", "GEN", "UT1" to "UT5"; empty for any other type.
std::string sequenceCallPrefix(std::int32_t seqType);
// seqNum + 1 in decimal with a leading "0" below 10: "01", "12".
std::string sequenceCallNumber(std::int32_t seqNum);
// The call instruction text ("SAF01", "GEN10", "UT312"); "Unknown Instruction" for any other type.
std::string instructionName(const _seqConvertStruct &entry);
