/*
 * Sets up the ECG title editor on the shared title form, with the ECG line length and trimming of
 * blanks and control characters, and routes cardioplan::editTitle through the shared helper using
 * this form.
 */
#include "Plugins/Cardioplan/TfrmTitleEdit.h"

#include "Plugins/Cardioplan/EcgAutoRecord.h"

TfrmTitleEdit::TfrmTitleEdit(QWidget *owner)
    : TTitleEditForm(owner, EcgTitleLength, Trim::BlanksAndControls)
{
    setObjectName("frmTitleEdit");
}

TfrmTitleEdit::TfrmTitleEdit(QWidget *owner, const char *line2, const char *line1)
    : TfrmTitleEdit(owner)
{
    showLines(line2, line1);
}

namespace cardioplan {

bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length)
{
    return editTitleWith<TfrmTitleEdit>(line1, line2, line1Length, line2Length);
}

} // namespace cardioplan
