// Files the ECG sequence editor could not read (another version, one byte short, bytes past the
// records): Return leaves each as it is, and the save of a change keeps it beside itself first.

#include "tests/Cardioplan/CardioplanFixture.h"

#include "tests/support/FailedCopy.h"
#include "tests/support/FoundFiles.h"
#include "tests/support/MessageBoxScript.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace cardioplantest;

namespace {

TEST_F(FrameTest, TheSaveOfAChangeKeepsAFileThatCouldNotBeReadBesideIt)
{
    const std::string good = ecgFile(sampleRecords());
    for (const kvtest::FoundFile &file : kvtest::refusedRecordFiles(good, ecgFile(sampleRecords(), 2))) {
        SCOPED_TRACE(file.name);
        QFile::remove(QString::fromStdString(path("Data/ecgas.dat.bad")));
        writeFile("Data/ecgas.dat", file.bytes);
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
            build();
        }
        frame->btnExit->click();
        EXPECT_EQ(file.bytes, readFile("Data/ecgas.dat")) << "unchanged, not written";
        EXPECT_FALSE(exists("Data/ecgas.dat.bad"));

        frame->show();
        add(3);
        frame->btnExit->click();
        EXPECT_EQ(file.bytes, readFile("Data/ecgas.dat.bad")) << "kept beside it";
        EXPECT_EQ(532u, readFile("Data/ecgas.dat").size());
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        frame.reset();
    }
}

// Each file the editor could not read, saved by Return after a change.
class DamagedFileSaves : public FrameTest {
protected:
    std::vector<kvtest::SaveOverDamagedFile> savePoints()
    {
        std::vector<kvtest::SaveOverDamagedFile> rows;
        const std::string good = ecgFile(sampleRecords());
        for (const kvtest::FoundFile &file : kvtest::refusedRecordFiles(good, ecgFile(sampleRecords(), 2))) {
            rows.push_back({file.name, path("Data/ecgas.dat"), file.bytes,
                            [this] {
                                frame.reset();
                                kvtest::MessageBoxScript boxes;
                                boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
                                build();
                            },
                            // Another waveform each time: the same one twice in a row asks first.
                            [this, wave = 3]() mutable {
                                frame->show();
                                add(wave++);
                            },
                            [this] { frame->btnExit->click(); }, {{SaveFailed, FileCaption, kv::MB_ICONSTOP}},
                            [this] { return hostInfo.dataNotSaved == 1; }});
        }
        return rows;
    }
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
