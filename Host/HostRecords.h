#pragma once
// The host's two records, handed to every plug-in's setup(). They are filled by kv480pcInit and the
// main window's constructor before the first plug-in is loaded and stay valid until the plug-ins are
// unloaded.

#include "Platform/HostRecords.h"

#include <string>

extern _hostInfoStruct hostInfo;
extern _hostPathStruct hostPaths;

// A C heap copy of text (length plus 1, zero-filled), as the records hold their texts; nullptr when
// the heap is exhausted.
char *heapCopy(const std::string &text);
// Frees a null-ended list of C heap texts and the list itself.
void freeTextList(char **list);
