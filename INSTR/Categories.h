#pragma once
// Category descriptions: the letters 'A'..'Z' that instructions carry, each with the user's text,
// kept in "data\catdes.dat" beside the program, one "%c, %s" line per letter.

#include "INSTR/TInstr.h"
#include "INSTR/TinstStruct.h"

#include <cstdint>
#include <map>
#include <string>

namespace kv {
class SafeFileWriter;
}

using TcategoryMap = std::map<char, std::string, OpCodeLess>;

// "data\catdes.dat" beside the program.
std::string categoryFilePath();

// 0 written; -1 the file cannot be created or written whole (an empty path names no file); the
// file then keeps its previous content.
int saveCategories(const TcategoryMap &store, const std::string &path = std::string());
int writeCategoryFile(const TcategoryMap &store, const std::string &path);
// The same lines into a writer that its owner commits (a file saved together with others): 0, or -1
// when they could not be written.
int writeCategoryFile(const TcategoryMap &store, kv::SafeFileWriter &file);

// The most lines a category file holds: one for each letter. Empty lines count for nothing, however
// many there are; a file with more lines than this (or pieces of a longer line) is no category file.
constexpr std::size_t CategoryFileLines = 26;

// What a read of the category file found.
enum class CategoryFileRead {
    Read,    // taken whole (also when no line matched)
    Missing, // nothing under the name
    NotRead, // there, but not taken: not a regular file, unreadable, a read that failed on the way,
             // or more than CategoryFileLines lines that are not empty
};

// Replaces the store by the file's categories when it is read whole; otherwise the store keeps what
// it held.
CategoryFileRead readCategories(TcategoryMap &store, const std::string &path);

// readCategories as a result: 0 read (also when no line matched); -1 the file cannot be opened or
// read (missing or not read) and the store keeps what it held.
int loadCategories(TcategoryMap &store, const std::string &path = std::string());
int readCategoryFile(TcategoryMap &store, const std::string &path);

// true when the whole line is a letter and a comma with optional white space around them, followed
// by the description; a trailing line end is not part of the description.
bool splitCategoryLine(const char *line, char &designator, std::string &text);

// Removes every entry whose designator is not 'A'..'Z'.
void validateCategories(TcategoryMap &store);

// The categories that carry a description: the lookups add an empty one for every letter they meet,
// so these are what the user wrote.
TcategoryMap describedCategories(const TcategoryMap &store);

// "<empty>" for designator 0; an empty text for any other designator outside 'A'..'Z'. A letter
// not yet in the store is added with an empty description.
std::string getCategoryName(TcategoryMap &store, char designator);
std::string getInstrCategoryName(TcategoryMap &store, const TInstr &entry);
