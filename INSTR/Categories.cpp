/*
 * Reads and writes the category file, one "letter, description" line per entry. A read parses the
 * whole file into a separate map, drops keys that are not upper-case letters, and only then
 * replaces the caller's store, so any failure leaves the store as it was. A write builds all lines
 * in memory and commits the SafeFileWriter only after the text was written.
 */
#include "INSTR/Categories.h"

#include "INSTR/TextLineReader.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <boost/spirit/home/x3.hpp>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>

namespace {

bool isCategoryLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::string categoryFilePath()
{
    return kv::programPath("data\\catdes.dat");
}

int saveCategories(const TcategoryMap &store, const std::string &path)
{
    return writeCategoryFile(store, path);
}

int writeCategoryFile(const TcategoryMap &store, const std::string &path)
{
    kv::SafeFileWriter file(path);
    if (!file.isOpen())
        return -1;
    // A file that cannot be written whole is one that cannot be created: the old one stays.
    return writeCategoryFile(store, file) == 0 && file.commit() ? 0 : -1;
}

// A description holding a NUL is cut there, so "AB\0C" writes as "AB".
int writeCategoryFile(const TcategoryMap &store, kv::SafeFileWriter &file)
{
    std::string text;
    for (const auto &[designator, description] : store) {
        text += designator;
        text += ", ";
        text += description.c_str(); // up to its first NUL
        text += "\r\n";
    }
    return file.write(text) ? 0 : -1;
}

int loadCategories(TcategoryMap &store, const std::string &path)
{
    return readCategoryFile(store, path);
}

// A missing file gives the same -1 as an unreadable one; readCategories tells them apart.
int readCategoryFile(TcategoryMap &store, const std::string &path)
{
    return readCategories(store, path) == CategoryFileRead::Read ? 0 : -1;
}

CategoryFileRead readCategories(TcategoryMap &store, const std::string &path)
{
    // The file's lines bound the read, not its size: empty lines are taken however many there are.
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (file.status() == kv::DataFileReader::Status::Missing)
        return CategoryFileRead::Missing;
    if (!file.ok())
        return CategoryFileRead::NotRead;
    TcategoryMap read;
    try {
        TextLineReader lines(file);
        std::string line;
        std::size_t taken = 0;
        while (lines.next(line)) {
            if (line.empty())
                continue;
            // Only non-empty lines count toward CategoryFileLines, and the read fails at the first
            // one past it, even if it would not parse.
            if (++taken > CategoryFileLines)
                return CategoryFileRead::NotRead;
            char designator = 0;
            std::string text;
            // Lines that do not split are skipped without failing the read.
            if (splitCategoryLine(line.c_str(), designator, text))
                read.emplace(designator, std::move(text)); // the first line for a letter wins
        }
        // Part of the descriptions is no store to write back over the whole.
        if (lines.failed() || lines.stoppedInLongLine())
            return CategoryFileRead::NotRead;
    } catch (const std::exception &) {
        return CategoryFileRead::NotRead;
    }
    // The parser accepts lower-case letters, but they are erased here, so "a, text" never reaches
    // the store.
    validateCategories(read);
    store = std::move(read);
    return CategoryFileRead::Read;
}

// Leading blanks, one letter, optional blanks, a comma, optional blanks, then the rest as text
// with trailing blanks kept: "  B ,  Brakes " gives 'B' and "Brakes ", and "C," gives an empty
// text.
bool splitCategoryLine(const char *line, char &designator, std::string &text)
{
    namespace x3 = boost::spirit::x3;
    if (!line)
        return false;
    const std::string_view input = withoutLineEnd(line);
    const auto white = x3::char_(" \t\r\n");
    const auto letter = x3::char_("A-Za-z");
    char parsedLetter = 0;
    std::string parsedText;
    const auto setLetter = [&](auto &ctx) { parsedLetter = x3::_attr(ctx); };
    const auto setText = [&](auto &ctx) {
        const auto &range = x3::_attr(ctx);
        parsedText.assign(range.begin(), range.end());
    };
    const auto grammar = x3::omit[*white] >> letter[setLetter] >> x3::omit[*white] >> ','
        >> x3::omit[*white] >> x3::raw[*x3::char_][setText];
    auto first = input.begin();
    if (!x3::parse(first, input.end(), grammar) || first != input.end())
        return false;
    designator = parsedLetter;
    text = std::move(parsedText);
    return true;
}

void validateCategories(TcategoryMap &store)
{
    std::erase_if(store, [](const auto &entry) { return !isCategoryLetter(entry.first); });
}

// A line "C," is stored by a read but left out here.
TcategoryMap describedCategories(const TcategoryMap &store)
{
    TcategoryMap described;
    for (const auto &[letter, text] : store)
        if (!text.empty())
            described.emplace(letter, text);
    return described;
}

// Zero gives "<empty>" and other non-letters an empty string; an upper-case letter not yet in the
// store is inserted with an empty description by operator[], hence the non-const store.
std::string getCategoryName(TcategoryMap &store, char designator)
{
    if (designator == 0)
        return "<empty>";
    if (!isCategoryLetter(designator))
        return {};
    return store[designator];
}

std::string getInstrCategoryName(TcategoryMap &store, const TInstr &entry)
{
    return getCategoryName(store, entry.category);
}
