#pragma once
// "Edit Title" on the two 18-character title lines of an ECG sequence (the shared title form of
// PluginComponents/TTitleEditForm.h). A shown line loses its trailing blanks and control characters.

#include "PluginComponents/TTitleEditForm.h"

class TfrmTitleEdit : public TTitleEditForm {
    Q_OBJECT

public:
    explicit TfrmTitleEdit(QWidget *owner);
    // Line 2 comes first; null shows an empty line.
    TfrmTitleEdit(QWidget *owner, const char *line2, const char *line1);
};

namespace cardioplan {

// Shows the editor on the two buffers; on OK each is cleared over its length and receives its line
// in upper case followed by 18 blanks, cut to length - 1 characters (so with 19 exactly 18
// blank-padded characters and a NUL), and true is returned. Null buffers, lengths of 1 or less and
// Cancel leave both untouched and return false.
bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length);

} // namespace cardioplan
