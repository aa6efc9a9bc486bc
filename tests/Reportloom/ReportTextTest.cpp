// The report text of a record: the number functions, the safety form's rules, the sections, and
// golden reports of the fixture records compared byte for byte.

#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/SafetyForm.h"
#include "Plugins/Reportloom/TextTables.h"
#include "tests/Reportloom/ReportloomFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

// A line with a zero first byte was cleared by generate_safety_form and shows as "(erased)".
// Otherwise at most 53 bytes are read, because a form line need not carry a NUL.
std::string line(const SafetyWorkArea &work, int n)
{
    return work[n][0] ? std::string(work[n].data(), strnlen(work[n].data(), 53)) : std::string("(erased)");
}

// The work area starts zeroed for each call. When asked, shown receives generate_safety_form's
// result, which the tests treat as 1 when the section is shown and 0 when it is not.
SafetyWorkArea form(const TEST_REC &record, unsigned section, int *shown = nullptr)
{
    SafetyWorkArea work{};
    const int result = generate_safety_form(record, section, work, TESTREC_SAFETY_FORM, SAFETY_FORM_LINES);
    if (shown)
        *shown = result;
    return work;
}

// CRLF follows every line, the last one included, so the text matches the golden files byte for
// byte.
std::string joined(const ReportLines &lines)
{
    std::string text;
    for (const std::string &l : lines)
        text += l + "\r\n";
    return text;
}

TEST(ReportNumbers, Formatting)
{
    struct Two {
        unsigned value;
        const char *text;
    };
    // byte_to_2digits zero-pads to two digits and prints "**" for 100 and above.
    for (const Two &c : {Two{0, "00"}, Two{7, "07"}, Two{99, "99"}, Two{100, "**"}, Two{65535, "**"}}) {
        char out[3];
        byte_to_2digits(c.value, out);
        EXPECT_STREQ(out, c.text) << c.value;
    }
    // word_to_str right-aligns in five columns and prints "*****" past 65535.
    for (const Two &c : {Two{0, "    0"}, Two{5, "    5"}, Two{123, "  123"}, Two{65535, "65535"}, Two{100000, "*****"}}) {
        char out[6];
        word_to_str(c.value, out);
        EXPECT_STREQ(out, c.text) << c.value;
    }
    struct Decimal {
        unsigned value, kind;
        const char *text;
    };
    // The kind selects 1, 2 or 3 decimals in a 6-wide field. For example, 2301 with kind 0 gives "
    // 230.1", and 123 with kind 2 gives " 0.123".
    for (const Decimal &c : {Decimal{5, 0, "   0.5"}, Decimal{5, 1, "  0.05"}, Decimal{5, 2, " 0.005"},
                             Decimal{123, 2, " 0.123"}, Decimal{2301, 0, " 230.1"}, Decimal{0, 1, "  0.00"},
                             Decimal{12345, 0, "1234.5"}, Decimal{65535, 2, "65.535"}}) {
        EXPECT_EQ(decimalText(c.value, c.kind), c.text) << c.value << " kind " << c.kind;
    }
    std::string s = "7";
    padSpace(s, 3);
    EXPECT_EQ(s, "  7");
    s = "5";
    padZero(s, 3);
    EXPECT_EQ(s, "005");
    // Both pad functions only widen: "1234" stays as it is at width 3, with nothing cut.
    s = "1234";
    padZero(s, 3);
    EXPECT_EQ(s, "1234");
    EXPECT_EQ(secondsToTime(754), "00:12:34");
    EXPECT_EQ(secondsToTime(0), "00:00:00");
    // 360000 seconds is 100 hours, and the hours field grows past two digits instead of wrapping.
    EXPECT_EQ(secondsToTime(360000), "100:00:00");
}

// ECG results are 6-wide words and procedure results are bare words. Only procedure results know
// 'K' (OK), and unknown codes give blanks or an empty string.
TEST(ReportNumbers, ResultsAndTasks)
{
    const char results[] = {'P', 'F', 'S', 'C', 'K', 'X', 0};
    const char *ecg[] = {" PASS ", " FAIL ", " SKIP ", "REPAIR", "      ", "      ", "      "};
    const char *proc[] = {"PASS", "FAIL", "SKIP", "REPAIR", "OK", "", ""};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(ecgResult(results[i]), ecg[i]) << i;
        EXPECT_EQ(procResult(results[i]), proc[i]) << i;
    }
    // Only kind 'M' drops the text up to its tab. Other kinds keep the tab, and 'M' without a tab
    // keeps everything.
    EXPECT_EQ(getProcTask('K', "Check\thousing"), "Check\thousing");
    EXPECT_EQ(getProcTask('M', "Volts\tMeasure the volts"), "Measure the volts");
    EXPECT_EQ(getProcTask('M', "No tab here"), "No tab here");
    char unended[42];
    std::memset(unended, 'x', sizeof unended);
    // With 42 bytes and no NUL, the task stops at 42 characters rather than reading on.
    EXPECT_EQ(getProcTask('A', unended).size(), 42u);
    // The empty entry, 41 bytes 0xFF and a NUL, has no task; a text the analyzer wrote short stops
    // where its unwritten bytes begin.
    const std::string empty = std::string(41, '\xFF') + '\0';
    EXPECT_EQ(getProcTask(0, empty.data()), "");
    EXPECT_EQ(getProcTask('K', "Check\xFF\xFF"), "Check");
    EXPECT_EQ(getProcTask('M', "Volts\tMeasure\xFF"), "Measure");
}

// Record 0's PE values are shown with three decimals against a limit of 100: 123 gives " 0.123",
// which is over the limit and FAILs, while 98 PASSes.
TEST(SafetyForm, ProtectiveEarthEdges)
{
    TEST_REC r = fixtureRecords()[0]; // limit 100 mOhm, two tests: 123 and 98, multiple PE
    int shown = 0;
    const SafetyWorkArea work = form(r, 1, &shown);
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(line(work, 6).substr(14, 6), " 0.123");
    EXPECT_EQ(line(work, 6).substr(27, 8), "FAIL    ");
    EXPECT_EQ(line(work, 7).substr(14, 6), " 0.098");
    EXPECT_EQ(line(work, 7).substr(27, 8), "PASS    ");
    EXPECT_EQ(line(work, 1).substr(49, 3), "YES");
    EXPECT_EQ(line(work, 3).substr(9, 8), "25A AC  ");
    EXPECT_EQ(line(work, 4).substr(49, 2), "02");
    EXPECT_EQ(line(work, 8), "(erased)");

    r.peCount = 0;
    form(r, 1, &shown);
    EXPECT_EQ(shown, 0);
    // More tests than the form holds: the count is shown, ten are listed.
    r.peCount = 12;
    for (std::uint16_t &value : r.pe)
        value = 50;
    const SafetyWorkArea many = form(r, 1);
    EXPECT_EQ(line(many, 4).substr(49, 2), "12");
    EXPECT_EQ(line(many, 15).substr(14, 6), " 0.050");
    r.peCount = 150;
    // A count of 150 passes through byte_to_2digits and prints "**".
    EXPECT_EQ(line(form(r, 1), 4).substr(49, 2), "**");
}

TEST(SafetyForm, LeakageTitlesDashesAndConditions)
{
    TEST_REC r = fixtureRecords()[0];
    const SafetyWorkArea iec = form(r, 2);
    EXPECT_EQ(line(iec, 5), TESTREC_SAFETY_FORM[37]) << "an unmeasured record keeps its dashes";
    EXPECT_EQ(line(iec, 2).substr(15, 3), "ON ");
    EXPECT_EQ(line(iec, 2).substr(19, 3), "APO");
    EXPECT_EQ(line(iec, 4).substr(19, 3), "APE");
    EXPECT_EQ(line(iec, 2).substr(25, 5), "  120");
    EXPECT_EQ(line(iec, 2).substr(45, 8), "PASS    ");
    EXPECT_EQ(line(iec, 9).substr(19, 3), "MIO");
    EXPECT_EQ(line(iec, 0), TESTREC_SAFETY_FORM[32]);

    r.standard = 1; // AAMI-ES1
    const SafetyWorkArea aami = form(r, 2);
    EXPECT_EQ(line(aami, 0), TESTREC_SAFETY_FORM[47]);
    EXPECT_EQ(line(aami, 7), TESTREC_SAFETY_FORM[48]);
    EXPECT_NE(line(aami, 0).find("EARTH RISK CURRENT"), std::string::npos);
    EXPECT_NE(line(aami, 7).find("ENCLOSURE RISK CURRENT"), std::string::npos);
    EXPECT_EQ(line(aami, 10), "(erased)");
    EXPECT_EQ(line(aami, 13), "(erased)");
}

// Sections 4, 5 and 6 are patient groups 1 to 3. The header carries the device ID, and the group
// line shows the name, part count and type in fixed columns.
TEST(SafetyForm, PatientGroupsTypeBNamesAndBattery)
{
    TEST_REC r = fixtureRecords()[0];
    const SafetyWorkArea group1 = form(r, 4);
    EXPECT_EQ(line(group1, 0).substr(23, 4), "AB12");
    EXPECT_EQ(line(group1, 1).substr(7, 1), "1");
    EXPECT_EQ(line(group1, 1).substr(9, 7), "ECG    ");
    EXPECT_EQ(line(group1, 1).substr(27, 2), "02");
    EXPECT_EQ(line(group1, 1).substr(39, 14), "CF ISOLATED   ");
    EXPECT_EQ(line(group1, 5).find("SF MAP") != std::string::npos, true);

    // A type B group has no SF MAP lines. Lower-case letters in a group name print as blanks.
    r.groups[0].type = 0; // type B: no SF MAP lines
    std::strcpy(r.groups[0].name, "ecg");
    const SafetyWorkArea typeB = form(r, 4);
    for (int n = 0; n < SAFETY_WORK_LINES; ++n)
        EXPECT_EQ(line(typeB, n).find("SF MAP"), std::string::npos) << n;
    EXPECT_EQ(line(typeB, 1).substr(9, 7), "       ") << "lower case shows as blanks";

    int shown = 1;
    form(r, 6, &shown); // group 3 is not in use
    EXPECT_EQ(shown, 0);

    r.standard = 4; // IEC601-BAT
    const SafetyWorkArea battery = form(r, 0);
    int kept = 0;
    for (int n = 0; n < SAFETY_WORK_LINES; ++n)
        kept += battery[n][0] != 0;
    EXPECT_EQ(kept, 6);
    EXPECT_EQ(line(battery, 4), TESTREC_SAFETY_FORM[14]);
}

// For standards 3 and 7, the DC lines leave the columns from 37 onward blank by either method.
// Erased lines are skipped, and the rms lines keep their limits.
TEST(SafetyForm, Iec62353ShowsNoDcLimitColumns)
{
    TEST_REC r = fixtureRecords()[1]; // VDE0751, direct method, one type BF group
    for (unsigned standard : {3u, 7u}) {
        for (unsigned direct : {1u, 0u}) {
            r.standard = static_cast<std::uint16_t>(standard);
            r.directMethod = static_cast<std::uint16_t>(direct);
            int shown = 0;
            const SafetyWorkArea work = form(r, 4, &shown);
            ASSERT_EQ(shown, 1);
            for (int n : direct ? std::vector<int>{10, 12, 14} : std::vector<int>{7, 8}) {
                if (line(work, n) != "(erased)") {
                    EXPECT_EQ(line(work, n).substr(37), std::string(16, ' ')) << standard << "/" << direct << " line " << n;
                }
            }
            EXPECT_NE(line(work, direct ? 5 : 4).substr(37), std::string(16, ' ')) << "the rms lines keep their limits";
        }
    }
}

// Filling the record with 0xFF makes every word 65535, so every table index is out of range. The
// output must still come out, with blanks and lines no longer than 53.
TEST(SafetyForm, OutOfRangeValuesGiveBlanksNeverAReadPastATable)
{
    TEST_REC r{};
    std::memset(&r, 0xFF, sizeof r);
    ReportLines lines;
    generateSafety(r, lines); // every word 0xFFFF: standard, class, group types and counts out of range
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[1].substr(10, 10), std::string(10, ' '));
    EXPECT_EQ(find_part_assignment(r, 3), NO_PART_ASSIGNMENT);
    // With firstPart 0 and lastPart still 65535, group 1's range covers part 3.
    r.groups[1].firstPart = 0;
    EXPECT_EQ(find_part_assignment(r, 3), 1u);
    TEST_REC none{};
    EXPECT_EQ(find_part_assignment(none, 3), NO_PART_ASSIGNMENT);
    for (const std::string &l : lines)
        EXPECT_LE(l.size(), 53u);
}

// Type 13 is past the sequence table and prints as Unknown. The number is zero-padded to "007".
// Each shown item adds two lines after the seven header lines.
TEST(ReportText, ProcedureStepsUseOnlyReceivedItemsAndKnownEntries)
{
    TEST_REC r{};
    r.procPresent = 1;
    r.procType = 13;
    r.procNumber = 7;
    r.firstItem = 0;
    r.lastItem = 7; // one past the seven items
    InstructionTables tables;
    tables.masterPresent = true;
    InstructionRecord visual{};
    visual[0] = 'A';
    visual[1] = 'K';
    std::memcpy(visual.data() + 2, "Check housing", 13);
    tables.master = {visual, visual, visual}; // steps 1..3 known, 5 beyond the table
    const std::vector<PR_DATA> items = fixtureItems();
    ReportLines lines;
    generateProcData(identificationWith(1, 7), r, items, tables, lines);
    EXPECT_EQ(lines[3], "PROCEDURE TYPE: Unknown (type 13)");
    EXPECT_EQ(lines[4], "PROCEDURE No.:  007");
    // Items 0, 1, 2 (proprietary, no table), 4 (step 3), 6 (step 5, beyond): items 3 and 5 name nothing.
    const std::vector<std::string> steps(lines.begin() + 7, lines.end());
    ASSERT_EQ(steps.size(), 10u);
    EXPECT_EQ(steps[0], "  1  Check housing");
    EXPECT_EQ(steps[1], "       Visual OK...PASS");
    EXPECT_EQ(steps[4], "  3  " + std::string(41, ' ')) << "no proprietary table: the blank instruction";
    EXPECT_EQ(steps[5], "       ...SKIP");
    EXPECT_EQ(steps[6], "  5  Check housing");
    EXPECT_EQ(steps[8], "  7  " + std::string(41, ' ')) << "an entry past the table: the blank instruction";
    EXPECT_EQ(steps[9], "       42.0 C...PASS");

    // Reversed or huge ranges read nothing that was not received.
    r.firstItem = 65535;
    r.lastItem = 0;
    lines.clear();
    generateProcData(identificationWith(1, 7), r, items, tables, lines);
    // A reversed range adds no step lines, only the seven header lines.
    EXPECT_EQ(lines.size(), 7u);
    r.firstItem = 0;
    r.lastItem = 65535;
    lines.clear();
    generateProcData(identificationWith(1, 65535), r, items, tables, lines);
    // Even when the identification claims 65535 items, only the seven received items are read,
    // giving the same ten step lines.
    EXPECT_EQ(lines.size(), 7u + 10u);
}

class ReportFilesTest : public ReportloomTest {};

// Without mit.tmp, no steps are printed. With it, steps are named and pit.tmp is never created. A
// directory at pit.tmp raises the error box and prints no steps.
TEST_F(ReportFilesTest, TablesAreReadFromTheDownloadedFilesWithoutAPlaceholder)
{
    TEST_REC r = fixtureRecords()[0];
    const std::vector<PR_DATA> items = fixtureItems();
    ReportLines lines;
    generateProcDataFromFiles(identificationWith(3, 7), r, items, lines);
    EXPECT_EQ(lines.size(), 7u) << "no mit.tmp: no step lines";

    writeFile("Data/mit.tmp", fixtureBytes("uin.bin"));
    lines.clear();
    generateProcDataFromFiles(identificationWith(3, 7), r, items, lines);
    EXPECT_FALSE(exists("Data/pit.tmp")) << "a missing proprietary table is not made up";
    EXPECT_EQ(lines[7], "  1  Check housing");
    EXPECT_EQ(lines[11], "  3  " + std::string(41, ' '));

    writeFile("Data/pit.tmp/inside", "a directory where the table belongs");
    lines.clear();
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred opening Instruction data file.", "Error Generating Procedure Data", kv::MB_ICONSTOP);
    generateProcDataFromFiles(identificationWith(3, 7), r, items, lines);
    boxes.verify();
    EXPECT_EQ(lines.size(), 7u);
}

// A proprietary table shorter than the analyzer's 1488 entries (a file cut short): steps within it are
// named, a step past its end and the last proprietary step read the blank instruction, never past it.
TEST_F(ReportFilesTest, StepsPastAShortProprietaryTableAreBlank)
{
    // pri-2.bin holds two proprietary entries, so steps 3 and 4 read the blank 41-space
    // instruction.
    writeFile("Data/mit.tmp", fixtureBytes("uin.bin"));
    writeFile("Data/pit.tmp", fixtureBytes("pri-2.bin"));
    const std::string bytes = fixtureBytes("pdi-pri-4.bin");
    std::vector<PR_DATA> items(bytes.size() / sizeof(PR_DATA));
    ASSERT_EQ(items.size(), 4u);
    std::memcpy(items.data(), bytes.data(), bytes.size());
    TEST_REC r{};
    r.procPresent = 1;
    r.firstItem = 0;
    r.lastItem = 3;
    ReportLines lines;
    generateProcDataFromFiles(identificationWith(1, 4), r, items, lines);
    const std::vector<std::string> steps(lines.begin() + 7, lines.end());
    const std::string blank = std::string(41, ' ');
    EXPECT_EQ(steps, (std::vector<std::string>{"  1  Analyzer self test", "       Self test...PASS",
                                               "  2  Lead-off detection", "       Leads...FAIL",
                                               "  3  " + blank, "       past the short table...SKIP",
                                               "  4  " + blank, "       last proprietary step...PASS"}));
}

// Code 200 is unknown, so it prints as "Unknown waveform (code 200)" with a blank scale. The
// lambda rebuilds a line from the number, the wave padded to 31, the scale and the result.
TEST(ReportText, ECGSectionAndUnknownCodes)
{
    TEST_REC r = fixtureRecords()[0];
    r.ecgSteps[5].code = 200;
    r.ecgSteps[5].result = 'P';
    ReportLines lines;
    generateECG(r, lines);
    EXPECT_EQ(lines[1], "                   ECG AUTOSEQ: 2");
    const auto step = [](const char *number, std::string wave, const char *scale, const char *result) {
        wave.resize(31, ' ');
        return std::string(number) + "  " + wave + "   " + scale + "   " + result;
    };
    EXPECT_EQ(lines[4], step("  1", "DC Pulse, 4 seconds", " 1mV ", " PASS "));
    EXPECT_EQ(lines[5], step("  2", "DC Pulse, 4 seconds", " 2mV ", " FAIL "));
    EXPECT_EQ(lines[6], step("  3", "Missed Beat at 120 BPM (MB120)", "0.5mV", " SKIP "));
    EXPECT_EQ(lines[8], step("  6", "Unknown waveform (code 200)", "     ", " PASS "));
    EXPECT_EQ(lines.back(), "Leads checked");
}

// The index 41 prints as record No. 42. The report has 1 banner line, 17 header lines and 7
// closing lines, and a zero verdict reads as failed.
TEST(ReportText, ARecordWithNoSectionHasBannerHeaderAndClosingLines)
{
    TEST_REC r{};
    std::strcpy(r.deviceId, "EMPTY1");
    const ReportLines lines = generateRecordReport(identificationWith(1, 0), r, 41, {}, InstructionTables{});
    EXPECT_EQ(lines.front(), "***************** TEST RECORD No. 42 *****************");
    EXPECT_EQ(lines.size(), 1u + 17u + 7u);
    EXPECT_EQ(lines[lines.size() - 6], "DEVICE ID: EMPTY1");
    EXPECT_EQ(lines[lines.size() - 5], "THIS EQUIPMENT HAS FAILED");
}

// The fixture records' reports, read through once by a person and kept as golden files: the three
// records of the download fixture, then one record for each other layout of the safety section.
TEST(ReportText, GoldenReportsOfTheFixtureRecords)
{
    struct Golden {
        const char *records;
        std::vector<std::string> names;
    };
    const std::vector<Golden> goldens = {
        {"rec-3.bin", {"record-1", "record-2", "record-3"}},
        {"rec-standards.bin", {"aami-es1", "vde0751-alternative", "iec62353-direct", "iec601-bat"}},
    };
    const std::vector<PR_DATA> items = fixtureItems();
    InstructionTables tables;
    tables.masterPresent = true;
    const std::string uin = fixtureBytes("uin.bin"), pri = fixtureBytes("pri.bin");
    // Each instruction record is 44 bytes, so the tables are sized from the file length.
    tables.master.resize(uin.size() / 44);
    std::memcpy(tables.master.data(), uin.data(), uin.size());
    tables.proprietary.resize(pri.size() / 44);
    std::memcpy(tables.proprietary.data(), pri.data(), pri.size());
    for (const Golden &golden : goldens) {
        const std::vector<TEST_REC> records = fixtureRecords(golden.records);
        ASSERT_EQ(golden.names.size(), records.size()) << golden.records;
        for (int d = 0; d < static_cast<int>(records.size()); ++d) {
            const std::string name = "golden/" + golden.names[d] + ".txt";
            const std::string text =
                joined(generateRecordReport(identificationWith(3, 7), records[d], d, items, tables));
            // With KV_WRITE_GOLDEN set, the current output is written over the golden file before
            // the comparison, so that run compares the text with itself.
            if (std::getenv("KV_WRITE_GOLDEN"))
                std::ofstream(kvtest::fixturePath("Reportloom/" + name), std::ios::binary) << text;
            EXPECT_EQ(text, fixtureBytes(name)) << name;
        }
    }
}

} // namespace
