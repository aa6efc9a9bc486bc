// The page handlers driven by real mouse and key events offscreen.

#include "tests/Guardplan/GuardplanFixture.h"

#include "Plugins/Guardplan/TPageControl.h"
#include "Plugins/Guardplan/TRadioGroup.h"
#include "tests/support/MessageBoxScript.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace guardplantest;

namespace {

// Shown for both standards whose guard needs leakage plus patient applied parts or auxiliary
// leakage; the spelling must match the page's text exactly for the scripted box to match.
const char *const MainsGuard = "Please make sure \"Leakage Current\" is checked, as well as\n"
                               "one of \"Patient - Applied Parts\" or \"Auxilliary (Interlead) Leakages\".";
const char *const VdeGuard = "Please make sure \"Leakage Current\" and \"Test Applied Parts\" are checked.";

class HandlersTest : public PagesTest {
protected:
    // The press lands 6 pixels in from the left edge at half height; on a 20-pixel-high control
    // that is (6, 10).
    void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2)); }
    void click(const std::string &name) { click(control<QWidget>(name)); }
    // Clicks the item-th button of the named radio group, counting from zero.
    void choose(const std::string &group, int item) { click(radio(group)->button(item)); }
    void openTab(int standard, int tab)
    {
        QTabBar *bar = pages->pageControl(standard)->tabBar();
        // The tab is opened by a click at the centre of its tab rectangle, so the page handles it
        // as a user's choice.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }
    int tab(int standard) { return pages->pageControl(standard)->currentIndex(); }
    // Steps a part count box to item n with the arrow keys, as a user without the mouse would; every
    // step is a choice the page handles.
    void pickCount(const std::string &name, int n)
    {
        auto *box = control<QComboBox>(name);
        box->setFocus();
        // The loop stops after at most 12 key presses even if the box never reaches n, for example
        // when the page keeps putting the index back.
        for (int guard = 0; box->currentIndex() != n && guard < 12; ++guard)
            QTest::keyClick(box, box->currentIndex() < n ? Qt::Key_Down : Qt::Key_Up);
    }
    // The index is zero-based, so group(IEC601BAT, 2) is the group the page names g3.
    TAppliedPartGroup &group(int standard, int index) { return pages->model(standard)->group(index); }
    // Visibility is judged relative to the pages widget, independent of whether any window above
    // it is shown.
    bool visible(const std::string &name) { return control<QWidget>(name)->isVisibleTo(pages.get()); }
};

TEST_F(HandlersTest, ApplidPartsPageGuardRefusesWithItsText)
{
    struct Case {
        int standard;
        const char *text; // null: the page always opens
        std::vector<std::string> ticks;
    };
    const Case cases[] = {
        {IEC60601, MainsGuard, {"chk_0Leak", "chk_0PAP"}},
        {AAMIES1, MainsGuard, {"chk_1Leak", "chk_1Aux"}},
        {VDE0751, VdeGuard, {"chk_2Leak", "chk_2AP"}},
        {IEC62353, VdeGuard, {"chk_3Leak", "chk_3AP"}},
        {IEC601BAT, nullptr, {}},
        {AAMIBAT, nullptr, {}},
    };
    // For each guarded standard, the tab is refused once with nothing ticked and again with only
    // leakage ticked; after the remaining ticks it opens, and the two battery pages open it at
    // once.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.standard);
        showPanel(c.standard);
        if (c.text) {
            // The script is scoped to one case, so each standard's expected boxes are checked
            // separately.
            kvtest::MessageBoxScript boxes;
            boxes.expect(c.text, "Unable to edit Applied Parts", kv::MB_ICONINFORMATION);
            openTab(c.standard, 1);
            boxes.verify();
            // The refusal box must carry the task-modal flag as well as the information icon.
            EXPECT_NE(boxes.shown().at(0).flags & kv::MB_TASKMODAL, 0u);
            EXPECT_EQ(tab(c.standard), 0);
            // Leakage alone is not enough.
            click(c.ticks[0]);
            boxes.expect(c.text, "Unable to edit Applied Parts", kv::MB_ICONINFORMATION);
            openTab(c.standard, 1);
            EXPECT_EQ(tab(c.standard), 0);
            for (std::size_t i = 1; i < c.ticks.size(); ++i)
                click(c.ticks[i]);
        }
        // This runs for every case, after the required boxes are ticked or straight away when no
        // guard text is given.
        openTab(c.standard, 1);
        EXPECT_EQ(tab(c.standard), 1);
        openTab(c.standard, 0);
        EXPECT_EQ(tab(c.standard), 0);
    }
}

TEST_F(HandlersTest, GroupOneCannotBeSwitchedOff)
{
    showPanel(IEC601BAT);
    openTab(IEC601BAT, 1);
    click("chk_4g1");
    EXPECT_TRUE(check("chk_4g1")->isChecked());
    EXPECT_TRUE(group(IEC601BAT, 0).isEnabled());
}

TEST_F(HandlersTest, FiveGroupSwitchAndCounts)
{
    showPanel(IEC601BAT);
    openTab(IEC601BAT, 1);
    click("chk_4g3");
    EXPECT_TRUE(group(IEC601BAT, 2).isEnabled());
    EXPECT_EQ(group(IEC601BAT, 2).getPartCount(), 1);
    // Part labels count from one: AP2 is the second part, and group 1 holds the first, so the
    // second part belongs to group 3.
    EXPECT_EQ(control<QLabel>("group_4AP2")->text(), "3");
    EXPECT_EQ(control<QLabel>("status_4AP2")->text(), "Enabled");

    // Switched off, the group keeps its part; a count chosen for it leaves it off.
    click("chk_4g3");
    EXPECT_FALSE(group(IEC601BAT, 2).isEnabled());
    EXPECT_EQ(group(IEC601BAT, 2).getPartCount(), 1);
    EXPECT_EQ(control<QLabel>("status_4AP2")->text(), "Disabled");
    pickCount("no_4g3", 2);
    EXPECT_FALSE(group(IEC601BAT, 2).isEnabled());

    // No parts switch it off; parts for a group without any switch it on.
    pickCount("no_4g3", 0);
    EXPECT_FALSE(group(IEC601BAT, 2).isEnabled());
    EXPECT_EQ(group(IEC601BAT, 2).getPartCount(), 0);
    pickCount("no_4g3", 4);
    EXPECT_TRUE(group(IEC601BAT, 2).isEnabled());
    // Group 3 now holds four parts, AP2 to AP5, right after group 1's single part.
    EXPECT_EQ(control<QLabel>("group_4AP5")->text(), "3");
    // Ten parts in all, with one in group 1 and four in group 3, leave 10 − 1 − 4 = 5, so group
    // 2's box offers 0 to 5.
    EXPECT_EQ(control<QComboBox>("no_4g2")->count(), 6); // 0 to 5 left for group 2

    // Group 1 keeps at least one part.
    pickCount("no_4g1", 3);
    // The index returns to 1 each time it reaches 0, so the loop ends only at its 12-press limit.
    pickCount("no_4g1", 0);
    EXPECT_EQ(control<QComboBox>("no_4g1")->currentIndex(), 1);
    EXPECT_EQ(group(IEC601BAT, 0).getPartCount(), 1);
    EXPECT_TRUE(group(IEC601BAT, 0).isEnabled());
}

TEST_F(HandlersTest, TwoGroupPagesKeepOneGroupOn)
{
    showPanel(AAMIBAT);
    openTab(AAMIBAT, 1);
    // Unticking the last enabled group moves the enabled state over to group 2 instead of leaving
    // no group on.
    click("chk_5g1"); // the only enabled group: group 2 takes over with one part
    EXPECT_FALSE(group(AAMIBAT, 0).isEnabled());
    EXPECT_TRUE(group(AAMIBAT, 1).isEnabled());
    EXPECT_EQ(group(AAMIBAT, 1).getPartCount(), 1);
    EXPECT_TRUE(check("chk_5g2")->isChecked());
    EXPECT_FALSE(check("chk_5g1")->isChecked());

    click("chk_5g1"); // ticked again beside group 2
    EXPECT_TRUE(group(AAMIBAT, 0).isEnabled());
    click("chk_5g2"); // with group 1 on, group 2 may go
    EXPECT_FALSE(group(AAMIBAT, 1).isEnabled());

    // No parts for group 1: group 2 is switched on and gets a part.
    pickCount("no_5g1", 0);
    EXPECT_FALSE(group(AAMIBAT, 0).isEnabled());
    EXPECT_TRUE(group(AAMIBAT, 1).isEnabled());
    EXPECT_EQ(group(AAMIBAT, 1).getPartCount(), 1);

    // A group holding all ten parts stays the only enabled one.
    pickCount("no_5g2", 10);
    click("chk_5g2");
    EXPECT_TRUE(group(AAMIBAT, 1).isEnabled());
    EXPECT_TRUE(check("chk_5g2")->isChecked());
    EXPECT_FALSE(group(AAMIBAT, 0).isEnabled());
}

TEST_F(HandlersTest, SpaceBarNeverTogglesAGroup)
{
    showPanel(IEC601BAT);
    openTab(IEC601BAT, 1);
    QCheckBox *box = check("chk_4g2");
    box->setFocus();
    // Only the mouse path changes a group's enabled state; a space key on the focused box leaves
    // group 2 off.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(group(IEC601BAT, 1).isEnabled());
}

TEST_F(HandlersTest, AlternateMethodTurnsTypeBIntoBF)
{
    showPanel(VDE0751);
    click("chk_2Leak");
    // Ticking leakage on this page starts the protocol on item 0, the alternate method that raises
    // the warning.
    EXPECT_EQ(itemIndex("rad_2Protocol"), 0);
    EXPECT_TRUE(visible("w_2Warning"));
    EXPECT_EQ(control<QLabel>("w_2Warning")->text(),
              "WARNING\nAlternate method of leakage\nmeasurement can only be used\nwith Type F Isolated Leads");
    click("chk_2AP");
    openTab(VDE0751, 1);
    ASSERT_EQ(tab(VDE0751), 1);
    EXPECT_TRUE(control<QRadioButton>("type_2g1BF")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("type_2g1B")->isEnabled());
    EXPECT_EQ(group(VDE0751, 0).getType(), aptBF);
    EXPECT_EQ(control<QLabel>("type_2AP1")->text(), "BF");
    // A type byte of 1 for BF is stored over the 0xA5 fill, so the controller wrote it.
    EXPECT_EQ(store(VDE0751).groups[0].type, 1);

    openTab(VDE0751, 0);
    // Item 1 of the protocol hides the warning, enables polarity and makes type B selectable
    // again.
    choose("rad_2Protocol", 1);
    EXPECT_FALSE(visible("w_2Warning"));
    EXPECT_TRUE(radio("rad_2Polarity")->isEnabled());
    openTab(VDE0751, 1);
    EXPECT_TRUE(control<QRadioButton>("type_2g1B")->isEnabled());
    click("type_2g1B");
    EXPECT_EQ(group(VDE0751, 0).getType(), aptB);
    EXPECT_EQ(control<QLabel>("type_2AP1")->text(), "B");
}

TEST_F(HandlersTest, LeakageAndClassKeepTheSupplyConsistent)
{
    showPanel(IEC60601);
    EXPECT_FALSE(control<QWidget>("g_0Supply")->isEnabled());
    click("chk_0Leak");
    EXPECT_TRUE(control<QWidget>("g_0Supply")->isEnabled());
    for (const char *name : {"rad_0DevPower", "rad_0Polarity", "rad_0Line2", "rad_0Gnd"})
        EXPECT_EQ(itemIndex(name), 0) << name;
    // Class item 1 disables the ground choice but keeps its selection at item 0.
    choose("rad_0Class", 1);
    EXPECT_FALSE(radio("rad_0Gnd")->isEnabled());
    EXPECT_EQ(itemIndex("rad_0Gnd"), 0);
    choose("rad_0Class", 0);
    EXPECT_TRUE(radio("rad_0Gnd")->isEnabled());

    click("chk_0Iso");
    EXPECT_TRUE(visible("w_0Warning"));
    EXPECT_EQ(control<QLabel>("w_0Warning")->text(),
              "WARNING:\nInput/Output signals must be isolated\nfrom protective earth, otherwise\n"
              "damage to equipment under test may\nresult.  Check equipment\nmanufacturer's specifications.");
    EXPECT_EQ(control<QLabel>("w_0Warning")->palette().color(QPalette::Window), QColor(255, 0, 0));

    // Unticking leakage also unticks isolation, hides its warning and clears every supply radio
    // group to -1, no item chosen.
    click("chk_0Leak");
    EXPECT_FALSE(control<QWidget>("g_0Supply")->isEnabled());
    EXPECT_FALSE(check("chk_0Iso")->isChecked());
    EXPECT_FALSE(visible("w_0Warning"));
    for (const char *name : {"rad_0DevPower", "rad_0Polarity", "rad_0Line2", "rad_0Gnd"})
        EXPECT_EQ(itemIndex(name), -1) << name;

    // The IEC61010 page keeps its leakage group and point-to-point field disabled until leakage is
    // ticked.
    showPanel(IEC61010);
    EXPECT_FALSE(control<QWidget>("g_8Leak")->isEnabled());
    EXPECT_FALSE(control<QWidget>("txt_8Point2Point")->isEnabled());
    click("chk_8Leak");
    EXPECT_TRUE(control<QWidget>("g_8Supply")->isEnabled());
    EXPECT_TRUE(check("chk_8Point2Point")->isEnabled());
    EXPECT_EQ(itemIndex("rad_8Gnd"), 0);

    showPanel(AAMIBAT);
    click("chk_5Iso");
    EXPECT_TRUE(visible("w_5Warning"));
}

TEST_F(HandlersTest, TypedNamesReachTheModelInUpperCase)
{
    showPanel(IEC601BAT);
    openTab(IEC601BAT, 1);
    auto *groupName = control<QLineEdit>("name_4g1");
    groupName->setFocus();
    QTest::keyClicks(groupName, "ecg leads");
    char name[8];
    group(IEC601BAT, 0).getName(name);
    // The model holds seven upper-case characters and a terminating zero, so "ecg leads" is cut to
    // "ECG LEA".
    EXPECT_EQ(std::string(name, 8), std::string("ECG LEA\0", 8));

    auto *partName = control<QLineEdit>("name_4AP3");
    partName->setFocus();
    QTest::keyClicks(partName, "r");
    // The character is sent only as text with no key code; the model stores it as the single byte
    // 0xC4, upper-case Ä in Latin-1.
    QTest::sendKeyEvent(QTest::Click, partName, Qt::Key_unknown, QString::fromUtf8("\u00e4"), Qt::NoModifier);
    QTest::keyClicks(partName, "rm");
    pages->model(IEC601BAT)->part(2).getName(name);
    // Shorter names are padded with spaces to seven characters: "RÄRM" plus three spaces and the
    // zero byte.
    EXPECT_EQ(std::string(name, 8), std::string("R\xc4RM   \0", 8));

    // Choosing CF for group 1 updates the type label of part 1, which belongs to that group.
    click("type_4g1CF");
    EXPECT_EQ(control<QLabel>("type_4AP1")->text(), "CF");
}

} // namespace
