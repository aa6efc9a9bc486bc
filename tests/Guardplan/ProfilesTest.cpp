// The nine profiles from the page's controls to the record's bytes and back.

#include "tests/Guardplan/GuardplanFixture.h"

#include "Plugins/Guardplan/TRadioGroup.h"
#include "Plugins/Guardplan/TSafetyAuto.h"
#include "Plugins/Guardplan/iec61010.h"

#include <array>
#include <functional>
#include <gtest/gtest.h>

using namespace guardplantest;

namespace {

// userLimits .. pointToPoint, in record order.
using Options = std::array<std::uint16_t, 18>;
// enabled, partCount, firstPart, lastPart, type of one group entry.
using Group = std::array<std::uint16_t, 5>;

// One profile case: a standard, the control changes made after its defaults, and the eighteen
// option words and group entries the stored record must then hold.
struct Row {
    const char *name;
    int standard;
    std::function<void(PagesTest &)> set;
    Options options;
    std::vector<Group> groups; // empty: no applied parts stored
};

class ProfilesTest : public PagesTest {
public:
    // setChecked emits toggled but not clicked, so only toggled-driven behaviour runs. choose
    // selects an item of one of the page's radio groups by index.
    void tick(const std::string &name) { control<QAbstractButton>(name)->setChecked(true); }
    void choose(const std::string &name, int item) { radio(name)->setItemIndex(item); }
};

// Builds the expected bytes of the five group entries, 18 bytes each and 90 in all. Each entry is
// a name of seven blanks and a NUL, then enabled, partCount, firstPart, lastPart and type as
// little-endian words. Entries past the given ones are all zero. For {1, 1, 0, 0, 0} that is seven
// blanks, NUL, then 01 00 01 00 00 00 00 00 00 00.
std::string groupBytes(const std::vector<Group> &groups)
{
    std::string expected;
    for (std::size_t g = 0; g < 5; ++g) {
        expected += std::string(7, ' ') + '\0';
        const Group entry = g < groups.size() ? groups[g] : Group{0, 0, 0, 0, 0};
        for (std::uint16_t v : entry)
            expected += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    }
    return expected;
}

// The eighteen option words as 36 little-endian bytes, matching offsets 44 to 80 of the record.
std::string optionBytes(const Options &options)
{
    std::string expected;
    for (std::uint16_t v : options)
        expected += {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    return expected;
}

TEST_F(ProfilesTest, ControlsToRecordAndBack)
{
    // Builds a setter that ticks each named control. The names are copied into a vector because
    // the initializer list's array does not outlive this call.
    const auto on = [](std::initializer_list<const char *> list) {
        return [names = std::vector<std::string>(list.begin(), list.end())](PagesTest &t) {
            for (const std::string &n : names)
                static_cast<ProfilesTest &>(t).tick(n);
        };
    };
    // In the second row, item 1 of rad_0PE is stored as 2 in the seventh option word, at byte 44 +
    // 2 × 6 = 56, the same offset RecordsShowTheirValues reads back. Ticking patient parts there
    // stores group 1 as enabled with one part, while the third row, without them, stores no
    // groups.
    const Row rows[] = {
        {"IEC60601 defaults", IEC60601, {}, {0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"IEC60601 25 A, Class II, leakage with patient parts", IEC60601,
         [](PagesTest &pt) {
             auto &t = static_cast<ProfilesTest &>(pt);
             t.tick("rad_0LimUser");
             t.choose("rad_0PE", 1);
             t.choose("rad_0Class", 1);
             t.choose("rad_0Line", 1);
             t.tick("chk_0InsLine");
             t.tick("chk_0Leak");
             t.tick("chk_0PAP");
             t.tick("chk_0Exp");
             t.choose("rad_0DevPower", 1);
             t.choose("rad_0Polarity", 1);
         },
         {1, 1, 0, 1, 1, 0, 2, 1, 1, 1, 0, 0, 1, 0, 0, 1, 0, 0},
         {{1, 1, 0, 0, 0}}},
        {"IEC60601 leakage without patient or auxiliary stores no groups", IEC60601, on({"chk_0Leak", "chk_0Iso"}),
         {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
         {}},
        {"AAMI ES1 protective earth skipped, auxiliary", AAMIES1,
         [](PagesTest &pt) {
             auto &t = static_cast<ProfilesTest &>(pt);
             t.choose("rad_1PE", 1);
             t.tick("chk_1Leak");
             t.tick("chk_1Aux");
         },
         {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
         {{1, 1, 0, 0, 1}, {0, 0, 0, 0, 0}}},
        {"VDE0751 direct method with applied parts", VDE0751,
         [](PagesTest &pt) {
             auto &t = static_cast<ProfilesTest &>(pt);
             t.tick("chk_2Leak");
             t.choose("rad_2Protocol", 1);
             t.choose("rad_2Polarity", 1);
             t.tick("chk_2AP");
             t.tick("chk_2InsAP");
         },
         {0, 0, 1, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0},
         {{1, 1, 0, 0, 0}}},
        {"VDE0751 leakage on, alternate method, no applied parts", VDE0751, on({"chk_2Leak"}),
         {0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {}},
        {"IEC62353 defaults", IEC62353, {}, {0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
        {"IEC601-Battery on/off with auxiliary", IEC601BAT,
         [](PagesTest &pt) {
             auto &t = static_cast<ProfilesTest &>(pt);
             t.choose("rad_4DevPower", 1);
             t.tick("chk_4Aux");
         },
         {0, 2, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0},
         {{1, 1, 0, 0, 0}}},
        {"AAMI-Battery defaults", AAMIBAT, {}, {0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
         {{1, 1, 0, 0, 1}, {0, 0, 0, 0, 0}}},
        {"VDE-Battery defaults", VDEBAT, {}, {0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
         {{1, 1, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}}},
        {"IEC353-Battery user limits", IEC353BAT, on({"rad_7LimUser"}),
         {1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0},
         {{1, 1, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1}}},
        {"IEC61010 insulation skipped, 25 A, enclosure point-to-point", IEC61010,
         [](PagesTest &pt) {
             auto &t = static_cast<ProfilesTest &>(pt);
             t.choose("rad_8Ins", 1);
             t.choose("rad_8PE", 1);
             t.tick("chk_8Leak");
             t.tick("chk_8Point2Point");
             t.choose("rad_8Polarity", 1);
             t.choose("rad_8Gnd", 1);
         },
         {0, 0, 1, 1, 0, 0, 2, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1},
         {}},
        {"IEC61010 defaults measure insulation", IEC61010, {}, {0, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Defaults come first, so controls changed by an earlier row cannot leak into this one.
        pages->setDefaults(row.standard);
        if (row.set)
            row.set(*this);
        _SAFETY_AUTO record = store(row.standard);
        // The record layout checked here: titles in bytes 0 to 42, which keep their 0xA5 bytes;
        // the standard word at 42; options at 44; groups at 80; ten eight-byte part names at 170;
        // and 14 bytes of 0xFF from 250 to 264.
        EXPECT_EQ(bytes(record, 0, 42), std::string(42, '\xA5')) << "titles are not the page's";
        EXPECT_EQ(field(record, 42), row.standard);
        EXPECT_EQ(bytes(record, 44, 80), optionBytes(row.options));
        EXPECT_EQ(bytes(record, 80, 170), groupBytes(row.groups));
        // No row names any parts, so all ten name fields store as seven blanks and a NUL.
        for (int p = 0; p < 10; ++p)
            EXPECT_EQ(bytes(record, 170 + 8 * p, 178 + 8 * p), std::string(7, ' ') + '\0');
        EXPECT_EQ(bytes(record, 250, 264), std::string(14, '\xFF'));

        // Shown on the page after its defaults, the record comes back unchanged.
        const _SAFETY_AUTO first = record;
        // Resetting to defaults before showing makes the round trip depend only on the record.
        // Everything from the standard onwards must store back byte for byte.
        pages->setDefaults(row.standard);
        show(row.standard, record);
        EXPECT_EQ(bytes(store(row.standard), 42, 264), bytes(first, 42, 264));
    }
}

// One stored word, written at its byte offset, and the item its radio group must then show.
struct ShowCase {
    const char *name;
    int standard;
    std::size_t offset;
    std::uint16_t value;
    const char *control;
    int expected;
};

TEST_F(ProfilesTest, RecordsShowTheirValues)
{
    const ShowCase cases[] = {
        {"IEC60601 earth 2", IEC60601, 56, 2, "rad_0PE", 1},       // "At 25 Amps"
        {"IEC60601 earth 7", IEC60601, 56, 7, "rad_0PE", 1},       // "At 25 Amps"
        {"IEC60601 earth 0", IEC60601, 56, 0, "rad_0PE", 2},       // "Skip"
        {"AAMI ES1 earth 2", AAMIES1, 56, 2, "rad_1PE", 1},        // "Skip"
        {"VDE0751 earth 2", VDE0751, 56, 2, "rad_2PE", 0},         // "Measure"
        {"VDE0751 protocol 7", VDE0751, 76, 7, "rad_2Protocol", 0}, // "Alternate Method"
        {"IEC62353 protocol 2", IEC62353, 76, 2, "rad_3Protocol", 2},
        {"VDE0751 polarity 5", VDE0751, 62, 5, "rad_2Polarity", 1},
        {"IEC60601 polarity 5", IEC60601, 62, 5, "rad_0Polarity", 0},
        {"IEC61010 insulation 2", IEC61010, 52, 2, "rad_8Ins", 1}, // "Skip"
        {"IEC61010 insulation 1", IEC61010, 52, 1, "rad_8Ins", 0}, // "Measure"
        {"IEC61010 line 9", IEC61010, 48, 9, "rad_8Line", 0},      // "Measure"
    };
    for (const ShowCase &c : cases) {
        SCOPED_TRACE(c.name);
        _SAFETY_AUTO record = defaultRecord();
        record.standard = static_cast<std::uint16_t>(c.standard);
        // Leakage is set on because, with it off, the page clears its leakage-dependent groups, as
        // the next test shows.
        record.leakageCurrent = 1;
        // The word is copied in at its raw offset, so each case names its field by where it lies
        // in the record rather than by member.
        std::memcpy(reinterpret_cast<char *>(&record) + c.offset, &c.value, 2);
        show(c.standard, record);
        EXPECT_EQ(itemIndex(c.control), c.expected);
    }
}

TEST_F(ProfilesTest, LeakageOffShowsNoSupplyConditionsOrTests)
{
    // With leakage off, the record's supply and test flags are all 1, yet the page selects no item
    // (-1) and ticks no box. The same record with leakage on shows them all.
    _SAFETY_AUTO record = defaultRecord();
    record.leakageCurrent = 0;
    record.devicePower = record.polarity = record.line2 = record.ground = 1;
    record.patientAppliedParts = record.auxiliaryLeakage = record.isolatedIO = record.exposedMetal = 1;
    show(IEC60601, record);
    for (const char *name : {"rad_0DevPower", "rad_0Polarity", "rad_0Line2", "rad_0Gnd"})
        EXPECT_EQ(itemIndex(name), -1) << name;
    for (const char *name : {"chk_0PAP", "chk_0Aux", "chk_0Iso", "chk_0Exp"})
        EXPECT_FALSE(check(name)->isChecked()) << name;
    EXPECT_FALSE(check("chk_0Leak")->isChecked());

    record.leakageCurrent = 1;
    show(IEC60601, record);
    for (const char *name : {"rad_0DevPower", "rad_0Polarity", "rad_0Line2", "rad_0Gnd"})
        EXPECT_EQ(itemIndex(name), 1) << name;
    for (const char *name : {"chk_0PAP", "chk_0Aux", "chk_0Iso", "chk_0Exp"})
        EXPECT_TRUE(check(name)->isChecked()) << name;
    // isVisibleTo checks the label against the page container, so this passes without the window
    // ever being shown.
    EXPECT_TRUE(control<QLabel>("w_0Warning")->isVisibleTo(pages.get()));
}

TEST_F(ProfilesTest, GroupOneIsCorrectedInTheRecordExceptOnAamiBattery)
{
    // Showing a record whose first group is off and empty rewrites the record itself to enabled
    // with one part and ticks the group box. This happens on every standard listed except
    // AAMI-Battery, where both values stay 0.
    struct Case {
        int standard;
        std::uint16_t enabled;
        std::uint16_t count;
        bool groupOneTicked;
    };
    const Case cases[] = {
        {IEC60601, 1, 1, true}, {AAMIES1, 1, 1, true},   {VDE0751, 1, 1, true}, {IEC62353, 1, 1, true},
        {IEC601BAT, 1, 1, true}, {AAMIBAT, 0, 0, false}, {VDEBAT, 1, 1, true},  {IEC353BAT, 1, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.standard);
        _SAFETY_AUTO record = defaultRecord();
        record.standard = static_cast<std::uint16_t>(c.standard);
        record.leakageCurrent = 1;
        record.groups[0].enabled = 0;
        record.groups[0].partCount = 0;
        show(c.standard, record);
        EXPECT_EQ(record.groups[0].enabled, c.enabled);
        EXPECT_EQ(record.groups[0].partCount, c.count);
        // Control names carry the standard's number, so for VDE0751 this builds chk_2g1.
        EXPECT_EQ(check("chk_" + std::to_string(c.standard) + "g1")->isChecked(), c.groupOneTicked);
    }
}

TEST_F(ProfilesTest, AppliedPartsComeBackWithTheirNamesAndTypes)
{
    _SAFETY_AUTO record = defaultRecord();
    record.standard = VDE0751;
    record.leakageCurrent = 1;
    record.patientAppliedParts = 1;
    record.protocol = 1;
    // Unlike the printing helper, this one sets no part range, so store has to derive firstPart
    // and lastPart from the counts.
    const auto group = [&](int g, const char *name, std::uint16_t count, std::uint16_t type) {
        std::memcpy(record.groups[g].name, name, std::strlen(name));
        record.groups[g].enabled = 1;
        record.groups[g].partCount = count;
        record.groups[g].type = type;
    };
    // Group 1 gets parts 0 to 2 and the disabled second group takes none, so the third group gets
    // parts 3 and 4. That is why AP5 shows group 3, type BF and the name at index 4.
    group(0, "ECG", 3, 2);
    group(2, "SPO2", 2, 1);
    std::memcpy(record.appliedPartNames[0], "RA", 2);
    std::memcpy(record.appliedPartNames[4], "FINGER", 6);
    show(VDE0751, record);
    EXPECT_EQ(control<QLineEdit>("name_2g1")->text(), "ECG");
    EXPECT_TRUE(control<QRadioButton>("type_2g1CF")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("type_2g3BF")->isChecked());
    EXPECT_EQ(control<QLabel>("type_2AP5")->text(), "BF");
    EXPECT_EQ(control<QLabel>("group_2AP5")->text(), "3");
    EXPECT_EQ(control<QLineEdit>("name_2AP5")->text(), "FINGER");

    const _SAFETY_AUTO stored = store(VDE0751);
    EXPECT_EQ(stored.groups[0].firstPart, 0);
    EXPECT_EQ(stored.groups[0].lastPart, 2);
    EXPECT_EQ(stored.groups[2].firstPart, 3);
    EXPECT_EQ(stored.groups[2].lastPart, 4);
    EXPECT_EQ(stored.groups[2].type, 1);
    EXPECT_EQ(stored.groups[0].type, 2);
    // AP5 is index 4, at byte 170 + 8 × 4 = 202. Stored names are padded with blanks to seven
    // characters and end in a NUL.
    EXPECT_EQ(bytes(stored, 170 + 32, 178 + 32), std::string("FINGER \0", 8));
    EXPECT_EQ(bytes(stored, 80, 88), std::string("ECG    \0", 8));
}

TEST_F(ProfilesTest, ShowingIec61010LeavesTheOtherSelectorsAlone)
{
    // Each standard has its own selector. Showing IEC61010 sets its selector to item 8, while
    // IEC60601's keeps the 3 set here.
    pages->selector(IEC60601)->setCurrentIndex(3);
    _SAFETY_AUTO record = defaultRecord();
    record.standard = IEC61010;
    show(IEC61010, record);
    EXPECT_EQ(pages->selector(IEC61010)->currentIndex(), 8);
    EXPECT_EQ(pages->selector(IEC61010)->currentText(), "IEC61010");
    EXPECT_EQ(pages->selector(IEC60601)->currentIndex(), 3);
}

TEST_F(ProfilesTest, AControllerWithoutOneOfItsControlsIsNotBuilt)
{
    // Building the IEC61010 controller without its controls throws std::bad_alloc instead of
    // producing an object.
    EXPECT_THROW(Tiec61010(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr),
                 std::bad_alloc);
}

} // namespace
