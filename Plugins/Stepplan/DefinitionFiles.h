#pragma once
// What this plug-in's two readers of the op-code definition files "Data\*.in" share: reading one
// line. The box texts come with the definition files themselves (INSTR/OpCodeDefinitions.h).

#include "INSTR/OpCodeDefinitions.h"

#include <cstdio>
#include <string>

// Reads the next line without its line end (LF or CR LF). False when the file ends before the line
// end, or when the line is longer than 1023 characters, which the readers treat as unreadable.
bool readDefinitionLine(std::FILE *file, std::string &line);
