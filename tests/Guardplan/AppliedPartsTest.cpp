// Applied part groups and the page models: numbering, limits, counts and what a group stores.

#include "tests/Guardplan/GuardplanFixture.h"

#include "Plugins/Guardplan/TTypedAppliedPartGroup.h"

#include <gtest/gtest.h>

using namespace guardplantest;

namespace {

class AppliedPartsTest : public PagesTest {
protected:
    apgGUI &model(int standard) { return *pages->model(standard); }
    void counts(apgGUI &m, std::initializer_list<int> counts)
    {
        int g = 0;
        for (int n : counts) {
            m.group(g).setMaxParts(10);
            m.group(g).markEnabled(n > 0);
            m.group(g++).setPartCount(n);
        }
        m.updateMaxParts();
        m.assignParts();
        m.updateControls();
    }
    std::vector<int> partGroups(const apgGUI &m)
    {
        std::vector<int> groups;
        for (int i = 0; i < m.partCount(); ++i)
            groups.push_back(m.part(i).group);
        return groups;
    }
    std::vector<int> limits(const apgGUI &m)
    {
        std::vector<int> result;
        for (int i = 0; i < m.groupCount(); ++i)
            result.push_back(m.group(i).getMaxParts());
        return result;
    }
};

TEST_F(AppliedPartsTest, ThreeGroupsOfFourThreeAndThree)
{
    apgGUI &m = model(IEC60601);
    counts(m, {4, 3, 3, 0, 0});
    EXPECT_EQ(partGroups(m), (std::vector<int>{1, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
    EXPECT_EQ(limits(m), (std::vector<int>{4, 3, 3, 0, 0}));
    EXPECT_EQ(control<QComboBox>("no_0g4")->count(), 1);
    EXPECT_EQ(control<QComboBox>("no_0g4")->itemText(0), "0");
    EXPECT_EQ(control<QComboBox>("no_0g1")->count(), 5);
    EXPECT_EQ(control<QComboBox>("no_0g1")->currentText(), "4");
    EXPECT_EQ(control<QLabel>("group_0AP8")->text(), "3");
}

TEST_F(AppliedPartsTest, PartCountStaysWithinTheLimit)
{
    TAppliedPartGroup &g = model(IEC60601).group(2);
    g.setMaxParts(3);
    EXPECT_TRUE(g.setPartCount(5));
    EXPECT_EQ(g.getPartCount(), 3);
    g.setMaxParts(0);
    EXPECT_FALSE(g.setPartCount(1));
    EXPECT_EQ(g.getPartCount(), 3);
}

TEST_F(AppliedPartsTest, FirstGroupKeepsAPartOnlyOnTypedPages)
{
    for (int standard : {IEC60601, VDE0751, IEC62353, IEC601BAT, VDEBAT, IEC353BAT}) {
        TAppliedPartGroup &g = model(standard).group(0);
        EXPECT_FALSE(g.setPartCount(0)) << standard;
        EXPECT_EQ(g.getPartCount(), 1) << standard;
        EXPECT_TRUE(model(standard).group(1).setPartCount(0));
    }
    for (int standard : {AAMIES1, AAMIBAT}) {
        TAppliedPartGroup &g = model(standard).group(0);
        EXPECT_TRUE(g.setPartCount(0)) << standard;
        EXPECT_EQ(g.getPartCount(), 0) << standard;
    }
}

TEST_F(AppliedPartsTest, CountsOfTwelveFromOutsideNeverPassTheTenthPart)
{
    _SAFETY_AUTO record = defaultRecord();
    record.standard = IEC601BAT;
    const std::uint16_t countsOf12[5] = {5, 5, 2, 0, 0};
    for (int g = 0; g < 5; ++g) {
        record.groups[g].enabled = countsOf12[g] > 0;
        record.groups[g].partCount = countsOf12[g];
    }
    show(IEC601BAT, record);
    apgGUI &m = model(IEC601BAT);
    EXPECT_EQ(limits(m), (std::vector<int>{5, 5, 2, 0, 0}));
    EXPECT_EQ(partGroups(m), (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));

    // The next store keeps the record's invariant: at most ten parts, all within AP1 to AP10.
    const _SAFETY_AUTO stored = store(IEC601BAT);
    int sum = 0;
    for (const _SAFETY_AUTO_GROUP &g : stored.groups) {
        sum += g.partCount;
        if (g.partCount) {
            EXPECT_LE(g.lastPart, 9);
            EXPECT_EQ(g.lastPart - g.firstPart + 1, g.partCount);
        }
    }
    EXPECT_EQ(sum, 10);
    EXPECT_EQ(stored.groups[2].partCount, 0);
    EXPECT_EQ(stored.groups[2].firstPart, 0);
}

TEST_F(AppliedPartsTest, ASwitchedOffGroupKeepsItsNumbers)
{
    apgGUI &m = model(IEC60601);
    counts(m, {1, 2, 1, 0, 0});
    m.group(1).markEnabled(false);
    m.assignParts();
    m.updateControls();
    EXPECT_EQ(partGroups(m), (std::vector<int>{1, 2, 2, 3, -1, -1, -1, -1, -1, -1}));
    QLabel *status = control<QLabel>("status_0AP2");
    EXPECT_EQ(status->text(), "Disabled");
    EXPECT_EQ(status->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(status->palette().color(QPalette::WindowText), QColor(255, 255, 255));
    EXPECT_TRUE(status->font().bold());
    QLabel *enabled = control<QLabel>("status_0AP4");
    EXPECT_EQ(enabled->text(), "Enabled");
    EXPECT_EQ(enabled->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_EQ(control<QLabel>("group_0AP5")->text(), "-");
    EXPECT_EQ(control<QLabel>("type_0AP5")->text(), "-");

    // Stored, the switched-off group keeps its parts in the numbering.
    check("chk_0Leak")->setChecked(true);
    check("chk_0PAP")->setChecked(true);
    const _SAFETY_AUTO stored = store(IEC60601);
    EXPECT_EQ(stored.groups[1].enabled, 0);
    EXPECT_EQ(stored.groups[1].firstPart, 1);
    EXPECT_EQ(stored.groups[1].lastPart, 2);
    EXPECT_EQ(stored.groups[2].firstPart, 3);
}

TEST_F(AppliedPartsTest, AnEmptyGroupStoresNoPartNumbers)
{
    TAppliedPartGroup &g = model(IEC60601).group(3);
    _SAFETY_AUTO_GROUP entry{};
    entry.firstPart = 4;
    entry.lastPart = 6;
    g.toRecord(entry);
    EXPECT_EQ(entry.partCount, 0);
    EXPECT_EQ(entry.firstPart, 0);
    EXPECT_EQ(entry.lastPart, 0);
    EXPECT_EQ(std::string(entry.name, 8), std::string("       \0", 8));
}

TEST_F(AppliedPartsTest, TypesInTheRecordAndOnThePage)
{
    struct Case {
        std::uint8_t code;
        std::uint16_t stored;
        const char *text;
    };
    const Case cases[] = {{aptB, 0, "B"}, {aptBF, 1, "BF"}, {aptCF, 2, "CF"},
                          {aptIsolated, 1, "Isolated"}, {aptNonIsolated, 0, "Non-Isolated"}, {aptNone, 0, "-"}};
    for (const Case &c : cases) {
        TAppliedPartGroup &g = model(AAMIES1).group(0);
        g.setType(c.code);
        _SAFETY_AUTO_GROUP entry{};
        g.toRecord(entry);
        EXPECT_EQ(entry.type, c.stored);
        EXPECT_STREQ(appliedPartTypeText(c.code), c.text);
    }
    EXPECT_EQ(appliedPartTypeText(3), nullptr);

    // A type the page does not offer is shown as its first button and becomes none.
    auto &typed = static_cast<TTypedAppliedPartGroup &>(model(VDEBAT).group(1));
    typed.setType(aptB);
    typed.updateControls();
    EXPECT_EQ(typed.getType(), aptNone);
    EXPECT_TRUE(control<QRadioButton>("type_6g2BF")->isChecked());
}

TEST_F(AppliedPartsTest, NamesAreSevenCharactersShownInUpperCase)
{
    TAppliedPart &part = model(IEC60601).part(0);
    part.setName("abcdefghij");
    char out[8];
    part.getName(out);
    EXPECT_EQ(std::string(out, 8), std::string("abcdefg\0", 8));
    part.setName("ra");
    part.getName(out);
    EXPECT_EQ(std::string(out, 8), std::string("ra     \0", 8));
    part.updateControls();
    EXPECT_EQ(control<QLineEdit>("name_0AP1")->text(), "RA");
    EXPECT_EQ(control<QLineEdit>("name_0AP1")->maxLength(), 7);
}

TEST_F(AppliedPartsTest, NamesNeverWrittenShowEmptyAndKeepTheirBytes)
{
    // Names the analyzer never wrote (0xFF), beside a group and a part that were.
    _SAFETY_AUTO record = defaultRecord();
    record.standard = IEC60601;
    record.leakageCurrent = 1;
    record.patientAppliedParts = 1;
    for (_SAFETY_AUTO_GROUP &group : record.groups)
        std::memset(group.name, 0xFF, sizeof group.name);
    for (char(&name)[SafetyNameSize] : record.appliedPartNames)
        std::memset(name, 0xFF, sizeof name);
    std::memcpy(record.groups[0].name, "ecg    ", 8);
    std::memcpy(record.appliedPartNames[0], "ra     ", 8);
    show(IEC60601, record);

    EXPECT_EQ("ECG", control<QLineEdit>("name_0g1")->text().toStdString());
    for (int g = 2; g <= SafetyGroupCount; ++g)
        EXPECT_EQ("", control<QLineEdit>("name_0g" + std::to_string(g))->text().toStdString()) << g;
    EXPECT_EQ("RA", control<QLineEdit>("name_0AP1")->text().toStdString());
    for (int k = 2; k <= SafetyAppliedPartCount; ++k)
        EXPECT_EQ("", control<QLineEdit>("name_0AP" + std::to_string(k))->text().toStdString()) << k;

    const _SAFETY_AUTO stored = store(IEC60601);
    EXPECT_EQ(std::string("ECG    \0", 8), std::string(stored.groups[0].name, 8));
    EXPECT_EQ(std::string("RA     \0", 8), std::string(stored.appliedPartNames[0], 8));
    const std::string unwritten(SafetyNameSize - 1, '\xFF');
    for (int g = 1; g < SafetyGroupCount; ++g)
        EXPECT_EQ(unwritten, std::string(stored.groups[g].name, SafetyNameSize - 1)) << g;
    for (int k = 1; k < SafetyAppliedPartCount; ++k)
        EXPECT_EQ(unwritten, std::string(stored.appliedPartNames[k], SafetyNameSize - 1)) << k;
}

} // namespace
