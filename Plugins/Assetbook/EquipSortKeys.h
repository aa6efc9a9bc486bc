#pragma once
// The keys the equipment grid and the record editor sort with, and their strict comparators. None
// breaks ties: callers sort stably, so equal keys keep the order they had.

#include <cstdint>
#include <string_view>

// A text of a record (not owned) and the position being sorted.
struct TsortignRec {
    const char *text = nullptr;
    std::uint32_t index = 0xFFFFFFFF;
};

struct TtestRecIndexSortStruct {
    std::uint32_t index;
    std::uint16_t testProc;
};

// A test procedure title as it sorts: trimmed of blanks and control characters, in lower case, cut
// to 41 characters.
struct TtestRecTitleSortStruct {
    TtestRecTitleSortStruct(std::uint32_t index, std::string_view title);

    std::uint32_t index;
    char title[42];
};

// Byte by byte as unsigned values: every capital letter before every small one.
bool lessText(const TsortignRec &a, const TsortignRec &b);
bool lessTestProc(const TtestRecIndexSortStruct &a, const TtestRecIndexSortStruct &b);
// lessText's order on the lower-cased titles, so case does not matter.
bool lessTitle(const TtestRecTitleSortStruct &a, const TtestRecTitleSortStruct &b);

// A text with leading and trailing blanks and control characters removed.
std::string_view trimmedText(std::string_view text);
