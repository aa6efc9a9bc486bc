// The equipment records frame: its grid columns, sorting, search, New, Copy, Delete, loading and
// saving with their boxes, and the host's unsaved-data flag.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/FileSetWriter.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipImportNote.h"
#include "Plugins/Assetbook/TfrmEqRecEditor.h"
#include "tests/support/ModalScript.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace assetbooktest;

namespace {

// Each test shares four procedure titles, chosen so that case and first letters matter in sorting
// and search; each test writes its own list.
class Frame : public AssetbookTest {
protected:
    void SetUp() override
    {
        AssetbookTest::SetUp();
        writeTestProcs({{1, "Annual check"}, {2, "apple test"}, {3, "Zebra test"}, {4, "Quick look"}});
    }
    // Writes one key into the plug-in's settings file. Tests call it before makeFrame so the frame
    // reads the value.
    void setIni(const char *section, const char *key, const std::string &value)
    {
        kv::TIniFile(path("Assetbook.ini")).WriteString(section, key, value);
    }
    // n records "D<i>" with procedure 1.
    static std::vector<TequipRec> many(std::size_t n)
    {
        std::vector<TequipRec> list(n);
        for (std::size_t i = 0; i < n; ++i)
            list[i].setField(("D" + std::to_string(i)).c_str(), 0);
        return list;
    }
    // Fills a named field whether the dialog made it a one-line edit or a plain-text edit.
    static void type(QDialog &d, const char *name, const QString &text)
    {
        if (auto *edit = d.findChild<QLineEdit *>(name))
            edit->setText(text);
        else
            kvtest::child<QPlainTextEdit>(d, name)->setPlainText(text);
    }
};

std::vector<std::string> strings(std::initializer_list<const char *> list)
{
    return std::vector<std::string>(list.begin(), list.end());
}

} // namespace

TEST_F(Frame, ColumnsFollowTheDisplayOptions)
{
    // Every text has spaces at its ends, to show that cells are trimmed.
    writeList({record({"  A-1  ", " pump ", "Medline", "IP", "c1", "c2", "c3"}, 2)});
    struct Case {
        std::vector<std::pair<const char *, const char *>> settings;
        std::vector<std::string> headers;
        std::vector<std::string> cells;
    };
    const Case cases[] = {
        {{},
         strings({"No.", "Control Number", "Description", "Manufacturer", "Model", "Test Procedure",
                  "Test Procedure Title"}),
         strings({"1", "A-1", "pump", "Medline", "IP", "2", "apple test"})},
        {{{"DESCRIPTION", "0"}, {"MANUFACTURER", "0"}, {"MODEL", "0"}, {"TITLE", "0"}},
         strings({"No.", "Control Number", "Test Procedure"}),
         strings({"1", "A-1", "2"})},
        // 2 is not 1; a value that is no number is the default (1).
        {{{"DESCRIPTION", "2"}, {"MANUFACTURER", "yes"}, {"CUSTOM1", "1"}, {"CUSTOM2", "1"}, {"CUSTOM3", "1"},
          {"FIELD2NAME", "Room"}},
         strings({"No.", "Control Number", "Manufacturer", "Model", "Test Procedure", "Test Procedure Title",
                  "Custom 1", "Room", "Custom 3"}),
         strings({"1", "A-1", "Medline", "IP", "2", "apple test", "c1", "c2", "c3"})},
    };
    for (const Case &c : cases) {
        // The settings file is removed so that each case starts from the defaults.
        QFile::remove(QString::fromStdString(path("Assetbook.ini")));
        for (const auto &[key, value] : c.settings)
            setIni(std::string(key).starts_with("FIELD") ? "CUSTOMFIELDS" : "DISPLAY", key, value);
        auto frame = makeFrame();
        EXPECT_EQ(c.headers, headers(*frame));
        EXPECT_EQ(c.cells, gridRow(*frame, 0)) << "cells are trimmed";
    }
}

TEST_F(Frame, AnEmptyListShowsOneEmptyRow)
{
    writeList({});
    auto frame = makeFrame();
    EXPECT_EQ(1, frame->tblEqRec->model()->rowCount());
    // An empty list still shows one row of seven empty cells, one for each default column.
    EXPECT_EQ(std::vector<std::string>(7, ""), gridRow(*frame, 0));
    // Nothing to work on: no question, no box.
    frame->btnDeleteClick();
    frame->btnCopyClick();
    EXPECT_TRUE(frame->records.empty());
}

TEST_F(Frame, SortingByTextTitleAndProcedure)
{
    // Descriptions and procedures; titles: 1 "Annual check", 2 "apple test", 3 "Zebra test".
    writeList({record({"r1", "apple"}, 3), record({"r2", "Zulu"}, 2), record({"r3", "beta"}, 3),
               record({"r4", "Alpha"}, 2)});
    auto frame = makeFrame();
    const int description = 2, procedure = 5, title = 6;
    // Sorting by text compares characters as they are, so capitals come first: Alpha and Zulu sort
    // before apple and beta.
    frame->tblEqRecMouseDown(description);
    EXPECT_EQ(strings({"Alpha", "Zulu", "apple", "beta"}), gridColumn(*frame, description))
        << "capitals before small letters by text";
    // Alpha and Zulu use procedure 2, "apple test", while apple and beta use procedure 3, "Zebra
    // test". Within each tie the description order stays.
    frame->tblEqRecMouseDown(title);
    EXPECT_EQ(strings({"apple test", "apple test", "Zebra test", "Zebra test"}), gridColumn(*frame, title));
    EXPECT_EQ(strings({"Alpha", "Zulu", "apple", "beta"}), gridColumn(*frame, description))
        << "titles without regard to case; ties keep the previous order";
    frame->tblEqRecMouseDown(description);
    frame->tblEqRecMouseDown(procedure);
    EXPECT_EQ(strings({"Alpha", "Zulu", "apple", "beta"}), gridColumn(*frame, description));
    EXPECT_TRUE(frame->sortAscending);
    // The second click on the same column gives descending order by reversing the whole list.
    // Alpha/Zulu and apple/beta therefore swap within their ties too.
    frame->tblEqRecMouseDown(procedure);
    EXPECT_FALSE(frame->sortAscending);
    EXPECT_EQ(strings({"beta", "apple", "Zulu", "Alpha"}), gridColumn(*frame, description))
        << "the reverse puts equal procedures in reverse order too";
    frame->tblEqRecMouseDown(procedure);
    EXPECT_TRUE(frame->sortAscending) << "the third click is ascending again";
    frame->tblEqRecMouseDown(title);
    EXPECT_TRUE(frame->sortAscending) << "a new column starts ascending";
    // Column 0 holds each record's list position plus 1, so sorting by it gives the load order.
    frame->tblEqRecMouseDown(0);
    EXPECT_EQ(strings({"1", "2", "3", "4"}), gridColumn(*frame, 0)) << "record numbers are list positions + 1";

    // The sort is kept across a return and the next showing.
    frame->tblEqRecMouseDown(description);
    // Return followed by refreshFrame is a new showing of the frame, and the sort column and order
    // survive it.
    frame->BtnExitClick();
    frame->refreshFrame();
    EXPECT_EQ(description, frame->sortColumn);
    EXPECT_EQ(strings({"Alpha", "Zulu", "apple", "beta"}), gridColumn(*frame, description));
}

TEST_F(Frame, SavedSortColumnsOutsideTheGridStartAtColumnZero)
{
    writeList({record({"b"}, 1), record({"a"}, 1)});
    // A column number outside the grid starts at column 0 ascending, even though SORTASC says 0. A
    // value that is not a number also gives column 0, but the saved descending direction is kept.
    for (const char *value : {"12", "-3", "x"}) {
        setIni("GRID", "SORTCOL", value);
        setIni("GRID", "SORTASC", "0");
        auto frame = makeFrame();
        EXPECT_EQ(0, frame->sortColumn) << value;
        EXPECT_EQ(std::string(value) == "x" ? false : true, frame->sortAscending) << value;
    }
    // Column 1 is the control number, so b and a are shown as a and b.
    setIni("GRID", "SORTCOL", "1");
    setIni("GRID", "SORTASC", "1");
    auto frame = makeFrame();
    EXPECT_EQ(strings({"a", "b"}), gridColumn(*frame, 1));
}

TEST_F(Frame, SearchJoinsTheFieldSearchesInOrder)
{
    // Titles: 1 "Annual check", 2 "apple test", 3 "Zebra test", 4 "Quick look".
    writeList({
        record({"PUMP-1", "Infusion pump", "Medline", "IP-7", "", "", ""}, 1),  // 0
        record({"X-2", "Monitor", "PumpCo", "M2", "", "", ""}, 1),              // 1
        record({"X-3", "Defib", "Cardia", "D 2", "", "", "pump room"}, 4),      // 2
        record({"X-4", "Scale", "Weigh", "S1", "", "", ""}, 2),                 // 3
        record({"X-5", "Scale", "Weigh", "S1", "", "", ""}, 3),                 // 4
    });
    struct Case {
        const char *description, *manufacturer, *model, *general;
        // Numbers count from 1: record 0 is No. 1.
        std::vector<std::string> numbers; // the "No." column, in shown order
    };
    // A general search covers more than the control number and description. It also finds PumpCo
    // in the manufacturer and "pump room" in the last custom field, as well as text in the
    // procedure's title, as "APPLE" and "test" show. A record found twice is listed once, where it
    // was first found: "monitor" puts No. 2 ahead of the general search's 1 and 3. The model
    // search compares spaces as they are, so "d2" finds nothing and leaves one empty row.
    const Case cases[] = {
        {"", "", "", "  PUMP ", strings({"1", "2", "3"})},
        {"monitor", "", "", "pump", strings({"2", "1", "3"})},
        {"", "", "d 2", "", strings({"3"})},
        {"", "", "d2", "", strings({""})},
        {"", "", "", "APPLE", strings({"4"})},
        {"", "", "", "test", strings({"4", "5"})},
        {"", "", "", "", strings({"1", "2", "4", "5", "3"})},
    };
    auto frame = makeFrame();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.description) + "|" + c.manufacturer + "|" + c.model + "|" + c.general);
        frame->btnClearSearchClick();
        // Set after Clear so that each case starts from it. Procedures 1, 1, 4, 2 and 3 give the
        // all-blank case the order 1, 2, 4, 5, 3.
        frame->sortColumn = 5; // by procedure: rows with equal procedures keep their join order
        frame->sortAscending = true;
        frame->txtDescSearch->setText(c.description);
        frame->txtManufacturerSearch->setText(c.manufacturer);
        frame->txtModelSearch->setText(c.model);
        frame->txtGeneralSearch->setText(c.general);
        frame->btnSearchClick();
        EXPECT_TRUE(frame->searchActive);
        EXPECT_EQ(c.numbers, gridColumn(*frame, 0));
    }
}

TEST_F(Frame, TiesKeepTheOrderOfTheSearchThatFoundThem)
{
    writeList({record({"PUMP-1", "Infusion pump"}, 1), record({"X-2", "Monitor", "PumpCo"}, 1)});
    auto frame = makeFrame();
    frame->tblEqRecMouseDown(5); // all procedures equal
    frame->txtGeneralSearch->setText("pump");
    frame->btnSearchClick();
    EXPECT_EQ(strings({"1", "2"}), gridColumn(*frame, 0));
    frame->txtGeneralSearch->setText("");
    frame->txtManufacturerSearch->setText("pump");
    frame->txtGeneralSearch->setText("pump-1");
    // As the end of this test shows, a Search that finds nothing is not undone by the next Search,
    // so Clear comes before the texts are typed again.
    frame->btnClearSearchClick();
    frame->txtManufacturerSearch->setText("pump");
    frame->txtGeneralSearch->setText("pump-1");
    // The manufacturer search finds X-2 (PumpCo) before the general search finds PUMP-1, and the
    // procedure sort keeps that tie order.
    frame->btnSearchClick();
    EXPECT_EQ(strings({"2", "1"}), gridColumn(*frame, 0))
        << "the manufacturer search comes before the control number search";
    // A search that found nothing: Search again changes nothing until Clear.
    frame->txtManufacturerSearch->setText("nothing");
    frame->txtGeneralSearch->setText("");
    frame->btnSearchClick();
    EXPECT_EQ(strings({""}), gridColumn(*frame, 0));
    frame->txtManufacturerSearch->setText("");
    frame->btnSearchClick();
    EXPECT_EQ(strings({""}), gridColumn(*frame, 0));
    frame->btnClearSearchClick();
    // Clear brings back every record and turns the search off.
    EXPECT_EQ(2u, frame->rowIndex.size());
    EXPECT_FALSE(frame->searchActive);
}

TEST_F(Frame, DeleteUnderASearchFiltersAgain)
{
    writeList({record({"A"}, 1), record({"pump 1"}, 1), record({"B"}, 1), record({"pump 2"}, 1)});
    auto frame = makeFrame();
    frame->txtGeneralSearch->setText("pump");
    frame->btnSearchClick();
    ASSERT_EQ(2u, frame->rowIndex.size());
    // Selects the first shown row, "pump 1", which is record 1.
    frame->selectRows(0, 0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Do you want to delete the selected equipment records?", "Delete Records?", kv::MB_ICONWARNING,
                 kv::IDNO);
    boxes.expect("Do you want to delete the selected equipment records?", "Delete Records?", kv::MB_ICONWARNING,
                 kv::IDYES);
    frame->btnDeleteClick();
    EXPECT_EQ(4u, frame->records.size()) << "No keeps everything";
    // The Delete key asks the same question, and Yes removes the record. The grid is then filtered
    // again, so only "pump 2" shows.
    QTest::keyClick(frame->tblEqRec, Qt::Key_Delete);
    ASSERT_EQ(3u, frame->records.size());
    EXPECT_EQ(strings({"pump 2"}), gridColumn(*frame, 1));
    EXPECT_EQ(1, hostInfo.dataNotSaved);
}

TEST_F(Frame, NewAndCopyStopAtTheRecordLimit)
{
    kvtest::MessageBoxScript boxes;
    const char *limitText = "Cannot add equipment records. Equipment record limit has been reached.\nDelete equipment "
                            "records and try again.";
    writeList(many(EquipRecordLimit));
    auto frame = makeFrame();
    boxes.expect(limitText, "Too Many Equipment Records", kv::MB_ICONWARNING);
    // With the list full, New only shows the limit box.
    frame->btnAddClick();
    EXPECT_EQ(EquipRecordLimit, frame->records.size());

    frame->records.resize(EquipRecordLimit - 2);
    frame->refreshGrid();
    // After records shrinks, rowIndex is rebuilt so it does not point past the list's end.
    frame->resetRowIndex();
    frame->refreshGrid();
    frame->selectRows(0, 2);
    boxes.expect(limitText, "Too Many Equipment Records", kv::MB_ICONWARNING);
    // Three copies of Limit-2 records would pass the limit, so none is made.
    frame->btnCopyClick();
    EXPECT_EQ(EquipRecordLimit - 2, frame->records.size()) << "nothing is copied";

    frame->records.resize(EquipRecordLimit - 3);
    frame->resetRowIndex();
    frame->refreshGrid();
    frame->selectRows(0, 2);
    // Three copies of Limit-3 records fill the list exactly. They are added at the end and
    // selected.
    frame->btnCopyClick();
    ASSERT_EQ(EquipRecordLimit, frame->records.size());
    for (std::size_t i = EquipRecordLimit - 3; i < EquipRecordLimit; ++i)
        EXPECT_STREQ("", frame->records[i].field(0)) << "copies have no control number";
    EXPECT_EQ(std::vector<int>({int(EquipRecordLimit) - 3, int(EquipRecordLimit) - 2, int(EquipRecordLimit) - 1}),
              frame->selectedRows())
        << "the copies are the last rows, selected";
}

TEST_F(Frame, NewThenCancelLeavesTheListAndShowsAllRows)
{
    writeList({record({"pump"}, 1), record({"other"}, 1)});
    auto frame = makeFrame();
    frame->txtGeneralSearch->setText("pump");
    frame->btnSearchClick();
    ASSERT_EQ(1u, frame->rowIndex.size());
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
            // The new record is numbered after the two that exist, even though only one is shown.
            EXPECT_EQ("Equipment Record #3", kvtest::child<QLabel>(d, "lblEquipRecDetails")->text().toStdString());
            type(d, "txtControlNum", "typed");
            kvtest::child<QPushButton>(d, "btnCancel")->click();
        });
        frame->btnAddClick();
    }
    EXPECT_EQ(2u, frame->records.size());
    // After New, every record shows, though the search stays marked active, and Cancel adds
    // nothing and leaves the flag down.
    EXPECT_EQ(2u, frame->rowIndex.size()) << "all records are shown again";
    EXPECT_TRUE(frame->searchActive);
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    // New kept: the last row, whatever the sort.
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
            // Stored trimmed, at index 2, and shown on the last grid row.
            type(d, "txtControlNum", "  AAA  ");
            kvtest::child<QPushButton>(d, "btnOk")->click();
        });
        frame->btnAddClick();
    }
    ASSERT_EQ(3u, frame->records.size());
    EXPECT_STREQ("AAA", frame->records[2].field(0));
    EXPECT_EQ("AAA", gridRow(*frame, 2)[1]);
    EXPECT_EQ(1, hostInfo.dataNotSaved);
}

TEST_F(Frame, EditByDoubleClickAndEnter)
{
    writeList({record({"one"}, 1), record({"two"}, 2)});
    auto frame = makeFrame();
    frame->show();
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
        EXPECT_EQ("two", kvtest::child<QLineEdit>(d, "txtControlNum")->text().toStdString());
        type(d, "txtDescription", "second");
        kvtest::child<QPushButton>(d, "btnOk")->click();
    });
    // A double-click on row 1 opens the editor on record "two". OK stores the description and
    // updates the grid cell.
    frame->tblEqRecDblClick(frame->tblEqRec->model()->index(1, 1));
    EXPECT_STREQ("second", frame->records[1].field(1));
    EXPECT_EQ("second", gridRow(*frame, 1)[2]);

    dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
        EXPECT_EQ("one", kvtest::child<QLineEdit>(d, "txtControlNum")->text().toStdString());
        kvtest::child<QPushButton>(d, "btnCancel")->click();
    });
    frame->selectRows(0, 0);
    // Return with one row selected opens the editor. With two rows selected it opens none, which
    // verify() confirms by finding no extra dialog.
    QTest::keyClick(frame->tblEqRec, Qt::Key_Return);
    frame->selectRows(0, 1);
    QTest::keyClick(frame->tblEqRec, Qt::Key_Return); // two rows: no editor
    dialogs.verify();
    EXPECT_EQ(2u, frame->records.size()) << "Cancel on an edit removes nothing";
}

TEST_F(Frame, OptionsKeepTheSortFieldOrFallBackToColumnZero)
{
    writeList({record({"b", "x"}, 1), record({"a", "y"}, 1)});
    auto frame = makeFrame();
    // The last click decides the sort: column 2, description.
    frame->tblEqRecMouseDown(4); // model
    frame->tblEqRecMouseDown(2); // description
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmOptions", [](QDialog &d) {
        kvtest::child<QCheckBox>(d, "chkManufacturer")->setChecked(false);
        kvtest::child<QPushButton>(d, "btnOK")->click();
    });
    // Manufacturer comes after description, so hiding it leaves column 2 on the description.
    frame->btnOptionsClick();
    EXPECT_EQ(2, frame->sortColumn) << "the description column is still column 2";
    dialogs.expect("TfrmOptions", [](QDialog &d) {
        kvtest::child<QCheckBox>(d, "chkDescription")->setChecked(false);
        kvtest::child<QPushButton>(d, "btnOK")->click();
    });
    // With its column gone, the sort goes back to column 0, ascending.
    frame->btnOptionsClick();
    EXPECT_EQ(0, frame->sortColumn);
    EXPECT_TRUE(frame->sortAscending);
    EXPECT_EQ(strings({"No.", "Control Number", "Model", "Test Procedure", "Test Procedure Title"}), headers(*frame));
    // The dialog closes with result 2, and the five columns stay as they were.
    dialogs.expectResult("TfrmOptions", 2);
    frame->btnOptionsClick();
    EXPECT_EQ(5u, headers(*frame).size());
}

TEST_F(Frame, LoadAndSaveBoxes)
{
    // First start: no list files, no procedures.
    QFile::remove(QString::fromStdString(path("Data/testProc.asq")));
    {
        kvtest::MessageBoxScript boxes;
        // With neither list file present and the procedure file removed, the frame raises these
        // two stop boxes, in this order.
        boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
        boxes.expect(CorruptProcText, "Test Procedure Error", kv::MB_ICONSTOP);
        auto frame = makeFrame();
        EXPECT_TRUE(frame->records.empty());
        EXPECT_TRUE(frame->testProcTitles.empty());
        // The first Return writes both list files, even with an empty list.
        frame->BtnExitClick();
    }
    EXPECT_TRUE(exists("Data/eq.dat")) << "the first Return creates both files";
    EXPECT_TRUE(exists("Data/eqinfo.dat"));

    // Corrupt lines.
    writeTestProcs({});
    // Only A has a line in both files; one record is kept and one information box is shown.
    writeFile("Data/eq.dat", "\"A\",1\r\n\"B\",0\r\n");
    writeFile("Data/eqinfo.dat", "\"A\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(CorruptRecordsText, "ERINVALIDRECORDS", kv::MB_ICONINFORMATION);
        auto frame = makeFrame();
        EXPECT_EQ(1u, frame->records.size());
    }

    // Saves that fail name saving, not loading.
    writeList({record({"A"}, 1)});
    struct Case {
        const char *folder; // made in place of this file
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {"Data/eq.dat", "The equipment record data file could not be written.\nEquipment records were not saved",
         "ER1STFILENOTFOUND"},
        {"Data/eqinfo.dat",
         "The equipment record information file could not be written.\nEquipment records were not saved",
         "ER2NDFILENOTFOUND"},
    };
    for (const Case &c : cases) {
        writeList({record({"A"}, 1)});
        auto frame = makeFrame();
        // The list now differs from what was loaded, so saveRecords has something to write.
        frame->records.push_back(record({"B"}, 1));
        QFile::remove(QString::fromStdString(path(c.folder)));
        // A folder made where the file belongs makes writing that file fail, and the box should
        // say that the file was not written. Saving must not be reported as a load error.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path(c.folder))));
        kvtest::MessageBoxScript boxes;
        boxes.expect(c.text, c.caption, kv::MB_ICONSTOP);
        frame->saveRecords();
        boxes.verify();
        frame->records.pop_back(); // nothing left to save at unloading
        // The folder is removed so that the next case writes into a normal data folder.
        QDir(QString::fromStdString(path(c.folder))).removeRecursively();
    }
}

TEST_F(Frame, AListThatFailedToLoadIsNotOverwritten)
{
    // A file of more records than the list may hold cannot be loaded; Return and unloading keep it.
    std::string big;
    // One line more than the limit, because the loop runs while i <= EquipRecordLimit.
    for (std::uint32_t i = 0; i <= EquipRecordLimit; ++i)
        big += "\"N\",1\r\n";
    writeFile("Data/eq.dat", big);
    writeFile("Data/eqinfo.dat", "\"N\",\"kept\",\"\",\"\",\"\",\"\",\"\"\r\n");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
        auto frame = makeFrame();
        // Return, and later unloading, must leave both files byte for byte as they were.
        frame->BtnExitClick();
    }
    EXPECT_EQ(big, readFile("Data/eq.dat"));
    EXPECT_EQ("\"N\",\"kept\",\"\",\"\",\"\",\"\",\"\"\r\n", readFile("Data/eqinfo.dat"));
}

TEST_F(Frame, UnloadingWritesOnlyAChangedList)
{
    writeList({record({"A", "mine"}, 1)});
    {
        auto frame = makeFrame();
        // The data import replaces eq.dat meanwhile, as it saves it.
        kv::FileSetWriter files;
        // The import replaces eq.dat while the frame is alive. Its unloading must not write its
        // older list over it.
        ASSERT_TRUE(addImportedEqFile(files, path("Data/eq.dat"), "\"IMPORTED\",7\r\n"));
        ASSERT_TRUE(files.commit());
    }
    EXPECT_EQ("\"IMPORTED\",7\r\n", readFile("Data/eq.dat")) << "an unchanged list is not written at unloading";
    {
        auto frame = makeFrame();
        frame->records.push_back(record({"NEW"}, 2));
        // Called by hand because the record was added directly rather than through a button.
        frame->updateUnsavedFlag();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
    }
    EXPECT_EQ("\"IMPORTED\",7\r\n\"NEW\",2\r\n", readFile("Data/eq.dat")) << "a changed list is";
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(Frame, ReturnSavesLowersTheFlagAndShowsTheHomeFrame)
{
    writeList({record({"A"}, 1)});
    auto frame = makeFrame();
    // Parented to the main window so that the home frame's visibility can be checked relative to
    // it.
    frame->setParent(mainWindow.get());
    frame->show();
    homeFrame->hide();
    // Field 1 is the description. It is written as the second value of the eqinfo.dat line.
    frame->records[0].setField("changed", 1);
    frame->updateUnsavedFlag();
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->BtnExitClick();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisibleTo(mainWindow.get()));
    EXPECT_EQ("\"A\",\"changed\",\"\",\"\",\"\",\"\",\"\"\r\n", readFile("Data/eqinfo.dat"));
    // Return also stores the grid's column widths in the GRID section.
    EXPECT_TRUE(kv::TIniFile(path("Assetbook.ini")).ValueExists("GRID", "COL_0_WIDTH"));
    frame->setParent(nullptr);
}

TEST_F(Frame, PrintAndUploadNeedShownRows)
{
    writeList({record({"A"}, 1)});
    auto frame = makeFrame();
    frame->txtGeneralSearch->setText("nothing");
    // A search that finds nothing leaves no shown rows. Print and Upload each show their warning,
    // in this order.
    frame->btnSearchClick();
    kvtest::MessageBoxScript boxes;
    boxes.expect("No Equipment Records to print.", "No Equipment Records To Print", kv::MB_ICONWARNING);
    boxes.expect("No Equipment Records to upload.", "No Equipment Records To Upload", kv::MB_ICONWARNING);
    frame->btnPrintClick();
    frame->BtnUploadClick();
}

TEST_F(Frame, HelpOpensThePlugInsHelpFile)
{
    writeList({});
    auto frame = makeFrame();
    std::vector<kv::ShellCall> calls;
    // The hook records the call and returns true instead of opening help. The previous hook is put
    // back right after the click.
    const kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    frame->BtnHelpClick();
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    // The help file is taken from the folder that path() resolves in, and the page is named as the
    // topic.
    EXPECT_EQ(path("Assetbook.chm"), calls[0].target);
    EXPECT_EQ("Assetbook.html", calls[0].topic);
}
