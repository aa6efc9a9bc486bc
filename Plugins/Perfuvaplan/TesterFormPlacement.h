#pragma once
// Where a tester editor form stands, kept in its settings file under the form's name:
//   TOP, LEFT      -1 (or missing): centred on the screen
//   HEIGHT, WIDTH  -1 (or missing): the form's default size
//   WINDOWSTATE    0 normal, 1 minimised, 2 maximised
// The position and size are written only in the normal state, so a maximised form reopens maximised
// over the place it had before.

#include <QSize>
#include <string>

class QWidget;
class TkvStringGrid;

namespace kv {
class TIniFile;
}

void loadFormPlacement(QWidget &form, const kv::TIniFile &ini, const std::string &section, QSize defaultSize);
void saveFormPlacement(const QWidget &form, kv::TIniFile &ini, const std::string &section);

// The width a grid needs to show every column whole, its last column's texts and heading included,
// with its frame and vertical scroll bar: what a form's default size grows to when the font needs it.
int gridFittingWidth(const TkvStringGrid &grid);
