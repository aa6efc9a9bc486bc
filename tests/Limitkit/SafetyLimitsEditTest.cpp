// The limit box on a real window: typed with key events, left with Tab, checked with the scripted
// message boxes.

#include "Components/Limitkit/LimitText.h"
#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "tests/support/MessageBoxScript.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr char Caption[] = "Invalid data entered";

class SafetyLimitsEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        megohm = new TSafetyLimitsEdit(window.get());
        microamp = new TSafetyLimitsEdit(window.get());
        layout->addWidget(megohm);
        layout->addWidget(microamp);
        megohm->init(ltIEC60601, 0, utMegohm);
        microamp->init(ltIEC60601, 4, utMicroamp);
        defaults.entry[0] = 20;
        defaults.entry[4] = 500;
        megohm->setDefault(&defaults);
        microamp->setDefault(&defaults);
        megohm->setText(&defaults);
        microamp->setText(&defaults);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Types text over the box's content with key events, then presses Tab to leave it.
    void typeAndLeave(TSafetyLimitsEdit *box, const QString &text)
    {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
        QApplication::processEvents();
    }

    static QColor colour(const TSafetyLimitsEdit *box) { return box->palette().color(QPalette::Text); }
    QColor windowText() const { return QApplication::palette(microamp).color(QPalette::Text); }

    std::unique_ptr<QWidget> window;
    TSafetyLimitsEdit *megohm = nullptr;
    TSafetyLimitsEdit *microamp = nullptr;
    L_TABLE defaults{};
};

} // namespace

TEST_F(SafetyLimitsEditTest, ANewBoxHoldsItsInitialFieldsAndShowsHints)
{
    TSafetyLimitsEdit box;
    EXPECT_EQ(0, box.getTableType());
    EXPECT_EQ(0, box.getLimitType());
    EXPECT_EQ(utMicroamp, box.getUnitType());
    EXPECT_EQ("", box.getDefault());
    EXPECT_EQ("", box.savedText());
    box.setTableType(3);
    box.setLimitType(21);
    box.setUnitType(utMilliohm);
    EXPECT_EQ(3, box.getTableType());
    EXPECT_EQ(21, box.getLimitType());
    EXPECT_EQ(utMilliohm, box.getUnitType());

    EXPECT_EQ("Default: 2.0 Megohm", megohm->toolTip().toStdString());
    EXPECT_EQ("Default: 500 uA", microamp->toolTip().toStdString());
    TSafetyLimitsEdit milliohm;
    milliohm.init(0, 2, utMilliohm);
    L_TABLE table{};
    table.entry[2] = 200;
    milliohm.setDefault(&table);
    EXPECT_EQ("Default: 200 milliohm", milliohm.toolTip().toStdString());
    TSafetyLimitsEdit odd;
    odd.init(0, 2, 7);
    odd.setDefault(&table);
    EXPECT_EQ("Default: 200", odd.toolTip().toStdString()) << "no unit word for an unknown unit";
}

TEST_F(SafetyLimitsEditTest, TypedTextsAreCheckedWhenTheBoxIsLeft)
{
    struct Case {
        TSafetyLimitsEdit *box;
        QString typed;
        const char *refusal; // empty: the box may be left
        QString shown;       // the text afterwards
        int value;           // toInt of what is shown
        bool green;
    } cases[] = {
        {megohm, "12", "", "12.0", 120, true},
        {megohm, ".5", "", ".5", 5, true},
        {megohm, "2.0", "", "2.0", 20, false},
        {megohm, "2", "", "2.0", 20, false},
        {megohm, " 12 ", "", "12.0", 120, true},
        {megohm, "999.9", "", "999.9", 9999, true},
        {megohm, "12.34", limitkit::OneDecimalText, "12.34", 123, true},
        {megohm, "1.2.3", limitkit::OneDecimalText, "1.2.3", 12, true},
        {megohm, "12.", limitkit::InsulationNumberText, "12.", 120, true},
        {megohm, "-1.5", limitkit::InsulationPositiveText, "-1.5", -5, true},
        {megohm, "1000.0", limitkit::InsulationRangeText, "1000.0", 10000, true},
        {microamp, " 150 ", "", " 150 ", 150, true},
        {microamp, "500", "", "500", 500, false},
        {microamp, "20000", "", "20000", 20000, true},
        {microamp, "20001", "Safety limit must be between 0 and 20000", "20001", 20001, true},
        {microamp, "abc", limitkit::SafetyNumberText, "abc", 0, true},
        {microamp, "", limitkit::SafetyNumberText, "", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        int exits = 0;
        const QMetaObject::Connection counting =
            QObject::connect(c.box, &TSafetyLimitsEdit::OnExit, [&exits] { ++exits; });
        {
            kvtest::MessageBoxScript boxes;
            if (*c.refusal)
                boxes.expect(c.refusal, Caption, kv::MB_ICONEXCLAMATION);
            typeAndLeave(c.box, c.typed);
        }
        QObject::disconnect(counting);
        const bool refused = *c.refusal != '\0';
        EXPECT_EQ(c.shown, c.box->text());
        EXPECT_EQ(c.value, c.box->toInt(c.box->text8()));
        EXPECT_EQ(refused, c.box->hasFocus()) << "a refused text keeps the focus";
        EXPECT_EQ(refused ? 0 : 1, exits);
        EXPECT_EQ(c.green ? TSafetyLimitsEdit::DifferentColor : windowText(), colour(c.box));
        // Leave the box in a valid state for the next case.
        c.box->setText(c.box == megohm ? "2.0" : "500");
    }
}

TEST_F(SafetyLimitsEditTest, TwoRefusedBoxesDoNotPassTheFocusBackAndForth)
{
    megohm->setText("6553.5");
    microamp->setText("65535");
    kvtest::MessageBoxScript boxes;
    boxes.expect(limitkit::InsulationRangeText, Caption, kv::MB_ICONEXCLAMATION);
    megohm->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QTest::keyClick(megohm, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(megohm->hasFocus());
    boxes.verify();
    EXPECT_EQ("6553.5", megohm->text()) << "nothing is lost";
}

TEST_F(SafetyLimitsEditTest, TheColourFollowsEveryChangeOfTheText)
{
    megohm->setText("2.0");
    EXPECT_EQ(windowText(), colour(megohm));
    megohm->setText("2.0 ");
    EXPECT_EQ(TSafetyLimitsEdit::DifferentColor, colour(megohm)) << "an extra blank differs";
    megohm->setText("2");
    EXPECT_EQ(TSafetyLimitsEdit::DifferentColor, colour(megohm)) << "so does the default without its point";
    L_TABLE table{};
    table.entry[0] = 20;
    megohm->setText(&table);
    EXPECT_EQ("2.0", megohm->text());
    EXPECT_EQ(windowText(), colour(megohm));
}

TEST_F(SafetyLimitsEditTest, SaveRevertAndTheTableEntries)
{
    L_TABLE table{};
    table.entry[0] = 5;
    megohm->revert();
    EXPECT_EQ("", megohm->text()) << "before any save there is nothing to go back to";
    megohm->setText(&table);
    EXPECT_EQ(".5", megohm->text());
    megohm->save(&table);
    EXPECT_EQ(".5", megohm->savedText());
    megohm->setText("123.4");
    megohm->save(&table);
    EXPECT_EQ(1234, table.entry[0]);
    megohm->setText("7.0");
    table.entry[0] = 90;
    megohm->setText(&table);
    EXPECT_EQ("9.0", megohm->text());
    megohm->revert();
    EXPECT_EQ("123.4", megohm->text()) << "setText leaves what revert restores";

    microamp->setText(" 150 ");
    microamp->save(&table);
    EXPECT_EQ(150, table.entry[4]) << "blanks around a number do not make it 0";

    TSafetyLimitsEdit beyond;
    beyond.init(0, 22, utMicroamp);
    table.entry.fill(9);
    const L_TABLE before = table;
    EXPECT_EQ(0u, beyond.fromTable(&table));
    beyond.toTable(1234, &table);
    EXPECT_EQ(before, table);
    TSafetyLimitsEdit last;
    last.init(0, 21, utMicroamp);
    last.toTable(0x12345, &table);
    EXPECT_EQ(0x2345, table.entry[21]) << "the low 16 bits";
}
