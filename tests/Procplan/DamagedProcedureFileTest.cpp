// What the save points make of "Data\testProc.asq" as the frame found it. A whole or short file is
// written as always, every procedure it had kept in place. A file that held more than the 500
// procedures show (more records, bytes past them, a cut record, no record) stays byte for byte until
// a procedure changes; the save of that change keeps it beside itself first.

#include "tests/Procplan/ProcplanFixture.h"

#include "INSTR/TautosequenceFile.h"
#include "tests/support/FailedCopy.h"

#include <QFile>
#include <QPushButton>

using namespace procplantest;

namespace {

constexpr std::size_t AsqTitles = 2 * AsqTitleSize; // the two header titles; the record count follows

struct FoundFile {
    const char *name;
    std::string bytes;
    bool unreadable; // the load gives the corrupt-list box and 500 unused procedures
    bool keptUntilChanged;
};

class DamagedProcedureFile : public ProcplanTest {
protected:
    void SetUp() override
    {
        ProcplanTest::SetUp();
        writeCompleteDataFolder();
    }

    // A file of n procedures "PROC i" with step i + 1.
    std::string proceduresFile(int n) const
    {
        TEST_PROCEDURE procedures;
        procedures.clear();
        for (int i = 0; i < n; ++i)
            procedures.push_back(procedure("PROC " + std::to_string(i), {static_cast<std::uint16_t>(i + 1)}));
        writeProcedures(procedures);
        return readFile("Data/testProc.asq");
    }

    // A file of 500 procedures, with four step words more in its last one than a procedure shows.
    std::string withMoreSteps() const
    {
        proceduresFile(500);
        TautosequenceFile file;
        EXPECT_EQ(0, file.read(path("Data/testProc.asq")));
        file.records.back().steps.insert(file.records.back().steps.end(), {7, 7, 7, 7});
        EXPECT_EQ(0, file.write(path("Data/testProc.asq")));
        return readFile("Data/testProc.asq");
    }

    std::vector<FoundFile> foundFiles() const
    {
        const std::string whole = proceduresFile(500);
        return {
            {"whole", whole, false, false},
            {"three procedures", proceduresFile(3), false, false},
            {"501 procedures", proceduresFile(501), false, true},
            {"bytes past the procedures", whole + "notes", false, true},
            {"a MiB past the procedures", whole + std::string(std::size_t(1) << 20, 'n'), false, true},
            {"a procedure of more steps", withMoreSteps(), false, true},
            {"cut inside a record", whole.substr(0, whole.size() / 2), true, true},
            {"counting no record", whole.substr(0, AsqTitles) + std::string(2, '\0'), true, true},
        };
    }

    std::unique_ptr<TProcplanFrame> open(const FoundFile &found)
    {
        QFile::remove(QString::fromStdString(path("Data/testProc.asq.bad")));
        writeFile("Data/testProc.asq", found.bytes);
        kvtest::MessageBoxScript boxes;
        if (found.unreadable)
            expectTestProcedureBox(boxes);
        return makeFrame();
    }
};

TEST_F(DamagedProcedureFile, ReturnWithoutAChangeLosesNothing)
{
    for (const FoundFile &found : foundFiles()) {
        SCOPED_TRACE(found.name);
        auto frame = open(found);
        frame->BtnExit->click();
        const std::string after = readFile("Data/testProc.asq");
        if (found.keptUntilChanged) {
            EXPECT_EQ(found.bytes, after) << "left byte for byte";
        } else {
            // Titles and every procedure it had, in place; unused ones follow up to 500.
            EXPECT_EQ(found.bytes.substr(0, AsqTitles), after.substr(0, AsqTitles));
            const std::string records = found.bytes.substr(AsqTitles + 2);
            EXPECT_EQ(records, after.substr(AsqTitles + 2, records.size()));
        }
        EXPECT_FALSE(exists("Data/testProc.asq.bad"));
    }
}

TEST_F(DamagedProcedureFile, TheSaveOfAChangeKeepsWhatTheListCouldNotShow)
{
    for (const FoundFile &found : foundFiles()) {
        SCOPED_TRACE(found.name);
        auto frame = open(found);
        frame->testProcedures[7] = procedure("CHANGED", {3});
        frame->BtnExit->click();
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        TautosequenceFile saved;
        ASSERT_EQ(0, saved.read(path("Data/testProc.asq")));
        EXPECT_EQ(500u, saved.records.size());
        if (found.keptUntilChanged) {
            EXPECT_EQ(found.bytes, readFile("Data/testProc.asq.bad")) << "kept beside it, byte for byte";
        } else {
            EXPECT_FALSE(exists("Data/testProc.asq.bad"));
        }
    }
}

// Each file kept until a change, saved by Return.
class DamagedProcedureFileSaves : public DamagedProcedureFile {
protected:
    std::vector<kvtest::SaveOverDamagedFile> savePoints()
    {
        std::vector<kvtest::SaveOverDamagedFile> rows;
        for (const FoundFile &found : foundFiles()) {
            if (!found.keptUntilChanged)
                continue;
            rows.push_back({found.name, path("Data/testProc.asq"), found.bytes, [this, found] { frame = open(found); },
                            [this] { frame->testProcedures[7] = procedure("CHANGED", {3}); },
                            [this] { frame->BtnExit->click(); },
                            {{"An error occured while backing up the data for Test Procedures", "File Error",
                              kv::MB_ICONSTOP}},
                            [this] { return hostInfo.dataNotSaved == 1; }});
        }
        return rows;
    }

    std::unique_ptr<TProcplanFrame> frame;
};

TEST_F(DamagedProcedureFileSaves, ACopyThatCannotBeMadeStopsTheSave)
{
    kvtest::expectFailedCopiesStopTheirSaves(savePoints());
}

TEST_F(DamagedProcedureFileSaves, RefusedSavesLeaveNoCopy)
{
    kvtest::expectRefusedSavesLeaveNoCopy(savePoints());
}

} // namespace
