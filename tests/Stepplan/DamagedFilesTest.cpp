// What the save points make of each data file as the frame found it. A file the model holds whole,
// or short, is written as always and keeps every entry and record it had, in place. A file that held
// more than the model shows (it could not be read, more entries or records than the fixed counts, a
// cut entry, bytes past its records) stays byte for byte through Return until its part of the model
// changes; the save of that change keeps it beside itself first.

#include "tests/Stepplan/StepplanFixture.h"

#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"
#include "tests/support/FailedCopy.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

using namespace stepplantest;

namespace {

constexpr std::size_t AsqTitles = 2 * AsqTitleSize; // the two header titles; the record count follows

// What a found file looks like, which box its load gives, and how the model's part of it is changed.
struct FoundFile {
    const char *name;
    const char *file; // below the program directory
    std::string bytes;
    std::optional<LoadBox> box;
    bool keptUntilChanged;
    std::function<void(TAutoSeqEditFrame &)> change;
};

// An autosequence file of n records titled "SEQ i", from the layout of a file the frame wrote; its
// last record holds moreSteps step words past those of a sequence.
std::string asqOf(const std::string &written, std::size_t n, const std::string &scratch, std::size_t moreSteps = 0)
{
    TautosequenceFile file;
    EXPECT_EQ(0, file.read(written));
    file.records.resize(n, file.records.front());
    file.records.back().steps.resize(file.records.back().steps.size() + moreSteps, 7);
    for (std::size_t i = 0; i < n; ++i) {
        std::memset(file.records[i].title1, 0, sizeof file.records[i].title1);
        const std::string title = "SEQ " + std::to_string(i);
        std::memcpy(file.records[i].title1, title.data(), title.size());
        file.records[i].portBaud = static_cast<std::uint16_t>(i);
    }
    EXPECT_EQ(0, file.write(scratch));
    QFile in(QString::fromStdString(scratch));
    in.open(QIODevice::ReadOnly);
    return in.readAll().toStdString();
}

class DamagedFiles : public StepplanTest {
protected:
    void SetUp() override
    {
        StepplanTest::SetUp();
        writeCompleteDataFolder();
        for (const char *file : DataFiles)
            complete_[file] = readFile(file);
    }

    std::vector<FoundFile> foundFiles()
    {
        // More entries than a step word can name, in a file larger than any table the analyzer holds.
        std::vector<TInstr> table(40000);
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i].set('A', 'P', ("entry " + std::to_string(i)).c_str());
        writeTable(table);
        const std::string entries40000 = readFile("Data/mit.dat");
        const std::string entries1100 = entries40000.substr(0, 1100 * 44);
        const std::string entries1044 = entries1100.substr(0, 1044 * 44);
        const std::string entries1000 = entries1100.substr(0, 1000 * 44);
        const std::string inspection = path("Data/inspection.asq");
        const std::string tester = path("Data/usertester2.asq");
        const std::string inspection18 = asqOf(inspection, 18, path("scratch.asq"));
        const std::string tester12 = asqOf(tester, 12, path("scratch.asq"));

        const auto editTable = [](TAutoSeqEditFrame &f) { f.instrTable[0].set('B', 'M', "Edited"); };
        const auto editInspection = [](TAutoSeqEditFrame &f) { f.inspectionSequences[0].portBaud = 0x1234; };
        const auto editTester = [](TAutoSeqEditFrame &f) { f.userTesters[1].name = "EDITED"; };
        const std::string headerOnly = inspection18.substr(0, AsqTitles) + std::string(2, '\0');
        return {
            {"table whole", "Data/mit.dat", entries1044, {}, false, editTable},
            {"table short", "Data/mit.dat", entries1000, {}, false, editTable},
            {"table empty", "Data/mit.dat", "", {}, false, editTable},
            {"table of more entries", "Data/mit.dat", entries1100, {}, true, editTable},
            {"table with a cut entry", "Data/mit.dat", entries1000 + "cut entry", {}, true, editTable},
            {"table of 40,000 entries", "Data/mit.dat", entries40000, {}, true, editTable},
            {"inspection whole", "Data/inspection.asq", inspection18, {}, false, editInspection},
            {"inspection of 5 records", "Data/inspection.asq", asqOf(inspection, 5, path("scratch.asq")), {},
             false, editInspection},
            {"inspection of 20 records", "Data/inspection.asq", asqOf(inspection, 20, path("scratch.asq")), {},
             true, editInspection},
            {"inspection with bytes past its records", "Data/inspection.asq", inspection18 + "notes", {}, true,
             editInspection},
            {"inspection with a MiB past its records", "Data/inspection.asq",
             inspection18 + std::string(std::size_t(1) << 20, 'n'), {}, true, editInspection},
            {"inspection with a sequence of more steps", "Data/inspection.asq", asqOf(inspection, 18, path("scratch.asq"), 6), {},
             true, editInspection},
            {"inspection cut inside a record", "Data/inspection.asq", inspection18.substr(0, 1000),
             LoadBox::InspectionProcedures, true, editInspection},
            {"inspection counting no record", "Data/inspection.asq", headerOnly, LoadBox::InspectionProcedures,
             true, editInspection},
            {"tester whole", "Data/usertester2.asq", tester12, {}, false, editTester},
            {"tester of 14 records", "Data/usertester2.asq", asqOf(tester, 14, path("scratch.asq")), {}, true,
             editTester},
            {"tester cut inside a record", "Data/usertester2.asq", tester12.substr(0, tester12.size() - 7),
             LoadBox::UserTesters, true, editTester},
        };
    }

    std::unique_ptr<TAutoSeqEditFrame> open(const FoundFile &found)
    {
        for (const auto &[file, bytes] : complete_)
            writeFile(file, bytes);
        for (const QString &copy : QDir(QString::fromStdString(path("Data"))).entryList({"*.bad*"}))
            QFile::remove(QString::fromStdString(path("Data/")) + copy);
        writeFile(found.file, found.bytes);
        kvtest::MessageBoxScript boxes;
        if (found.box)
            expectLoadBox(boxes, *found.box);
        return makeFrame();
    }

    // Every entry or record the file had is where it was: a table keeps its bytes as the start of the
    // new file; an autosequence file its titles and its records, followed by what the model added.
    static void expectKeptInPlace(const FoundFile &found, const std::string &after)
    {
        if (std::string(found.file) == "Data/mit.dat") {
            EXPECT_EQ(found.bytes, after.substr(0, found.bytes.size()));
            EXPECT_EQ(1044u * 44u, after.size());
            return;
        }
        ASSERT_GT(after.size(), AsqTitles + 2);
        EXPECT_EQ(found.bytes.substr(0, AsqTitles), after.substr(0, AsqTitles));
        const std::string records = found.bytes.substr(AsqTitles + 2);
        EXPECT_EQ(records, after.substr(AsqTitles + 2, records.size()));
    }

    static constexpr const char *DataFiles[] = {"Data/mit.dat", "Data/inspection.asq", "Data/usertester1.asq",
                                                "Data/usertester2.asq", "Data/usertester3.asq",
                                                "Data/usertester4.asq", "Data/usertester5.asq", "Data/testProc.asq"};
    std::map<std::string, std::string> complete_;
};

TEST_F(DamagedFiles, ReturnWithoutAChangeLosesNothing)
{
    for (const FoundFile &found : foundFiles()) {
        SCOPED_TRACE(found.name);
        auto frame = open(found);
        frame->BtnExitClick();
        const std::string after = readFile(found.file);
        if (found.keptUntilChanged) {
            EXPECT_EQ(found.bytes, after) << "left byte for byte";
        } else {
            expectKeptInPlace(found, after);
        }
        EXPECT_FALSE(exists(std::string(found.file) + ".bad"));
        EXPECT_EQ(0, hostInfo.dataNotSaved);
    }
}

TEST_F(DamagedFiles, TheSaveOfAChangeKeepsWhatTheModelCouldNotShow)
{
    for (const FoundFile &found : foundFiles()) {
        SCOPED_TRACE(found.name);
        auto frame = open(found);
        found.change(*frame);
        frame->BtnExitClick();
        EXPECT_EQ(0, hostInfo.dataNotSaved) << "the change was saved";
        if (found.keptUntilChanged) {
            EXPECT_EQ(found.bytes, readFile(std::string(found.file) + ".bad")) << "kept beside it, byte for byte";
            EXPECT_NE(found.bytes, readFile(found.file));
        } else {
            EXPECT_FALSE(exists(std::string(found.file) + ".bad"));
        }
        // The file the save wrote is whole: the next change keeps no further copy.
        auto again = makeFrame();
        again->instrTable[1].set('C', 'P', "Again");
        again->inspectionSequences[1].portBaud = 0x4321;
        again->userTesters[1].name = "AGAIN";
        again->BtnExitClick();
        EXPECT_FALSE(exists(std::string(found.file) + ".bad.2"));
    }
}

// Each file kept until a change, saved by its own part of Return, with its own box when that part
// cannot be saved.
class DamagedFileSaves : public DamagedFiles {
protected:
    std::vector<kvtest::SaveOverDamagedFile> savePoints()
    {
        const std::map<std::string, std::string> failedSave = {
            {"Data/mit.dat", "An error occured while backing up the master instruction table"},
            {"Data/inspection.asq", "An error occured while backing up the data for Inspection Procedures"},
            {"Data/usertester2.asq", "An error occured while backing up the data for User Tester Sequence 2"},
        };
        std::vector<kvtest::SaveOverDamagedFile> rows;
        for (const FoundFile &found : foundFiles()) {
            if (!found.keptUntilChanged)
                continue;
            rows.push_back({found.name, path(found.file), found.bytes, [this, found] { frame = open(found); },
                            [this, found] { found.change(*frame); }, [this] { frame->BtnExitClick(); },
                            {{failedSave.at(found.file), "File Error", kv::MB_ICONSTOP}},
                            [this] { return hostInfo.dataNotSaved == 1; }});
        }
        return rows;
    }

    std::unique_ptr<TAutoSeqEditFrame> frame;
};

TEST_F(DamagedFileSaves, ACopyThatCannotBeMadeStopsTheSave)
{
    kvtest::expectFailedCopiesStopTheirSaves(savePoints());
}

TEST_F(DamagedFileSaves, RefusedSavesLeaveNoCopy)
{
    kvtest::expectRefusedSavesLeaveNoCopy(savePoints());
}

} // namespace
