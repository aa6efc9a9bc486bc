// The frame's files: what an empty folder gives and writes, test procedure files of any record
// count or damage, the user tester files, and the save points that must not wipe an unreadable file.

#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/InstrTable.h"
#include "INSTR/StepWords.h"
#include "INSTR/TautosequenceFile.h"
#include "tests/support/UnreadableFile.h"

#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <fstream>
#include <iterator>

using namespace procplantest;

namespace {

constexpr std::size_t HeaderSize = 130;
constexpr std::size_t RecordSize = 324;

class FilesTest : public ProcplanTest {
protected:
    // A test procedure file of count records; record i is titled "PROC i" with step i + 1.
    void writeRecords(int count)
    {
        TEST_PROCEDURE procedures;
        procedures.clear();
        for (int i = 0; i < count; ++i)
            procedures.push_back(procedure("PROC " + std::to_string(i), {static_cast<std::uint16_t>(i + 1)}));
        writeProcedures(procedures);
    }

    std::vector<std::string> listTexts(const TProcplanFrame &frame) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < frame.lstTP->count(); ++i)
            texts.push_back(frame.lstTP->item(i)->text().toStdString());
        return texts;
    }
};

} // namespace

TEST_F(FilesTest, AnEmptyFolderGivesTheBoxesInLoadingOrderAndExitWritesTheUnusedProcedures)
{
    std::unique_ptr<TProcplanFrame> frame;
    {
        kvtest::MessageBoxScript boxes;
        expectEmptyFolderBoxes(boxes);
        frame = makeFrame();
    }
    ASSERT_EQ(500, frame->lstTP->count());
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ("<unused>", frame->lstTP->item(i)->text().toStdString()) << i;
    EXPECT_EQ(0, frame->lstTP->currentRow());
    EXPECT_EQ("USER TESTER 4", frame->userTesters[2].name) << "twice the tester's zero-based place";
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    frame->BtnExit->click();
    const std::string written = readFile("Data/testProc.asq");
    EXPECT_EQ(162130u, written.size());
    std::ifstream golden(kvtest::fixturePath("Procplan/testProc-unused.asq"), std::ios::binary);
    const std::string goldenBytes{std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()};
    ASSERT_EQ(162130u, goldenBytes.size());
    EXPECT_TRUE(written == goldenBytes)
        << "testProc.asq differs from the golden file";
    EXPECT_TRUE(exists("Data/mit.dat")) << "a missing table is created at the first save point";
    EXPECT_FALSE(exists("Data/usertester1.asq")) << "the autosequence files are never written";
    EXPECT_FALSE(exists("Data/inspection.asq"));
}

// Files of any record count are read whole, then brought to the analyzer's 500. A file of more is
// written only after a change, which keeps it beside itself first (DamagedProcedureFileTest).
TEST_F(FilesTest, ProcedureFilesOfOtherLengthsArePaddedOrCut)
{
    writeCompleteDataFolder();
    struct Case {
        int records;
        std::size_t usedInList;
        bool keptUntilChanged;
    } cases[] = {{1, 1, false}, {499, 499, false}, {501, 500, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.records);
        writeRecords(c.records);
        auto frame = makeFrame();
        ASSERT_EQ(500u, frame->testProcedures.size());
        const auto texts = listTexts(*frame);
        EXPECT_EQ("PROC 0", texts[0]);
        EXPECT_EQ(c.usedInList, static_cast<std::size_t>(std::count_if(
                                    texts.begin(), texts.end(), [](const std::string &t) { return t != "<unused>"; })));
        const std::string before = readFile("Data/testProc.asq");
        frame->BtnBackupClick();
        if (c.keptUntilChanged) {
            EXPECT_EQ(before, readFile("Data/testProc.asq"));
            frame->testProcedures[4] = procedure("NEW", {1});
            frame->BtnBackupClick();
        }
        EXPECT_EQ(HeaderSize + 500 * RecordSize, readFile("Data/testProc.asq").size());
    }
}

// A file that cannot be read gives the warning and 500 unused procedures, and is not written over
// by what stood in for it until a procedure changes.
TEST_F(FilesTest, AnUnreadableProcedureFileSurvivesTheSavePointsUntilAnEdit)
{
    writeCompleteDataFolder();
    writeRecords(3);
    const std::string whole = readFile("Data/testProc.asq");
    const std::string damaged[] = {
        whole.substr(0, HeaderSize + RecordSize + 100), // cut in a record
        whole.substr(0, HeaderSize - 2) + std::string(2, '\0'), // no records
    };
    for (const std::string &bytes : damaged) {
        writeFile("Data/testProc.asq", bytes);
        std::unique_ptr<TProcplanFrame> frame;
        {
            kvtest::MessageBoxScript boxes;
            expectTestProcedureBox(boxes);
            frame = makeFrame();
        }
        EXPECT_EQ("<unused>", frame->lstTP->item(0)->text().toStdString());
        frame->BtnBackupClick();
        frame->lstTP->clearSelection();
        frame->BtnTPEdit->click(); // nothing selected: still a save point
        EXPECT_EQ(bytes, readFile("Data/testProc.asq")) << "kept while nothing changed";
        EXPECT_EQ(0, hostInfo.dataNotSaved);

        frame->testProcedures[4] = procedure("NEW", {1});
        frame->BtnBackupClick();
        EXPECT_EQ(HeaderSize + 500 * RecordSize, readFile("Data/testProc.asq").size()) << "written after a change";
    }
}

TEST_F(FilesTest, AFileThatCannotBeOpenedIsKeptToo)
{
    writeCompleteDataFolder();
    const std::string before = readFile("Data/testProc.asq");
    {
        kvtest::UnreadableFile unreadable(path("Data/testProc.asq"));
        ASSERT_TRUE(unreadable.holds());
        kvtest::MessageBoxScript boxes;
        expectTestProcedureBox(boxes);
        auto frame = makeFrame();
        frame->BtnExit->click();
    }
    EXPECT_EQ(before, readFile("Data/testProc.asq"));
}

// Titles and steps as a file may hold them: a 42-character title without its NUL, 96 steps without
// an end mark, the filler before any 0, and step words beyond the table, all shown and written back
// as held.
TEST_F(FilesTest, OddRecordsAreShownAndWrittenBackAsHeld)
{
    writeCompleteDataFolder();
    TautosequenceFile file;
    buildTestProcFile(TEST_PROCEDURE(), file);
    std::memset(file.records[0].title1, 'T', 64); // no NUL anywhere in the title field
    file.records[1].steps.assign(96, 2);
    file.records[2].steps.assign(96, 0xFFFF);
    file.records[3].steps = std::vector<std::uint16_t>(96, 0xFFFF);
    file.records[3].steps[0] = 1045;
    file.records[3].steps[1] = 32769;
    file.records[3].steps[2] = 40000;
    file.records[3].steps[3] = 0;
    ASSERT_EQ(0, file.write(path("Data/testProc.asq")));

    auto frame = makeFrame();
    const auto texts = listTexts(*frame);
    EXPECT_EQ(std::string(41, 'T'), texts[0]);
    EXPECT_EQ(0, frame->testProcedures[0].title[41]);
    EXPECT_EQ(96u, frame->testProcedures[1].usedSteps().size());
    EXPECT_EQ(0u, frame->testProcedures[2].usedSteps().size());
    EXPECT_EQ((std::vector<std::uint16_t>{1045, 32769, 40000}),
              std::vector<std::uint16_t>(frame->testProcedures[3].usedSteps().begin(),
                                         frame->testProcedures[3].usedSteps().end()));

    frame->testProcedures[5] = procedure("CHANGED", {1}); // a change, so that the file is written
    frame->BtnBackupClick();
    TautosequenceFile back;
    ASSERT_EQ(0, back.read(path("Data/testProc.asq")));
    EXPECT_EQ(500, back.count);
    EXPECT_EQ(std::vector<std::uint16_t>(96, 2), back.records[1].steps);
    EXPECT_EQ(1045, back.records[3].steps[0]);
    EXPECT_EQ(40000, back.records[3].steps[2]);
    EXPECT_EQ(0, back.records[3].steps[3]);
}

TEST_F(FilesTest, BadTesterFilesGiveOneInfoBoxEachAndOneWarning)
{
    writeCompleteDataFolder();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/usertester3.asq"))));
    const std::string five = readFile("Data/usertester5.asq");
    writeFile("Data/usertester5.asq", five.substr(0, five.size() - 10)); // short
    std::unique_ptr<TProcplanFrame> frame;
    {
        kvtest::MessageBoxScript boxes;
        expectUserTesterBoxes(boxes, {3, 5});
        frame = makeFrame();
    }
    EXPECT_EQ("USER TESTER 4", frame->userTesters[2].name);
    EXPECT_EQ("USER TESTER 8", frame->userTesters[4].name);
    EXPECT_EQ("User Tester #1", frame->userTesters[1].name);
    ASSERT_EQ(12u, frame->userTesters[2].sequences.size());
    for (const Tautosequence &sequence : frame->userTesters[2].sequences)
        EXPECT_EQ(0u, usedSteps(sequence.steps).size());
}

TEST_F(FilesTest, InstructionTablesOfOtherLengthsArePaddedOrCut)
{
    writeCompleteDataFolder();
    for (std::size_t records : {std::size_t{1043}, std::size_t{1045}}) {
        SCOPED_TRACE(records);
        std::vector<TInstr> table(records);
        table[0].set('A', 'P', "First");
        table[records - 1].set('B', 'M', "Last");
        writeTable(table);
        auto frame = makeFrame();
        ASSERT_EQ(1044u, frame->instrTable.size());
        EXPECT_EQ('P', frame->instrTable[0].opCode);
        EXPECT_EQ(records == 1043 ? 'M' : 0, frame->instrTable[1042].opCode);
    }
}
