// The shared print job of the sequence printouts, line by line on the recording printer.

#include "INSTR/InstrTable.h"
#include "INSTR/InstructionFileReader.h"
#include "INSTR/InstructionNames.h"
#include "INSTR/SequencePrinting.h"

#include "tests/support/RecordingPrinter.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>

namespace {

using Text = kvtest::RecordingPrinter::Text;

constexpr int LineHeight = 83 + 10; // the 10-point text height of the recording printer, + 10

int lineTop(int line)
{
    return 200 + line * LineHeight;
}

// Each test starts with a default recording printer installed; reinstall replaces it with one of a
// given page width and height.
class SequencePrintingTest : public ::testing::Test {
protected:
    void reinstall(int width, int height)
    {
        // The old installation is released before the new one is made, so two are never installed
        // at once.
        installed.reset();
        installed = kvtest::RecordingPrinter::install(width, height);
    }
    kvtest::RecordingPrinter &printer() { return installed->printer(); }

    // The default page is 6600 units high, as the line count checked in the first test shows.
    std::unique_ptr<kvtest::RecordingPrinter::Installed> installed = kvtest::RecordingPrinter::install();
};

TEST_F(SequencePrintingTest, TheJobStartsInArialTenWithItsLinesPerPage)
{
    ASSERT_EQ(0, beginPrint());
    EXPECT_EQ(LineHeight, printJob().lineHeight);
    // Lines per page are the page height less 400, divided by the line height: (6600 − 400) / 93 =
    // 66.
    EXPECT_EQ((6600 - 400) / LineHeight, printJob().linesPerPage);
    EXPECT_EQ(0, printJob().currentLine);
    EXPECT_EQ(0, printJob().pageCount);
    EXPECT_EQ("Arial", printer().Canvas().Font.Name);
    EXPECT_EQ(10, printer().Canvas().Font.Size);

    ASSERT_EQ(0, printPageHeader());
    EXPECT_EQ(4, printJob().currentLine);
    const std::vector<std::string> heading = printer().allTexts();
    ASSERT_EQ(5u, heading.size());
    EXPECT_EQ("KV480 ", heading[0]);
    EXPECT_EQ("Vero ", heading[1]);
    EXPECT_EQ("Safety Analyzer", heading[2]);
    EXPECT_EQ("Autosequences", heading[3]);

    // A line is drawn at x 200 on the current line and clipped at 4600, leaving 200 units on each
    // side of the 4800-wide page.
    ASSERT_EQ(0, printLine("First line"));
    const Text &line = printer().pages().back().texts.back();
    EXPECT_EQ("First line", line.text);
    EXPECT_EQ(200, line.x);
    EXPECT_EQ(lineTop(4), line.y);
    EXPECT_EQ(4600, line.clipRight);
    EXPECT_EQ(5, printJob().currentLine);
    ASSERT_EQ(0, endPrint());
    EXPECT_EQ(1, printer().jobsEnded());
}

TEST_F(SequencePrintingTest, APageTooNarrowForTheMarginsFailsAndAbortsTheJob)
{
    // Widths of 200 and 400 leave no room between the margins. printPageHeader and printLine each
    // return -3 and abort the job, each on a fresh printer so the abort count starts at zero.
    for (int width : {200, 400}) {
        reinstall(width, 6600);
        ASSERT_EQ(0, beginPrint());
        EXPECT_EQ(-3, printPageHeader()) << width;
        EXPECT_EQ(1, printer().jobsAborted());
        reinstall(width, 6600);
        ASSERT_EQ(0, beginPrint());
        EXPECT_EQ(-3, printLine("x")) << width;
        EXPECT_EQ(1, printer().jobsAborted());
    }
    reinstall(401, 6600);
    ASSERT_EQ(0, beginPrint());
    EXPECT_EQ(0, printPageHeader()) << "401 units leave a page one unit wide";
    EXPECT_EQ(0, endPrint());
}

TEST_F(SequencePrintingTest, APrinterThatIsNotReadyFailsTheStart)
{
    // When the printer fails to begin a document, beginPrint returns -3.
    printer().failBeginDoc = true;
    EXPECT_EQ(-3, beginPrint());
}

TEST_F(SequencePrintingTest, HeadingLinesBreakThePageAndCountIt)
{
    // Room for 6 lines: the header takes lines 0 to 3.
    reinstall(4800, 400 + 6 * LineHeight);
    ASSERT_EQ(0, beginPrint());
    ASSERT_EQ(0, printPageHeader());
    ASSERT_EQ(0, printHeadingLine("line 4"));
    ASSERT_EQ(0, printHeadingLine("line 5"));
    EXPECT_EQ(0, printJob().currentLine) << "the page is full";
    EXPECT_EQ(1, printJob().pageCount);
    ASSERT_EQ(0, printHeadingLine("next page"));
    ASSERT_EQ(0, endPrint());
    ASSERT_EQ(2u, printer().pages().size());
    EXPECT_EQ("next page", printer().pages()[1].texts.front().text);
    EXPECT_EQ(lineTop(0), printer().pages()[1].texts.front().y);
}

TEST_F(SequencePrintingTest, PortAndBaudLinesByTheWord)
{
    // A word of 0 prints nothing. 27, 1 and 10 each give a port line, a baud line and a blank
    // line, and adding 32 to 1 leaves the baud line out.
    const std::vector<std::tuple<std::uint16_t, std::vector<std::string>>> cases = {
        {0, {}},
        {27, {"Port: 3", "Baud Rate: 19200 Baud", ""}},
        {1, {"Port: 1", "Baud Rate: 2400 Baud", ""}},
        {8 + 2, {"Port: 2", "Baud Rate: 4800 Baud", ""}},
        {32 + 1, {"Port: 1", ""}},
    };
    for (const auto &[word, lines] : cases) {
        // A new printer for each case, so allTexts holds only that case's lines.
        reinstall(4800, 6600);
        ASSERT_EQ(0, beginPrint());
        EXPECT_EQ(0, printPortAndBaud(word));
        EXPECT_EQ(lines, printer().allTexts()) << word;
        endPrint();
    }
}

TEST_F(SequencePrintingTest, ATestProcedureOfNinetySixStepsRunsOntoTheNextPageWithoutRepeatingTheHeader)
{
    TinstMap names;
    names['P'] = TinstStruct{"P - Pass/Fail", 'P', false};
    setInstructionNames(&names);
    // Every step is 1, the table's first entry, so each printed row carries the same category,
    // op-code name and text.
    std::vector<TInstr> table(MasterTableSize);
    table[0].set('A', 'P', "Check\tone");
    TcategoryMap categories;
    categories['A'] = "Safety";
    const std::vector<std::uint16_t> steps(96, 1);

    ASSERT_EQ(0, beginPrint());
    ASSERT_EQ(0, printPageHeader());
    printStepTable(steps, table, categories);
    ASSERT_EQ(0, endPrint());
    // The names stay installed until printing ends, since the rows show op-code names.
    withdrawInstructionNames(&names);

    const auto &pages = printer().pages();
    ASSERT_EQ(2u, pages.size());
    int rows = 0;
    int headers = 0;
    for (const auto &page : pages) {
        for (const Text &t : page.texts) {
            // Row numbers begin with four blanks, as "    96. " does, so those texts count the
            // rows; the column header is found by its "Command" text.
            rows += t.text.rfind("    ", 0) == 0;
            headers += t.text == "Command";
        }
    }
    EXPECT_EQ(96, rows);
    // The column header appears once even though the rows run onto a second page.
    EXPECT_EQ(1, headers);
    // The last row's number is the fourth text from the end of page two, and its text is the last,
    // with the tab replaced by byte 0x95.
    EXPECT_EQ("    96. ", pages[1].texts[pages[1].texts.size() - 4].text);
    EXPECT_EQ("Check\x95one", pages[1].texts.back().text);
}

class InstructionFileReaderTest : public kvtest::TempDirTest {};

TEST_F(InstructionFileReaderTest, ReadsEveryWholeRecordAndThrowsWhenTheFileCannotBeRead)
{
    std::vector<TInstr> table(3);
    table[2].set('C', 'M', "Third");
    ASSERT_EQ(0, writeInstructionFile(table, path("pit.tmp")));
    // The appended bytes are fewer than a record, so the reader returns the three whole records
    // and ignores the tail.
    writeFile("pit.tmp", readFile("pit.tmp") + "partial");

    const std::vector<TInstr> read = InstructionFileReader().read(path("pit.tmp"));
    ASSERT_EQ(3u, read.size());
    EXPECT_STREQ("Third", read[2].text);

    // A missing file throws InstructionFileError, and its message contains the path.
    try {
        InstructionFileReader().read(path("mit.tmp"));
        FAIL() << "a missing file throws";
    } catch (const InstructionFileError &error) {
        EXPECT_NE(std::string::npos, std::string(error.what()).find(path("mit.tmp")));
    }
}

} // namespace
