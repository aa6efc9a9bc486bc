#pragma once
// How the Saturix editor forms show tests in their grids and fit what they show.

#include "Plugins/Saturixplan/Tsatinstr.h"

#include <vector>

class TkvStringGrid;

// The rows of a grid of tests (columns "Test No.", "Test Type", "Task") from its display list, with
// its drawing held off meanwhile; one blank row when the list is empty. The grid is then fitted.
void fillTestGrid(TkvStringGrid &grid, const std::vector<Tsatinstr> &tests);

// Keeps a grid at least as wide as its columns need to show every heading and cell whole, the last
// column included, so that the form grows rather than clip a task text.
void fitGridToContents(TkvStringGrid &grid);
