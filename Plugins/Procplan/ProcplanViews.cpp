// The test procedure editor's frame on the fixture procedures (three in use, the rest unused), and its
// editor on the first procedure with a tester port and baud rate chosen, as the screenshot program
// shows them.

#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>

namespace {

using kvshots::Stage;

QWidget *frameOnRow(Stage &stage, int row)
{
    QWidget *frame = stage.openFrame("Test Procedure\nEditor", "ProcplanFrame");
    if (frame)
        frame->findChild<QListWidget *>("lstTP")->setCurrentRow(row);
    return frame;
}

QPixmap editor(Stage &stage)
{
    QWidget *frame = frameOnRow(stage, 0);
    if (!frame)
        return {};
    return kvshots::dialogOpenedBy([frame] { frame->findChild<QPushButton *>("BtnTPEdit")->click(); },
                                   [](QDialog &d) {
                                       d.findChild<QComboBox *>("testerPortlst")->setCurrentIndex(3);
                                       d.findChild<QComboBox *>("baudRatelst")->setCurrentIndex(3);
                                       return true;
                                   });
}

std::vector<kvshots::View> views()
{
    return {
        {"TProcplanFrame", [](Stage &s) { return frameOnRow(s, 1) ? kvshots::framed(s.window()) : QPixmap(); }},
        {"TsequenceEditor-Procplan", [](Stage &s) { return editor(s); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
