// The safety autosequence editor's standard pages, its title editor and its frame as the screenshot
// program shows them.

#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"
#include "Plugins/Guardplan/TPageControl.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <algorithm>

namespace {

using kvshots::Stage;

// A standard page on its Setup tab (0) or its Applied Parts tab (1) with three groups of 4, 3 and 3
// parts on (both groups on the two-group pages).
QPixmap standardPage(int standard, int tab)
{
    // A new page set with no parent is built for each view and destroyed once its pixmap is taken.
    TSafetyAutoPages pages(nullptr);
    pages.showPanel(standard);
    // The Applied Parts tab is filled only when the standard has a model; with no model, tab 1
    // gives the same picture as the Setup tab.
    if (apgGUI *m = pages.model(standard); m && tab == 1) {
        const int counts[] = {4, 3, 3};
        // At most three groups are set up. A two-group page gets 5 parts in each group; otherwise
        // the groups get 4, 3 and 3 parts. Part 0 is named ECG and every later one SPO2.
        for (int g = 0; g < std::min(3, m->groupCount()); ++g) {
            m->group(g).markEnabled(true);
            m->group(g).setPartCount(m->groupCount() == 2 ? 5 : counts[g]);
            m->part(g).setName(g == 0 ? "ECG" : "SPO2");
        }
        // Called only after every group's enable flag and part count are set, so the model works
        // from the final counts.
        m->updateMaxParts();
        m->assignParts();
        m->updateControls();
        // The tab is switched only after the controls are updated, so the picture shows the
        // filled-in parts.
        pages.pageControl(standard)->showPage(1);
    }
    return kvshots::grabbed(pages);
}

// The frame as the host shows it, on autosequence 1 with its list dropped down.
QPixmap frameWithList(Stage &stage)
{
    QWidget *frame = stage.openFrame("Safety AutoSeq.\nEditor", "SafetyAutoFrame");
    // With no frame, an empty pixmap is returned and no popup is touched.
    if (!frame)
        return {};
    QWidget &w = stage.window();
    // The window is captured before the list opens. The popup is its own window, so it is painted
    // onto this image instead of being captured with it.
    QPixmap window = kvshots::framed(w);
    auto *list = frame->findChild<QComboBox *>("sequenceSelector");
    list->showPopup();
    // The popup is placed just below the list's bottom edge in window coordinates, then shifted
    // down a further 24 pixels.
    const QPoint at = list->mapTo(&w, QPoint(0, list->height())) + QPoint(0, 24);
    kvshots::paintPopup(window, at, *list->view()->window());
    // The list is closed again so that it is not left open.
    list->hidePopup();
    return window;
}

std::vector<kvshots::View> views()
{
    // Setup views cover standards 0 to 8, but Applied Parts views cover only standards 0 to 5.
    return {
        {"Guardplan-IEC60601-Setup", [](Stage &) { return standardPage(0, 0); }},
        {"Guardplan-AAMIES1-Setup", [](Stage &) { return standardPage(1, 0); }},
        {"Guardplan-VDE0751-Setup", [](Stage &) { return standardPage(2, 0); }},
        {"Guardplan-TR62353-Setup", [](Stage &) { return standardPage(3, 0); }},
        {"Guardplan-IEC601BAT-Setup", [](Stage &) { return standardPage(4, 0); }},
        {"Guardplan-AAMIBAT-Setup", [](Stage &) { return standardPage(5, 0); }},
        {"Guardplan-VDEBAT-Setup", [](Stage &) { return standardPage(6, 0); }},
        {"Guardplan-TR353BAT-Setup", [](Stage &) { return standardPage(7, 0); }},
        {"Guardplan-IEC61010-Setup", [](Stage &) { return standardPage(8, 0); }},
        {"Guardplan-IEC60601-AppliedParts", [](Stage &) { return standardPage(0, 1); }},
        {"Guardplan-AAMIES1-AppliedParts", [](Stage &) { return standardPage(1, 1); }},
        {"Guardplan-VDE0751-AppliedParts", [](Stage &) { return standardPage(2, 1); }},
        {"Guardplan-TR62353-AppliedParts", [](Stage &) { return standardPage(3, 1); }},
        {"Guardplan-IEC601BAT-AppliedParts", [](Stage &) { return standardPage(4, 1); }},
        {"Guardplan-AAMIBAT-AppliedParts", [](Stage &) { return standardPage(5, 1); }},
        {"TFrmSafetyTitleEditor",
         [](Stage &) {
             // The title editor is shown with two sample texts.
             TFrmSafetyTitleEditor editor(nullptr, "WARD 4", "INFUSION PUMP");
             return kvshots::framed(editor);
         }},
        {"TSafetyAutoFrame-List", [](Stage &s) { return frameWithList(s); }},
    };
}

// A namespace-scope object, so it is built during static initialization from this file's view
// list.
const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
