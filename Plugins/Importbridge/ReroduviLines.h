#pragma once
// The lines of the medTester 5000 export files "MTEXPORT.ITM", "MTEXPORT.LST" and "MTEXPORT.IDN" as
// the import reads them, and what each line becomes. Every function here takes the text of one line
// (a read of at most 4,095 characters, without its line end, up to its first zero byte) and takes
// any bytes at all.
//
// Every line begins with a running number and a comma: the lead, dropped with the one character
// after the comma.
//
//   ITM  "12, M, Leakage 0"      type letter, a comma and a blank, then the item text
//   LST  "4, Annual check, 1, 2" title, then the check items the list calls, by their place in ITM
//   IDN  "ABC-123, 17"           control number before the lead's comma, then the test procedure

#include "INSTR/TInstr.h"
#include "INSTR/TTestProc.h"
#include "Plugins/Assetbook/TequipRec.h"
#include "Plugins/Importbridge/ImportOptions.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The first line each file must hold, exactly.
inline constexpr char ItmHeader[] = "MTEXPORT.ITM";
inline constexpr char LstHeader[] = "MTEXPORT.LST";
inline constexpr char IdnHeader[] = "MTEXPORT.IDN";

// A whole text read as a decimal number: leading blanks, an optional sign, digits and nothing after,
// within 32 bits; nothing otherwise.
std::optional<std::int32_t> readDecimal(std::string_view text);

struct CheckItemLine {
    char type = 0;    // the type letter; 0 when nothing remains after the lead
    std::string text; // from the fourth character after the lead
};
CheckItemLine parseCheckItemLine(std::string_view line);

// "SAF01", "GEN03", "UT412": the call of the sequence that replaces the autosequence reference
// ("A12" uses entry 12 - 1). A reference whose number does not read as 1 to 89 uses entry 0; an
// entry of an unknown type gives the number alone.
std::string sequenceCallName(const _importOptionsStruct &options, std::string_view reference);

// The instruction a check item becomes, before its category is set: category blank, the op code
// for the type letter, the text cut to 41 characters in upper case.
void convertCheckItem(const _importOptionsStruct &options, const CheckItemLine &item, TInstr &target);

// The test procedure one check list line becomes. converted[k - 1] is the instruction number the
// k-th converted check item received; a call of any other item is step 0.
void parseCheckListLine(std::string_view line, const std::vector<std::uint32_t> &converted, TTestProc &procedure);

struct DeviceLine {
    std::string controlNumber;       // as it stands in the line
    std::optional<std::int32_t> procedureNumber; // the procedure text read as a number, if it is one
};
DeviceLine parseDeviceLine(std::string_view line);

// The device as the equipment list keeps it: the control number cut to 17 characters with any
// double quote made an apostrophe, the procedure number 1 unless it reads as 1 to 500.
TequipRec deviceRecord(const DeviceLine &device);
