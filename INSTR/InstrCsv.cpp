#include "INSTR/InstrCsv.h"

#include "INSTR/InstrTable.h"
#include "INSTR/TextLineReader.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <boost/spirit/home/x3.hpp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

bool keepsTextByte(unsigned char c)
{
    return c == 0 || c == '\t' || (c >= 32 && c <= 126);
}

} // namespace

std::string instructionCsvPath()
{
    return kv::winPath("instList.csv");
}

int exportInstructionsCsv(const std::vector<TInstr> &table, const std::string &path)
{
    kv::SafeFileWriter file(path);
    if (!file.isOpen())
        return -1;
    std::string lines;
    for (const TInstr &entry : table) {
        if (entry.isEmpty())
            continue;
        lines += entry.category;
        lines += ',';
        lines += entry.opCode;
        lines += ',';
        lines.append(entry.text, ::strnlen(entry.text, 41));
        lines += "\r\n";
    }
    // A file that cannot be written whole is one that cannot be created: the old one stays.
    return file.write(lines) && file.commit() ? 0 : -1;
}

bool splitInstructionCsvLine(const char *line, char &category, char &opCode, std::string &text)
{
    namespace x3 = boost::spirit::x3;
    if (!line)
        return false;
    const std::string_view input = withoutLineEnd(line);
    char parsedCategory = 0;
    char parsedOpCode = 0;
    std::string parsedText;
    const auto setCategory = [&](auto &ctx) { parsedCategory = x3::_attr(ctx); };
    const auto setOpCode = [&](auto &ctx) { parsedOpCode = x3::_attr(ctx); };
    const auto setText = [&](auto &ctx) {
        const auto &range = x3::_attr(ctx);
        parsedText.assign(range.begin(), range.end());
    };
    const auto grammar = x3::char_[setCategory] >> ',' >> x3::char_[setOpCode] >> ','
        >> x3::raw[*x3::char_][setText];
    auto first = input.begin();
    if (!x3::parse(first, input.end(), grammar) || first != input.end())
        return false;
    category = parsedCategory;
    opCode = parsedOpCode;
    text = std::move(parsedText);
    return true;
}

TInstr importedInstruction(char category, char opCode, const std::string &text)
{
    if (!(category >= 'A' && category <= 'Z'))
        category = ' ';
    TInstr entry;
    entry.set(category, opCode, text.c_str());
    for (char &c : entry.text) {
        if (!keepsTextByte(static_cast<unsigned char>(c)))
            c = ' ';
    }
    return entry;
}

int importInstructionsCsv(std::vector<TInstr> &table, const std::string &path)
{
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (!file.ok())
        return -1;
    try {
        TextLineReader lines(file);
        std::string line;
        while (lines.next(line)) {
            char category = 0;
            char opCode = 0;
            std::string text;
            if (!splitInstructionCsvLine(line.c_str(), category, opCode, text))
                continue;
            const TInstr entry = importedInstruction(category, opCode, text);
            const int slot = findFreeInstructionSlot(table);
            if (slot < 0)
                throw TinstListOverflowException();
            table[static_cast<std::size_t>(slot)].set(entry.category, entry.opCode, entry.text);
        }
        if (lines.failed() || lines.stoppedInLongLine())
            return -3;
    } catch (const TinstListOverflowException &) {
        throw; // the holder closes the file on the way out
    } catch (const std::exception &) {
        return -3;
    }
    return 0;
}
