// Every standard page, on each of its tabs with groups on, and the title editor pass the usability
// check at their given sizes.

#include "tests/Guardplan/GuardplanFixture.h"

#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"
#include "Plugins/Guardplan/TPageControl.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <gtest/gtest.h>

using namespace guardplantest;

namespace {

std::string joined(const std::vector<std::string> &problems)
{
    std::string text;
    for (const std::string &p : problems)
        text += p + "\n";
    return text;
}

TEST_F(PagesTest, EveryPageIsUsable)
{
    for (int standard = 0; standard < SafetyStandardCount; ++standard) {
        showPanel(standard);
        if (apgGUI *m = pages->model(standard)) {
            for (int g = 0; g < std::min(3, m->groupCount()); ++g) {
                m->group(g).markEnabled(true);
                m->group(g).setPartCount(m->groupCount() == 2 ? 5 : 3);
            }
            m->updateMaxParts();
            m->assignParts();
            m->updateControls();
        }
        // Every warning shown, as a user who ticks the boxes that show them would see it.
        if (QWidget *warning = pages->findChild<QWidget *>(QString("w_%1Warning").arg(standard)))
            warning->setVisible(true);
        TPageControl *pc = pages->pageControl(standard);
        for (int tab = 0; tab < pc->count(); ++tab) {
            SCOPED_TRACE(std::to_string(standard) + " tab " + std::to_string(tab));
            pc->showPage(tab);
            QApplication::processEvents();
            EXPECT_EQ(pages->size(), QSize(777, 401));
            EXPECT_EQ(joined(kvtest::usabilityProblems(*pages)), "");
        }
        pc->showPage(0);
    }
}

TEST(TitleEditorForm, IsUsable)
{
    TFrmSafetyTitleEditor editor(nullptr, "WARD 4", "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(joined(kvtest::usabilityProblems(editor)), "");
}

} // namespace
