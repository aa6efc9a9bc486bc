#pragma once
// How the Saturix editor forms are laid out beyond their controls.
//
// Where a Saturix editor form stands, kept in "saturixplan.ini" under the form's name: TOP and LEFT
// (both not -1, else centred), HEIGHT and WIDTH (both not -1, else 590 x 795), WINDOWSTATE (2
// maximised). Position and size are written only in the normal state.

#include <string>

class QWidget;
class TkvStringGrid;

namespace kv {
class TIniFile;
}

void loadWindowPlacement(QWidget &form, const kv::TIniFile &ini, const std::string &section);
void saveWindowPlacement(const QWidget &form, kv::TIniFile &ini, const std::string &section);

// Keeps a grid at least as wide as its columns need to show every heading and cell whole, the last
// column included, so that the form grows rather than clip a task text.
void fitGridToContents(TkvStringGrid &grid);
