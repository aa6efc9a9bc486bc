#include "Plugins/Importbridge/ReroduviLines.h"

#include "Platform/AnsiText.h"

#include <algorithm>
#include <charconv>

namespace {

// What follows the lead: the text after the first comma less the one character after it; for a
// line without a comma, the line less its first character.
std::string_view afterLead(std::string_view line)
{
    const std::size_t comma = line.find(',');
    const std::size_t start = comma == std::string_view::npos ? 1 : comma + 2;
    return start >= line.size() ? std::string_view() : line.substr(start);
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// A measurement item "<word> <rest>", split at the first blank: op code and text.
std::pair<char, std::string> measurement(std::string_view text)
{
    const std::size_t blank = text.find(' ');
    const std::string_view word = blank == std::string_view::npos ? std::string_view() : text.substr(0, blank);
    const std::string_view rest = blank == std::string_view::npos ? text : text.substr(blank + 1);
    // "-1" reads as a word: it is the value the export uses for "no number".
    const auto isInteger = [](std::string_view t) {
        const std::optional<std::int32_t> value = readDecimal(t);
        return value && *value != -1;
    };
    const std::string wordThenRest = std::string(word) + '\t' + std::string(rest);
    if (isInteger(word))
        return {'D', wordThenRest};
    if (isInteger(rest))
        return rest == "0" ? std::pair<char, std::string>{'C', std::string(word) + '\t'}
                           : std::pair<char, std::string>{'M', std::string()};
    return {'M', wordThenRest};
}

constexpr std::uint16_t StepEnd = 0;
constexpr std::uint16_t StepFiller = 0xFFFF;

} // namespace

std::optional<std::int32_t> readDecimal(std::string_view text)
{
    text = withoutLeadingBlanks(text);
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // One sign at most, and a digit after it.
    const std::size_t firstDigit = !plus && !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() <= firstDigit || text[firstDigit] < '0' || text[firstDigit] > '9')
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

CheckItemLine parseCheckItemLine(std::string_view line)
{
    const std::string_view rest = afterLead(line);
    CheckItemLine item;
    if (!rest.empty())
        item.type = rest.front();
    if (rest.size() > 3)
        item.text = std::string(rest.substr(3));
    return item;
}

std::string sequenceCallName(const _importOptionsStruct &options, std::string_view reference)
{
    const std::optional<std::int32_t> read = reference.empty() ? std::nullopt : readDecimal(reference.substr(1));
    const std::int32_t n = read && *read >= 1 && *read <= ConvertEntryCount ? *read : 1;
    const _seqConvertStruct &entry = options.convert[n - 1];
    return sequenceCallPrefix(entry.seqType) + sequenceCallNumber(entry.seqNum);
}

void convertCheckItem(const _importOptionsStruct &options, const CheckItemLine &item, TInstr &target)
{
    char opCode = 'P';
    std::string text = item.text;
    switch (item.type) {
    case 'A': {
        const std::size_t blank = item.text.find(' ');
        opCode = 'A';
        text = sequenceCallName(options, blank == std::string::npos ? std::string_view(item.text)
                                                                    : std::string_view(item.text).substr(blank + 1));
        break;
    }
    case 'B':
        opCode = 'E';
        break;
    case 'I':
        opCode = 'I';
        break;
    case 'M':
        std::tie(opCode, text) = measurement(item.text);
        break;
    default:
        break;
    }
    text = kv::AnsiUpperCase(std::string_view(text).substr(0, std::min(text.size(), TInstr::TextLength)));
    target.set(' ', opCode, text.c_str());
}

void parseCheckListLine(std::string_view line, const std::vector<std::uint32_t> &converted, TTestProc &procedure)
{
    std::string_view rest = afterLead(line);
    const std::size_t titleEnd = rest.find(',');
    std::string_view title;
    if (titleEnd != std::string_view::npos) {
        title = rest.substr(0, titleEnd);
        rest.remove_prefix(titleEnd + 1);
    }

    std::fill(std::begin(procedure.steps), std::end(procedure.steps), StepFiller);
    std::fill(std::begin(procedure.title), std::end(procedure.title), ' ');
    procedure.title[TTestProc::TitleLength] = 0;
    const std::string upper = kv::AnsiUpperCase(title.substr(0, std::min(title.size(), TTestProc::TitleLength)));
    std::copy(upper.begin(), upper.end(), procedure.title);
    procedure.portBaud = 0;

    const auto step = [&converted](std::string_view item) -> std::uint16_t {
        const std::optional<std::int32_t> k = readDecimal(item);
        if (!k || *k < 1 || static_cast<std::size_t>(*k) > converted.size())
            return StepEnd;
        return static_cast<std::uint16_t>(converted[static_cast<std::size_t>(*k) - 1] & 0xFFFF);
    };
    std::size_t s = 0;
    for (std::size_t comma = rest.find(','); comma != std::string_view::npos && s < TTestProc::StepCount;
         comma = rest.find(',')) {
        procedure.steps[s++] = step(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
    }
    if (s < TTestProc::StepCount)
        procedure.steps[s] = step(rest);
    if (s + 1 < TTestProc::StepCount)
        procedure.steps[s + 1] = StepEnd;
}

DeviceLine parseDeviceLine(std::string_view line)
{
    const std::size_t comma = line.find(',');
    DeviceLine device;
    if (comma != std::string_view::npos)
        device.controlNumber = std::string(line.substr(0, comma));
    device.procedureNumber = readDecimal(afterLead(line));
    return device;
}

TequipRec deviceRecord(const DeviceLine &device)
{
    TequipRec record;
    record.setField(device.controlNumber.c_str(), 0);
    const bool inRange = device.procedureNumber && *device.procedureNumber >= FirstTestProc &&
                         *device.procedureNumber <= LastTestProc;
    record.setTestProc(inRange ? static_cast<std::uint16_t>(*device.procedureNumber) : FirstTestProc);
    return record;
}
