// Printing safety autosequences on the recording printer, and the print choice form.

#include "Plugins/Guardplan/SafetyAutoRecord.h"
#include "Plugins/Guardplan/printing.h"
#include "PluginComponents/TPrintSequence.h"
#include "INSTR/SequencePrinting.h"
#include "tests/support/RecordingPrinter.h"

#include <QFile>
#include <QGroupBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using Page = kvtest::RecordingPrinter::Page;

// Every record starts from setSafetyAutoDefault, so any field a case leaves alone keeps the
// plug-in's default. That is where the "(unused)" title and the blank part names in the expected
// lines come from. Only the standard is overwritten.
_SAFETY_AUTO sequence(std::uint16_t standard)
{
    _SAFETY_AUTO r;
    setSafetyAutoDefault(&r);
    r.standard = standard;
    return r;
}

// Marks group g enabled and gives it count consecutive parts starting at index first. For first 4
// and count 3, lastPart is 4 + 3 - 1 = 6, and the print numbers these parts one-based as AP 5 to
// AP 7. Every caller passes a count of at least one.
void group(_SAFETY_AUTO &r, int g, const char *name, std::uint16_t count, std::uint16_t first, std::uint16_t type)
{
    // Copies the name without its terminator. A shorter name leaves the rest of the default field
    // in place, an eight-character name fills the whole field, and an empty name copies nothing.
    std::memcpy(r.groups[g].name, name, std::strlen(name));
    r.groups[g].enabled = 1;
    r.groups[g].partCount = count;
    r.groups[g].firstPart = first;
    r.groups[g].lastPart = static_cast<std::uint16_t>(first + count - 1);
    r.groups[g].type = type;
}

// Names are printed by "%8.8s": right-aligned in eight places, so a stored name of seven characters
// gets one blank in front.
// The texts below the heading (lines 4 on) of the first page, with the bold ones marked "*".
std::vector<std::string> bodyLines(const kvtest::RecordingPrinter &printer)
{
    std::vector<std::string> lines;
    // Walks every page, so the lines of a body that runs onto later pages follow in order. Only
    // clipped texts are taken, which is what separates body lines from the heading's texts, and a
    // bold one gets a "*" in front.
    for (const auto &page : printer.pages())
        for (const auto &t : page.texts)
            if (t.clipped)
                lines.push_back((t.font.Style & kv::fsBold ? "*" : "") + t.text);
    return lines;
}

// The two title lines of a default record, each printed at its full width of twenty characters:
// eight letters and twelve blanks, then twenty blanks.
const std::string Unused = std::string("(unused)") + std::string(12, ' ');
const std::string Blank = std::string(20, ' ');

// One record and, in order, every body line its print is expected to produce.
struct BodyCase {
    const char *name;
    _SAFETY_AUTO record;
    std::vector<std::string> lines;
};

TEST(SafetyPrinting, OneSequenceOfEachProfile)
{
    _SAFETY_AUTO iec = sequence(IEC60601);
    // A protective-earth value of 2 prints as "Measured At 25 Amps".
    iec.protectiveEarth = 2;
    iec.leakageCurrent = 1;
    iec.patientAppliedParts = iec.exposedMetal = 1;
    iec.polarity = 1;
    // Parts 4 to 6 use the names at indices 4, 5 and 6. "RA" over a field of seven blanks prints
    // as " RA     " under %8.8s, the untouched index 5 prints as eight blanks, and LONGNAME prints
    // in full.
    group(iec, 0, "ECG", 3, 4, 2);
    group(iec, 2, "NOTSHOWN", 1, 7, 1); // group 2 is off: the list stops there
    std::memcpy(iec.appliedPartNames[4], "RA", 2);
    std::memcpy(iec.appliedPartNames[6], "LONGNAME", 8);

    _SAFETY_AUTO aami = sequence(AAMIBAT);
    // Under AAMI-Battery, device power 1 reads "On/Off" and group type 0 reads "Non-Isolated". The
    // same type 0 reads "BF" under VDE Battery below, so the type's wording depends on the
    // standard.
    aami.devicePower = 1;
    aami.auxiliaryLeakage = 1;
    group(aami, 0, "LEADS", 1, 0, 0);

    _SAFETY_AUTO vde = sequence(VDE0751);
    vde.userLimits = 1;
    vde.leakageCurrent = 1;
    // A protocol value of 7 prints as "Alternate Method", and userLimits 1 switches the limits
    // line to "User-Defined Limits".
    vde.protocol = 7;
    vde.patientAppliedParts = 1;
    // With the first group off, the print gives "None", even though group index 1 is enabled
    // below.
    vde.groups[0].enabled = 0;
    group(vde, 1, "SPO2", 2, 0, 1);

    _SAFETY_AUTO iec61010 = sequence(IEC61010);
    // IEC61010 prints no applied-part section at all, and its ground value 1 reads "Normal/Open".
    iec61010.leakageCurrent = 1;
    iec61010.pointToPoint = 1;
    iec61010.ground = 1;

    _SAFETY_AUTO vdebat = sequence(VDEBAT);
    // First part 9 is the tenth name, so this group's only part prints as AP 10.
    group(vdebat, 0, "EEG", 1, 9, 0);

    const BodyCase cases[] = {
        {"IEC60601", iec,
         {"*SAFETY AUTOSEQUENCE 3", Unused, Blank, "", "Standard: IEC60601", "Limits Used: IEC60601 Limits",
          "Equipment Class: Class I", "Line Voltage: Measure", "Load Current: Measure",
          "Insulation Resistance - Line 1 and 2 to Ground: Skip",
          "Insulation Resistance - Applied Parts to Ground: Skip", "Protective Earth: Measured At 25 Amps",
          "Leakage Current: Measure", "    Device Power: On", "    Polarity: Normal/Reverse", "    Line 2: Normal",
          "    Ground: Normal", "    Test Enclosure and Earth Plus:", "        Patient - Applied Parts",
          "        Exposed Ungrounded Metal Parts", "*Applied Part Groups", "    Group 1:", "        Name:  ECG    ",
          "        Type: CF", "        Parts: 3", "            AP 5 -  RA     ", "            AP 6 -         ",
          "            AP 7 - LONGNAME"}},
        {"AAMI-Battery", aami,
         {"*SAFETY AUTOSEQUENCE 3", Unused, Blank, "", "Standard: AAMI-Battery", "Limits Used: AAMI ES1",
          "Device Power: On/Off", "Auxiliary (Interlead) Leakages: Measured", "Isolated Signal Inputs/Outputs: Skipped",
          "*Applied Part Groups", "    Group 1:", "        Name:  LEADS  ", "        Type: Non-Isolated",
          "        Parts: 1", "            AP 1 -         "}},
        {"VDE0751 with group 1 off", vde,
         {"*SAFETY AUTOSEQUENCE 3", Unused, Blank, "", "Standard: VDE 0751", "Limits Used: User-Defined Limits",
          "Equipment Class: Class I", "Line Voltage: Measure", "Load Current: Measure",
          "Insulation Resistance - Line 1 and 2 to Ground: Skip",
          "Insulation Resistance - Applied Parts to Ground: Skip", "Protective Earth: Measure",
          "Leakage Current: Measure", "    Protocol: Alternate Method", "    Polarity: Normal",
          "    Test Applied Parts", "*Applied Part Groups", "    None"}},
        {"IEC61010", iec61010,
         {"*SAFETY AUTOSEQUENCE 3", Unused, Blank, "", "Standard: IEC61010", "Limits Used: IEC61010 Limits",
          "Line Voltage: Measure", "Load Current: Measure", "Insulation Resistance: Skip",
          "Insulation Resistance - Applied Parts to Ground: Skip", "Protective Earth: Measured At 1 Amp",
          "Leakage Current: Measure", "    Polarity: Normal", "    Line 2: Normal", "    Ground: Normal/Open",
          "    Test Enclosure Point-to-Point"}},
        {"VDE-Battery", vdebat,
         {"*SAFETY AUTOSEQUENCE 3", Unused, Blank, "", "Standard: VDE Battery", "Limits Used: VDE 0751 Limits",
          "*Applied Part Groups", "    Group 1:", "        Name:  EEG    ", "        Type: BF", "        Parts: 1",
          "            AP 10 -         "}},
    };
    // Each case installs its own recording printer, so its pages and job counts start empty.
    for (const BodyCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto installed = kvtest::RecordingPrinter::install();
        // The number passed is the one printed in the title line, here "SAFETY AUTOSEQUENCE 3". A
        // result of 0 means the print succeeded.
        ASSERT_EQ(printOneSequence(&c.record, 3), 0);
        const auto &printer = installed->printer();
        EXPECT_EQ(bodyLines(printer), c.lines);
        ASSERT_EQ(printer.pages().size(), 1u);
        // The heading: product name in three pieces, the title and the date, in bold.
        const auto &texts = printer.pages()[0].texts;
        ASSERT_GE(texts.size(), 5u);
        EXPECT_EQ(texts[0].text, "KV480 ");
        EXPECT_EQ(texts[1].text, "Vero ");
        EXPECT_EQ(texts[1].font.Style, unsigned(kv::fsBold | kv::fsItalic));
        EXPECT_EQ(texts[2].text, "Safety Analyzer");
        EXPECT_EQ(texts[3].text, "Safety Autosequences");
        // Body lines from line 4 on, at x = 200, one line height apart, in Arial 10.
        const int lineHeight = printJob().lineHeight;
        EXPECT_EQ(lineHeight, kvtest::RecordingPrinter::textHeight(10) + 10);
        EXPECT_EQ(texts[5].x, 200);
        EXPECT_EQ(texts[5].y, 200 + 4 * lineHeight);
        EXPECT_EQ(texts[6].y, 200 + 5 * lineHeight);
        EXPECT_EQ(texts[5].font.Name, "Arial");
        EXPECT_EQ(texts[5].clipRight, 4800 - 200);
        EXPECT_EQ(printer.jobsEnded(), 1);
    }
}

TEST(SafetyPrinting, AllSequencesOnePerPageWithHeadings)
{
    // Twenty-four copies of one IEC60601 record. The last is given 0xFFFF, a standard the printer
    // has no wording for.
    std::vector<_SAFETY_AUTO> records(SafetyAutoCount, sequence(IEC60601));
    records[23].standard = 0xFFFF; // no wording: the heading and nothing else
    auto installed = kvtest::RecordingPrinter::install();
    // All records go into one print job, one page per record, each page under the heading. Each
    // page's title counts the record's position from one.
    ASSERT_EQ(printAllSequences(records.data(), SafetyAutoCount), 0);
    const auto &pages = installed->printer().pages();
    ASSERT_EQ(pages.size(), 24u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(pages[p].texts.at(3).text, "Safety Autosequences") << p;
        if (p < 23)
            EXPECT_EQ(pages[p].texts.at(5).text, "SAFETY AUTOSEQUENCE " + std::to_string(p + 1));
    }
    // The last page holds the heading's five texts and nothing else.
    EXPECT_EQ(pages[23].texts.size(), 5u);
    EXPECT_EQ(installed->printer().jobsBegun(), 1);
}

TEST(SafetyPrinting, ALongBodyGoesOnWithoutAHeading)
{
    _SAFETY_AUTO r = sequence(IEC60601);
    r.leakageCurrent = 1;
    r.patientAppliedParts = 1;
    // Five groups of two parts each, covering indices 0 to 9, make the body far longer than eight
    // lines.
    for (int g = 0; g < 5; ++g)
        group(r, g, "G", 2, static_cast<std::uint16_t>(2 * g), 0);
    // A page of 12 lines: the heading and 8 body lines, then the rest on the next pages.
    const int lineHeight = kvtest::RecordingPrinter::textHeight(10) + 10;
    auto installed = kvtest::RecordingPrinter::install(4800, 400 + 12 * lineHeight);
    ASSERT_EQ(printOneSequence(&r, 1), 0);
    const auto &pages = installed->printer().pages();
    ASSERT_GT(pages.size(), 2u);
    // A continuation page starts its body at y 200 instead of below a heading.
    EXPECT_EQ(pages[1].texts.at(0).y, 200);
    EXPECT_TRUE(pages[1].texts.at(0).clipped) << "no heading on a continuation page";
}

TEST(SafetyPrinting, RefusedArgumentsAndNarrowPages)
{
    const _SAFETY_AUTO r = sequence(IEC60601);
    {
        // Indices 25 and -1, a null record, and counts of 0 or 25 are all refused with -3 before
        // any job is begun. Index 0 is still accepted and printed as sequence 0.
        auto installed = kvtest::RecordingPrinter::install();
        EXPECT_EQ(printOneSequence(&r, 25), -3);
        EXPECT_EQ(printOneSequence(&r, -1), -3);
        EXPECT_EQ(printOneSequence(nullptr, 1), -3);
        EXPECT_EQ(printAllSequences(&r, 0), -3);
        EXPECT_EQ(printAllSequences(&r, 25), -3);
        EXPECT_EQ(installed->printer().jobsBegun(), 0);
        ASSERT_EQ(printOneSequence(&r, 0), 0);
        EXPECT_EQ(bodyLines(installed->printer()).at(0), "*SAFETY AUTOSEQUENCE 0");
    }
    {
        // On a page only 400 wide, the print gives -3 and the job it had begun is aborted.
        auto installed = kvtest::RecordingPrinter::install(400, 6600);
        EXPECT_EQ(printOneSequence(&r, 1), -3);
        EXPECT_EQ(installed->printer().jobsAborted(), 1);
    }
    {
        auto installed = kvtest::RecordingPrinter::install();
        // A printer that fails to begin its document makes the print return -1.
        installed->printer().failBeginDoc = true;
        EXPECT_EQ(printAllSequences(&r, 1), -1);
    }
}

TEST(SafetyPrinting, PartRangesBeyondTheTenNamesPrintNothingPast)
{
    _SAFETY_AUTO r = sequence(IEC601BAT);
    // Twelve parts from index 8 would reach index 19, but only ten names exist. The list therefore
    // ends at AP 10, the name at index 9, and indices 10 to 19 print nothing.
    group(r, 0, "ALL", 12, 8, 0);                // 8 .. 19
    std::memcpy(r.appliedPartNames[9], "LASTONE!", 8);
    {
        auto installed = kvtest::RecordingPrinter::install();
        ASSERT_EQ(printOneSequence(&r, 1), 0);
        const std::vector<std::string> lines = bodyLines(installed->printer());
        EXPECT_EQ(lines.back(), "            AP 10 - LASTONE!");
        EXPECT_EQ(lines[lines.size() - 2], "            AP 9 -         ");
    }
    // With the first part past the last, no part lines are printed, while the stored count still
    // prints as "Parts: 12".
    r.groups[0].firstPart = 65000;
    r.groups[0].lastPart = 3;
    auto installed = kvtest::RecordingPrinter::install();
    ASSERT_EQ(printOneSequence(&r, 1), 0);
    EXPECT_EQ(bodyLines(installed->printer()).back(), "        Parts: 12");
}

TEST(SafetyPrinting, TextsTheAnalyzerNeverWrotePrintAsNothing)
{
    _SAFETY_AUTO r = sequence(VDEBAT);
    // Bytes of 0xFF print as nothing. An all-0xFF title becomes an empty line, and "HALF" followed
    // by them prints as just "HALF".
    std::memset(r.title1, 0xFF, sizeof r.title1);
    std::memcpy(r.title2, "HALF", 4);
    std::memset(r.title2 + 4, 0xFF, sizeof r.title2 - 4);
    // The empty name copies nothing. The whole name field is then set to 0xFF and prints as eight
    // blanks under %8.8s.
    group(r, 0, "", 2, 3, 0);
    std::memset(r.groups[0].name, 0xFF, sizeof r.groups[0].name);
    std::memset(r.appliedPartNames[3], 0xFF, sizeof r.appliedPartNames[3]);
    // "RA" followed by 0xFF bytes is right-aligned as a two-letter name, "      RA", unlike "RA"
    // over blanks in the first test.
    std::memset(r.appliedPartNames[4], 0xFF, sizeof r.appliedPartNames[4]);
    std::memcpy(r.appliedPartNames[4], "RA", 2);
    auto installed = kvtest::RecordingPrinter::install();
    ASSERT_EQ(printOneSequence(&r, 2), 0);
    const std::vector<std::string> expected = {
        "*SAFETY AUTOSEQUENCE 2", "", "HALF", "", "Standard: VDE Battery", "Limits Used: VDE 0751 Limits",
        "*Applied Part Groups", "    Group 1:", "        Name:         ", "        Type: BF", "        Parts: 2",
        "            AP 4 -         ", "            AP 5 -       RA"};
    EXPECT_EQ(bodyLines(installed->printer()), expected);
}

TEST(SafetyPrinting, ToAPdfFile)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("sequences.pdf").toStdString();
    // setCurrentPrinter hands back the printer it replaces. That printer is put back before any
    // assertion, so a failing check cannot leave the PDF printer installed for later tests.
    std::unique_ptr<kv::Printer> previous = kv::setCurrentPrinter(kv::makeQtPrinter(file));
    std::vector<_SAFETY_AUTO> records(2, sequence(VDE0751));
    const int result = printAllSequences(records.data(), 2);
    kv::setCurrentPrinter(std::move(previous));
    ASSERT_EQ(result, 0);
    QFile pdf(QString::fromStdString(file));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The file must start with the PDF header and be more than a trivial size.
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
    EXPECT_GT(pdf.size(), 1000);
}

TEST(SafetyPrinting, ChoiceForm)
{
    struct Case {
        const char *button;
        bool all;
        int choice;
    };
    // OK stores 1 for the current sequence and 2 for all of them. Cancel stores 0 even after All
    // was picked.
    for (const Case &c : {Case{"btnOK", false, 1}, Case{"btnOK", true, 2}, Case{"btnCancel", true, 0}}) {
        int choice = 7;
        // The form zeroes the caller's choice when it is built, which is why the 7 set above must
        // read 0 before any button is pressed.
        TPrintSequence form(nullptr, &choice);
        EXPECT_EQ(choice, 0);
        EXPECT_EQ(form.windowTitle(), "Print Sequence");
        EXPECT_EQ(form.radPrint->title(), "What would you like to print?");
        EXPECT_TRUE(form.radCurrent->isChecked());
        if (c.all)
            form.radAll->click();
        form.findChild<QPushButton *>(c.button)->click();
        EXPECT_EQ(choice, c.choice);
    }
}

} // namespace
