// The frame's list: start-up, fill, date sort, search, selection and view, settings, open.

#include "tests/Reportloom/ReportloomFixture.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/TIniFile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/Usability.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace reportloomtest;

namespace {

// Adds three helpers over ReportloomTest: a frame already filled with the fixture download, the
// data order of the visible rows, and a mouse click on a column heading.
class FrameTest : public ReportloomTest {
protected:
    // A frame holding the three fixture records.
    std::unique_ptr<TReportloomFrame> filledFrame()
    {
        // The counts 3 and 7 match the three records and seven items the fixture files hold, as
        // RecordsTest asserts.
        auto frame = makeFrame();
        frame->replaceRecords(identificationWith(3, 7), fixtureRecords(), fixtureItems());
        return frame;
    }

    // The data indexes of the rows shown, in order.
    static std::vector<int> shown(const TReportloomFrame &frame)
    {
        std::vector<int> rows;
        // Display position p sits in grid row p + 1 because row 0 holds the headings, so the
        // vector maps visible order to data indexes.
        for (int p = 0; p < frame.sgReports->getDispLstSize(); ++p)
            rows.push_back(frame.sgReports->getDispLst(p));
        return rows;
    }

    static void clickHeader(TReportloomFrame &frame, int col)
    {
        QHeaderView *header = frame.sgReports->horizontalHeader();
        // The point is 4 pixels inside the column's left edge and halfway down the header.
        // Viewport coordinates are used so that a scrolled header still hits the right section.
        const QPoint at(header->sectionViewportPosition(col) + 4, header->height() / 2);
        // The click goes to the header's viewport, which receives mouse input for the sections.
        // Clicking the header object itself would not sort.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
};

// With no download, the grid still has a heading row and one blank body row, but its display list
// is empty.
TEST_F(FrameTest, AfterStartUpTheListIsEmpty)
{
    auto frame = makeFrame();
    // Two rows, not one: row 1 is a blank placeholder, as its empty cell shows, and it is not
    // counted in the display list.
    EXPECT_EQ(frame->sgReports->RowCount(), 2);
    EXPECT_EQ(frame->sgReports->Cells(0, 1), "");
    EXPECT_EQ(frame->sgReports->getDispLstSize(), 0);
    EXPECT_EQ(frame->LabelTestRecCount->text(), "");
    // The View button, the View menu item and Select All all stay off while nothing is listed.
    EXPECT_FALSE(frame->tbView->isEnabled());
    EXPECT_FALSE(frame->pmView->isEnabled());
    EXPECT_FALSE(frame->pmSelectAll->isEnabled());
    const QStringList headings = {"No.", "Parent ID", "Device ID", "Date", "Description", "Make", "Model", "Pass", "New"};
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(frame->sgReports->Cells(col, 0), headings[col]);
    EXPECT_EQ(frame->BtnDownload->text(), "Download\nTest Reports");
    EXPECT_EQ(frame->BtnExit->text(), "Return To\nMain Window");
    // Nothing to search yet: typing changes nothing.
    frame->EditSearch->setText("AB");
    EXPECT_EQ(frame->sgReports->getDispLstSize(), 0);
}

TEST_F(FrameTest, ADownloadIsListedSortedByDateAcrossMonthsAndYears)
{
    // The frame's ASCENDING key with COL_SORTBY=0 makes the list start in data order {0, 1, 2}, so
    // the later header clicks start from a known order.
    writeFile("reportloom.ini", "[ReportloomFrame]\r\nASCENDING=1\r\n[sgReports]\r\nCOL_SORTBY=0\r\n");
    auto frame = filledFrame();
    TkvStringGrid &grid = *frame->sgReports;
    // Four rows: the heading plus the three records, with no blank placeholder row.
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(shown(*frame), (std::vector<int>{0, 1, 2}));
    // Column 2 is Device ID and row 2 is data record 1. The search test below relies on this
    // record being the only one containing ABC.
    EXPECT_EQ(grid.Cells(2, 2), "XABCY");
    EXPECT_EQ(grid.Cells(3, 1), "Jan 05 2004 14:30:00");
    EXPECT_EQ(grid.Cells(7, 2), "0");
    EXPECT_EQ(grid.Cells(8, 2), "1");
    EXPECT_EQ(frame->LabelTestRecCount->text(), "3 Test Reports");
    EXPECT_TRUE(frame->tbView->isEnabled());
    // After a fill, exactly one row is selected, and it is the current row.
    EXPECT_EQ(grid.getSelCount(), 1);
    EXPECT_TRUE(grid.isRowSelected(grid.Row()));

    // Dates are compared through dateTimeKey as yyyymmddhhmmss numbers, so the year decides before
    // the month. A plain text sort would give Dec, Jan, Mar, which is {2, 0, 1}.
    clickHeader(*frame, 3);
    EXPECT_EQ(grid.sortCol, 3);
    EXPECT_TRUE(grid.ascending);
    EXPECT_EQ(shown(*frame), (std::vector<int>{1, 0, 2})); // Mar 2003, Jan 2004, Dec 2004
    EXPECT_EQ(grid.Cells(3, 1), "Mar 11 2003 09:05:30");
    // A second click on the same column reverses the direction.
    clickHeader(*frame, 3);
    EXPECT_FALSE(grid.ascending);
    EXPECT_EQ(shown(*frame), (std::vector<int>{2, 0, 1}));
    // Device ID sorts as text, and AB12 (record 0) comes before XABCY (record 1).
    clickHeader(*frame, 2); // Device ID, by text
    EXPECT_EQ(shown(*frame), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(grid.Cells(0, 1), "1");
}

// Search text is upper-cased before matching, so "abc" finds XABCY. The count label uses the
// singular form only for one report.
TEST_F(FrameTest, SearchFindsUpperCasedSubstringsAndCancelRestoresTheList)
{
    auto frame = filledFrame();
    frame->EditSearch->setText("abc");
    EXPECT_EQ(shown(*frame), (std::vector<int>{1}));
    EXPECT_EQ(frame->LabelTestRecCount->text(), "1 Test Report");
    frame->EditSearch->setText("p100"); // Parent ID of two records
    EXPECT_EQ(frame->sgReports->getDispLstSize(), 2);
    EXPECT_EQ(frame->LabelTestRecCount->text(), "2 Test Reports");
    // When nothing matches, the grid falls back to heading plus blank row and View turns off, as
    // in an empty list.
    frame->EditSearch->setText("nothing like it");
    EXPECT_EQ(frame->sgReports->getDispLstSize(), 0);
    EXPECT_EQ(frame->sgReports->RowCount(), 2);
    EXPECT_FALSE(frame->tbView->isEnabled());
    // Cancel both clears the search box and rebuilds the full list of three.
    frame->ImageSearchCancelClick();
    EXPECT_EQ(frame->EditSearch->text(), "");
    EXPECT_EQ(frame->sgReports->getDispLstSize(), 3);
    EXPECT_EQ(frame->LabelTestRecCount->text(), "3 Test Reports");
}

TEST_F(FrameTest, ViewCollectsTheSelectedRecordsInDisplayOrder)
{
    auto frame = filledFrame();
    // Each viewRequested emission carries the record indexes as a vector<int> and the linked flag
    // as a bool.
    QSignalSpy views(frame.get(), &TReportloomFrame::viewRequested);
    frame->sgReports->deselectAll();
    // Enter with nothing selected opens nothing.
    frame->show();
    frame->sgReports->setFocus();
    QTest::keyClick(frame->sgReports, Qt::Key_Return);
    EXPECT_EQ(views.count(), 0);

    // Rows 3 and 1 are display positions 2 and 0. They are selected in reverse on purpose, to show
    // the emitted list follows display order, not click order.
    frame->sgReports->selectRow(3);
    frame->sgReports->selectRow(1);
    frame->CheckBoxLinked->setChecked(true);
    frame->tbView->click();
    ASSERT_EQ(views.count(), 1);
    const auto records = views.at(0).at(0).value<std::vector<int>>();
    EXPECT_EQ(records, (std::vector<int>{frame->sgReports->getDispLst(0), frame->sgReports->getDispLst(2)}));
    // The second argument mirrors CheckBoxLinked at the moment View is pressed.
    EXPECT_TRUE(views.at(0).at(1).toBool());

    frame->pmSelectAll->trigger();
    EXPECT_EQ(frame->selectedRecords().size(), 3u);
    // The keypad Enter key opens the selection just as Return does.
    QTest::keyClick(frame->sgReports, Qt::Key_Enter);
    EXPECT_EQ(views.count(), 2);
    // A double-click views only the clicked row, display position 1, even though all three rows
    // are selected.
    frame->sgReportsDblClick(2);
    ASSERT_EQ(views.count(), 3);
    EXPECT_EQ(views.at(2).at(0).value<std::vector<int>>(), (std::vector<int>{frame->sgReports->getDispLst(1)}));
}

TEST_F(FrameTest, SettingsAreReadAndWritten)
{
    {
        auto frame = makeFrame();
        EXPECT_FALSE(frame->sgReports->ascending) << "nothing written opens the list descending";
        EXPECT_FALSE(frame->CheckBoxLinked->isChecked());
        frame->CheckBoxLinked->setChecked(true);
        frame->sgReports->setColWidths(1, 90);
    }
    kv::TIniFile ini(path("reportloom.ini"));
    EXPECT_EQ(ini.ReadString("ReportloomFrame", "LINK_REPORTS", ""), "1");
    EXPECT_EQ(ini.ReadString("sgReports", "COL_1_WIDTH", ""), "90");
    // Opening and closing the frame without a header click leaves no ASCENDING key in the frame's
    // section.
    EXPECT_FALSE(ini.ValueExists("ReportloomFrame", "ASCENDING"));

    // The file holds ASCENDING=1 for the frame and ASCENDING=0 for the grid. The grid ends up
    // ascending, so the frame's key decides.
    writeFile("reportloom.ini", "[ReportloomFrame]\r\nASCENDING=1\r\nLINK_REPORTS=1\r\n[sgReports]\r\nCOL_1_WIDTH=90\r\n"
                                "COL_SORTBY=3\r\nASCENDING=0\r\n");
    auto frame = makeFrame();
    EXPECT_TRUE(frame->sgReports->ascending);
    EXPECT_TRUE(frame->CheckBoxLinked->isChecked());
    EXPECT_EQ(frame->sgReports->sortCol, 3);
    EXPECT_EQ(frame->sgReports->ColWidths(1), 90);

    // Only "1" reads as true: both 7 and "yes" give descending order and an unchecked box.
    writeFile("reportloom.ini", "[ReportloomFrame]\r\nASCENDING=7\r\nLINK_REPORTS=yes\r\n");
    auto odd = makeFrame();
    EXPECT_FALSE(odd->sgReports->ascending);
    EXPECT_FALSE(odd->CheckBoxLinked->isChecked());
}

TEST_F(FrameTest, OpenExistingOfAMissingFileSaysSo)
{
    auto frame = makeFrame();
    QSignalSpy opened(frame.get(), &TReportloomFrame::openRequested);
    const std::string missing = path("gone.txt");
    {
        // The script answers the modal file dialog by picking the missing path and accepting it.
        // The message box script then expects the warning.
        kvtest::ModalScript dialogs;
        dialogs.expect("QFileDialog", [&missing](QDialog &d) {
            auto &dialog = static_cast<QFileDialog &>(d);
            dialog.selectFile(QString::fromStdString(missing));
            d.done(kv::mrOk);
        });
        kvtest::MessageBoxScript boxes;
        boxes.expect("The file " + missing + " does not exist.", "File does not exist", kv::MB_ICONWARNING);
        frame->BtnOpen->click();
    }
    // A missing file must not emit openRequested.
    EXPECT_EQ(opened.count(), 0);

    writeFile("saved.txt", "report\r\n");
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", [this](QDialog &d) {
        auto &dialog = static_cast<QFileDialog &>(d);
        dialog.selectFile(QString::fromStdString(path("saved.txt")));
        d.done(kv::mrOk);
    });
    frame->BtnOpen->click();
    ASSERT_EQ(opened.count(), 1);
    // The signal carries the picked path unchanged.
    EXPECT_EQ(opened.at(0).at(0).toString().toStdString(), path("saved.txt"));
}

TEST_F(FrameTest, ResultImagesHintsAndTheHostsFlag)
{
    // The host flag is set to 7 here and checked again at the end. Searching, sorting and Select
    // All must leave it unchanged.
    hostInfo.dataNotSaved = 7;
    auto frame = filledFrame();
    frame->resize(790, 594);
    frame->show();
    // Pending events are processed so the layout is settled before the viewport is painted and
    // grabbed.
    QApplication::processEvents();
    TkvStringGrid &grid = *frame->sgReports;
    // Rows are deselected so the selection highlight cannot cover the result images.
    grid.deselectAll();
    grid.viewport()->repaint();
    const QImage image = grid.viewport()->grab().toImage();
    // Every pixel of the cell is scanned for an exact match with the colour, so any part of the
    // image counts.
    auto hasColour = [&](int col, int row, QRgb colour) {
        const QRect cell = grid.CellRect(col, row);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (image.pixel(x, y) == colour)
                    return true;
        return false;
    };
    // Each Pass cell shows green when its text is "1" and red otherwise. Each New cell shows blue
    // only when its text is "1".
    for (int row = 1; row <= 3; ++row) {
        const bool passed = grid.Cells(7, row) == "1";
        EXPECT_EQ(hasColour(7, row, qRgb(0x10, 0x8A, 0x20)), passed) << row;
        EXPECT_EQ(hasColour(7, row, qRgb(0xC0, 0x18, 0x18)), !passed) << row;
        EXPECT_EQ(hasColour(8, row, qRgb(0x18, 0x50, 0xC0)), grid.Cells(8, row) == "1") << row;
    }

    // Hovering over a text cell shows that cell's full text as the tooltip. Hovering over a Pass
    // image cell shows none.
    QMouseEvent move(QEvent::MouseMove, QPointF(grid.CellRect(2, 1).center()), QPointF(), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(grid.viewport(), &move);
    EXPECT_EQ(grid.viewport()->toolTip(), grid.Cells(2, 1));
    QMouseEvent onPass(QEvent::MouseMove, QPointF(grid.CellRect(7, 1).center()), QPointF(), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(grid.viewport(), &onPass);
    EXPECT_EQ(grid.viewport()->toolTip(), "");

    frame->EditSearch->setText("a");
    clickHeader(*frame, 4);
    frame->pmSelectAll->trigger();
    EXPECT_EQ(hostInfo.dataNotSaved, 7);
}

TEST_F(FrameTest, TheFrameIsUsableEmptyAndFilled)
{
    auto empty = makeFrame();
    empty->resize(790, 594);
    // Each problem found becomes its own failure, tagged with the frame's state, so one run
    // reports all of them.
    for (const std::string &problem : kvtest::usabilityProblems(*empty))
        ADD_FAILURE() << "empty: " << problem;
    auto frame = filledFrame();
    frame->resize(790, 594);
    // A search for "p" narrows the list, so the check covers a filtered display as well as the
    // full one.
    frame->EditSearch->setText("p");
    for (const std::string &problem : kvtest::usabilityProblems(*frame))
        ADD_FAILURE() << "filled: " << problem;
}

TEST_F(FrameTest, ReturnToMainWindowShowsTheHomeFrame)
{
    auto frame = makeFrame();
    // The frame needs the main window as its parent for Exit to find the home frame.
    frame->setParent(mainWindow.get());
    mainWindow->show();
    homeFrame->hide();
    frame->show();
    frame->BtnExit->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisible());
    // The frame is detached again so that only the unique_ptr owns it. Otherwise the main window's
    // destruction would delete it a second time.
    frame->setParent(nullptr);
}

} // namespace
