// Loading and saving the data files: defaults for missing files, fixed counts, the boxes, and the
// bytes of a saved autosequence file after an edit in the sequence editor.

#include "tests/Stepplan/StepplanFixture.h"

#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"
#include "Plugins/Stepplan/TsequenceEditor.h"
#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <cstring>

using namespace stepplantest;

namespace {

std::string word(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A 64-byte file title: the text, then zeros.
std::string field64(const std::string &text)
{
    std::string field = text;
    field.resize(64, '\0');
    return field;
}

} // namespace

TEST_F(StepplanTest, OnlyTheMissingTesterFileIsReplacedByADefaultTester)
{
    writeCompleteDataFolder();
    {
        auto frame = makeFrame();
        frame->userTesters[2].name = "BENCH";
        std::memcpy(frame->userTesters[2].sequences[0].title1, "SOMETHING", 9);
        frame->BtnBackupClick();
    }
    std::remove(path("Data/usertester3.asq").c_str());
    kvtest::MessageBoxScript boxes;
    expectLoadBox(boxes, LoadBox::UserTesters);
    auto frame = makeFrame();
    boxes.verify();
    EXPECT_EQ("USER TESTER 3", frame->userTesters[2].name);
    ASSERT_EQ(12u, frame->userTesters[2].sequences.size());
    for (const Tautosequence &sequence : frame->userTesters[2].sequences) {
        EXPECT_EQ(std::string(18, ' '), sequence.title1Text());
        EXPECT_EQ(0, sequence.steps[0]);
        EXPECT_EQ(0, sequence.portBaud);
    }
    EXPECT_EQ("USER TESTER 2", frame->userTesters[1].name);
}

TEST_F(StepplanTest, TheInstructionTableIsAlways1044Entries)
{
    writeCompleteDataFolder();
    for (const std::size_t records : {1000u, 1100u}) {
        std::vector<TInstr> table(records);
        for (std::size_t i = 0; i < records; ++i)
            table[i].set('A', 'P', ("entry " + std::to_string(i)).c_str());
        writeTable(table);
        auto frame = makeFrame();
        ASSERT_EQ(1044u, frame->instrTable.size()) << records;
        EXPECT_EQ("entry 999", std::string(frame->instrTable[999].text)) << records;
        if (records == 1000) {
            EXPECT_TRUE(frame->instrTable[1000].isEmpty());
        } else {
            EXPECT_EQ("entry 1043", std::string(frame->instrTable[1043].text));
        }
    }
}

TEST_F(StepplanTest, ATableThatDisappearsIsKeptAndWrittenBackAtTheNextSavePoint)
{
    writeCompleteDataFolder();
    writeTable(tableWith({{5, 'A', 'P', "Keep me"}}));
    auto frame = makeFrame();
    std::remove(path("Data/mit.dat").c_str());
    kvtest::MessageBoxScript boxes;
    expectLoadBox(boxes, LoadBox::InstructionList);
    frame->refreshFrame();
    boxes.verify();
    EXPECT_EQ("Keep me", std::string(frame->instrTable[5].text));
    frame->BtnBackupClick();
    std::vector<TInstr> reread;
    ASSERT_EQ(0, readInstructionFile(reread, path("Data/mit.dat")));
    EXPECT_EQ("Keep me", std::string(reread[5].text));
}

// The save points after a load that found "Data\mit.dat" but could not read it leave the file as it
// is until the table is edited; the first edit is then written.
TEST_F(StepplanTest, AnUnreadableTableFileIsKeptThroughTheSavePointsUntilAnEdit)
{
    writeCompleteDataFolder();
    writeTable(tableWith({{5, 'A', 'P', "The user's table"}}));
    const std::string onDisk = readFile("Data/mit.dat");
    std::unique_ptr<TAutoSeqEditFrame> frame;
    {
        kvtest::UnreadableFile unreadable(path("Data/mit.dat"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        expectLoadBox(boxes, LoadBox::InstructionList);
        frame = makeFrame();
    }
    EXPECT_TRUE(frame->instrTable[5].isEmpty()) << "a new frame keeps its 1044 empty entries";
    EXPECT_EQ(0, hostInfo.dataNotSaved) << "nothing was edited";

    frame->BtnBackupClick();
    frame->BtnExitClick();
    EXPECT_EQ(onDisk, readFile("Data/mit.dat"));
    EXPECT_TRUE(exists("Data/inspection.asq")) << "the other files are written as always";

    frame->instrTable[0].set('A', 'P', "Typed after the failure");
    frame->BtnBackupClick();
    std::vector<TInstr> reread;
    ASSERT_EQ(0, readInstructionFile(reread, path("Data/mit.dat")));
    EXPECT_EQ("Typed after the failure", std::string(reread[0].text));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(StepplanTest, AFileThatCannotBeWrittenIsNamedAndTheOthersAreStillWritten)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    std::remove(path("Data/usertester2.asq").c_str());
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data/usertester2.asq"))));
    for (int n : {3, 4, 5})
        std::remove(path("Data/usertester" + std::to_string(n) + ".asq").c_str());
    frame->userTesters[0].name = "CHANGED";
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occured while backing up the data for User Tester Sequence 2", "File Error",
                 kv::MB_ICONSTOP);
    frame->BtnBackupClick();
    boxes.verify();
    for (int n : {3, 4, 5})
        EXPECT_TRUE(exists("Data/usertester" + std::to_string(n) + ".asq")) << n;
    EXPECT_EQ(1, hostInfo.dataNotSaved) << "what could not be written is still unsaved";
}

TEST_F(StepplanTest, ReadableFilesWithOtherCountsAreBroughtToTheFixedCounts)
{
    writeCompleteDataFolder();
    TautosequenceFile inspection;
    ASSERT_EQ(0, inspection.read(path("Data/inspection.asq")));
    inspection.records.resize(5);
    inspection.count = 5;
    ASSERT_EQ(0, inspection.write(path("Data/inspection.asq")));
    auto frame = makeFrame();
    ASSERT_EQ(18u, frame->inspectionSequences.size());
    EXPECT_TRUE(frame->inspectionSequences[17].isUnused());
    EXPECT_EQ(18, frame->lstIP->count());
}

TEST_F(StepplanTest, AnEditedSequenceIsSavedByteForByte)
{
    installDefinitions();
    writeFile("Data/catdes.dat", "A, Safety\r\n");
    writeCompleteDataFolder();
    writeTable(tableWith({{0, 'A', 'P', "One"}, {1, 'A', 'M', "Two"}, {2, 'A', 'K', "Three"}}));
    auto frame = makeFrame();
    frame->lstIP->setCurrentRow(1);
    kvtest::ModalScript dialogs;
    dialogs.expect("TsequenceEditor", [](QDialog &d) {
        auto &editor = static_cast<TsequenceEditor &>(d);
        for (int row : {1, 2, 3, 1}) { // add entries 0, 1, 2 and 0 again: steps 1 2 3 1
            editor.instList->selectRow(row - 1);
            editor.btnAdd->click();
        }
        editor.asList->selectRow(3); // step 4 (1) removed: 1 2 3
        editor.btnRemove->click();
        editor.asList->selectRow(2); // step 3 to the top: 3 1 2
        editor.btnTop->click();
        editor.asList->selectRow(0); // step 1 to the bottom: 1 2 3
        editor.btnBottom->click();
        editor.asList->selectRow(2); // step 3 up: 1 3 2
        editor.btnUp->click();
        editor.title1txt->setText("mains leakage");
        editor.title2txt->setText("class I");
        editor.testerPortlst->setCurrentIndex(6);
        editor.testerPortlstChange();
        editor.baudRatelst->setCurrentIndex(3);
        editor.baudRatelstChange();
        editor.btnOk->click();
    });
    frame->lstIPDblClick();

    std::string expected = field64("Inspection Autosequences") + std::string(64, '\0') + word(18);
    const std::string bytes = readFile("Data/inspection.asq");
    ASSERT_EQ(130u + 18 * (132 + 48), bytes.size());
    EXPECT_EQ(expected, bytes.substr(0, 130));
    std::string record = field64("MAINS LEAKAGE     ") + field64("CLASS I           ") + word(30) + word(24);
    for (std::uint16_t step : {1, 3, 2, 0})
        record += word(step);
    for (int i = 4; i < 24; ++i)
        record += word(0xFFFF);
    EXPECT_EQ(record, bytes.substr(130 + 180, 180));
    EXPECT_EQ(0, hostInfo.dataNotSaved) << "the editor's OK wrote the sequence files";
}

TEST_F(StepplanTest, ClosingTheEditorWithoutOkKeepsStepsButNotTitles)
{
    installDefinitions();
    writeFile("Data/catdes.dat", "A, Safety\r\n");
    writeCompleteDataFolder();
    writeTable(tableWith({{0, 'A', 'P', "One"}}));
    auto frame = makeFrame();
    frame->lstIP->setCurrentRow(0);
    const std::string before = readFile("Data/inspection.asq");
    kvtest::ModalScript dialogs;
    dialogs.expect("TsequenceEditor", [](QDialog &d) {
        auto &editor = static_cast<TsequenceEditor &>(d);
        editor.btnAdd->click();
        editor.title1txt->setText("NOT STORED");
        editor.reject();
    });
    frame->lstIPDblClick();
    EXPECT_EQ(1, frame->inspectionSequences[0].steps[0]);
    EXPECT_EQ("(UNUSED)          ", frame->inspectionSequences[0].title1Text());
    EXPECT_EQ(before, readFile("Data/inspection.asq"));
    EXPECT_EQ(1, hostInfo.dataNotSaved) << "the step is in memory only";
}
