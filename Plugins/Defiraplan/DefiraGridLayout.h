#pragma once
// The column layout of the Defira editors' grids: the stored layout when the settings file has one,
// else columns as wide as their texts (a grid's own default divides a width it does not have yet
// before the form is shown); either way a grid narrower than its columns scrolls sideways.

class TkvStringGrid;

namespace kv {
class TIniFile;
}

void loadGridLayout(TkvStringGrid &grid, kv::TIniFile &ini);
// The widths of all columns together.
int gridContentWidth(const TkvStringGrid &grid);
