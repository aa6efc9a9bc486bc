#pragma once
// How the Saturix editor forms fit what they show.

class TkvStringGrid;

// Keeps a grid at least as wide as its columns need to show every heading and cell whole, the last
// column included, so that the form grows rather than clip a task text.
void fitGridToContents(TkvStringGrid &grid);
