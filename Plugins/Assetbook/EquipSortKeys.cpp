#include "Plugins/Assetbook/EquipSortKeys.h"

#include "Platform/AnsiText.h"

#include <cstring>
#include <string>

namespace {

bool lessBytes(const char *a, const char *b)
{
    const auto *x = reinterpret_cast<const unsigned char *>(a ? a : "");
    const auto *y = reinterpret_cast<const unsigned char *>(b ? b : "");
    while (*x && *x == *y) {
        ++x;
        ++y;
    }
    return *x < *y;
}

} // namespace

std::string_view trimmedText(std::string_view text)
{
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

TtestRecTitleSortStruct::TtestRecTitleSortStruct(std::uint32_t index, std::string_view text) : index(index)
{
    std::memset(title, 0, sizeof title);
    const std::string lower = kv::AnsiLowerCase(trimmedText(text.substr(0, text.find('\0'))));
    std::memcpy(title, lower.data(), std::min(lower.size(), sizeof title - 1));
}

bool lessText(const TsortignRec &a, const TsortignRec &b)
{
    return lessBytes(a.text, b.text);
}

bool lessTestProc(const TtestRecIndexSortStruct &a, const TtestRecIndexSortStruct &b)
{
    return a.testProc < b.testProc;
}

bool lessTitle(const TtestRecTitleSortStruct &a, const TtestRecTitleSortStruct &b)
{
    return lessBytes(a.title, b.title);
}
