// How the equipment grid and the editor's procedure list look on screen, read back from their
// pixels: striped rows, lines between columns only and one closing the list, the highlight, and the
// sort arrow beside its title or at the cell's right edge; the column widths and the search fonts.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Plugins/Assetbook/SortArrowHeader.h"
#include "Plugins/Assetbook/TfrmEqRecEditor.h"
#include "tests/support/ModalScript.h"

#include <QHeaderView>
#include <QCheckBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace assetbooktest;

namespace {

const QColor PaleBlue(0xDD, 0xEE, 0xFF);
const QColor White(Qt::white);
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Grey(0x80, 0x80, 0x80);

class GridDrawing : public AssetbookTest {
protected:
    void SetUp() override
    {
        AssetbookTest::SetUp();
        writeTestProcs({{1, "Annual check"}, {2, "Defibrillator safety"}});
    }
    std::unique_ptr<TAssetbookFrame> shownFrame()
    {
        auto frame = makeFrame();
        frame->resize(792, 536);
        frame->show();
        frame->refreshFrame();
        QTest::qWait(20);
        return frame;
    }
    static QImage picture(QWidget *w) { return w->grab().toImage(); }
    static QColor at(const QImage &image, int x, int y) { return image.pixelColor(x, y); }
};

// The colour just inside the right end of a cell, clear of its left-aligned text.
QColor cellColour(const QTableView &view, const QImage &viewport, int row, int column)
{
    const QRect cell = view.visualRect(view.model()->index(row, column));
    return viewport.pixelColor(cell.right() - 4, cell.center().y());
}

// The arrow's base is its one white line across (ascending: at the bottom of the arrow); pointing down
// its grey line runs along the top. Returns +1 for up, -1 for down, 0 for no arrow at x, y.
int arrowAt(const QImage &header, int x, int y)
{
    int whiteBottom = 0;
    int greyTop = 0;
    for (int i = 1; i < 9; ++i) {
        whiteBottom += header.pixelColor(x + i, y + 8) == White;
        greyTop += header.pixelColor(x + i, y + 1) == Grey;
    }
    if (whiteBottom >= 6)
        return 1;
    if (greyTop >= 6)
        return -1;
    return 0;
}

} // namespace

TEST(SortArrowBitmap, UpAndDownAreSilverTrianglesLitFromTheUpperLeft)
{
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "up" : "down");
        const QImage arrow = sortArrowBitmap(up).toImage();
        ASSERT_EQ(QSize(10, 10), arrow.size());
        EXPECT_EQ(0, arrow.pixelColor(0, 0).alpha()) << "the background is transparent";
        EXPECT_EQ(0, arrow.pixelColor(9, up ? 0 : 9).alpha());
        int narrowRow = 0;
        int wideRow = 0;
        for (int x = 0; x < 10; ++x) {
            narrowRow += arrow.pixelColor(x, up ? 3 : 6).alpha() > 0;
            wideRow += arrow.pixelColor(x, up ? 6 : 3).alpha() > 0;
        }
        EXPECT_LT(narrowRow, wideRow) << "the point is where the arrow points";
        EXPECT_EQ(Silver, arrow.pixelColor(4, up ? 6 : 3)) << "a silver body";
        // Between point and base, each row starts grey (facing the light) and ends white.
        for (int y = 3; y <= 6; ++y) {
            int left = 0;
            while (left < 9 && arrow.pixelColor(left, y).alpha() == 0)
                ++left;
            int right = 9;
            while (right > 0 && arrow.pixelColor(right, y).alpha() == 0)
                --right;
            EXPECT_EQ(Grey, arrow.pixelColor(left, y)) << "row " << y;
            EXPECT_EQ(White, arrow.pixelColor(right, y)) << "row " << y;
        }
    }
}

TEST_F(GridDrawing, RowsAreStripedWithColumnLinesOnlyAndALineClosingTheList)
{
    writeList({record({"PUMP-1", "Infusion pump"}, 1), record({"DEFIB-2", "Defibrillator"}, 2),
               record({"MON-3", "Monitor"}, 1)});
    auto frame = shownFrame();
    QTableView &grid = *frame->tblEqRec;
    grid.clearSelection();
    QImage viewport = picture(grid.viewport());
    const int testProc = 5; // No., Control Number, Description, Manufacturer, Model, Test Procedure
    EXPECT_EQ(White, cellColour(grid, viewport, 0, testProc));
    EXPECT_EQ(PaleBlue, cellColour(grid, viewport, 1, testProc));
    EXPECT_EQ(White, cellColour(grid, viewport, 2, testProc));

    const QRect first = grid.visualRect(grid.model()->index(0, testProc));
    const QRect last = grid.visualRect(grid.model()->index(2, testProc));
    EXPECT_EQ(White, at(viewport, first.center().x(), first.bottom())) << "no line between rows";
    EXPECT_EQ(Silver, at(viewport, first.right(), first.center().y())) << "a line between columns";
    const QColor closing = grid.palette().color(QPalette::WindowText);
    for (const int x : {last.left(), last.center().x(), last.right() - 1})
        EXPECT_EQ(closing, at(viewport, x, last.bottom())) << "the line under the last row at " << x;
    EXPECT_NE(closing, at(viewport, last.center().x(), last.bottom() + 2)) << "nothing below the list";

    frame->selectRows(1, 1);
    viewport = picture(grid.viewport());
    EXPECT_EQ(grid.palette().color(QPalette::Highlight), cellColour(grid, viewport, 1, testProc));
    EXPECT_EQ(White, cellColour(grid, viewport, 0, testProc));
}

TEST_F(GridDrawing, AnEmptyListIsClosedUnderItsOneEmptyRow)
{
    writeList({});
    auto frame = shownFrame();
    QTableView &grid = *frame->tblEqRec;
    ASSERT_EQ(1, grid.model()->rowCount());
    const QImage viewport = picture(grid.viewport());
    const QRect row = grid.visualRect(grid.model()->index(0, 1));
    EXPECT_EQ(grid.palette().color(QPalette::WindowText), at(viewport, row.center().x(), row.bottom()));
}

TEST_F(GridDrawing, TheSortArrowStandsBesideItsTitleOrAtTheRightEdge)
{
    writeList({record({"PUMP-1", "Infusion pump"}, 1), record({"DEFIB-2", "Defibrillator"}, 2)});
    auto frame = shownFrame();
    QHeaderView &header = *frame->tblEqRec->horizontalHeader();
    const QFontMetrics metrics(header.font());
    const auto section = [&header](int column) {
        return QRect(header.sectionViewportPosition(column), 0, header.sectionSize(column), header.height());
    };
    const auto besideTitle = [&](int column) {
        const QString title = header.model()->headerData(column, Qt::Horizontal).toString();
        return QPoint(section(column).left() + metrics.horizontalAdvance(title) + 8, 4);
    };

    // Sorted by record number, ascending, at first start: the arrow beside "No.".
    QImage picture = GridDrawing::picture(header.viewport());
    EXPECT_EQ(1, arrowAt(picture, besideTitle(0).x(), besideTitle(0).y()));
    EXPECT_EQ(0, arrowAt(picture, besideTitle(2).x(), besideTitle(2).y())) << "one arrow only";

    // A click on "Description" moves the arrow there, ascending; a second click turns it down.
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, section(2).center());
    picture = GridDrawing::picture(header.viewport());
    EXPECT_EQ(0, arrowAt(picture, besideTitle(0).x(), besideTitle(0).y()));
    EXPECT_EQ(1, arrowAt(picture, besideTitle(2).x(), besideTitle(2).y()));
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, section(2).center());
    picture = GridDrawing::picture(header.viewport());
    EXPECT_EQ(-1, arrowAt(picture, besideTitle(2).x(), besideTitle(2).y()));

    // Too narrow for title and arrow side by side: the arrow 12 pixels left of the cell's right end.
    header.resizeSection(2, metrics.horizontalAdvance("Description") + 12);
    picture = GridDrawing::picture(header.viewport());
    const QRect narrow = section(2);
    EXPECT_EQ(-1, arrowAt(picture, narrow.left() + narrow.width() - 12, 4));
}

TEST_F(GridDrawing, TheEditorsProcedureListIsDrawnLikeTheGridAndItsTitleColumnFillsIt)
{
    writeList({record({"PUMP-1", "Infusion pump"}, 1)});
    auto frame = shownFrame();
    frame->setCurrentGridRow(1);
    TfrmEqRecEditor editor(frame.get(), *frame, frame->records, frame->testProcTitles, frame->rowIndex);
    editor.gotoRecord(0);
    editor.show();
    QTest::qWait(20);
    QTableWidget &list = *editor.lstTestProc;
    ASSERT_EQ(2, list.rowCount());
    list.clearSelection();
    const QImage viewport = picture(list.viewport());
    EXPECT_EQ(White, cellColour(list, viewport, 0, 1));
    EXPECT_EQ(PaleBlue, cellColour(list, viewport, 1, 1));
    const QRect last = list.visualRect(list.model()->index(1, 1));
    EXPECT_EQ(list.palette().color(QPalette::WindowText), at(viewport, last.center().x(), last.bottom()));

    // The list opens sorted by number, as no setting says otherwise: the arrow on "No.".
    QHeaderView &header = *list.horizontalHeader();
    const QImage titles = picture(header.viewport());
    const int x = header.sectionViewportPosition(0) + QFontMetrics(header.font()).horizontalAdvance("No.") + 8;
    EXPECT_NE(0, arrowAt(titles, x, 4));

    // The title column takes what the number column leaves, at any size of the dialog.
    for (const int width : {0, 200}) {
        editor.resize(editor.width() + width, editor.height());
        QTest::qWait(20);
        EXPECT_EQ(list.viewport()->width(), list.columnWidth(0) + list.columnWidth(1)) << width;
    }
}

TEST_F(GridDrawing, ColumnsTakeTheirSavedWidthsOrAShareOfTheGridThatFitsTheirTexts)
{
    writeList({record({"ICU-0001", "Infusion pump with a long description"}, 2)});
    {
        auto frame = shownFrame();
        QHeaderView &header = *frame->tblEqRec->horizontalHeader();
        const int share = frame->tblEqRec->width() / (header.count() + 1);
        const QFontMetrics metrics(header.font());
        for (int column = 0; column < header.count(); ++column) {
            SCOPED_TRACE(column);
            const QString title = header.model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_GE(header.sectionSize(column), share);
            EXPECT_GE(header.sectionSize(column), metrics.horizontalAdvance(title) + 8 + 10) << "title and arrow";
            const QString cell = frame->tblEqRec->model()->index(0, column).data().toString();
            EXPECT_GE(header.sectionSize(column), frame->tblEqRec->fontMetrics().horizontalAdvance(cell) + 6);
        }
        header.resizeSection(2, 40); // the user narrows the description
        frame->BtnExitClick();
    }
    auto frame = shownFrame();
    EXPECT_EQ(40, frame->tblEqRec->horizontalHeader()->sectionSize(2)) << "a width the user chose is kept";
}

TEST_F(GridDrawing, OnlyTheSearchCaptionIsBold)
{
    writeList({});
    auto frame = shownFrame();
    EXPECT_TRUE(frame->grpSearch->font().bold());
    for (const QWidget *w : std::initializer_list<const QWidget *>{frame->lblDescSearch, frame->lblGeneralSearch,
                                                                   frame->txtModelSearch, frame->btnSearch})
        EXPECT_FALSE(w->font().bold()) << w->objectName().toStdString();
}

TEST_F(GridDrawing, AColumnThatOptionsGiveAnotherFieldFitsItsTitle)
{
    writeList({record({"ICU-0001", "Pump", "Medline", "IP-7", "Ward 3"}, 1)});
    auto frame = shownFrame();
    QHeaderView &header = *frame->tblEqRec->horizontalHeader();
    header.resizeSection(4, 30); // Model, narrowed by the user
    header.resizeSection(1, 30); // Control Number, likewise
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmOptions", [](QDialog &d) {
        kvtest::child<QCheckBox>(d, "chkModel")->setChecked(false);
        kvtest::child<QPushButton>(d, "btnOK")->click();
    });
    frame->btnOptionsClick();
    ASSERT_EQ("Test Procedure", header.model()->headerData(4, Qt::Horizontal).toString().toStdString());
    const QFontMetrics metrics(header.font());
    EXPECT_GE(header.sectionSize(4), metrics.horizontalAdvance("Test Procedure") + 8 + 10);
    EXPECT_EQ(30, header.sectionSize(1)) << "a column that still shows its field keeps its width";
}
