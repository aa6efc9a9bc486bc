#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"

namespace {

constexpr int TitleLength = 20;

} // namespace

TFrmSafetyTitleEditor::TFrmSafetyTitleEditor(QWidget *owner)
    : TTitleEditForm(owner, TitleLength)
{
    setObjectName("frmSafetyTitleEditor");
}

TFrmSafetyTitleEditor::TFrmSafetyTitleEditor(QWidget *owner, const char *line2, const char *line1)
    : TFrmSafetyTitleEditor(owner)
{
    showLines(line2, line1);
}

bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length)
{
    return editTitleWith<TFrmSafetyTitleEditor>(line1, line2, line1Length, line2Length);
}
