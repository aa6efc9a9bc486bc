#pragma once
// What this plug-in's two readers of the op-code definition files "Data\*.in" share: reading one
// line, and the texts of the boxes that report missing or unreadable files.

#include <cstdio>
#include <string>

// When no definition file is found.
extern const char NoDefinitionFilesText[];

// When the file at path cannot be read.
std::string corruptDefinitionFileText(const std::string &path);

// Reads the next line without its line end (LF or CR LF). False when the file ends before the line
// end, or when the line is longer than 1023 characters, which the readers treat as unreadable.
bool readDefinitionLine(std::FILE *file, std::string &line);
