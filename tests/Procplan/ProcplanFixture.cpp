/*
 * Sets up a fresh program directory's Data folder and scripts the message boxes a Procplan frame
 * raises. The writers turn in-memory tables and procedure sets into the files the frame later
 * loads. Each writer fails the current test through a gtest assertion when a write returns
 * nonzero. makeFrame then builds the frame over that folder with the fixture's host records. The
 * expect helpers queue boxes on a caller's MessageBoxScript in the order the frame's loaders raise
 * them, and the tests queue them before the frame is built.
 */
#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>

namespace procplantest {

void ProcplanTest::installDefinitions() const
{
    // The shipped files come from the program directory, not the test's copy, and sorting by name
    // fixes the copy order.
    const QDir shipped(QString::fromStdString(kvtest::programDirPath("Data")));
    const QStringList files = shipped.entryList({"*.in"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the shipped definitions are missing from " << shipped.path().toStdString();
    // An ASSERT inside the loop ends this helper at the first failed copy. QFile::copy also fails
    // when the target already exists, so a second call in one test fails.
    for (const QString &file : files)
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), QString::fromStdString(path("Data/")) + file));
}

std::vector<TInstr> ProcplanTest::tableWith(const std::vector<Entry> &entries)
{
    // Entries not named keep their default state. The index is used unchecked, so it must lie
    // below MasterTableSize.
    std::vector<TInstr> table(MasterTableSize);
    for (const Entry &entry : entries)
        table[static_cast<std::size_t>(entry.index)].set(entry.category, entry.opCode, entry.text);
    return table;
}

void ProcplanTest::writeTable(const std::vector<TInstr> &table) const
{
    ASSERT_EQ(0, writeInstructionFile(table, path("Data/mit.dat")));
}

void ProcplanTest::writeProcedures(const TEST_PROCEDURE &procedures) const
{
    TautosequenceFile file;
    buildTestProcFile(procedures, file);
    ASSERT_EQ(0, file.write(path("Data/testProc.asq")));
}

void ProcplanTest::writeCompleteDataFolder() const
{
    // The empty table comes first, and every inspection sequence is then marked unused one by one
    // before its file is built.
    writeTable(std::vector<TInstr>(MasterTableSize));
    INSP_AUTO inspection;
    for (Tautosequence &sequence : inspection)
        sequence.setUnused();
    TautosequenceFile inspectionFile;
    buildInspectionFile(inspection, inspectionFile);
    ASSERT_EQ(0, inspectionFile.write(path("Data/inspection.asq")));
    std::vector<TautosequenceFile> testers;
    buildUserTesterFiles(USER_AUTO(), testers);
    // Tester files are numbered from 1: testers[0] becomes usertester1.asq, and so on for as many
    // files as buildUserTesterFiles produced.
    for (std::size_t n = 1; n <= testers.size(); ++n)
        ASSERT_EQ(0, testers[n - 1].write(path("Data/usertester" + std::to_string(n) + ".asq")));
    writeProcedures(TEST_PROCEDURE());
}

std::unique_ptr<TProcplanFrame> ProcplanTest::makeFrame()
{
    return std::make_unique<TProcplanFrame>(nullptr, &hostInfo, &hostPaths);
}

TTestProc procedure(const std::string &title, std::initializer_list<std::uint16_t> steps, std::uint16_t portBaud)
{
    TTestProc result;
    std::string padded = title;
    // resize pads a short title with blanks and cuts a long one, so the title always gets exactly
    // TitleLength bytes and then a NUL. With 41, "EARTH BOND" becomes those 10 letters and 31
    // blanks.
    padded.resize(TTestProc::TitleLength, ' ');
    std::memcpy(result.title, padded.data(), TTestProc::TitleLength);
    result.title[TTestProc::TitleLength] = 0;
    std::copy(steps.begin(), steps.end(), result.steps);
    // The 0 after the last given step is the end mark, and with no steps it lands in steps[0].
    result.steps[steps.size()] = 0;
    result.portBaud = portBaud;
    return result;
}

void expectInstructionListBox(kvtest::MessageBoxScript &boxes)
{
    boxes.expect("Warning!! Corrupt Instruction List\nPlease restore the list from the KV480.",
                 "Instruction List Error", kv::MB_ICONSTOP);
}

void expectTestProcedureBox(kvtest::MessageBoxScript &boxes)
{
    boxes.expect("Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.",
                 "Test Procedure Error", kv::MB_ICONSTOP);
}

void expectInspectionBox(kvtest::MessageBoxScript &boxes)
{
    boxes.expect("Warning!! Corrupt Inspection Procedure List\nPlease restore the list from the KV480.",
                 "Inspection Procedure Error", kv::MB_ICONSTOP);
}

void expectUserTesterBoxes(kvtest::MessageBoxScript &boxes, const std::vector<int> &badFiles)
{
    // Each Info box's text is the absolute path of that tester file under the current directory,
    // queued in the order given.
    for (int n : badFiles)
        boxes.expect(QDir(QDir::currentPath()).absoluteFilePath("Data/usertester" + QString::number(n) + ".asq")
                         .toStdString(),
                     "Info", kv::MB_ICONINFORMATION);
    // The closing warning comes once, after all Info boxes, and not at all when no file is bad.
    if (!badFiles.empty())
        boxes.expect("Warning!! One or more corrupt User Tester Sequences detected.\nPlease restore the list from "
                     "the KV480.",
                     "User Tester Sequences Error", kv::MB_ICONSTOP);
}

void expectEmptyFolderBoxes(kvtest::MessageBoxScript &boxes)
{
    // The order matches the frame's loading order; a missing folder makes all five tester files
    // bad.
    expectInstructionListBox(boxes);
    expectTestProcedureBox(boxes);
    expectInspectionBox(boxes);
    expectUserTesterBoxes(boxes, {1, 2, 3, 4, 5});
}

} // namespace procplantest
