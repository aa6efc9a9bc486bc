// The data file of the sequence editors' frames: what a reload and a save do with the file, the
// boxes they show and the frame's claim on the host's unsaved-data flag.

#include "Platform/HostRecords.h"
#include "Platform/SafeFileWriter.h"
#include "Platform/UnsavedData.h"
#include "PluginComponents/SequenceDataFile.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char Caption[] = "Sequence File Error";
constexpr char ReadFailed[] = "could not read";
constexpr char SaveFailed[] = "could not save";

// A table kept in "seq.dat": "GOOD" reads, anything else is unreadable (5); a missing file gives 2.
class SequenceDataFileTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        hostInfo = {};
        unsaved = std::make_unique<kv::UnsavedData>(&hostInfo);
        file = std::make_unique<SequenceDataFile>(
            *unsaved, SequenceDataFile::Texts{Caption, ReadFailed, SaveFailed},
            [this] {
                if (pathThrows)
                    throw std::runtime_error("no path");
                return path("seq.dat");
            },
            [this](const char *) {
                if (!exists("seq.dat"))
                    return 2;
                table = readFile("seq.dat");
                return table == "GOOD" ? 0 : 5;
            },
            [this](const char *) {
                if (writeFails)
                    return 3;
                // As the real savers do: a new file takes the name.
                return kv::writeFileAtomically(path("seq.dat"), table) ? 0 : 3;
            });
    }
    void TearDown() override
    {
        file.reset();
        unsaved.reset();
        TempDirTest::TearDown();
    }

    _hostInfoStruct hostInfo{};
    std::unique_ptr<kv::UnsavedData> unsaved;
    std::unique_ptr<SequenceDataFile> file;
    std::string table = "DEFAULTS";
    bool pathThrows = false;
    bool writeFails = false;
};

TEST_F(SequenceDataFileTest, AGoodFileReloadsAndSavesWhatTheTableHolds)
{
    writeFile("seq.dat", "GOOD");
    EXPECT_EQ(file->reload(), std::optional<int>(0));
    EXPECT_EQ(table, "GOOD");
    table = "EDITED";
    unsaved->raise();
    EXPECT_TRUE(file->save());
    EXPECT_EQ(readFile("seq.dat"), "EDITED");
    EXPECT_EQ(hostInfo.dataNotSaved, 0) << "a good save lowers the claim";
}

TEST_F(SequenceDataFileTest, AMissingFileIsWrittenAtTheFirstSave)
{
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadFailed, Caption, kv::MB_ICONSTOP);
        EXPECT_EQ(file->reload(), std::optional<int>(2));
    }
    EXPECT_TRUE(file->save());
    EXPECT_EQ(readFile("seq.dat"), "DEFAULTS");
}

TEST_F(SequenceDataFileTest, AnUnreadableFileIsLeftAloneUntilTheUserChangesSomething)
{
    writeFile("seq.dat", "NEWER");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadFailed, Caption, kv::MB_ICONSTOP);
        EXPECT_EQ(file->reload(), std::optional<int>(5));
    }
    table = "DEFAULTS";
    EXPECT_TRUE(file->save()) << "rightly left alone";
    EXPECT_EQ(readFile("seq.dat"), "NEWER");
    EXPECT_FALSE(exists("seq.dat.bad"));

    unsaved->raise();
    EXPECT_TRUE(file->save());
    EXPECT_EQ(readFile("seq.dat"), "DEFAULTS");
    EXPECT_EQ(readFile("seq.dat.bad"), "NEWER") << "kept beside it first";
}

// A link whose file is not there (a share not mounted yet) is a file that cannot be read, not a
// missing one: nothing is written through it until the user changes something, and then it stays a
// link.
TEST_F(SequenceDataFileTest, ALinkWhoseFileIsNotThereIsLeftAloneUntilTheUserChangesSomething)
{
    writeFile("share/placeholder", "");
    ASSERT_EQ(0, ::symlink("share/seq.dat", path("seq.dat").c_str()));
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadFailed, Caption, kv::MB_ICONSTOP);
        EXPECT_EQ(file->reload(), std::optional<int>(2));
    }
    EXPECT_TRUE(file->save()) << "rightly left alone";
    EXPECT_FALSE(exists("share/seq.dat"));

    unsaved->raise();
    EXPECT_TRUE(file->save());
    EXPECT_EQ(readFile("share/seq.dat"), "DEFAULTS");
    struct stat st {};
    ASSERT_EQ(0, ::lstat(path("seq.dat").c_str(), &st));
    EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(SequenceDataFileTest, ADownloadedTableReplacesAnUnreadableFileWithoutAChange)
{
    writeFile("seq.dat", "NEWER");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(ReadFailed, Caption, kv::MB_ICONSTOP);
        file->reload();
    }
    table = "FROM THE ANALYZER";
    file->takeDownload();
    EXPECT_TRUE(file->save());
    EXPECT_EQ(readFile("seq.dat"), "FROM THE ANALYZER");
}

TEST_F(SequenceDataFileTest, AFailedSaveSaysSoAndKeepsTheClaimUp)
{
    writeFile("seq.dat", "GOOD");
    file->reload();
    writeFails = true;
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(SaveFailed, Caption, kv::MB_ICONSTOP);
        EXPECT_FALSE(file->save());
    }
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    writeFails = false;
    EXPECT_TRUE(file->save()) << "the raised claim makes the next save write";
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(SequenceDataFileTest, APathThatThrowsFailsTheReloadAndTheSave)
{
    writeFile("seq.dat", "GOOD");
    pathThrows = true;
    kvtest::MessageBoxScript boxes;
    boxes.expect(ReadFailed, Caption, kv::MB_ICONSTOP);
    boxes.expect(SaveFailed, Caption, kv::MB_ICONSTOP);
    EXPECT_EQ(file->reload(), std::nullopt);
    EXPECT_EQ(table, "DEFAULTS") << "the table stays as it was";
    EXPECT_FALSE(file->save());
    EXPECT_EQ(readFile("seq.dat"), "GOOD");
}

} // namespace
