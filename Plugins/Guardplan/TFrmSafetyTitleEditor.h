#pragma once
// "Edit Title" on the two 20-character title lines of a safety autosequence (the shared title form
// of PluginComponents/TTitleEditForm.h).

#include "PluginComponents/TTitleEditForm.h"

class TFrmSafetyTitleEditor : public TTitleEditForm {
    Q_OBJECT

public:
    explicit TFrmSafetyTitleEditor(QWidget *owner);
    // The lines are shown without their trailing blanks; null shows an empty line. Line 2 comes first.
    TFrmSafetyTitleEditor(QWidget *owner, const char *line2, const char *line1);
};

// Shows the editor on the two buffers (each of the given length, NUL-ended). On OK both are rewritten
// with the edited lines in upper case, blank-filled to length - 1, NUL last, and true is returned.
// Null buffers, lengths of 1 or less and Cancel leave both untouched and return false.
bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length);
