// What Return makes of "Data\limits.dat" as it found it. A file of the tables' 220 bytes, or a short
// one, is written as always, every byte it had kept in place. A file with bytes past the tables, or
// one that could not be read, stays as it is until a value changes; the save of that change keeps
// it beside itself first.

#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "tests/support/FailedCopy.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/UnreadableFile.h"

#include <QFile>
#include <QPushButton>

using namespace limitplantest;

namespace {

class DamagedLimitsFile : public LimitplanTest {};

TEST_F(DamagedLimitsFile, ReturnKeepsWhatTheTablesCouldNotShow)
{
    const LimitTablesImage image = encodeLimitTables(tablesOf([](int i) { return 300 + i; }));
    const std::string whole(image.begin(), image.end());
    const struct {
        const char *name;
        std::string bytes;
        bool unreadable;
        bool keptUntilChanged;
    } files[] = {
        {"whole", whole, false, false},
        {"short", whole.substr(0, 101), false, false},
        {"with bytes past the tables", whole + "notes", false, true},
        {"unreadable", whole, true, true},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.name);
        QFile::remove(QString::fromStdString(path("Data/limits.dat.bad")));
        writeFile("Data/limits.dat", file.bytes);
        std::unique_ptr<TLimitplanFrame> frame;
        {
            std::unique_ptr<kvtest::UnreadableFile> locked;
            kvtest::MessageBoxScript boxes;
            if (file.unreadable) {
                locked = std::make_unique<kvtest::UnreadableFile>(path("Data/limits.dat"));
                ASSERT_TRUE(locked->holds());
                boxes.expect("The safety limits file could not be read.", "File Error", kv::MB_ICONSTOP);
            }
            frame = makeFrame();
        }
        frame->btnExit->click();
        const std::string after = readFile("Data/limits.dat");
        if (file.keptUntilChanged) {
            EXPECT_EQ(file.bytes, after) << "unchanged, not written";
        } else {
            EXPECT_EQ(220u, after.size());
            EXPECT_EQ(file.bytes, after.substr(0, file.bytes.size())) << "every byte it had, in place";
        }
        EXPECT_FALSE(exists("Data/limits.dat.bad"));

        box(*frame, "txt601_0")->setText("123");
        emit box(*frame, "txt601_0")->textEdited("123");
        frame->btnExit->click();
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        EXPECT_EQ(123, fileTables()[ltIEC60601].entry[3]);
        if (file.keptUntilChanged) {
            EXPECT_EQ(file.bytes, readFile("Data/limits.dat.bad")) << "kept beside it, byte for byte";
        } else {
            EXPECT_FALSE(exists("Data/limits.dat.bad"));
        }
    }
}

// The files kept until a change, saved by Return.
class DamagedLimitsFileSaves : public DamagedLimitsFile {
protected:
    std::vector<kvtest::SaveOverDamagedFile> savePoints()
    {
        const LimitTablesImage image = encodeLimitTables(tablesOf([](int i) { return 300 + i; }));
        const std::string whole(image.begin(), image.end());
        const auto change = [this] {
            box(*frame, "txt601_0")->setText("123");
            emit box(*frame, "txt601_0")->textEdited("123");
        };
        const auto save = [this] { frame->btnExit->click(); };
        const std::vector<kvtest::ExpectedBox> failed = {
            {"The safety limits file could not be written.", "File Error", kv::MB_ICONSTOP}};
        const auto unsaved = [this] { return hostInfo.dataNotSaved == 1; };
        return {
            {"with bytes past the tables", path("Data/limits.dat"), whole + "notes", [this] { frame = makeFrame(); },
             change, save, failed, unsaved},
            {"unreadable", path("Data/limits.dat"), whole,
             [this] {
                 const kvtest::UnreadableFile locked(path("Data/limits.dat"));
                 kvtest::MessageBoxScript boxes;
                 boxes.expect("The safety limits file could not be read.", "File Error", kv::MB_ICONSTOP);
                 frame = makeFrame();
             },
             change, save, failed, unsaved},
        };
    }

    std::unique_ptr<TLimitplanFrame> frame;
};

TEST_F(DamagedLimitsFileSaves, ACopyThatCannotBeMadeStopsTheSave)
{
    kvtest::expectFailedCopiesStopTheirSaves(savePoints());
}

TEST_F(DamagedLimitsFileSaves, RefusedSavesLeaveNoCopy)
{
    kvtest::expectRefusedSavesLeaveNoCopy(savePoints());
}

} // namespace
