#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"

#include "Platform/AnsiText.h"

#include <string>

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
    // What the analyzer never wrote of a line is not shown; only OK rewrites the line.
    const auto written = [](const char *line) { return line ? kv::beforeUnwritten(line) : std::string(); };
    showLines(written(line2).c_str(), written(line1).c_str());
}

bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length)
{
    return editTitleWith<TFrmSafetyTitleEditor>(line1, line2, line1Length, line2Length);
}
