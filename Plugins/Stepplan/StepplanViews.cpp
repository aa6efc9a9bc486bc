// The autosequence editor's frame as the host shows it, on either page, and its two dialogs opened
// from the frame, as the screenshot program shows them.

#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using kvshots::Stage;

// Opens the frame through the stage and switches it to the given page. It unfolds the first tester
// node and makes it current only on page 1, so that the tester page's Edit button renames that
// tester. It returns null when the stage cannot open the frame.
QWidget *frameOnPage(Stage &stage, int page)
{
    QWidget *frame = stage.openFrame("Autosequence\nEditor", "AutoSeqEditFrame");
    if (!frame)
        return nullptr;
    frame->findChild<QTabWidget *>("PageControl1")->setCurrentIndex(page);
    if (auto *tree = frame->findChild<QTreeWidget *>("LstUTS"); tree && tree->topLevelItemCount() > 0) {
        tree->topLevelItem(0)->setExpanded(true);
        tree->setCurrentItem(page == 1 ? tree->topLevelItem(0) : nullptr);
    }
    return frame;
}

// A picture of the whole window with the frame on the given page, or an empty pixmap when the
// frame could not be opened.
QPixmap framePicture(Stage &stage, int page)
{
    return frameOnPage(stage, page) ? kvshots::framed(stage.window()) : QPixmap();
}

// Lets the window settle, then photographs the dialog that the click on the named button opens.
QPixmap dialog(Stage &stage, int page, const char *button)
{
    QWidget *frame = frameOnPage(stage, page);
    if (!frame)
        return {};
    kvshots::settle(stage.window());
    return kvshots::dialogOpenedBy([frame, button] { frame->findChild<QPushButton *>(button)->click(); });
}

// Four views: the frame on each of its two pages, the sequence editor opened from the inspection
// page, and the tester-name form opened from the tester page.
std::vector<kvshots::View> views()
{
    return {
        {"TAutoSeqEditFrame", [](Stage &s) { return framePicture(s, 0); }},
        {"TAutoSeqEditFrame-Testers", [](Stage &s) { return framePicture(s, 1); }},
        {"TsequenceEditor", [](Stage &s) { return dialog(s, 0, "BtnIPEdit"); }},
        {"TseqTitleEditForm", [](Stage &s) { return dialog(s, 1, "BtnUTSEdit"); }},
    };
}

// Registers the views with the screenshot program during static initialisation.
const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
