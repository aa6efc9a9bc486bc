// The conversion options: the table file and its defaults, the options dialog over the fixture
// catalogue, the sequence catalogue's failures and the conversion editor.

#include "tests/Importbridge/ImportbridgeFixture.h"

#include "INSTR/TautosequenceFile.h"
#include "Platform/Modal.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowFrame.h"
#include "Plugins/Importbridge/ConvertGridDelegate.h"
#include "Plugins/Importbridge/TAutoConvertEditor.h"
#include "Plugins/Importbridge/TReroduviOptions.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/Usability.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace importbridgetest;

namespace {

std::string str(const QString &text)
{
    return text.toStdString();
}

void rightClick(TReroduviOptions &dialog, int row)
{
    QWidget *viewport = dialog.sgConvert->viewport();
    const QRect cell = dialog.sgConvert->visualRect(dialog.sgConvert->model()->index(row, 2));
    QTest::mouseClick(viewport, Qt::RightButton, {}, cell.center());
    dialog.PopupMenuConvertGrid->hide();
}

void selectRows(TReroduviOptions &dialog, int top, int bottom)
{
    dialog.sgConvert->clearSelection();
    dialog.sgConvert->setCurrentCell(top, 0);
    dialog.sgConvert->setRangeSelected(QTableWidgetSelectionRange(top, 0, bottom, TReroduviOptions::ColumnCount - 1),
                                       true);
}

} // namespace

class OptionsTest : public ImportbridgeTest {
protected:
    ReroduviImport model;
};

TEST_F(OptionsTest, FirstStartTakesTheDefaultsAndWritesTheTable)
{
    model.loadOptions();
    EXPECT_EQ(1, model.options.downloadInstr);
    for (int k = 0; k < ConvertEntryCount; ++k) {
        EXPECT_EQ(k + 1, model.options.convert[k].checkitem);
        EXPECT_EQ(0, model.options.convert[k].seqType);
        EXPECT_EQ(0, model.options.convert[k].seqNum);
    }
    model.options.convert[88] = {-2, 0x01020304, 7};
    model.options.downloadInstr = 0;
    ASSERT_TRUE(model.saveOptions());
    const std::string table = fileBytes(path("Data/senConvert.dat"));
    ASSERT_EQ(1068u, table.size());
    EXPECT_EQ(std::string("\1\0\0\0\0\0\0\0\0\0\0\0\2\0\0\0", 16), table.substr(0, 16));
    EXPECT_EQ(std::string("\xfe\xff\xff\xff\x04\x03\x02\x01\7\0\0\0", 12), table.substr(1056));
    EXPECT_EQ(0, kv::TIniFile(path("Importbridge.ini")).ReadInteger("IMPORT_OPTIONS", "DOWNLOAD_INSTR", -1));

    ReroduviImport again;
    again.loadOptions();
    EXPECT_EQ(0, again.options.downloadInstr);
    EXPECT_EQ(0x01020304, again.options.convert[88].seqType);
}

TEST_F(OptionsTest, ATableFileOfAnyLengthLoads)
{
    kv::TIniFile(path("Importbridge.ini")).WriteString("IMPORT_OPTIONS", "DOWNLOAD_INSTR", "many");
    writeFile("Data/senConvert.dat", std::string("\5\0\0\0\3\0\0\0\x0b\0\0\0\7", 13));
    model.loadOptions();
    EXPECT_EQ(1, model.options.downloadInstr) << "not a number: the default";
    EXPECT_EQ(5, model.options.convert[0].checkitem);
    EXPECT_EQ(3, model.options.convert[0].seqType);
    EXPECT_EQ(11, model.options.convert[0].seqNum);
    EXPECT_EQ(7, model.options.convert[1].checkitem) << "a piece of an entry is taken as it stands";
    EXPECT_EQ(0, model.options.convert[1].seqType);
    EXPECT_EQ(0, model.options.convert[88].checkitem) << "not covered: zero";

    writeFile("Data/senConvert.dat", std::string(5000, '\x01'));
    model.loadOptions();
    EXPECT_EQ(0x01010101, model.options.convert[88].seqNum);
    writeFile("Data/senConvert.dat", "");
    model.loadOptions();
    EXPECT_EQ(0, model.options.convert[0].checkitem);
}

TEST_F(OptionsTest, GridShowsEveryEntryOfTheCatalogue)
{
    copyCatalogue();
    model.loadOptions();
    const int items[] = {15, 16, 19, 20, 29, 30, 49, 50, 79, 80, 89, 0, 90};
    const char *groups[] = {"Safety", "Toolbox", "Toolbox", "Pacemaker", "Pacemaker", "Defib", "Defib",
                            "IV Pump", "SPO2", "NIBP", "NIBP", "Unknown Checkitem", "Unknown Checkitem"};
    for (int i = 0; i < 13; ++i)
        model.options.convert[i].checkitem = items[i];
    model.options.convert[20] = {21, 4, 11};
    model.options.convert[21] = {22, 1, 9};
    model.options.convert[22] = {23, 7, 4};
    model.options.convert[23] = {24, 1, 40};
    model.options.convert[24] = {25, -1, -1};
    TReroduviOptions dialog(nullptr, &model.options);
    ASSERT_TRUE(dialog.catalogueLoaded());
    EXPECT_EQ("Importbridge Options", str(dialog.windowTitle()));
    const char *headers[] = {"Checkitem", "medTester Autosequence", "KV480 Sequence Title", "Sequence Type",
                             "Sequence No.", "Instruction"};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(headers[column], str(dialog.sgConvert->horizontalHeaderItem(column)->text()));
    EXPECT_EQ(89, dialog.sgConvert->rowCount());
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ("A" + std::to_string(items[i]), str(dialog.sgConvert->item(i, 0)->text()));
        EXPECT_EQ(groups[i], str(dialog.sgConvert->item(i, 1)->text())) << items[i];
    }
    const auto row = [&dialog](int r) {
        std::vector<std::string> cells;
        for (int column = 2; column < 6; ++column)
            cells.push_back(str(dialog.sgConvert->item(r, column)->text()));
        return cells;
    };
    EXPECT_EQ((std::vector<std::string>{"IEC 60601 - CLASS I", "Safety Autosequence", "1", "SAF01"}), row(0));
    EXPECT_EQ((std::vector<std::string>{"(UNUSED) - ", "WARD 3", "12", "UT312"}), row(20));
    EXPECT_EQ((std::vector<std::string>{"(UNUSED) - ", "General Inspection", "10", "GEN10"}), row(21));
    EXPECT_EQ((std::vector<std::string>{"Unknown Sequence Title", "Unknown Sequence Type", "5", "Unknown Instruction"}),
              row(22));
    EXPECT_EQ("Unknown Sequence Title", row(23)[0]) << "a number outside its list";
    EXPECT_EQ((std::vector<std::string>{"Unknown Sequence Title", "Unknown Sequence Type", "0", "Unknown Instruction"}),
              row(24));

    for (const std::string &problem : kvtest::usabilityProblems(dialog))
        ADD_FAILURE() << problem;
}

TEST_F(OptionsTest, RowsAreDrawnInTwoColoursWithADivider)
{
    copyCatalogue();
    model.loadOptions();
    TReroduviOptions dialog(nullptr, &model.options);
    dialog.show();
    dialog.sgConvert->clearSelection();
    dialog.sgConvert->setCurrentCell(-1, -1);
    QApplication::processEvents();
    const QImage image = dialog.sgConvert->viewport()->grab().toImage();
    const QRect first = dialog.sgConvert->visualRect(dialog.sgConvert->model()->index(0, 0));
    const QRect second = dialog.sgConvert->visualRect(dialog.sgConvert->model()->index(1, 0));
    const QRect divider = dialog.sgConvert->visualRect(dialog.sgConvert->model()->index(3, 1));
    const qreal scale = image.devicePixelRatio();
    const auto pixel = [&image, scale](int x, int y) { return image.pixelColor(int(x * scale), int(y * scale)); };
    EXPECT_EQ(QColor(255, 255, 255), pixel(first.right() - 2, first.bottom() - 1)) << "row 1 white";
    EXPECT_EQ(QColor(0xDD, 0xEE, 0xFF), pixel(second.right() - 2, second.bottom() - 1)) << "row 2 light blue";
    EXPECT_EQ(QColor(0, 0, 0), pixel(divider.right(), divider.center().y())) << "divider after column 1";
}

TEST_F(OptionsTest, RightClickKeepsASelectionItFallsIn)
{
    copyCatalogue();
    model.loadOptions();
    TReroduviOptions dialog(nullptr, &model.options);
    dialog.show();
    selectRows(dialog, 4, 6);
    rightClick(dialog, 5);
    EXPECT_EQ(std::make_pair(4, 6), dialog.selectedEntries()) << "inside the selection";

    kvtest::ModalScript dialogs;
    dialogs.expect("TAutoConvertEditor", [](QDialog &d) {
        auto &editor = static_cast<TAutoConvertEditor &>(d);
        EXPECT_EQ("Convert A5 - A7 to:", str(editor.labelConvertTo->text()));
        editor.cbSeqType->setCurrentIndex(3);
        editor.cbSeqNum->setCurrentIndex(0);
        editor.btnOK->click();
    });
    dialog.PopupMenuConvertGrid->findChild<QAction *>("Edit")->trigger();
    dialogs.verify();
    for (int k : {4, 5, 6}) {
        EXPECT_EQ(3, model.options.convert[k].seqType);
        EXPECT_EQ(0, model.options.convert[k].seqNum);
        EXPECT_EQ("UT201", str(dialog.sgConvert->item(k, 5)->text())) << "the rows are refilled";
        EXPECT_EQ("BENCH B", str(dialog.sgConvert->item(k, 3)->text()));
    }
    EXPECT_EQ(0, model.options.convert[3].seqType);
    EXPECT_EQ(0, model.options.convert[7].seqType);

    rightClick(dialog, 10);
    EXPECT_EQ(std::make_pair(10, 10), dialog.selectedEntries()) << "outside: that row alone";
}

TEST_F(OptionsTest, DoubleClickAndEditButtonOpenTheEditor)
{
    copyCatalogue();
    model.loadOptions();
    TReroduviOptions dialog(nullptr, &model.options);
    dialog.show();
    kvtest::ModalScript dialogs;
    dialogs.expect("TAutoConvertEditor", [](QDialog &d) {
        EXPECT_EQ("Convert A3 to:", str(static_cast<TAutoConvertEditor &>(d).labelConvertTo->text()));
        static_cast<TAutoConvertEditor &>(d).btnCancel->click();
    });
    dialogs.expect("TAutoConvertEditor", [](QDialog &d) {
        EXPECT_EQ("Convert A8 to:", str(static_cast<TAutoConvertEditor &>(d).labelConvertTo->text()));
        d.done(kv::mrCancel);
    });
    const QRect cell = dialog.sgConvert->visualRect(dialog.sgConvert->model()->index(2, 1));
    QTest::mouseClick(dialog.sgConvert->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(dialog.sgConvert->viewport(), Qt::LeftButton, {}, cell.center());
    selectRows(dialog, 7, 7);
    dialog.btnEdit->click();
    dialogs.verify();
}

TEST_F(OptionsTest, TheDownloadSwitchActsOnTheOptionsAtOnce)
{
    copyCatalogue();
    model.loadOptions();
    {
        TReroduviOptions dialog(nullptr, &model.options);
        EXPECT_TRUE(dialog.cbDownloadInstr->isChecked());
        EXPECT_EQ("Download instructions from KV480 before import.", str(dialog.cbDownloadInstr->text()));
        dialog.show();
        dialog.cbDownloadInstr->click();
        EXPECT_EQ(0, model.options.downloadInstr);
        dialog.close(); // the window's close box: there is no Cancel
    }
    EXPECT_EQ(0, model.options.downloadInstr);
    model.saveOptions();
    EXPECT_EQ(0, kv::TIniFile(path("Importbridge.ini")).ReadInteger("IMPORT_OPTIONS", "DOWNLOAD_INSTR", -1));
}

TEST_F(OptionsTest, PlacementComesFromTheSettingsFile)
{
    copyCatalogue();
    model.loadOptions();
    int width = 0;
    {
        TReroduviOptions dialog(nullptr, &model.options);
        EXPECT_EQ(480, dialog.height() + kv::titleBarHeight(dialog));
        width = dialog.width();
        EXPECT_LE(700, width) << "at least the designed width, wider when the columns need it";
        dialog.show();
        QApplication::processEvents();
        EXPECT_EQ(0, dialog.sgConvert->horizontalScrollBar()->maximum()) << "every column in view";
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_NEAR(screen.center().x(), dialog.geometry().center().x(), 2) << "no saved place: centred";
        dialog.sgConvert->setColumnWidth(2, 123);
    }
    kv::TIniFile ini(path("Importbridge.ini"));
    EXPECT_EQ(123, ini.ReadInteger("CONVERT_GRID", "COL_2_WIDTH", -1));
    EXPECT_EQ(480, ini.ReadInteger("OPTIONS_FORM", "HEIGHT", -1));
    EXPECT_EQ(width, ini.ReadInteger("OPTIONS_FORM", "WIDTH", -1));
    ini.WriteInteger("OPTIONS_FORM", "TOP", 40);
    ini.WriteInteger("OPTIONS_FORM", "LEFT", 30);
    ini.WriteInteger("OPTIONS_FORM", "HEIGHT", 520);
    ini.WriteInteger("OPTIONS_FORM", "WIDTH", 760);
    TReroduviOptions dialog(nullptr, &model.options);
    EXPECT_EQ(QPoint(30, 40), dialog.pos());
    EXPECT_EQ(760, dialog.width());
    EXPECT_EQ(520, dialog.height() + kv::titleBarHeight(dialog));
    EXPECT_EQ(123, dialog.sgConvert->columnWidth(2)) << "a saved width is kept";
    dialog.show();
    QApplication::processEvents();
    const int panelRight = dialog.PanelButtons->width();
    EXPECT_EQ(24, panelRight - dialog.btnOK->geometry().right() - 1);
    EXPECT_EQ(8, dialog.btnOK->geometry().left() - dialog.btnEdit->geometry().right() - 1);
}

TEST_F(OptionsTest, CatalogueFailuresEndTheDialogBeforeItShows)
{
    copyCatalogue();
    model.loadOptions();
    QFile::remove(QString::fromStdString(path("Data/usertester3.asq")));
    writeFile("Data/usertester4.asq", "broken");
    QFile::remove(QString::fromStdString(path("Data/safetyas.dat")));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("Warning!! Corrupt User Tester 3 Data\nPlease restore the data from the KV480.",
                     "User Tester Error", kv::MB_ICONSTOP);
        EXPECT_EQ(kv::mrAbort, TReroduviOptions::execute(nullptr, &model.options));
    }

    struct Case {
        const char *file;
        std::string content;
        const char *text;
        const char *caption;
    } cases[] = {
        {"Data/inspection.asq", "", "Warning!! Corrupt Inspection Procedure Data\nPlease restore the data from the KV480.",
         "Inspection Procedure Error"},
        {"Data/safetyas.dat", std::string(6344, '\0'),
         "Warning!! Corrupt Safety Autosequence data.\nPlease restore the data from the KV480.", "Error"},
        {"Data/safetyas.dat", std::string("\2\0\0\0", 4) + std::string(6336, '\0'),
         "Warning!! Corrupt Safety Autosequence data.\nPlease restore the data from the KV480.", "Error"},
    };
    for (const Case &c : cases) {
        copyCatalogue();
        writeFile(c.file, c.content);
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.text, c.caption, kv::MB_ICONSTOP);
        EXPECT_EQ(kv::mrAbort, TReroduviOptions::execute(nullptr, &model.options)) << c.file;
    }
}

TEST_F(OptionsTest, CatalogueListsWhatTheFilesHold)
{
    copyCatalogue();
    // Twenty inspection procedures.
    TautosequenceFile inspection;
    ASSERT_EQ(0, inspection.read(path("Data/inspection.asq")));
    inspection.records.resize(20, inspection.records[1]);
    inspection.count = 20;
    ASSERT_EQ(0, inspection.write(path("Data/inspection.asq")));

    SequenceCatalogue catalogue;
    ASSERT_EQ(0, loadSequenceCatalogue(catalogue));
    EXPECT_EQ(20u, catalogue.inspectionTitles.size());
    EXPECT_EQ("FULL TEST - CLASS I", catalogue.inspectionTitles[19]);
    EXPECT_EQ((std::vector<std::string>{"BENCH A", "BENCH B", "WARD 3", "ICU", "THEATRE"}), catalogue.testerNames);
    EXPECT_EQ(12u, catalogue.testerTitles[0].size());
    EXPECT_EQ("BENCH A SEQ 1 - STANDARD", catalogue.testerTitles[0][0]);
    ASSERT_EQ(24u, catalogue.safetyTitles.size());
    EXPECT_EQ("IEC 60601 - CLASS I", catalogue.safetyTitles[0]);

    model.options.convert[0] = {1, 1, 0};
    TAutoConvertEditor editor(nullptr, catalogue, model.options.convert, 0, 0);
    EXPECT_EQ("General Inspection", str(editor.cbSeqType->currentText()));
    EXPECT_EQ(20, editor.cbSeqNum->count());
    EXPECT_EQ("20. FULL TEST - CLASS I", str(editor.cbSeqNum->itemText(19)));
    EXPECT_EQ("BENCH A", str(editor.cbSeqType->itemText(2)));
}

TEST_F(OptionsTest, EditorPreselectsWhatTheEntriesShare)
{
    copyCatalogue();
    SequenceCatalogue catalogue;
    ASSERT_EQ(0, loadSequenceCatalogue(catalogue));
    _seqConvertStruct convert[ConvertEntryCount] = {};
    for (int k = 4; k <= 6; ++k)
        convert[k] = {k + 1, 1, 3};

    {
        TAutoConvertEditor editor(nullptr, catalogue, convert, 4, 6);
        EXPECT_EQ("Sequence Conversion Editor", str(editor.windowTitle()));
        EXPECT_EQ("Convert A5 - A7 to:", str(editor.labelConvertTo->text()));
        EXPECT_EQ(1, editor.cbSeqType->currentIndex());
        EXPECT_EQ("4. INFUSION PUMP - ANNUAL", str(editor.cbSeqNum->currentText()));
        editor.cbSeqType->setCurrentIndex(3);
        EXPECT_EQ(0, editor.cbSeqNum->currentIndex()) << "another type: number 1";
        editor.btnOK->click();
        EXPECT_EQ(kv::mrOk, editor.result());
    }
    for (int k = 4; k <= 6; ++k) {
        EXPECT_EQ(3, convert[k].seqType);
        EXPECT_EQ(0, convert[k].seqNum);
        EXPECT_EQ(k + 1, convert[k].checkitem) << "untouched";
    }
    EXPECT_EQ("UT201", instructionName(convert[5]));

    convert[6] = {7, 0, 2};
    {
        TAutoConvertEditor editor(nullptr, catalogue, convert, 4, 6);
        EXPECT_EQ(-1, editor.cbSeqType->currentIndex()) << "mixed: no type";
        EXPECT_EQ(0, editor.cbSeqNum->count());
        EXPECT_FALSE(editor.cbSeqNum->isEnabled());
        editor.btnOK->click();
        EXPECT_EQ(kv::mrOk, editor.result());
    }
    EXPECT_EQ(3, convert[4].seqType);
    EXPECT_EQ(2, convert[6].seqNum) << "OK without a choice changes nothing";

    convert[9] = {77, 7, 0};
    {
        TAutoConvertEditor editor(nullptr, catalogue, convert, 9, 9);
        EXPECT_EQ("Convert A10 to:", str(editor.labelConvertTo->text())) << "the row's place, not its checkitem";
        EXPECT_EQ(-1, editor.cbSeqType->currentIndex()) << "type 7 has no item";
        EXPECT_FALSE(editor.cbSeqNum->isEnabled());
        for (const std::string &problem : kvtest::usabilityProblems(editor))
            ADD_FAILURE() << problem;
        editor.cbSeqType->setCurrentIndex(0);
        EXPECT_TRUE(editor.cbSeqNum->isEnabled());
        EXPECT_EQ(24, editor.cbSeqNum->count());
        editor.btnCancel->click();
        EXPECT_EQ(kv::mrCancel, editor.result());
    }
    EXPECT_EQ(7, convert[9].seqType) << "Cancel changes nothing";

    convert[10] = {11, 0, 30};
    TAutoConvertEditor editor(nullptr, catalogue, convert, 10, 10);
    EXPECT_EQ(0, editor.cbSeqType->currentIndex());
    EXPECT_EQ(-1, editor.cbSeqNum->currentIndex()) << "a number outside the list: no selection";
    for (const std::string &problem : kvtest::usabilityProblems(editor))
        ADD_FAILURE() << problem;
}
