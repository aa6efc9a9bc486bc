#pragma once
// Category descriptions: the letters 'A'..'Z' that instructions carry, each with the user's text,
// kept in "data\catdes.dat" beside the program, one "%c, %s" line per letter.

#include "INSTR/TInstr.h"
#include "INSTR/TextLineReader.h"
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

// The largest category file: a line for each of the 26 letters, each as long as one read takes.
constexpr std::uint64_t LargestCategoryFile = 26 * (TextLineReader::PieceLength + 2);

// Replaces the store by the file's categories: 0 read (also when no line matched); -1 the file
// cannot be opened (missing, not a regular file, or larger than LargestCategoryFile) and the store
// keeps what it held.
int loadCategories(TcategoryMap &store, const std::string &path = std::string());
int readCategoryFile(TcategoryMap &store, const std::string &path);

// true when the whole line is a letter and a comma with optional white space around them, followed
// by the description; a trailing line end is not part of the description.
bool splitCategoryLine(const char *line, char &designator, std::string &text);

// Removes every entry whose designator is not 'A'..'Z'.
void validateCategories(TcategoryMap &store);

// "<empty>" for designator 0; an empty text for any other designator outside 'A'..'Z'. A letter
// not yet in the store is added with an empty description.
std::string getCategoryName(TcategoryMap &store, char designator);
std::string getInstrCategoryName(TcategoryMap &store, const TInstr &entry);
