// Printing one test procedure: heading, title, port and baud lines and the step table with their
// positions and fonts on the recording printer, a second page, the results, and the same procedure
// to a PDF file; then the editor's Print button with its boxes.

#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/InstrTable.h"
#include "INSTR/InstructionNames.h"
#include "Platform/Printer.h"
#include "Plugins/Procplan/TsequenceEditor.h"
#include "Plugins/Procplan/printing.h"
#include "tests/support/RecordingPrinter.h"

#include <QPushButton>
#include <cstring>
#include <fstream>
#include <stdexcept>

using namespace procplantest;

namespace {

using Text = kvtest::RecordingPrinter::Text;

constexpr int LineHeight = 83 + 10; // the 10-point text height of the recording printer, + 10
constexpr int CharWidth = 41;       // half the text height

int lineTop(int line)
{
    return 200 + line * LineHeight;
}

class PrintingTest : public ProcplanTest {
protected:
    void SetUp() override
    {
        ProcplanTest::SetUp();
        names['P'] = TinstStruct{"P - Pass/Fail", 'P', false};
        names['M'] = TinstStruct{"M - Measure", 'M', false};
        setInstructionNames(&names);
        table = tableWith({{0, 'A', 'P', "Check\tone"}, {1, 'B', 'M', "Volts"}});
        categories['A'] = "Safety";
        categories['B'] = "Meter";
        proc = procedure("  ISOLATION", {1, 2}, 27);
    }

    void TearDown() override
    {
        withdrawInstructionNames(&names);
        ProcplanTest::TearDown();
    }

    std::unique_ptr<kvtest::RecordingPrinter::Installed> installed = kvtest::RecordingPrinter::install();
    TinstMap names;
    std::vector<TInstr> table;
    TcategoryMap categories;
    TTestProc proc;
};

} // namespace

TEST_F(PrintingTest, AProcedureWithAPortPrintsTitlePortBaudAndTheTable)
{
    ASSERT_EQ(0, printTestProcedure(&proc, table, categories));
    kvtest::RecordingPrinter &printer = installed->printer();
    ASSERT_EQ(1u, printer.pages().size());
    const std::vector<Text> &texts = printer.pages()[0].texts;
    ASSERT_EQ(21u, texts.size());

    const std::vector<std::tuple<std::string, int, unsigned>> lines = {{"AutoSequence ISOLATION", 4, kv::fsBold},
                                                                       {"", 5, kv::fsBold},
                                                                       {"Port: 3", 6, 0u},
                                                                       {"Baud Rate: 19200 Baud", 7, 0u},
                                                                       {"", 8, 0u}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Text &t = texts[5 + i];
        EXPECT_EQ(std::get<0>(lines[i]), t.text);
        EXPECT_EQ(200, t.x);
        EXPECT_EQ(lineTop(std::get<1>(lines[i])), t.y);
        EXPECT_EQ(std::get<2>(lines[i]), t.font.Style) << t.text;
    }

    const int w0 = 8 * CharWidth;  // "Category"
    const int w1 = 7 * CharWidth;  // "Op Code"
    const int w2 = 13 * CharWidth; // "P - Pass/Fail"
    const int x1 = 200 + w0, x2 = w0 + w1 + 300, x3 = w0 + w1 + w2 + 400;
    const std::vector<std::tuple<std::string, int>> header = {{"Category", x1}, {"Op Code", x2}, {"Command", x3}};
    for (std::size_t i = 0; i < header.size(); ++i) {
        const Text &t = texts[10 + i];
        EXPECT_EQ(std::get<0>(header[i]), t.text);
        EXPECT_EQ(std::get<1>(header[i]), t.x);
        EXPECT_EQ(lineTop(9), t.y);
        EXPECT_EQ(kv::fsBold | kv::fsUnderline, t.font.Style);
    }
    const std::vector<std::string> rows = {"    1. ", "Safety", "P - Pass/Fail", "Check\x95one",
                                           "    2. ", "Meter",  "M - Measure",   "Volts"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Text &t = texts[13 + i];
        EXPECT_EQ(rows[i], t.text);
        EXPECT_EQ(lineTop(10 + static_cast<int>(i / 4)), t.y);
        EXPECT_EQ("MS Sans Serif", t.font.Name);
        EXPECT_EQ((std::vector<int>{200, x1, x2, x3})[i % 4], t.x);
    }
}

TEST_F(PrintingTest, WithoutAPortTheTableFollowsTheTitle)
{
    proc.portBaud = 0;
    ASSERT_EQ(0, printTestProcedure(&proc, table, categories));
    const std::vector<Text> &texts = installed->printer().pages()[0].texts;
    EXPECT_EQ("", texts[6].text);
    EXPECT_EQ("Category", texts[7].text);
    EXPECT_EQ(lineTop(6), texts[7].y);
}

// 96 steps run onto a second page, which starts at its top with neither page heading nor column
// header.
TEST_F(PrintingTest, ALongProcedureGoesOnToASecondPageWithoutHeader)
{
    for (std::size_t i = 0; i < 96; ++i)
        proc.steps[i] = 2;
    installed.reset();
    installed = kvtest::RecordingPrinter::install(4800, 2000 + 4 * LineHeight);
    ASSERT_EQ(0, printTestProcedure(&proc, table, categories));
    const auto &pages = installed->printer().pages();
    ASSERT_GE(pages.size(), 2u);
    const std::vector<Text> &second = pages[1].texts;
    ASSERT_FALSE(second.empty());
    for (const Text &t : second) {
        EXPECT_NE("Category", t.text);
        EXPECT_NE("AutoSequence ISOLATION", t.text);
    }
    EXPECT_EQ(lineTop(0), second[0].y);
    int rows = 0;
    for (const auto &page : pages)
        for (const Text &t : page.texts)
            rows += t.text == "Volts";
    EXPECT_EQ(96, rows);
}

TEST_F(PrintingTest, ResultsOfAFailedJobAndANullProcedure)
{
    installed->printer().failBeginDoc = true;
    EXPECT_EQ(-1, printTestProcedure(&proc, table, categories));
    installed.reset();
    installed = kvtest::RecordingPrinter::install(400, 6600); // too narrow for the page heading
    EXPECT_EQ(-3, printTestProcedure(&proc, table, categories));
    EXPECT_THROW(printTestProcedure(nullptr, table, categories), std::invalid_argument);
    EXPECT_EQ(0, installed->printer().jobsBegun() - installed->printer().jobsEnded()
                     - installed->printer().jobsAborted());
}

TEST_F(PrintingTest, TheSameProcedurePrintsToAPdfFile)
{
    installed.reset();
    const std::string pdf = path("procedure.pdf");
    std::unique_ptr<kv::Printer> previous = kv::setCurrentPrinter(kv::makeQtPrinter(pdf));
    const int result = printTestProcedure(&proc, table, categories);
    kv::setCurrentPrinter(std::move(previous));
    ASSERT_EQ(0, result);
    const std::string bytes = readFile("procedure.pdf");
    EXPECT_EQ(0u, bytes.rfind("%PDF", 0));
    EXPECT_GT(bytes.size(), 1000u);
}

TEST_F(PrintingTest, ThePrintButtonReportsAFailedJob)
{
    installDefinitions();
    writeFile("Data/catdes.dat", "A, Safety\r\n");
    TsequenceEditor editor(nullptr, &hostInfo, &table, &proc, [] {}, true);
    installed->printer().failBeginDoc = true;
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while printing.\nPrint operation aborted.", "Printing Error", kv::MB_ICONSTOP);
    editor.btnPrint->click();
    boxes.verify();
    installed->printer().failBeginDoc = false;
    editor.btnPrint->click();
    EXPECT_EQ(1, installed->printer().jobsEnded());
}
