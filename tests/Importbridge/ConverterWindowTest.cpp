// The converter window: the search for the export files, the frame's background, and the import run
// against the simulated analyzer over TCP with the host's real backup, including the ways it ends early.

#include "tests/Importbridge/ConverterFixture.h"

#include "Host/Backup.h"
#include "INSTR/AutosequenceFiles.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrTable.h"
#include "INSTR/Progress.h"
#include "Platform/Process.h"
#include "Platform/TIniFile.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipImportNote.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/Usability.h"
#include "tests/support/Watchdog.h"
#include "tests/support/WriteFault.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

using namespace importbridgetest;

namespace {

std::string text(const QLabel *label)
{
    return label->text().toStdString();
}

std::vector<std::string> items(const QComboBox *combo)
{
    std::vector<std::string> all;
    for (int i = 0; i < combo->count(); ++i)
        all.push_back(combo->itemText(i).toStdString());
    return all;
}

// The analyzer's instruction table: ten entries of category B, the rest empty.
std::vector<std::uint8_t> analyzerTable()
{
    std::vector<TInstr> table(1044);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i < 10)
            table[i] = entry('B', ("ANALYZER " + std::to_string(i)).c_str());
        else
            table[i].clear();
    }
    std::vector<std::uint8_t> image(45936);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i].toBytes(std::span<std::uint8_t, 44>(image.data() + i * 44, 44));
    return image;
}

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

} // namespace

TEST_F(ConverterTest, TheSearchTakesTheLastRootThatHoldsAnInstallation)
{
    installAccount("first");
    copyFixture("Reroduvi32/DN0000", "second/program files/RERODUVI32/DN0000");
    searchRoots({"missing", "first", "second", "empty"});
    QDir().mkpath(QString::fromStdString(path("empty")));
    TReroduviForm &window = showWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ("KV480pc Importbridge", window.windowTitle().toStdString());
    EXPECT_EQ(path("second/program files/RERODUVI32/"), window.EditDir->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"DN0000"}), items(window.ComboAccount));
    EXPECT_TRUE(window.BtnImport->isEnabled());
    EXPECT_EQ(path("second/program files/RERODUVI32/DN0000/MTEXPORT.IDN"), window.model.idnPath);
    EXPECT_EQ("Reroduvi32 Directory", text(window.LabelDesc));
    for (const std::string &problem : kvtest::usabilityProblems(window))
        ADD_FAILURE() << problem;
    for (const std::string &problem : kvtest::usabilityProblems(*frame))
        ADD_FAILURE() << problem;
    EXPECT_TRUE(window.BtnExport->isEnabled());
}

TEST_F(ConverterTest, WithoutAnInstallationTheUserIsToldToBrowse)
{
    searchRoots({"nothing"});
    kvtest::MessageBoxScript boxes;
    boxes.expect(NotFoundText, "Reroduvi32 directory not found", kv::MB_ICONWARNING);
    TReroduviForm &window = showWindow();
    EXPECT_EQ("", window.EditDir->text().toStdString());
    EXPECT_FALSE(window.BtnImport->isEnabled());
    EXPECT_EQ(0, window.ComboAccount->count());
}

TEST_F(ConverterTest, AccountsAreTheExistingFoldersUpToDN0032)
{
    installAccount("root");
    QDir().mkpath(QString::fromStdString(path("root/Reroduvi32/DN0005")));
    installAccount("root", "dn0033");
    installAccount("root", "DN0032");
    searchRoots({"root"});
    TReroduviForm &window = showWindow();
    EXPECT_EQ((std::vector<std::string>{"DN0000", "DN0005", "DN0032"}), items(window.ComboAccount));
    window.ComboAccount->setCurrentIndex(1);
    EXPECT_FALSE(window.BtnImport->isEnabled()) << "DN0005 holds no export files";
    window.ComboAccount->setCurrentIndex(2);
    EXPECT_TRUE(window.BtnImport->isEnabled());
    EXPECT_EQ(path("root/Reroduvi32/DN0032/MTEXPORT.ITM"), window.model.itmPath);

    // Closing keeps the folder (with its separator) and the account for the next search.
    window.BtnExit->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisibleTo(mainWindow.get()));
    const kv::TIniFile ini(path("Importbridge.ini"));
    EXPECT_EQ(path("root/Reroduvi32/"), ini.ReadString("Paths", "ReroduviDirectory", ""));
    EXPECT_EQ("DN0032", ini.ReadString("Paths", "Account", ""));
    EXPECT_EQ(1068u, readFile("Data/senConvert.dat").size()) << "the options are saved at close";

    // The saved folder is taken before any root; a second showing reuses the window.
    installAccount("other");
    searchRoots({"other"});
    TReroduviForm *before = &window;
    TReroduviForm &again = showWindow();
    EXPECT_EQ(before, &again);
    EXPECT_EQ(path("root/Reroduvi32/"), again.EditDir->text().toStdString());
    EXPECT_EQ("DN0032", again.ComboAccount->currentText().toStdString());

    // A saved account that is gone leaves the first one selected.
    kv::TIniFile(path("Importbridge.ini")).WriteString("Paths", "Account", "DN0009");
    showWindow();
    EXPECT_EQ("DN0000", again.ComboAccount->currentText().toStdString());
    EXPECT_EQ(path("root/Reroduvi32/DN0000/MTEXPORT.ITM"), again.model.itmPath);
}

TEST_F(ConverterTest, TheBackgroundFollowsTheHostSetting)
{
    installAccount("root");
    searchRoots({"root"});
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(path("Background.bmp")), "BMP"));
    ASSERT_TRUE(picture.save(QString::fromStdString(path("Default")), "BMP"));
    writeFile("not-a-picture.bmp", "text");
    struct Case {
        const char *value; // null: no key
        bool visible;
        QRgb corner;
    } cases[] = {
        {nullptr, true, qRgb(0xAB, 0xAB, 0xAB)}, {"NULL", true, qRgb(0xAB, 0xAB, 0xAB)},
        {"default", true, qRgb(255, 0, 0)},      {"Default", true, qRgb(255, 0, 0)},
        {"not-a-picture.bmp", false, 0},         {"null", false, 0},
    };
    for (const Case &c : cases) {
        kv::TIniFile ini(path("KV480pc.ini"));
        if (c.value)
            ini.WriteString("CONFIG", "BackgroundImage", c.value);
        else
            ini.DeleteKey("CONFIG", "BackgroundImage");
        showWindow();
        EXPECT_EQ(c.visible, frame->ImageBackground->isVisibleTo(frame.get())) << (c.value ? c.value : "none");
        if (c.visible) {
            EXPECT_EQ(c.corner, frame->ImageBackground->pixmap().toImage().pixel(1, 1)) << (c.value ? c.value : "none");
        }
    }
    // A pipe or a device under the picture's name is a picture that cannot be loaded, at once.
    kv::TIniFile(path("KV480pc.ini")).WriteString("CONFIG", "BackgroundImage", "default");
    for (const kvtest::NotAFile kind : kvtest::everyNotAFile()) {
        kvtest::putNotAFile(kind, path("Background.bmp"));
        const kvtest::Watchdog watchdog(std::string("the converter's background over ") + kvtest::describe(kind),
                                        std::chrono::seconds(10));
        showWindow();
        EXPECT_FALSE(frame->ImageBackground->isVisibleTo(frame.get())) << kvtest::describe(kind);
    }
    EXPECT_FALSE(frame->btnDebug->isVisibleTo(frame.get()));
    EXPECT_FALSE(frame->BtnExit->isVisibleTo(frame.get()));
}

class ImportRunTest : public ConverterTest {
protected:
    void SetUp() override
    {
        ConverterTest::SetUp();
        installRunSources();
        simulator->analyzer.setImage("UIN", analyzerTable());
        oldMit = readFile("Data/mit.dat");
        oldEq = readFile("Data/eq.dat");
        oldProcs = readFile("Data/testProc.asq");
        oldCategories = readFile("Data/catdes.dat");
        showWindow();
    }

    TReroduviForm &window() { return *frame->converterWindow(); }
    // A whole run that takes the table from its file: the overwrite question, the link, the upload.
    void importWithoutDownload()
    {
        window().model.options.downloadInstr = 0;
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        dialogs.expect("TfrmProgress");
        pressImport();
        dialogs.verify();
    }
    std::vector<std::string> log() const { return simulator->analyzer.commandLog(); }
    void expectFilesUnchanged() const
    {
        EXPECT_EQ(oldMit, readFile("Data/mit.dat"));
        EXPECT_EQ(oldEq, readFile("Data/eq.dat"));
        EXPECT_EQ(oldProcs, readFile("Data/testProc.asq"));
        EXPECT_EQ(oldCategories, readFile("Data/catdes.dat"));
    }
    void expectIdle()
    {
        EXPECT_TRUE(window().PanelConvert->isVisibleTo(&window()));
        EXPECT_FALSE(window().PanelProgress->isVisibleTo(&window()));
        EXPECT_TRUE(window().BtnImport->isEnabled());
        EXPECT_TRUE(window().BtnOptions->isEnabled());
        EXPECT_TRUE(window().BtnBrowse->isEnabled());
    }
    QStringList backups() const
    {
        return QDir(QString::fromStdString(path("Data"))).entryList({"*.backup.zip"});
    }
    // Every entry of Data/ but the backups, hidden ones included, with the bytes of each file.
    std::map<QString, std::string> dataFiles() const
    {
        std::map<QString, std::string> files;
        const QDir data(QString::fromStdString(path("Data")));
        const auto all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString &name : data.entryList(all)) {
            if (name.endsWith(".backup.zip"))
                continue;
            const bool folder = QFileInfo(data.filePath(name)).isDir();
            files[name] = folder ? "(folder)" : readFile("Data/" + name.toStdString());
        }
        return files;
    }

    std::string oldMit, oldEq, oldProcs, oldCategories;
};

TEST_F(ImportRunTest, AFullImportSavesBacksUpAndUploads)
{
    const QSize idleSize = window().size();
    kvtest::MessageBoxScript boxes;
    boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("TfrmProgress");
    dialogs.expect("TfrmProgress", [this](QDialog &) {
        EXPECT_EQ("Import finished successfully.", text(window().LabelProgress)) << "shown before the upload";
    });
    pressImport();
    dialogs.verify();
    boxes.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GKVI", "PUIN", "PTSP", "PEQR"}), log());
    // The table came from the analyzer: its ten B entries, then the five items on the first free ones.
    const std::string mit = readFile("Data/mit.dat");
    ASSERT_EQ(45936u, mit.size());
    EXPECT_EQ('B', mit[9 * 44]);
    EXPECT_EQ(std::string("ZE"), mit.substr(10 * 44, 2));
    EXPECT_EQ(std::string("ZA"), mit.substr(14 * 44, 2));
    EXPECT_EQ(bytesOf(mit), simulator->analyzer.image("UIN"));

    TautosequenceFile saved;
    ASSERT_EQ(0, saved.read(path("Data/testProc.asq")));
    std::vector<TTestProc> procedures;
    parseTestProcFile(saved, procedures);
    ASSERT_EQ(500u, procedures.size());
    std::vector<std::uint8_t> records(500 * 264);
    for (std::size_t i = 0; i < 500; ++i)
        procedures[i].toRecord(std::span<std::uint8_t, 264>(records.data() + i * 264, 264));
    EXPECT_EQ(records, simulator->analyzer.image("TSP"));
    EXPECT_EQ("ANNUAL CHECK", procedures[0].titleText().substr(0, 12));

    EXPECT_EQ("\"ABC-123\",17\r\n\"XYZ\",7\r\n\"Q\",1\r\n", readFile("Data/eq.dat"));
    const std::vector<std::uint8_t> equipment = simulator->analyzer.image("EQR");
    ASSERT_EQ(405504u, equipment.size());
    EXPECT_EQ(std::string("XYZ") + std::string(14, ' ') + std::string("\0\7\0\xff\xff", 5),
              std::string(equipment.begin() + 22, equipment.begin() + 44));
    EXPECT_TRUE(std::all_of(equipment.begin() + 66, equipment.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ("A, Alpha\r\nZ, Reroduvi32\r\n", readFile("Data/catdes.dat"));

    // The backup holds the files as they were before the import.
    ASSERT_EQ(1, backups().size());
    const std::string archive = path("Data/" + backups()[0].toStdString());
    const std::string extracted = path("extracted");
    kv::Process unzip = kv::startProcess("7za", {"x", archive, "-o" + extracted, "-y"});
    ASSERT_EQ(0, unzip.waitForExit());
    EXPECT_EQ(oldMit, readFile("extracted/Data/mit.dat"));
    EXPECT_EQ(oldEq, readFile("extracted/Data/eq.dat"));
    EXPECT_EQ(oldProcs, readFile("extracted/Data/testProc.asq"));
    EXPECT_EQ(oldCategories, readFile("extracted/Data/catdes.dat"));
    const std::vector<std::string> keys = kv::TIniFile(path("backup.ini")).ReadSection("KV480pc");
    ASSERT_EQ(1u, keys.size());
    EXPECT_EQ(" Reroduvi Backup", keys[0].substr(19));

    EXPECT_EQ("Import finished successfully.", text(window().LabelProgress));
    for (const std::string &problem : kvtest::usabilityProblems(window()))
        ADD_FAILURE() << problem;
    EXPECT_TRUE(window().PanelProgress->isVisibleTo(&window()));
    EXPECT_TRUE(window().BtnOK->isEnabled());
    EXPECT_FALSE(window().BtnCancel->isEnabled());
    EXPECT_EQ(2044, window().ProgressBarSave->value());
    EXPECT_EQ(idleSize, window().size()) << "the panels lie on top of each other";
    window().BtnOK->click();
    expectIdle();
    EXPECT_EQ(idleSize, window().size());
}

TEST_F(ImportRunTest, WithoutTheDownloadTheTableComesFromTheFile)
{
    importWithoutDownload();
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GKVI", "PUIN", "PTSP", "PEQR"}), log());
    const std::string mit = readFile("Data/mit.dat");
    EXPECT_EQ(std::string("ZE"), mit.substr(2 * 44, 2)) << "the first item on the emptied old Z entry";
    EXPECT_EQ(std::string("AP"), mit.substr(3 * 44, 2));
}


// An export whose end was never written holds zeros where its last lines would have been, after the
// last line's end or in its place: they are empty lines, which the check items skip and which end
// the check lists and the devices, so the import writes the files it writes without them.
TEST_F(ImportRunTest, ZerosAtTheEndOfTheExportFilesAddNothing)
{
    const std::vector<std::string> saved = {"Data/mit.dat", "Data/testProc.asq", "Data/eq.dat"};
    const auto runFromTheOldFiles = [this] {
        writeFile("Data/mit.dat", oldMit);
        writeFile("Data/testProc.asq", oldProcs);
        writeFile("Data/eq.dat", oldEq);
        window().model.options.downloadInstr = 0;
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        // The files are saved when the upload starts; it is left out to keep the runs short.
        dialogs.expect("TfrmProgress", [](QDialog &d) { dynamic_cast<TfrmProgress &>(d).btnCancel->click(); });
        boxes.expect("Operation Cancelled.", "Error", kv::MB_ICONSTOP);
        pressImport();
        dialogs.verify();
        EXPECT_EQ("Import finished successfully.", text(window().LabelProgress));
        window().BtnOK->click();
    };
    runFromTheOldFiles();
    std::vector<std::string> withoutZeros;
    for (const std::string &file : saved)
        withoutZeros.push_back(readFile(file));
    ASSERT_NE(oldEq, withoutZeros[2]);

    const std::string account = "root/Reroduvi32/DN0000/";
    const std::vector<std::string> all = {"MTEXPORT.ITM", "MTEXPORT.LST", "MTEXPORT.IDN"};
    struct Row {
        std::vector<std::string> files;
        bool lastLineEndKept;
    };
    const Row rows[] = {
        {{"MTEXPORT.ITM"}, true},  {{"MTEXPORT.LST"}, true},  {{"MTEXPORT.IDN"}, true}, {all, true},
        {{"MTEXPORT.ITM"}, false}, {{"MTEXPORT.LST"}, false}, {{"MTEXPORT.IDN"}, false},
    };
    for (const Row &row : rows) {
        installAccount("root");
        std::string name;
        for (const std::string &file : row.files) {
            std::string bytes = readFile(account + file);
            if (!row.lastLineEndKept)
                bytes.resize(bytes.size() - 2); // the final CR LF
            writeFile(account + file, bytes + std::string(10000, '\0'));
            name += file + " ";
        }
        SCOPED_TRACE(name + (row.lastLineEndKept ? "after the last line end" : "in place of the last line end"));
        runFromTheOldFiles();
        for (std::size_t i = 0; i < saved.size(); ++i)
            EXPECT_TRUE(readFile(saved[i]) == withoutZeros[i]) << saved[i] << " differs";
    }
}
// The import replaces eq.dat and leaves eqinfo.dat, the descriptions of the list it replaced: the
// equipment list then holds the imported devices without texts, as a hand-over, not a damaged pair.
TEST_F(ImportRunTest, TheEquipmentListTakesTheImportedEqDatAsTheImportsHandOver)
{
    const std::string oldInfo = "\"OLD-1\",\"Old pump\",\"\",\"\",\"\",\"\",\"\"\r\n";
    writeFile("Data/eqinfo.dat", oldInfo);
    importWithoutDownload();
    const std::string importedEq = "\"ABC-123\",17\r\n\"XYZ\",7\r\n\"Q\",1\r\n";
    ASSERT_EQ(importedEq, readFile("Data/eq.dat"));
    EXPECT_EQ(oldInfo, readFile("Data/eqinfo.dat"));
    EXPECT_EQ(importNoteText(importedEq), readFile("Data/eq.dat.import"));

    std::vector<TequipRec> records;
    EXPECT_EQ(ERDATAONLY, TequipRecFromFile(records, EquipRecordLimit, path("Data/eq.dat"), path("Data/eqinfo.dat")));
    ASSERT_EQ(3u, records.size());
    EXPECT_STREQ("XYZ", records[1].field(0));
    EXPECT_EQ(7, records[1].testProcedure());
    for (const TequipRec &record : records)
        EXPECT_STREQ("", record.field(1));
}

TEST_F(ImportRunTest, RunsThatEndEarlyChangeNoFile)
{
    struct Case {
        const char *name;
        std::function<void(kvtest::MessageBoxScript &, kvtest::ModalScript &)> script;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"cancel at the question",
         [](kvtest::MessageBoxScript &boxes, kvtest::ModalScript &) {
             boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDCANCEL);
         },
         {}},
        {"cancel in the settings",
         [this](kvtest::MessageBoxScript &boxes, kvtest::ModalScript &dialogs) {
             boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
             simulator->expectSettings(dialogs, true);
         },
         {}},
        {"a serial port without a number",
         [](kvtest::MessageBoxScript &boxes, kvtest::ModalScript &dialogs) {
             boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
             dialogs.expect("TcomSelectFrm", [](QDialog &d) {
                 auto &settings = static_cast<TcomSelectFrm &>(d);
                 settings.radSerial->click();
                 settings.serialPortSelector->clear();
                 settings.serialPortSelector->addItem("<No Free Ports>");
                 settings.btnConnect->click();
             });
             boxes.expect("Could not initialize connection.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
         },
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            kvtest::MessageBoxScript boxes;
            kvtest::ModalScript dialogs;
            c.script(boxes, dialogs);
            pressImport();
        }
        EXPECT_EQ(c.log, log());
        expectFilesUnchanged();
        expectIdle();
        EXPECT_TRUE(backups().isEmpty());
    }
}

TEST_F(ImportRunTest, AnAnalyzerThatDoesNotAnswerStopsTheRun)
{
    kvsim::Faults faults;
    faults.silent = true;
    simulator->analyzer.setFaults(faults);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        pressImport();
        EXPECT_EQ(kv::MB_TASKMODAL, boxes.shown().at(1).flags & kv::MB_TASKMODAL);
    }
    expectFilesUnchanged();
    expectIdle();

    // GKVI answered, then GUIN stops after its first block.
    faults.silent = false;
    faults.silentAfterBlocks = 1;
    simulator->analyzer.setFaults(faults);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
        boxes.expect("Could not get instructions.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        dialogs.expect("TfrmProgress");
        pressImport();
        boxes.verify();
        EXPECT_EQ(kv::MB_SYSTEMMODAL, boxes.shown().at(1).flags & kv::MB_SYSTEMMODAL);
        EXPECT_EQ(kv::MB_TASKMODAL, boxes.shown().at(2).flags & kv::MB_TASKMODAL);
    }
    EXPECT_EQ("GUIN", log().back());
    expectFilesUnchanged();
    expectIdle();
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ImportRunTest, CancelDuringTheItemsEndsTheRunBeforeAnySave)
{
    window().model.options.downloadInstr = 0;
    int items = 0;
    window().model.processMessages = [this, &items] {
        if (++items == 2)
            window().BtnCancel->click();
    };
    kvtest::MessageBoxScript boxes;
    boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    pressImport();
    EXPECT_EQ(2, items);
    expectFilesUnchanged();
    expectIdle();
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ImportRunTest, AFailedBackupSavesNothing)
{
    window().model.options.downloadInstr = 0;
    const std::string previousPath = std::getenv("PATH");
    ::setenv("PATH", "/nonexistent", 1);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        boxes.expect("Missing 7za.exe.", "Error creating backup", kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        pressImport();
    }
    ::setenv("PATH", previousPath.c_str(), 1);
    expectFilesUnchanged();
    expectIdle();
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), log()) << "no upload";
}

namespace {

// The host's backup, then whatever the test sets to happen after it: the disk fills once the backup
// is made, so that only the saves meet the fault.
std::function<void()> afterBackup;

int32_t backupThenAfterBackup(const char *comment)
{
    const int32_t result = createBackup(comment);
    if (afterBackup)
        afterBackup();
    return result;
}

} // namespace

// The files of a run land together or none does: whichever cannot be written (a size limit on the
// table or the procedures, a folder where the equipment list belongs), every file of Data/ stays byte
// for byte as it was, and the run ends with that file's box, without success text or upload.
TEST_F(ImportRunTest, AFileThatCannotBeSavedLeavesEveryDataFileAsItWas)
{
    window().model.options.downloadInstr = 0;
    hostInfo.backupFunc = backupThenAfterBackup;
    const kvtest::WriteFault faults[] = {
        {"the table meets a size limit", 40000, nullptr, "Data/mit.dat"},
        {"the procedures meet a size limit, the table would fit", 100000, nullptr, "Data/testProc.asq"},
        {"the equipment list cannot be made", 0, "Data/eq.dat", "Data/eq.dat"},
    };
    for (const kvtest::WriteFault &fault : faults) {
        SCOPED_TRACE(fault.name);
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        boxes.expect("Could not save file\n" + path(fault.failed) + "\n\nImport aborted.", "Error saving file",
                     kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        const kvtest::WriteFaultScope folder({fault.name, 0, fault.folderInPlace, fault.failed}, dir());
        ASSERT_TRUE(folder.active());
        const std::map<QString, std::string> before = dataFiles();
        std::optional<kvtest::FileSizeLimit> limit;
        afterBackup = [&limit, &fault] {
            if (fault.sizeLimit)
                limit.emplace(fault.sizeLimit);
        };
        pressImport();
        afterBackup = nullptr;
        EXPECT_TRUE(!fault.sizeLimit || (limit && limit->active())) << "the limit met the saves";
        limit.reset();
        boxes.verify();
        EXPECT_EQ(before, dataFiles());
        EXPECT_EQ("GKVI", log().back()) << "no upload";
        expectIdle();
    }
    EXPECT_FALSE(backups().isEmpty()) << "the backup is made before the saves";
}

TEST_F(ImportRunTest, ALongerTableFileIsCutBeforeTheRoomCheck)
{
    window().model.options.downloadInstr = 0;
    std::vector<TInstr> table(1100, entry('A'));
    for (std::size_t i = 1040; i < 1100; ++i)
        table[i].clear();
    ASSERT_EQ(0, writeInstructionFile(table, path("Data/mit.dat")));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
        boxes.expect("The instruction table does not have enough room to accomodate all of the Reroduvi32 "
                     "checkitems.\nDelete instructions before importing.",
                     "Instruction table full", kv::MB_ICONSTOP);
        kvtest::ModalScript dialogs;
        simulator->expectSettings(dialogs);
        pressImport();
    }
    EXPECT_EQ(1044u, window().model.table.size()) << "4 free entries of 1,044 for 5 items and the final read";
    expectIdle();
}

TEST_F(ImportRunTest, AFailedUploadKeepsTheSavedFilesAndTheSuccessText)
{
    window().model.options.downloadInstr = 0;
    kvsim::Faults faults;
    faults.silentAfterBlocks = 200; // PUIN's 174 pass, PTSP stops answering
    simulator->analyzer.setFaults(faults);
    kvtest::MessageBoxScript boxes;
    boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
    boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("TfrmProgress");
    ASSERT_NE(nullptr, holder.acquire(VSIcommClass::USB));
    pressImport();
    dialogs.verify();
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GKVI", "PUIN", "PTSP"}), log());
    EXPECT_EQ("\"ABC-123\",17\r\n\"XYZ\",7\r\n\"Q\",1\r\n", readFile("Data/eq.dat"));
    EXPECT_EQ("Import finished successfully.", text(window().LabelProgress));
    EXPECT_TRUE(holder.inUseNow()) << "the host's holder is released only after a completed upload";
}

TEST_F(ConverterTest, BrowseTakesTheChosenFolderAndHelpOpensItsFile)
{
    installAccount("picked");
    searchRoots({"nowhere"});
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(NotFoundText, "Reroduvi32 directory not found", kv::MB_ICONWARNING);
        showWindow();
    }
    TReroduviForm &window = *frame->converterWindow();
    const std::string folder = path("picked/Reroduvi32");
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", [folder](QDialog &d) {
        auto &picker = static_cast<QFileDialog &>(d);
        EXPECT_EQ("Select Reroduvi32 directory", picker.windowTitle().toStdString());
        EXPECT_EQ(QDir::homePath(), picker.directory().absolutePath()) << "no folder yet: the home folder";
        picker.setDirectory(QString::fromStdString(folder));
        picker.selectFile(QString::fromStdString(folder));
        static_cast<QDialog &>(picker).done(QDialog::Accepted);
    });
    window.BtnBrowse->click();
    dialogs.verify();
    EXPECT_EQ(folder + "/", window.EditDir->text().toStdString());
    EXPECT_TRUE(window.BtnImport->isEnabled());

    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help page \"" + path("Help/Importbridge/Importbridge.html") + "\".\nThe file does not exist.",
                 "Help", kv::MB_ICONWARNING);
    window.BtnHelp->click();
}
