#pragma once
// What the frames of the sequence editors (safety autosequences, ECG sequences) do alike on their
// Print, Upload and Download buttons, with the boxes and texts they share.

#include <functional>

class QWidget;

// Asks "Print Sequence" and prints the current sequence or all of them; each printer gives 0 when
// done. A failed print says so in a box.
void printChosenSequences(QWidget *owner, const std::function<int()> &printCurrent,
                          const std::function<int()> &printAll);

// Runs one transfer of the frame's table (its settings dialog and progress): true when it completed.
// Anything the transfer throws ends it with the box of an internal error.
bool runSequenceTransfer(const std::function<bool()> &transfer);
