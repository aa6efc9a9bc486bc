// The items and report text of a MUP line, from hand-made records.

#include "Plugins/Importbridge/Export/MupRecord.h"
#include "Plugins/Importbridge/Export/MupSafetyForm.h"
#include "Plugins/Reportloom/TextTables.h"
#include "tests/ImportbridgeExport/ExportFixture.h"

#include <QLocale>
#include <cstring>
#include <gtest/gtest.h>

using namespace importbridge;
using exporttest::blankRecord;
using exporttest::fixtureSources;

namespace {

// The whole field is zeroed first and at most N bytes are copied. A text of N or more characters
// fills the field with no NUL; the date cases use this to check that readers stop at the field's
// end.
template <std::size_t N> void setText(char (&field)[N], const char *text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

// The form of one test type, its non-empty lines; empty when the type prints nothing.
std::vector<std::string> form(const TEST_REC &record, unsigned type)
{
    // The work area is value-initialized, so lines the generator leaves untouched start with 0 and
    // are dropped. Only a result of 1 counts as printed, and strnlen cuts each line at 53
    // characters, the width of every template line.
    SafetyWorkArea work{};
    std::vector<std::string> lines;
    if (generate_safety_form(record, type, work) == 1)
        for (const SafetyWorkLine &line : work)
            if (line[0] != 0)
                lines.emplace_back(line.data(), strnlen(line.data(), 53));
    return lines;
}

} // namespace

TEST(MupDate, TheThreeStoredLayoutsInAnyCaseWhateverTheLocale)
{
    // The machine's locale has no say in the month names.
    const QLocale previous;
    // The default locale is changed to German to show that month names are matched in English
    // whatever the locale. EXPECT, rather than ASSERT, lets the loop finish even after a failure,
    // so the restore at the end still runs.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    struct Case {
        const char *stored, *expected;
    };
    const Case cases[] = {
        {"Jan 05 2014", "01/05/14"}, {"05 Jan 2014", "01/05/14"}, {"2014 Jan 05", "01/05/14"},
        {"jan 05 2014", "01/05/14"}, {"05 JAN 2014", "01/05/14"}, {"2014 jAn 05", "01/05/14"},
        {"Dec 31 1999", "12/31/99"},
        {"Xyz 05 2014", "Xyz/05/14"}, // an unknown month stays as it stands
        {"", "00/00/"},
        {"Jan 05 20149", "01/05/14"}, // a full field without a NUL: nothing read past it
    };
    for (const Case &c : cases) {
        TEST_REC record{};
        setText(record.date, c.stored);
        EXPECT_EQ(mupDate(record), c.expected) << c.stored;
    }
    QLocale::setDefault(previous);
}

TEST(MupHeader, TechHoursAndSequenceTexts)
{
    // Seconds are shown as hours: 5400 / 3600 gives 1.5, 100 gives 0.0277… rounded to 0.028, and
    // 65535, the largest 16-bit value, gives 18.204.
    for (const auto &[seconds, hours] : std::vector<std::pair<int, const char *>>{{5400, "1.5"}, {100, "0.028"},
                                                                                   {0, "0.0"}, {65535, "18.204"}}) {
        TEST_REC record{};
        record.techTime = static_cast<std::uint16_t>(seconds);
        EXPECT_EQ(techHours(record), hours) << seconds;
    }

    // The image holds 500 titles of 264 bytes, and procedure n's title is at (n - 1) * 264.
    // Procedure 2 is therefore at offset 264, and procedure 500 is the last slot, filled with 'T'
    // and no NUL.
    std::vector<std::uint8_t> procedures(500 * 264, 0);
    std::memcpy(procedures.data() + 264, "Pump, yearly, full", 18);
    std::memset(procedures.data() + 499 * 264, 'T', 264); // a title without its NUL
    struct Case {
        int procedure, autoseq;
        std::string expected;
    };
    // Procedure 0 means no procedure: the autosequence number is printed, or MANUAL TEST when it
    // is also 0. Commas in a title become hyphens. Procedure 3 has an all-zero slot, so its title
    // is empty even though the autosequence is 0.
    const Case cases[] = {
        {2, 12, "Pump- yearly- full"}, {0, 12, "AUTOSEQ 12"}, {0, 0, "MANUAL TEST"},
        {600, 12, ""},                                     // no such procedure: no title
        {500, 0, std::string(42, 'T')},                    // the title stops at its field
        {3, 0, ""},
    };
    for (const Case &c : cases) {
        TEST_REC record{};
        record.procNumber = static_cast<std::uint16_t>(c.procedure);
        record.safetyAutoseq = static_cast<std::uint16_t>(c.autoseq);
        EXPECT_EQ(sequenceText(record, procedures), c.expected) << c.procedure;
    }
    TEST_REC record{};
    record.procNumber = 2;
    EXPECT_EQ(sequenceText(record, {}), "") << "a download without test procedures names none";
    EXPECT_EQ(std::string(reinterpret_cast<char *>(procedures.data() + 264)), "Pump, yearly, full")
        << "the downloaded title itself keeps its commas";
}

TEST(MupLine, QuotesAndLineBreaksInsideAFieldCannotBreakTheLine)
{
    TEST_REC record{};
    // A double quote becomes an apostrophe, and CR and LF each become a space, so "A\"B\r\nC" is
    // written as A'B followed by two spaces and C.
    setText(record.deviceId, "A\"B\r\nC");
    setText(record.description, "say \"hi\"");
    setText(record.ecgComment, "line one\nline two\"");
    // When the ECG flag is set, the ECG comment is an item, and the line's final "~" item comes
    // right after it.
    record.ecgPresent = 1;
    const std::string line = generateMupLine(record, 0, MupSources{});
    EXPECT_NE(line.find("\"A'B  C\","), std::string::npos);
    EXPECT_NE(line.find("\"say 'hi'\","), std::string::npos);
    EXPECT_NE(line.find("\"line one line two'\",\"~\","), std::string::npos);
    EXPECT_EQ(line.find('\r'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    // Every item is quoted: the quotes pair up, so the line splits into exactly its items.
    EXPECT_EQ(std::count(line.begin(), line.end(), '"') % 2, 0);
    EXPECT_EQ(line.substr(line.size() - 4), ",\"~\"");
}

TEST(MupLine, AnEmptyReportLineIsTheBareEndItem)
{
    // An empty report line is written as the "~" item alone, not as an empty quoted item.
    EXPECT_EQ(mupLine({"a"}, {"", "COMMENT:"}, {"z"}), "\"a\",\"~\",\"COMMENT:\",\"~\",\"z\",\"~\"");
}

TEST(MupSafetyForm, EveryBlockOfTheTemplateIsInItsPlace)
{
    // The first line of each of the 15 blocks, as the form fillers expect them.
    const std::pair<int, const char *> starts[] = {
        {0, "SAFETY TEST SETTINGS"}, {15, "INSULATION RESISTANCE TEST"}, {18, "PROTECTIVE EARTH TEST"},
        {34, "EARTH LEAKAGE TEST"}, {49, "RISK CURRENT TEST - EARTH"}, {51, "DEVICE LEAKAGE TEST"},
        {55, "DEVICE LEAKAGE TEST"}, {58, "ENCLOSURE LEAKAGE TEST (uArms):"},
        {75, "POINT-TO-POINT LEAKAGE TEST (uArms):"}, {77, "PATIENT LEAKAGE TEST"}, {100, "PATIENT LEAKAGE TEST"},
        {111, "PATIENT LEAKAGE TEST"}, {126, "PATIENT LEAKAGE TEST"}, {135, "AUXILIARY LEAKAGE TEST"},
        {154, "AUXILIARY LEAKAGE TEST"}};
    // rfind(title, 0) == 0 is a starts-with check, so each block line may have padding after its
    // title.
    for (const auto &[line, title] : starts)
        EXPECT_EQ(std::string(MUP_SAFETY_FORM[line]).rfind(title, 0), 0u) << line;
    EXPECT_STREQ(MUP_SAFETY_FORM[164], "--:SF MIO    (---)       -     ---                   ");
    // Every template line is exactly 53 characters, which is the width form() cuts at.
    for (const auto &line : MUP_SAFETY_FORM)
        EXPECT_EQ(std::strlen(line), 53u);
}

TEST(MupSafetyForm, SettingsOfEveryKindOfStandard)
{
    // With standard 8 and class 0, the settings block has 14 non-empty lines and CLASS shows I.
    TEST_REC iec61010 = blankRecord();
    iec61010.standard = 8;
    iec61010.eqClass = 0;
    const auto lines = form(iec61010, 0);
    ASSERT_EQ(lines.size(), 14u) << "IEC61010 has no applied parts insulation line";
    EXPECT_EQ(lines[2], "AUTOSEQ.: --                      CLASS: I           ");

    TEST_REC battery = blankRecord();
    battery.standard = 5;
    battery.eqClass = 1;
    battery.groundFault = 1;
    battery.insulationAp = 5;
    battery.insulationApLimit = 20;
    // Insulation values are in tenths of a megohm: 5 prints as 0.5 and 20 as 2.0, and 0.5 is below
    // the 2.0 limit, so the result is FAIL. The line of 53 spaces stays because form() drops only
    // lines that begin with NUL.
    EXPECT_EQ(form(battery, 0), (std::vector<std::string>{
                                    "SAFETY TEST SETTINGS                                 ",
                                    "STANDARD: AAMI-BAT               LIMITS: PER STANDARD",
                                    "AUTOSEQ.: --                      CLASS: II          ",
                                    std::string(53, ' '),
                                    "INSULATION RESISTANCE TEST                           ",
                                    "                       VALUE  LIMIT   UNITS          ",
                                    "APPLIED PTS TO GROUND:   0.5    2.0 MEGOHMS  FAIL    ",
                                }));

    // Values the tables have no entry for print blanks of their field's width.
    TEST_REC unknown = blankRecord();
    // Standard 9, class 3 and limits 2 have no table entry, so each prints blanks of its field's
    // width. Autosequence 4 prints as two digits, 04, where a blank record shows --.
    unknown.standard = 9;
    unknown.eqClass = 3;
    unknown.limits = 2;
    unknown.safetyAutoseq = 4;
    unknown.groundFault = 1;
    const auto odd = form(unknown, 0);
    ASSERT_EQ(odd.size(), 15u);
    EXPECT_EQ(odd[1], "STANDARD:                        LIMITS:             ");
    EXPECT_EQ(odd[2], "AUTOSEQ.: 04                      CLASS:             ");
    EXPECT_EQ(odd[4], "GROUND FAULT: FAIL                                   ");
}

TEST(MupSafetyForm, ProtectiveEarthListsAtMostTenTests)
{
    TEST_REC record = blankRecord();
    record.peCount = 12;
    record.peLimit = 200;
    record.peFlags = 0x06; // line cord and point to point
    record.peOffset = 15;
    // Test k measures 100 + 20k: k = 0 gives 0.100, which passes, and k = 9 gives 0.280, above the
    // 0.200 limit, which fails.
    for (int k = 0; k < 10; ++k)
        record.pe[k] = static_cast<std::uint16_t>(100 + 20 * k);
    const auto lines = form(record, 1);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[1], "LIMIT:   0.200 OHMS            MULTIPLE PE TEST: NO  ");
    EXPECT_EQ(lines[2], "OFFSET:  0.015 OHMS              LINE CORD TEST: YES ");
    EXPECT_EQ(lines[4], "                                NUMBER OF TESTS: 12  ");
    EXPECT_EQ(lines[6], "LINE CORD      0.100 OHMS  PASS    " + std::string(18, ' '));
    EXPECT_EQ(lines[7], "POINT-TO-PT    0.120 OHMS  PASS    " + std::string(18, ' '));
    EXPECT_EQ(lines[15], "POINT-TO-PT    0.280 OHMS  FAIL    " + std::string(18, ' '));
    // A blank record prints no protective earth block at all.
    EXPECT_TRUE(form(blankRecord(), 1).empty());
}

TEST(MupSafetyForm, PatientAndAuxiliaryTitlesCarryNoDeviceId)
{
    TEST_REC record = blankRecord();
    setText(record.deviceId, "DEVICE-1");
    record.standard = 0;
    record.appliedPartPresent = 1;
    record.auxPresent = 1;
    // groups[1] prints as GROUP: 2. The name byte \x01 is not a letter, so it prints as a blank
    // after ECG.
    record.groups[1] = APPLIED_PART_GROUP{"ECG\x01", 1, 2, 0, 1, 7};
    setText(record.partNames[1], "LA");
    record.leakage.iec60601.patientRms[1][0] = PATIENT_LEAKAGE{12, 10, static_cast<std::uint16_t>(0x4001 | 0x4000)};
    const auto patient = form(record, 5);
    ASSERT_FALSE(patient.empty());
    EXPECT_EQ(patient[0], MUP_SAFETY_FORM[77]);
    EXPECT_EQ(patient[1], "GROUP: 2 ECG       NO. AP: 02    TYPE:               ")
        << "a group type above 2 prints blanks; a name byte outside the letters a blank";
    EXPECT_EQ(patient[4], " 01   NP:NC      (ON /--/---)     12     10  FAIL    ");
    const auto auxiliary = form(record, 10);
    ASSERT_FALSE(auxiliary.empty());
    EXPECT_EQ(auxiliary[0], MUP_SAFETY_FORM[135]);
    EXPECT_EQ(auxiliary[1], "PART: 02 LA                      TYPE:               ");
    EXPECT_TRUE(form(record, 4).empty()) << "group 1 is not in use";
}

TEST(MupEcg, StepsWithTheirWaveScaleAndResult)
{
    TEST_REC record{};
    record.ecgAutoseq = 4;
    // Step index 0 prints as 01 and index 9 as 10; the zeroed steps in between print nothing. Code
    // 121 has no wave name, so its code is printed, and the unknown result 'Z' leaves the scale
    // and result columns blank.
    record.ecgSteps[0] = ECG_STEP{41, 'P'};
    record.ecgSteps[9] = ECG_STEP{121, 'Z'};
    setText(record.ecgComment, "ok");
    EXPECT_EQ(generateECG(record), (ReportLines{
                                       "ECG TEST --------------------------------------------",
                                       "AUTOSEQ.: 4",
                                       "STEP ---------- WAVEFORM -----------   SCALE   RESULT",
                                       "01   " + std::string(TESTREC_WAVE_NAMES[0]) + "   " + " 2mV " + "   " + " PASS ",
                                       "10   Unknown waveform (code 121)    " + std::string("   ") + "     " + "   " + "      ",
                                       "",
                                       "COMMENT:",
                                       "ok",
                                   }));
    TEST_REC none{};
    // The six lines are the three headings, the empty line, COMMENT: and the empty comment.
    EXPECT_EQ(generateECG(none).size(), 6u) << "no steps: the headings, the empty line, the comment";
}

TEST(MupProcedure, StepsCountEveryIndexAndSkipWhatWasNotReceived)
{
    // Items 8 to 12 are asked for, but the count is 10, so only items 8 and 9 are read. Item 8 is
    // counted as step 01; item 9 has step 0 and is skipped.
    MupSources sources = fixtureSources();
    sources.kvi.itemCount = 10;
    sources.items.assign(10, PR_DATA{1, 'P', "measured"});
    sources.items[9] = PR_DATA{0, 'P', "no step"};
    TEST_REC record{};
    record.procType = 13;
    record.procNumber = 7;
    record.firstItem = 8;
    record.lastItem = 12;
    const ReportLines lines = generateProcData(record, sources);
    EXPECT_EQ(lines, (ReportLines{
                         "",
                         "PROCEDURE ----------------------------------------------",
                         "PROCEDURE TYPE: Unknown (type 13)",
                         "PROCEDURE No.:  007",
                         "STEP ---------------- TASK ------------------     RESULT",
                         "01  Inspect housing",
                         "       measured...PASS",
                     }))
        << "item 9 has no step, items 10-12 lie past the count";

    // A step counter above 99 prints all its digits; a step past both tables is the blank
    // instruction; an item past the items received is skipped even when the count says more.
    sources.kvi.itemCount = 200;
    // Only 150 items are received although the count says 200, so indexes 150 to 199 are skipped.
    // The 120 items before index 120 are counted, which makes it step 121, but they print no
    // lines, as the size of 7 shows.
    sources.items.assign(150, PR_DATA{40000, 'F', "x"});
    sources.items[120] = PR_DATA{2000, 'F', "past the table"};
    record.firstItem = 0;
    record.lastItem = 199;
    const ReportLines many = generateProcData(record, sources);
    ASSERT_EQ(many.size(), 5u + 2u);
    EXPECT_EQ(many[5], "121  " + std::string(41, ' '));
    EXPECT_EQ(many[6], "       past the table...FAIL");

    MupSources withoutTables = fixtureSources();
    // With empty instruction tables, no step line is printed, only the five headings.
    withoutTables.instructions = InstructionTables{};
    record.firstItem = 0;
    record.lastItem = 2;
    EXPECT_EQ(generateProcData(record, withoutTables).size(), 5u) << "without tables only the headings";
}
