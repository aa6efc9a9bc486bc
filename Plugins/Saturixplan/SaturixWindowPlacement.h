#pragma once
// Where a Saturix editor form stands, kept in "saturixplan.ini" under the form's name: TOP and LEFT
// (both not -1, else centred), HEIGHT and WIDTH (both not -1, else 590 x 795), WINDOWSTATE (2
// maximised). Position and size are written only in the normal state.

#include <string>

class QWidget;

namespace kv {
class TIniFile;
}

void loadWindowPlacement(QWidget &form, const kv::TIniFile &ini, const std::string &section);
void saveWindowPlacement(const QWidget &form, kv::TIniFile &ini, const std::string &section);
