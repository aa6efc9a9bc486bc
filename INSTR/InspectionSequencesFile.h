#pragma once
// Loading the 18 inspection autosequences from "Data\inspection.asq" beside the program, as every
// plug-in that holds them does.

#include "INSTR/AutosequenceSets.h"

// Reads the file into the sequences; a readable file with another record count is padded with
// unused sequences or cut to 18. When the file cannot be opened, holds no record or is short, shows
// "Warning!! Corrupt Inspection Procedure List..." captioned "Inspection Procedure Error" and the
// sequences become 18 unused ones. Returns the read result (0 read, else the file's failure code).
int loadInspectionSequences(INSP_AUTO &inspection);
