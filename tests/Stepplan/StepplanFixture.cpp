#include "tests/Stepplan/StepplanFixture.h"

#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFile>
#include <cstring>

namespace stepplantest {

void StepplanTest::installDefinitions() const
{
    const QDir shipped(QString::fromStdString(kvtest::programDirPath("Data")));
    const QStringList files = shipped.entryList({"*.in"}, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "the shipped definitions are missing from " << shipped.path().toStdString();
    for (const QString &file : files)
        ASSERT_TRUE(QFile::copy(shipped.filePath(file), QString::fromStdString(path("Data/")) + file));
}

std::vector<TInstr> StepplanTest::tableWith(const std::vector<Entry> &entries)
{
    std::vector<TInstr> table(MasterTableSize);
    for (const Entry &entry : entries)
        table[static_cast<std::size_t>(entry.index)].set(entry.category, entry.opCode, entry.text);
    return table;
}

void StepplanTest::writeTable(const std::vector<TInstr> &table) const
{
    ASSERT_EQ(0, writeInstructionFile(table, path("Data/mit.dat")));
}

void StepplanTest::writeCompleteDataFolder()
{
    kvtest::MessageBoxScript boxes;
    expectEmptyFolderBoxes(boxes);
    auto frame = makeFrame();
    frame->BtnBackupClick();
    // The test procedures are never written by the plug-in; an empty file of the right form will do.
    TautosequenceFile procedures;
    procedures.count = 1;
    procedures.records.resize(1);
    procedures.records[0].stepCount = 1;
    procedures.records[0].steps = {0};
    ASSERT_EQ(0, procedures.write(path("Data/testProc.asq")));
}

std::unique_ptr<TAutoSeqEditFrame> StepplanTest::makeFrame()
{
    return std::make_unique<TAutoSeqEditFrame>(nullptr, &hostInfo, &hostPaths);
}

void expectLoadBox(kvtest::MessageBoxScript &boxes, LoadBox box)
{
    switch (box) {
    case LoadBox::InstructionList:
        boxes.expect("Warning!! Corrupt Instruction List\nPlease restore the list from the KV480.",
                     "Instruction List Error", kv::MB_ICONSTOP);
        return;
    case LoadBox::InspectionProcedures:
        boxes.expect("Warning!! Corrupt Inspection Procedure List\nPlease restore the list from the KV480.",
                     "Inspection Procedure Error", kv::MB_ICONSTOP);
        return;
    case LoadBox::UserTesters:
        boxes.expect("Warning!! One or more corrupt User Tester Sequences detected.\nPlease restore the list from "
                     "the KV480.",
                     "User Tester Sequences Error", kv::MB_ICONSTOP);
        return;
    case LoadBox::TestProcedures:
        boxes.expect("Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.",
                     "Test Procedure Error", kv::MB_ICONSTOP);
        return;
    }
}

void expectEmptyFolderBoxes(kvtest::MessageBoxScript &boxes)
{
    for (LoadBox box : {LoadBox::InstructionList, LoadBox::InspectionProcedures, LoadBox::UserTesters,
                        LoadBox::TestProcedures})
        expectLoadBox(boxes, box);
}

} // namespace stepplantest
