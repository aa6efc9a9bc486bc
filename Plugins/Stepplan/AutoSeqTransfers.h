#pragma once
// The transfer side of the autosequence editor frame: its handlers are members of
// TAutoSeqEditFrame; this header carries the reader they use on the op-code definition files.

#include <string>

// Reads lines 1 and 2 of an op-code definition file: returns its op code, or 0 when the file cannot
// be used (it cannot be opened, ends inside line 1 or 2, or line 1 has fewer than 2 characters or
// more than 1023), and stores the sort number that line 2 carries after its flag and a blank (1024
// when it carries none).
char readOpCodeDefinition(const std::string &path, int &sortNumber);
