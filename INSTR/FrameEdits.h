#pragma once
// What the working frames of the plug-ins that hold the instruction table (autosequences, test
// procedures) do alike when a button opens an editor or clears an entry: the class library's report
// of an editor that could not be opened, the question before an entry is cleared, and the
// instruction table editor with the saves around it.

#include "Platform/HostRecords.h"

#include <functional>
#include <vector>

class TInstr;

// Runs an edit a frame's button or double click opened: false when it threw, after the class
// library's error report, which ends the handler.
bool runFrameEdit(const std::function<void()> &edit);

// Asks the question in a "Confirm" box: true when the user answered Yes.
bool confirmClear(const char *question);

// The instruction table editor on the frame's table, modal; save writes the frame's files once it
// has closed, while the editor still stands. An editor that cannot be opened is reported as
// runFrameEdit reports it.
void editInstructionTable(std::vector<TInstr> &table, _hostInfoStruct *hostInfo, bool allowSequenceCalls,
                          const std::function<void()> &save);
