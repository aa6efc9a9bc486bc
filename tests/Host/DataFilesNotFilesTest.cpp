// The real program with every plug-in, with something that is not a file (a pipe nobody writes to,
// a link to /dev/zero) under the name of a data file: each reader takes it as a file it cannot open,
// shows its own box for that at once, and the program stays usable.

#include "Host/BackupList.h"
#include "Host/TfrHome.h"
#include "Platform/MessageBox.h"
#include "tests/support/NotAFile.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Watchdog.h"

#include <QPushButton>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Box = std::pair<std::string, std::string>; // caption, text

const char *const Plugins[] = {"Stepplan",  "Procplan",     "Guardplan",   "Limitplan",   "Reportloom", "Assetbook",
                               "Importbridge", "Perfuvaplan", "Defiraplan", "Saturixplan", "Cardioplan"};

// Shown by the data import's frame whatever the data files hold: no export folder was chosen.
const Box NoExportFolder {"Reroduvi32 directory not found",
                          "Could not find medTester 5000 export files.\nPlease use the Browse button to select the "
                          "Reroduvi32 directory."};

class DataFilesNotFilesTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        for (const char *name : Plugins)
            installPlugin(name);
        installShippedData({"*"});
        writeFile("Data/eq.dat", "\"A-100\",12\r\n");
        writeFile("Data/eqinfo.dat", "\"A-100\",\"Pump\",\"Maker\",\"Model\",\"\",\"\",\"\"\r\n");
        // Every box is taken down with its safe answer and kept, to be looked at by the test.
        previousBoxes_ = kv::setMessageBoxHandler([this](const kv::MessageBoxCall &box) {
            boxes_.emplace_back(box.caption, box.text);
            switch (box.buttons()) {
            case kv::MB_YESNO: return static_cast<int>(kv::IDNO);
            case kv::MB_YESNOCANCEL:
            case kv::MB_OKCANCEL: return static_cast<int>(kv::IDCANCEL);
            default: return static_cast<int>(kv::IDOK);
            }
        });
        // The first start writes what each plug-in keeps, so that afterwards a plug-in's frame comes
        // up without a box: every box a row sees is its own file's.
        startHost();
        for (QPushButton *button : homeButtons())
            returnFrom(open(button));
        window.reset();
        boxes_.clear();
    }

    void TearDown() override
    {
        PluginHostTest::TearDown();
        kv::setMessageBoxHandler(previousBoxes_);
    }

    std::vector<QPushButton *> homeButtons() const
    {
        std::vector<QPushButton *> buttons;
        for (QPushButton *button : window->frmHome->findChildren<QPushButton *>())
            if (TfrHome::frameOf(button))
                buttons.push_back(button);
        return buttons;
    }

    // The home-screen button whose caption reads so, its line breaks taken as blanks.
    QPushButton *homeButtonReading(const char *caption) const
    {
        for (QPushButton *button : homeButtons())
            if (button->text().replace('\n', ' ') == QLatin1String(caption))
                return button;
        return nullptr;
    }

    // Presses the home-screen button and returns the frame it brought to the front.
    Tkv480Frame *open(QPushButton *button)
    {
        button->click();
        Tkv480Frame *frame = TfrHome::frameOf(button);
        EXPECT_TRUE(frame->isVisible()) << button->text().toStdString();
        return frame;
    }

    // Returns from the frame with its own button, which saves what the plug-in saves on return.
    void returnFrom(Tkv480Frame *frame)
    {
        QPushButton *exit = nullptr;
        for (QPushButton *button : frame->findChildren<QPushButton *>())
            if (button->objectName().compare("btnExit", Qt::CaseInsensitive) == 0)
                exit = button;
        ASSERT_NE(nullptr, exit) << frame->metaObject()->className() << " has no return button";
        exit->click();
        EXPECT_TRUE(window->frmHome->isVisible()) << frame->metaObject()->className();
    }

    // A row: the plug-in whose frame reads the file when it is shown, and the boxes that showing
    // brings up when the file cannot be opened, and when it is larger than any such file.
    kvtest::FileReaderRow row(const std::string &file, const char *caption, std::vector<Box> boxes,
                              std::vector<Box> oversizedBoxes)
    {
        kvtest::FileReaderRow row;
        row.name = file + " (" + caption + ")";
        row.file = path("Data/" + file);
        // The plug-ins read many of their files while they are loaded, too.
        row.prepare = [this] {
            startHost();
            boxes_.clear();
        };
        const auto show = [this, caption](std::vector<Box> expected) {
            return [this, caption, expected] {
                QPushButton *button = homeButtonReading(caption);
                ASSERT_NE(nullptr, button) << caption;
                open(button);
                EXPECT_EQ(expected, boxes_);
            };
        };
        row.read = show(std::move(boxes));
        row.readOversized = show(std::move(oversizedBoxes));
        row.done = [this] { window.reset(); };
        return row;
    }

    // A row whose file, one byte longer than its largest size, opens without a box and is left as it
    // is when the frame returns without a change: the bytes past what the frame shows are the user's.
    kvtest::FileReaderRow keptRow(const std::string &file, const char *caption, std::vector<Box> boxes,
                                  std::uint64_t largestSize)
    {
        kvtest::FileReaderRow kept = row(file, caption, std::move(boxes), {});
        kept.largestSize = largestSize;
        kept.readOversized = [this, show = kept.readOversized, caption, onDisk = kept.file, largestSize] {
            show();
            returnFrom(TfrHome::frameOf(homeButtonReading(caption)));
            EXPECT_EQ(largestSize + 1, std::filesystem::file_size(onDisk)) << "left as it was";
        };
        return kept;
    }

    std::vector<Box> boxes_;

private:
    kv::MessageBoxHandler previousBoxes_;
};

TEST_F(DataFilesNotFilesTest, EveryFrameTakesWhatIsNotAFileAsAFileItCannotOpen)
{
    const Box corruptInstructions {"Instruction List Error",
                                   "Warning!! Corrupt Instruction List\nPlease restore the list from the KV480."};
    const Box corruptProcedures {"Test Procedure Error",
                                 "Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480."};
    const Box corruptInspections {"Inspection Procedure Error",
                                  "Warning!! Corrupt Inspection Procedure List\nPlease restore the list from the KV480."};
    const Box corruptTesters {"User Tester Sequences Error",
                              "Warning!! One or more corrupt User Tester Sequences detected.\nPlease restore the "
                              "list from the KV480."};
    const std::string restoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
    const Box testerSequences {"Error Opening File", "Could not open autosequence data file for reading."};

    const Box unknownEquipmentError {"Unknown", "An unidentified error occurred while\nloading the equipment records"};

    // Files read whole are refused when they are too large, with the box of a damaged file; files of
    // fixed records are read up to their records, the rest kept as the user's. A terabyte of zeros is
    // an instruction table of empty entries, and an autosequence file that counts no record.
    std::vector<kvtest::FileReaderRow> rows {
        row("mit.dat", "Autosequence Editor", {corruptInstructions}, {}),
        row("inspection.asq", "Autosequence Editor", {corruptInspections}, {corruptInspections}),
        row("testProc.asq", "Test Procedure Editor", {corruptProcedures}, {corruptProcedures}),
        row("safetyas.dat", "Safety AutoSeq. Editor", {{"Error", restoreFailed}}, {{"Error", restoreFailed}}),
        keptRow("limits.dat", "Safety Limits Editor", {{"File Error", "The safety limits file could not be read."}},
                220),
        row("eq.dat", "Equipment Record Editor", {unknownEquipmentError}, {unknownEquipmentError}),
        // There but not a file that can be read: not eq.dat alone, as when eqinfo.dat is missing.
        row("eqinfo.dat", "Equipment Record Editor", {unknownEquipmentError}, {unknownEquipmentError}),
        row("ecgas.dat", "ECG AutoSeq. Editor", {{"ECG Autosequence File Error", restoreFailed}},
            {{"ECG Autosequence File Error", restoreFailed}}),
        keptRow("perfuva.asq", "Perfuva Autosequence Editor", {testerSequences}, 12 * 88),
        keptRow("defira.asq", "Defira Autosequence Editor", {testerSequences}, 24 * 88),
        keptRow("saturix.asq", "Saturix Autosequence Editor", {testerSequences}, 12 * 92),
        // The conversion table takes its defaults, as when the file is missing.
        row("senConvert.dat", "Importbridge", {NoExportFolder}, {NoExportFolder}),
    };
    for (int n = 1; n <= 5; ++n)
        rows.push_back(row("usertester" + std::to_string(n) + ".asq", "Autosequence Editor", {corruptTesters},
                           {corruptTesters}));
    kvtest::expectEveryReaderEndsAtOnce(rows);
}

// Every data file at once is something that is not a file: the main window still comes up, each
// home-screen button still shows its plug-in's frame, and each frame still returns (its saves fail
// at once where they meet a pipe; they never wait for a reader).
TEST_F(DataFilesNotFilesTest, TheProgramStaysUsableWhenNoDataFileIsAFile)
{
    const char *const files[] = {"mit.dat", "catdes.dat", "X.in", "testProc.asq", "inspection.asq",
                                 "usertester1.asq", "usertester2.asq", "usertester3.asq", "usertester4.asq",
                                 "usertester5.asq", "safetyas.dat", "limits.dat", "eq.dat", "eqinfo.dat",
                                 "ecgas.dat", "senConvert.dat", "perfuva.asq", "pfv.dat", "defira.asq", "dfx.dat",
                                 "saturix.asq", "sin.dat", "SaturixVero12.dat", "backuplist.txt"};
    for (const kvtest::NotAFile kind : kvtest::everyNotAFile()) {
        SCOPED_TRACE(kvtest::describe(kind));
        for (const char *file : files)
            kvtest::putNotAFile(kind, path(std::string("Data/") + file));
        kvtest::Watchdog watchdog(std::string("the program with every data file ") + kvtest::describe(kind),
                                  std::chrono::seconds(120));
        startHost();
        EXPECT_TRUE(window->isVisible());
        const std::vector<QPushButton *> buttons = homeButtons();
        EXPECT_EQ(std::size(Plugins), buttons.size());
        for (QPushButton *button : buttons) {
            SCOPED_TRACE(button->text().toStdString());
            returnFrom(open(button));
        }
        EXPECT_TRUE(window->isVisible());
        window.reset();
    }
}

// The archive list is read by the backup and the restore: what is not a file, and a file larger than
// any list, is a list that cannot be read.
class ArchiveListNotAFileTest : public kvtest::TempDirTest {};

TEST_F(ArchiveListNotAFileTest, WhatIsNotAFileIsAListThatCannotBeRead)
{
    writeFile("Data/backuplist.txt", "Data/mit.dat\r\n");
    ASSERT_EQ(std::vector<std::string>{"Data/mit.dat"}, readBackupList());
    const auto cannotBeRead = [] {
        const std::optional<std::vector<std::string>> names = readBackupList();
        EXPECT_FALSE(names) << names->size() << " names, the first " << names->front().substr(0, 40);
    };
    // The oversized list begins as the list above: only its size keeps it from naming mit.dat.
    kvtest::expectEveryReaderEndsAtOnce({{"backuplist.txt", path("Data/backuplist.txt"), {}, cannotBeRead,
                                          cannotBeRead, {}, LargestBackupList, "Data/mit.dat\r\n"}});
}

} // namespace
