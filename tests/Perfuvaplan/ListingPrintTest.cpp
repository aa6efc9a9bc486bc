// The grid listing printout on the recording printer and as PDF, and the step list operations it
// prints the results of.

#include "Plugins/Perfuvaplan/TesterListingPrint.h"
#include "Plugins/Perfuvaplan/TesterStepList.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/TempDirTest.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

using kvtest::RecordingPrinter;

// Recording printer metrics: Courier New 10 is 83 units high, so a line is 93.
constexpr int LineHeight = 93;

GridListing listing(int rows)
{
    GridListing l;
    l.top = {{0, "HEADING"}, {2, "Title: X"}};
    l.header = {"No.", "Name", "Task"};
    for (int r = 1; r <= rows; ++r)
        l.rows.push_back({std::to_string(r), r % 2 ? "LONGER NAME" : "A", "T"});
    l.headerLine = 4;
    l.firstRowLine = 5;
    return l;
}

std::vector<RecordingPrinter::Text> textsOf(const RecordingPrinter::Page &page)
{
    return page.texts;
}

class ListingPrintTest : public kvtest::TempDirTest {};

} // namespace

// The cell text is padded to the column's longest cell plus two spaces: "No." and "1" give 5 and
// "LONGER NAME" gives 13. The last column is padded only to its own width, so "T" becomes "T   "
// to match "Task".
TEST_F(ListingPrintTest, CellsArePaddedToTheLongestCellPlusTwoAndTheLastToItsWidth)
{
    const std::vector<std::string> lines = listingLines(listing(2));
    // Only the header and the two rows come out. The top block is not among these lines.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("No.  Name         Task", lines[0]);
    EXPECT_EQ("1    LONGER NAME  T   ", lines[1]);
    EXPECT_EQ("2    A            T   ", lines[2]);
}

TEST_F(ListingPrintTest, EveryPageBeginsWithTheTopBlock)
{
    // (1300 - 400) / 93 = 9 lines a page: rows at lines 5 to 8, four a page.
    auto installed = RecordingPrinter::install(4800, 1300);
    RecordingPrinter &printer = installed->printer();
    // Six rows at four a page make two pages, and both are printed in a single job.
    ASSERT_TRUE(printGridListing(printer, listing(6)));
    ASSERT_EQ(2u, printer.pages().size());
    EXPECT_EQ(1, printer.jobsEnded());
    for (const auto &page : printer.pages()) {
        const auto texts = textsOf(page);
        // Each page holds the two top lines, the header and at least one row.
        ASSERT_GE(texts.size(), 4u);
        EXPECT_EQ("HEADING", texts[0].text);
        // 200 is the top margin and also the left clip edge below. The right clip edge is the page
        // width less 200.
        EXPECT_EQ(200, texts[0].y);
        EXPECT_EQ(kv::PrintFont({"Courier New", 10, kv::fsBold}), texts[0].font);
        // The second top line sits at offset 2, so its y is 200 + 2 × 93 = 386.
        EXPECT_EQ(200 + 2 * LineHeight, texts[1].y);
        EXPECT_EQ("No.  Name         Task", texts[2].text);
        EXPECT_EQ(200 + 4 * LineHeight, texts[2].y);
        // The header is bold and underlined, while rows are drawn in plain style 0.
        EXPECT_EQ(unsigned(kv::fsBold | kv::fsUnderline), texts[2].font.Style);
        EXPECT_EQ(0u, texts[3].font.Style);
        EXPECT_EQ(200 + 5 * LineHeight, texts[3].y);
        // Each row is clipped to the side margins and to exactly one line's height.
        EXPECT_TRUE(texts[3].clipped);
        EXPECT_EQ(200, texts[3].clipLeft);
        EXPECT_EQ(4800 - 200, texts[3].clipRight);
        EXPECT_EQ(LineHeight, texts[3].clipBottom - texts[3].clipTop);
    }
    // The first page has 2 top lines, the header and rows 1 to 4, which makes 7 texts.
    EXPECT_EQ(7u, printer.pages()[0].texts.size());
    // Rows 1 to 4 fill the first page, so row 5, an odd row with the long name, is the first row
    // on the second.
    EXPECT_EQ("5    LONGER NAME  T   ", printer.pages()[1].texts[3].text);
}

TEST_F(ListingPrintTest, ALandscapeListingTurnsThePageBeforeTheJob)
{
    auto installed = RecordingPrinter::install();
    RecordingPrinter &printer = installed->printer();
    // The printer starts in portrait, so the landscape check proves that the print call changed
    // it.
    printer.qPrinter().setPageOrientation(QPageLayout::Portrait);
    GridListing l = listing(1);
    l.landscape = true;
    ASSERT_TRUE(printGridListing(printer, l));
    EXPECT_EQ(QPageLayout::Landscape, printer.qPrinter().pageLayout().orientation());

    // The same listing on a printer whose document cannot begin must return false.
    printer.failBeginDoc = true;
    EXPECT_FALSE(printGridListing(printer, l)) << "a printer that is not ready prints nothing";
}

TEST_F(ListingPrintTest, AListingPrintsToPdf)
{
    const std::string pdf = path("listing.pdf");
    auto previous = kv::setCurrentPrinter(kv::makeQtPrinter(pdf));
    GridListing l = listing(80);
    l.landscape = true;
    const bool printed = printGridListing(kv::currentPrinter(), l);
    // The previous printer is restored before any ASSERT, because an early return on failure would
    // otherwise leave the PDF printer current for later tests.
    kv::setCurrentPrinter(std::move(previous));
    ASSERT_TRUE(printed);
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // A page object may be followed by a newline, a carriage return or a space. Matching these
    // three forms also keeps "/Type /Pages" from being counted.
    EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 1);
}

TEST(StepListTest, InsertMoveAndRemoveAsTheGridShowsThem)
{
    using namespace testersteps;
    struct InsertCase {
        StepList steps;
        int row;
        std::vector<unsigned> items;
        StepList expected;
        std::vector<int> rows;
    };
    // The row is 1-based and the items go in before the step at that row; one past the end
    // appends. The returned rows are the new rows of the inserted items, such as 3 and 4 when 1
    // and 2 go in at row 3.
    const std::vector<InsertCase> inserts = {
        {{10, 20, 30}, 3, {1, 2}, {10, 20, 1, 2, 30}, {3, 4}},
        {{10, 20, 30}, 4, {1}, {10, 20, 30, 1}, {4}},
        {{}, 1, {1, 2}, {1, 2}, {1, 2}},
        {{10, 20}, 1, {1}, {1, 10, 20}, {1}},
    };
    for (const InsertCase &c : inserts) {
        StepList steps = c.steps;
        EXPECT_EQ(c.rows, insertSteps(steps, c.row, c.items));
        EXPECT_EQ(c.expected, steps);
    }

    struct MoveCase {
        StepList steps;
        std::vector<int> selected;
        int dropRow;
        StepList expected;
        int current;
    };
    // The steps hold their own indexes, so a selected entry names the step of that value. The drop
    // row is 1-based, and the current row is the new 1-based row of the first moved step. For
    // example, moving 1 to drop row 4 removes it to give {0,2,3,4}, puts it before 3 and leaves it
    // on row 3.
    const std::vector<MoveCase> moves = {
        {{0, 1, 2, 3, 4}, {3}, 2, {0, 3, 1, 2, 4}, 2},    // up
        {{0, 1, 2, 3, 4}, {1}, 4, {0, 2, 1, 3, 4}, 3},    // down: rows above the drop counted
        {{0, 1, 2, 3, 4}, {1, 3}, 3, {0, 1, 3, 2, 4}, 2}, // around the drop row
        {{0, 1, 2, 3}, {0, 1}, 5, {2, 3, 0, 1}, 3},       // past the last row: at the end
    };
    for (const MoveCase &c : moves) {
        StepList steps = c.steps;
        const MoveResult result = moveSteps(steps, c.selected, c.dropRow, int(steps.size()) + 1);
        EXPECT_EQ(c.expected, steps) << "drop row " << c.dropRow;
        EXPECT_EQ(c.current, result.currentRow) << "drop row " << c.dropRow;
        EXPECT_EQ(c.selected.size(), result.movedRows.size());
    }

    // Removing 2 and 3 returns 2 and leaves {0,1,4}. Further removals return 1, and then 0 once
    // the list is empty.
    StepList steps = {0, 1, 2, 3, 4};
    EXPECT_EQ(2, removeSteps(steps, {2, 3}));
    EXPECT_EQ((StepList{0, 1, 4}), steps);
    EXPECT_EQ(1, removeSteps(steps, {0}));
    EXPECT_EQ(0, removeSteps(steps, {0, 1}));
    EXPECT_TRUE(steps.empty());
}
