// Printing one autosequence: the page header, the title, port and baud lines and the step table,
// line by line, with positions and fonts, on the recording printer.

#include "INSTR/InstrTable.h"
#include "INSTR/InstructionNames.h"
#include "Plugins/Stepplan/printing.h"
#include "tests/support/RecordingPrinter.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using Text = kvtest::RecordingPrinter::Text;

constexpr int LineHeight = 83 + 10; // the 10-point text height of the recording printer, + 10
constexpr int CharWidth = 41;       // half the text height

int lineTop(int line)
{
    return 200 + line * LineHeight;
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instruction names are registered through a pointer to this member, which lives as
        // long as the test.
        names['P'] = TinstStruct{"P - Pass/Fail", 'P', false};
        names['M'] = TinstStruct{"M - Measure", 'M', false};
        setInstructionNames(&names);
        table.resize(MasterTableSize);
        // Steps are 1-based: step 1 prints table[0] and step 2 prints table[1], with category A
        // shown as Safety; the 0 in steps[2] ends the step list, so two rows print.
        table[0].set('A', 'P', "Check\tone");
        table[1].set('B', 'M', "Volts");
        categories['A'] = "Safety";
        categories['B'] = "Meter";
        // The leading blanks of FIRST are trimmed in the printed title.
        std::memcpy(sequence.title1, "  FIRST           ", 18);
        std::memcpy(sequence.title2, "SECOND            ", 18);
        sequence.steps[0] = 1;
        sequence.steps[1] = 2;
        sequence.steps[2] = 0;
        // 30 is 24 + 6, and the test expects Port: 6 and 19200 Baud for it.
        sequence.portBaud = 30;
    }

    // Returns the first recorded text equal to the string across all pages, or nullptr if there is
    // none.
    const Text *find(const std::string &text) const
    {
        for (const auto &page : installed->printer().pages())
            for (const Text &t : page.texts)
                if (t.text == text)
                    return &t;
        return nullptr;
    }

    // A fresh recording printer; the previous one is put back first.
    void reinstall(int width, int height)
    {
        installed.reset();
        installed = kvtest::RecordingPrinter::install(width, height);
    }

    std::unique_ptr<kvtest::RecordingPrinter::Installed> installed = kvtest::RecordingPrinter::install();
    TinstMap names;
    std::vector<TInstr> table;
    TcategoryMap categories;
    Tautosequence sequence;
};

} // namespace

TEST_F(PrintingTest, ASequenceWithAPortPrintsTheWholeLayout)
{
    ASSERT_EQ(0, printAutosequence(&sequence, table, categories));
    kvtest::RecordingPrinter &printer = installed->printer();
    ASSERT_EQ(1u, printer.pages().size());
    EXPECT_EQ(1, printer.jobsEnded());
    const std::vector<Text> &texts = printer.pages()[0].texts;
    // The 21 texts are three name runs, the heading, the date, five title and port lines, three
    // column headers and two rows of four.
    ASSERT_EQ(21u, texts.size());

    // The analyzer's name as one centred run, the edition word in italics.
    const int nameWidth = (6 + 5 + 15) * CharWidth;
    const int x0 = (4800 - nameWidth) / 2;
    EXPECT_EQ("KV480 ", texts[0].text);
    EXPECT_EQ(x0, texts[0].x);
    EXPECT_EQ(lineTop(0), texts[0].y);
    EXPECT_EQ(kv::fsBold, texts[0].font.Style);
    EXPECT_EQ("Vero ", texts[1].text);
    EXPECT_EQ(x0 + 6 * CharWidth, texts[1].x);
    EXPECT_EQ(kv::fsBold | kv::fsItalic, texts[1].font.Style);
    EXPECT_EQ("Safety Analyzer", texts[2].text);
    EXPECT_EQ(x0 + 11 * CharWidth, texts[2].x);
    EXPECT_EQ("Autosequences", texts[3].text);
    EXPECT_EQ((4800 - 13 * CharWidth) / 2, texts[3].x);
    EXPECT_EQ(lineTop(1), texts[3].y);
    EXPECT_EQ(lineTop(2), texts[4].y) << "the date";
    EXPECT_EQ(kv::fsBold, texts[4].font.Style);

    const std::vector<std::tuple<std::string, int, unsigned>> lines = {
        {"AutoSequence FIRST - SECOND", 4, kv::fsBold}, {"", 5, kv::fsBold},
        {"Port: 6", 6, 0u}, {"Baud Rate: 19200 Baud", 7, 0u}, {"", 8, 0u}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Text &t = texts[5 + i];
        EXPECT_EQ(std::get<0>(lines[i]), t.text);
        EXPECT_EQ(200, t.x);
        EXPECT_EQ(lineTop(std::get<1>(lines[i])), t.y);
        EXPECT_EQ(std::get<2>(lines[i]), t.font.Style) << t.text;
        EXPECT_EQ("Arial", t.font.Name);
        EXPECT_EQ(4600, t.clipRight);
    }

    // Columns: each as wide as its widest text, measured from the header to its right.
    const int w0 = 8 * CharWidth;  // "Category" is wider than "    1. "
    const int w1 = 7 * CharWidth;  // "Op Code" is wider than "Safety" and "Meter"
    const int w2 = 13 * CharWidth; // "P - Pass/Fail"
    // Each column starts 100 beyond the end of the previous one: x1 = 528, x2 = 915 and x3 = 1548.
    const int x1 = 200 + w0, x2 = 300 + w0 + w1, x3 = 400 + w0 + w1 + w2;
    const std::vector<std::tuple<std::string, int>> header = {{"Category", x1}, {"Op Code", x2}, {"Command", x3}};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const Text &t = texts[10 + i];
        EXPECT_EQ(std::get<0>(header[i]), t.text);
        EXPECT_EQ(std::get<1>(header[i]), t.x);
        EXPECT_EQ(lineTop(9), t.y);
        EXPECT_EQ(kv::fsBold | kv::fsUnderline, t.font.Style);
    }
    // The tab in "Check\tone" is expected to print as the byte 0x95.
    const std::vector<std::string> rows = {"    1. ", "Safety", "P - Pass/Fail", "Check\x95one",
                                           "    2. ", "Meter", "M - Measure", "Volts"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Text &t = texts[13 + i];
        EXPECT_EQ(rows[i], t.text);
        // i / 4 gives the row's line and i % 4 gives its column.
        EXPECT_EQ(lineTop(10 + static_cast<int>(i / 4)), t.y);
        EXPECT_EQ("MS Sans Serif", t.font.Name);
        EXPECT_EQ(0u, t.font.Style);
        EXPECT_EQ((std::vector<int>{200, x1, x2, x3})[i % 4], t.x);
    }
    EXPECT_EQ(x1, texts[13].clipRight) << "the number is clipped to its column";
}

TEST_F(PrintingTest, WithoutAPortTheTableFollowsTheTitle)
{
    sequence.portBaud = 0;
    sequence.steps[0] = 0;
    ASSERT_EQ(0, printAutosequence(&sequence, table, categories));
    const std::vector<std::string> all = installed->printer().allTexts();
    EXPECT_EQ(nullptr, find("Port: 0"));
    const Text *category = find("Category");
    ASSERT_NE(nullptr, category);
    EXPECT_EQ(lineTop(6), category->y);
    EXPECT_EQ("Command", all.back()) << "a sequence without steps prints the header only";
}

TEST_F(PrintingTest, PortAndBaudLinesByTheWord)
{
    // In these cases the low three bits give the port, and 8 and 16 raise the baud from 2400 to
    // 4800 and 9600; with 32 set, no baud line prints.
    const std::vector<std::tuple<std::uint16_t, std::string, std::string>> cases = {
        {1, "Port: 1", "Baud Rate: 2400 Baud"},
        {8 + 2, "Port: 2", "Baud Rate: 4800 Baud"},
        {16 + 5, "Port: 5", "Baud Rate: 9600 Baud"},
        {32 + 1, "Port: 1", ""},
    };
    for (const auto &[word, port, baud] : cases) {
        // A fresh printer is installed for each case, so allTexts holds only this print: index 7
        // is the port line, and index 8 is the baud line, or the blank that follows the port when
        // there is no baud line.
        reinstall(4800, 6600);
        sequence.portBaud = word;
        ASSERT_EQ(0, printAutosequence(&sequence, table, categories));
        const std::vector<std::string> all = installed->printer().allTexts();
        EXPECT_EQ(port, all[7]) << word;
        EXPECT_EQ(baud.empty() ? "" : baud, all[8]) << word;
        if (baud.empty()) {
            EXPECT_EQ(lineTop(8), find("Category")->y) << "no baud line, one line less";
        }
    }
}

TEST_F(PrintingTest, TwentyFourStepsWithBlankTitlesAndOutOfTableSteps)
{
    for (int i = 0; i < 24; ++i)
        sequence.steps[i] = 2;
    // Step 9999 lies past the table and is expected to print as Analyzer step 9999; 32770 is
    // expected to print as Analyzer instruction 2.
    sequence.steps[5] = 32770;
    sequence.steps[6] = 9999;
    // A blank first title trims to nothing, which leaves two spaces before the separator.
    std::memset(sequence.title1, ' ', 18);
    ASSERT_EQ(0, printAutosequence(&sequence, table, categories));
    EXPECT_NE(nullptr, find("AutoSequence  - SECOND"));
    // Only 24 steps print: the 24th row appears and there is no 25th.
    EXPECT_NE(nullptr, find("    24. "));
    EXPECT_EQ(nullptr, find("    25. "));
    EXPECT_NE(nullptr, find("Analyzer instruction 2"));
    EXPECT_NE(nullptr, find("Analyzer step 9999"));
}

TEST_F(PrintingTest, Failures)
{
    // A null sequence returns -3 before any job begins, and a failing BeginDoc returns -1.
    EXPECT_EQ(-3, printAutosequence(nullptr, table, categories));
    EXPECT_EQ(0, installed->printer().jobsBegun()) << "no sequence, no job";

    installed->printer().failBeginDoc = true;
    EXPECT_EQ(-1, printAutosequence(&sequence, table, categories));

    // A 400-wide page is too narrow for the layout, so the call returns -3 and the job it began is
    // aborted rather than left printing.
    reinstall(400, 6600);
    EXPECT_EQ(-3, printAutosequence(&sequence, table, categories));
    EXPECT_EQ(1, installed->printer().jobsAborted()) << "a page too narrow aborts the job";
    EXPECT_FALSE(installed->printer().Printing());
}

TEST_F(PrintingTest, ALongTableGoesOnOnTheNextPage)
{
    // A page with room for 14 lines: header and title take 10, so four rows fit.
    reinstall(4800, 400 + 14 * LineHeight);
    for (int i = 0; i < 24; ++i)
        sequence.steps[i] = 1;
    ASSERT_EQ(0, printAutosequence(&sequence, table, categories));
    const auto &pages = installed->printer().pages();
    ASSERT_GE(pages.size(), 2u);
    int rows = 0;
    // Only the step numbers begin with four blanks, so counting them counts the rows over all
    // pages.
    for (const auto &page : pages)
        for (const Text &t : page.texts)
            if (t.text.rfind("    ", 0) == 0)
                ++rows;
    EXPECT_EQ(24, rows) << "no row is lost";
    // The continued page starts its text at the top line.
    EXPECT_EQ(lineTop(0), pages[1].texts.front().y);
}
