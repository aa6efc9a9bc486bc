#pragma once
// Texts on screen that show a byte the analyzer never wrote: memory that was never written holds
// 0xFF, which a Windows-1252 text shows as "ÿ". A user who downloads from an analyzer should never
// read it in a name, a title or a grid.

#include <QWidget>
#include <string>
#include <vector>

namespace kvtest {

// Every such text of root and its children (labels, buttons, edits, combo items, tab and group
// titles, the cells and headers of lists, trees and grids), one line each naming the control.
std::vector<std::string> unwrittenBytesShown(const QWidget &root);

} // namespace kvtest
