// Printing the equipment list on the recording printer and as PDF.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/Printer.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/TEquipRecPrint.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/Usability.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <gtest/gtest.h>

using namespace assetbooktest;

namespace {

// Seven records, ID-1 to ID-7, carry procedure numbers 1 to 7, but only procedures 1 and 2 have
// titles; rowIndex lists all seven in order.
class Print : public AssetbookTest {
protected:
    void SetUp() override
    {
        AssetbookTest::SetUp();
        for (int i = 0; i < 7; ++i)
            records.push_back(record({"ID-" + std::to_string(i + 1), "desc " + std::to_string(i + 1), "make", "model",
                                      "c1", "c2", "c3"},
                                     static_cast<std::uint16_t>(i + 1)));
        titles = {{1, "Annual check"}, {2, "Quick look"}};
        for (std::uint32_t i = 0; i < records.size(); ++i)
            rowIndex.push_back(i);
    }
    // Items 2 to 7 of the field list are ticked or unticked together; items 0 and 1 keep the state
    // the dialog gives them.
    std::unique_ptr<TEquipRecPrint> dialog(bool allFields)
    {
        auto d = std::make_unique<TEquipRecPrint>(nullptr, &records, &rowIndex, &selected, &titles);
        for (int item = 2; item < 8; ++item)
            d->cbLstFields->item(item)->setCheckState(allFields ? Qt::Checked : Qt::Unchecked);
        return d;
    }
    static std::vector<std::string> pageTexts(const kvtest::RecordingPrinter::Page &page)
    {
        std::vector<std::string> texts;
        for (const auto &t : page.texts)
            texts.push_back(t.text);
        return texts;
    }
    std::vector<TequipRec> records;
    std::vector<std::uint32_t> rowIndex, selected;
    TestProcTitles titles;
};

} // namespace

// The page height less 400 is divided by the line height to get the lines; with the default page
// this is (6600 - 400) / lineHeight. Six of those lines are kept for the page itself, and each
// block takes its n field lines plus 2. Blocks have 3 lines with only the fixed fields and 9 with
// every field.
TEST_F(Print, BlocksPerPageFollowTheFieldChoice)
{
    auto installed = kvtest::RecordingPrinter::install();
    const int lineHeight = kvtest::RecordingPrinter::textHeight(10) + 10;
    const int lines = (6600 - 400) / lineHeight;
    for (const auto &[all, n] : {std::pair{false, 3}, std::pair{true, 9}}) {
        auto d = dialog(all);
        d->printRecords();
        EXPECT_EQ(lineHeight, d->lineHeight);
        EXPECT_EQ(lines, d->linesPerPage);
        EXPECT_EQ((lines - 6) / (n + 2), d->blocksPerPage) << n;
    }
}

// On a page of 21 lines, (21 - 6) / (3 + 2) = 3 blocks fit, so the seven records fill pages of 3,
// 3 and 1 blocks. A separator line sits between blocks, giving 2, 2 and 0 lines.
TEST_F(Print, SevenRecordsThreeToAPage)
{
    const int lineHeight = kvtest::RecordingPrinter::textHeight(10) + 10;
    auto installed = kvtest::RecordingPrinter::install(4800, 400 + 21 * lineHeight); // 21 lines: 3 blocks of 3
    auto d = dialog(false);
    d->printRecords();
    ASSERT_EQ(3, d->blocksPerPage);
    const auto &pages = installed->printer().pages();
    ASSERT_EQ(3u, pages.size());
    const std::size_t separators[3] = {2, 2, 0};
    for (std::size_t p = 0; p < 3; ++p) {
        const std::vector<std::string> texts = pageTexts(pages[p]);
        EXPECT_EQ("Page " + std::to_string(p + 1) + " of 3", texts.back());
        EXPECT_EQ(separators[p], pages[p].lines.size()) << "no separator after a page's last block";
        // The first four texts and the last text are the same on every page; only the second one
        // is drawn bold italic.
        EXPECT_EQ("KV480 ", texts[0]);
        EXPECT_EQ("Vero ", texts[1]);
        EXPECT_EQ(kv::fsBold | kv::fsItalic, pages[p].texts[1].font.Style);
        EXPECT_EQ("Safety Analyzer", texts[2]);
        EXPECT_EQ("Equipment Records", texts[3]);
    }
    const std::vector<std::string> first = pageTexts(pages[0]);
    // Texts 5 to 10 are the first block as label and value pairs, and the procedure shows its
    // number together with its title.
    const std::vector<std::string> block(first.begin() + 5, first.begin() + 11);
    EXPECT_EQ((std::vector<std::string>{"Equipment Record No.: ", "1", "Device ID: ", "ID-1", "Test Procedure: ",
                                        "#1 Annual check"}),
              block);
    // Record 7 is alone on page 3, and its procedure has no title, so only "#7 " is printed.
    EXPECT_EQ("#7 ", pageTexts(pages[2])[10]) << "a procedure without a title";
}

// Each record is numbered by its index + 1, not by its place in the printed order. Filtered rows
// {5, 2} print as 6 and 3, and selected row 3 prints as 4.
TEST_F(Print, FilteredAndSelectedRowsKeepTheirRecordNumbers)
{
    auto installed = kvtest::RecordingPrinter::install();
    rowIndex = {5, 2};
    selected = {3};
    auto d = dialog(true);
    d->radPrintFiltered->setChecked(true);
    d->printRecords();
    std::vector<std::string> numbers;
    const std::vector<std::string> texts = installed->printer().allTexts();
    for (std::size_t i = 0; i + 1 < texts.size(); ++i)
        if (texts[i] == "Equipment Record No.: ")
            numbers.push_back(texts[i + 1]);
    EXPECT_EQ((std::vector<std::string>{"6", "3"}), numbers);
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "Custom 3: "));

    d->radPrintSelected->setChecked(true);
    d->printRecords();
    // The recorder keeps pages across jobs, so page [1] is the one page of the second job. Index 5
    // + 1 is the value after its first label.
    EXPECT_EQ(2u, installed->printer().pages().size());
    EXPECT_EQ("4", pageTexts(installed->printer().pages()[1])[5 + 1]);
}

// A page of 600 leaves too few lines by the formula above for even one block. The count is still
// held at 1, so seven pages come out within a single job.
TEST_F(Print, AVeryShortPageStillPrintsOneBlockAPage)
{
    auto installed = kvtest::RecordingPrinter::install(4800, 600);
    auto d = dialog(true);
    d->printRecords();
    EXPECT_EQ(1, d->blocksPerPage);
    EXPECT_EQ(7u, installed->printer().pages().size());
    EXPECT_EQ(1, installed->printer().jobsEnded());
}

TEST_F(Print, AsPdf)
{
    const std::string pdf = path("list.pdf");
    // setCurrentPrinter hands back the printer it replaces, and that printer is put back right
    // after the PDF is written.
    std::unique_ptr<kv::Printer> previous = kv::setCurrentPrinter(kv::makeQtPrinter(pdf));
    dialog(true)->printRecords();
    kv::setCurrentPrinter(std::move(previous));
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 1000);
}

// Device ID and the item after it stay ticked and cannot be changed. Unticking item 4 and then
// pressing Cancel still stores the choice: PRINT_MODEL is 0 and PRINT_DESC is 1. A custom name
// written later becomes the label of item 5.
TEST_F(Print, TheFieldChoiceIsKeptHoweverTheDialogCloses)
{
    {
        auto d = std::make_unique<TEquipRecPrint>(nullptr, &records, &rowIndex, &selected, &titles);
        EXPECT_EQ("Print", d->windowTitle().toStdString());
        EXPECT_TRUE(d->radPrintAll->isChecked());
        EXPECT_EQ(Qt::Checked, d->cbLstFields->item(0)->checkState());
        EXPECT_FALSE(d->cbLstFields->item(0)->flags() & Qt::ItemIsEnabled) << "Device ID cannot be unticked";
        EXPECT_FALSE(d->cbLstFields->item(1)->flags() & Qt::ItemIsEnabled);
        EXPECT_EQ(Qt::Checked, d->cbLstFields->item(4)->checkState());
        for (const std::string &problem : kvtest::usabilityProblems(*d))
            ADD_FAILURE() << problem;
        d->cbLstFields->item(4)->setCheckState(Qt::Unchecked);
        d->btnCancel->click();
    }
    EXPECT_EQ("0", kv::TIniFile(path("Assetbook.ini")).ReadString("PRINT", "PRINT_MODEL", ""));
    EXPECT_EQ("1", kv::TIniFile(path("Assetbook.ini")).ReadString("PRINT", "PRINT_DESC", ""));
    kv::TIniFile(path("Assetbook.ini")).WriteString("CUSTOMFIELDS", "FIELD1NAME", "Room");
    auto again = std::make_unique<TEquipRecPrint>(nullptr, &records, &rowIndex, &selected, &titles);
    EXPECT_EQ(Qt::Unchecked, again->cbLstFields->item(4)->checkState());
    EXPECT_EQ("Room", again->cbLstFields->item(5)->text().toStdString());
}

TEST_F(Print, FromTheFrame)
{
    writeList(records);
    writeTestProcs({});
    auto frame = makeFrame();
    auto installed = kvtest::RecordingPrinter::install();
    kvtest::ModalScript dialogs;
    // The frame opens the print dialog modally; the script presses its OK, and that prints one
    // job.
    dialogs.expect("TEquipRecPrint", [](QDialog &d) { kvtest::child<QPushButton>(d, "btnOK")->click(); });
    frame->btnPrintClick();
    dialogs.verify();
    EXPECT_EQ(1, installed->printer().jobsEnded());
}

// When beginning the document fails, the user sees a stop-icon message box and no job is ended.
TEST_F(Print, APrinterThatFailsIsReported)
{
    auto installed = kvtest::RecordingPrinter::install();
    installed->printer().failBeginDoc = true;
    kvtest::MessageBoxScript boxes;
    boxes.expect("The equipment records could not be printed.", "Print Error", kv::MB_ICONSTOP);
    dialog(false)->printRecords();
    EXPECT_EQ(0, installed->printer().jobsEnded());
}
