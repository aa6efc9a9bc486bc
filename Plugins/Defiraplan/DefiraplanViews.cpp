// The Defira frame's two editors as the screenshot program shows them, opened from the frame's
// toolbar on the screenshot test table (Defira/dfx.dat of the screenshot fixture, copied over the
// empty shipped one).

#include "Components/kvcomp/TkvStringGrid.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

namespace {

using kvshots::Stage;

// The editor that the toolbar button opens; the table editor shows the test of the given row and its
// page. A row of -1 shows the autosequence editor's grids scrolled to their right ends.
QPixmap editor(Stage &stage, const char *button, int row)
{
    QFile::remove("Data/dfx.dat");
    QFile::copy("Defira/dfx.dat", "Data/dfx.dat");
    QWidget *frame = stage.openFrame("Defira\nAutosequence\nEditor", "DefiraplanFrame");
    if (!frame)
        return {};
    frame->findChild<QListWidget *>("lstAutoSeq")->setCurrentRow(0);
    const QPixmap picture = kvshots::dialogOpenedBy(
        [frame, button] { frame->findChild<QToolButton *>(button)->click(); },
        [row](QDialog &d) {
            if (auto *grid = d.findChild<TkvStringGrid *>("sgTestTable"); grid && row > 0) {
                grid->setRow(row);
                grid->setTopRow(std::max(1, row - 3));
            }
            if (row < 0) {
                kvshots::settle(d);
                for (TkvStringGrid *grid : d.findChildren<TkvStringGrid *>())
                    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
            }
            return true;
        });
    stage.goHome();
    return picture;
}

std::vector<kvshots::View> views()
{
    return {
        {"TDefiraAutoseqEditor", [](Stage &s) { return editor(s, "tbEditAutoSeq", 0); }},
        {"TDefiraAutoseqEditor-ScrolledRight", [](Stage &s) { return editor(s, "tbEditAutoSeq", -1); }},
        {"TDefiraTableEditor-Prompt", [](Stage &s) { return editor(s, "tbEditTable", 1); }},
        {"TDefiraTableEditor-Energy", [](Stage &s) { return editor(s, "tbEditTable", 8); }},
        {"TDefiraTableEditor-ChargeTime", [](Stage &s) { return editor(s, "tbEditTable", 9); }},
        {"TDefiraTableEditor-Cardioversion", [](Stage &s) { return editor(s, "tbEditTable", 10); }},
        {"TDefiraTableEditor-PacerPulse", [](Stage &s) { return editor(s, "tbEditTable", 11); }},
        {"TDefiraTableEditor-PacerLoad", [](Stage &s) { return editor(s, "tbEditTable", 12); }},
        {"TDefiraTableEditor-PacerRefractory", [](Stage &s) { return editor(s, "tbEditTable", 13); }},
        {"TDefiraTableEditor-PacerNoise", [](Stage &s) { return editor(s, "tbEditTable", 14); }},
        {"TDefiraTableEditor-PacerSensitivity", [](Stage &s) { return editor(s, "tbEditTable", 15); }},
        {"TDefiraTableEditor-AED", [](Stage &s) { return editor(s, "tbEditTable", 16); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
