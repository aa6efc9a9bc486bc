// List files the frame could not take whole: Return and unloading leave them byte for byte until the
// user changes the list, and the save of a change keeps the pair as it was beside it first. A whole
// pair is not written again by a Return without a change.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Plugins/Assetbook/EquipFiles.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

using namespace assetbooktest;

namespace {

std::string fixture(const std::string &name)
{
    std::string bytes;
    QFile file(QString::fromStdString(kvtest::fixturePath("Assetbook/" + name)));
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll().toStdString();
    return bytes;
}

std::string randomBytes(std::size_t size)
{
    std::mt19937 generator(480);
    std::string bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::string tooManyLines()
{
    std::string lines;
    for (std::uint32_t i = 0; i <= EquipRecordLimit; ++i)
        lines += "\"N\",1\r\n";
    return lines;
}

// A pair the frame cannot take whole, and the box its load shows.
struct DamagedPair {
    const char *name;
    std::string eq;
    std::string eqInfo;
    const char *text;
    const char *caption;
    unsigned icon;
};

std::vector<DamagedPair> damagedPairs()
{
    const std::string goodInfo = fixture("good/eqinfo.dat");
    const std::string longLine = "\"A-100\",12" + std::string(5000, 'x') + "\r\n";
    return {
        {"a blank in one line", fixture("corrupt-eq/eq.dat"), fixture("corrupt-eq/eqinfo.dat"), CorruptRecordsText,
         "ERINVALIDRECORDS", kv::MB_ICONINFORMATION},
        {"corrupt lines in both", fixture("corrupt-both/eq.dat"), fixture("corrupt-both/eqinfo.dat"),
         CorruptRecordsText, "ERINVALIDRECORDS", kv::MB_ICONINFORMATION},
        {"random bytes", randomBytes(3000), goodInfo, CorruptRecordsText, "ERINVALIDRECORDS",
         kv::MB_ICONINFORMATION},
        {"all 0xFF", std::string(5000, '\xFF'), goodInfo, CorruptRecordsText, "ERINVALIDRECORDS",
         kv::MB_ICONINFORMATION},
        {"all zeros", std::string(5000, '\0'), goodInfo, CorruptRecordsText, "ERINVALIDRECORDS",
         kv::MB_ICONINFORMATION},
        {"a line longer than a read", longLine, goodInfo, CorruptRecordsText, "ERINVALIDRECORDS",
         kv::MB_ICONINFORMATION},
        {"more lines than the list holds", tooManyLines(), goodInfo, UnknownLoadText, "Unknown", kv::MB_ICONSTOP},
    };
}

class DamagedList : public AssetbookTest {
protected:
    void SetUp() override
    {
        AssetbookTest::SetUp();
        writeTestProcs({{1, "Annual check"}});
    }
    void lay(const DamagedPair &pair)
    {
        QDir(QString::fromStdString(path("Data"))).removeRecursively();
        QDir().mkpath(QString::fromStdString(path("Data")));
        writeTestProcs({{1, "Annual check"}});
        writeFile("Data/eq.dat", pair.eq);
        writeFile("Data/eqinfo.dat", pair.eqInfo);
    }
    // The frame on the folder as it is, its load box taken.
    std::unique_ptr<TAssetbookFrame> open(const DamagedPair &pair)
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(pair.text, pair.caption, pair.icon);
        return makeFrame();
    }
    std::string listBytes(const std::vector<TequipRec> &records, bool info) const
    {
        std::string bytes;
        for (const TequipRec &r : records)
            bytes += info ? eqInfoLine(r) : eqLine(r);
        return bytes;
    }
    std::vector<std::string> dataNames() const
    {
        std::vector<std::string> names;
        const QDir data(QString::fromStdString(path("Data")));
        for (const QString &name : data.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            names.push_back(name.toStdString());
        return names;
    }
};

TEST_F(DamagedList, ReturnAndUnloadingLeaveADamagedPairByteForByte)
{
    for (const DamagedPair &pair : damagedPairs()) {
        SCOPED_TRACE(pair.name);
        lay(pair);
        {
            auto frame = open(pair);
            frame->BtnExitClick();
        } // unloading
        EXPECT_EQ(pair.eq, readFile("Data/eq.dat"));
        EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat"));
        EXPECT_EQ((std::vector<std::string>{"eq.dat", "eqinfo.dat", "testProc.asq"}), dataNames())
            << "no copy without a save";
    }
}

TEST_F(DamagedList, TheSaveOfAChangeKeepsTheDamagedPairBesideTheNewOne)
{
    enum class SavedBy { Return, Unloading };
    for (SavedBy savedBy : {SavedBy::Return, SavedBy::Unloading}) {
        for (const DamagedPair &pair : damagedPairs()) {
            SCOPED_TRACE(std::string(pair.name)
                         + (savedBy == SavedBy::Return ? " saved by Return" : " saved by unloading"));
            lay(pair);
            std::vector<TequipRec> saved;
            {
                auto frame = open(pair);
                frame->records.push_back(record({"NEW", "added"}, 2));
                frame->updateUnsavedFlag();
                saved = frame->records;
                if (savedBy == SavedBy::Return)
                    frame->BtnExitClick();
            }
            EXPECT_EQ(pair.eq, readFile("Data/eq.dat.bad")) << "the pair as it was, byte for byte";
            EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat.bad"));
            EXPECT_EQ(listBytes(saved, false), readFile("Data/eq.dat")) << "the new pair is the list";
            EXPECT_EQ(listBytes(saved, true), readFile("Data/eqinfo.dat"));
            EXPECT_EQ(0, hostInfo.dataNotSaved);

            // The pair the save wrote is whole: it loads without a box, and the next save keeps no copy.
            {
                auto frame = makeFrame();
                EXPECT_EQ(saved, frame->records);
                frame->records.pop_back();
                frame->BtnExitClick();
            }
            const std::vector<std::string> kept = {"eq.dat", "eq.dat.bad", "eqinfo.dat", "eqinfo.dat.bad",
                                                   "testProc.asq"};
            EXPECT_EQ(kept, dataNames());
        }
    }
}

TEST_F(DamagedList, AnOlderCopyIsKeptAndTheNextOneNumbered)
{
    const DamagedPair pair = damagedPairs().front();
    lay(pair);
    writeFile("Data/eq.dat.bad", "older eq");
    writeFile("Data/eqinfo.dat.bad", "older info");
    {
        auto frame = open(pair);
        frame->records.clear();
        frame->BtnExitClick();
    }
    EXPECT_EQ("older eq", readFile("Data/eq.dat.bad"));
    EXPECT_EQ("older info", readFile("Data/eqinfo.dat.bad"));
    EXPECT_EQ(pair.eq, readFile("Data/eq.dat.bad.2"));
    EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat.bad.2"));
    EXPECT_EQ("", readFile("Data/eq.dat"));
}

TEST_F(DamagedList, ACopyThatCannotBeMadeStopsTheSave)
{
    const DamagedPair pair = damagedPairs().front();
    lay(pair);
    auto frame = open(pair);
    frame->records.push_back(record({"NEW"}, 2));
    {
        // No file of more than a few bytes can be written meanwhile: the copy of eq.dat fails.
        const kvtest::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        kvtest::MessageBoxScript boxes;
        boxes.expect("The equipment record files could not be copied before saving.\nEquipment records were not saved",
                     "Unknown", kv::MB_ICONSTOP);
        frame->BtnExitClick();
    }
    EXPECT_EQ(pair.eq, readFile("Data/eq.dat"));
    EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat"));
    EXPECT_FALSE(exists("Data/eq.dat.bad"));
    EXPECT_EQ(1, hostInfo.dataNotSaved) << "the change is still unsaved";

    frame.reset(); // unloading tries again, now with room
    EXPECT_EQ(pair.eq, readFile("Data/eq.dat.bad"));
    EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat.bad"));
    EXPECT_NE(std::string::npos, readFile("Data/eq.dat").find("\"NEW\",2"));
}

// A whole pair is not written again: the files keep their inode and time, not only their bytes.
TEST_F(DamagedList, AWholePairIsNotRewrittenByReturn)
{
    for (const char *folder : {"good", "eq-alone"}) {
        SCOPED_TRACE(folder);
        QDir(QString::fromStdString(path("Data"))).removeRecursively();
        QDir().mkpath(QString::fromStdString(path("Data")));
        writeTestProcs({{1, "Annual check"}});
        writeFile("Data/eq.dat", fixture(std::string(folder) + "/eq.dat"));
        const bool withInfo = std::string(folder) == "good";
        if (withInfo)
            writeFile("Data/eqinfo.dat", fixture(std::string(folder) + "/eqinfo.dat"));
        struct stat before {};
        ASSERT_EQ(0, ::stat(path("Data/eq.dat").c_str(), &before));
        {
            auto frame = makeFrame();
            frame->BtnExitClick();
            frame->refreshFrame();
            frame->BtnExitClick();
        }
        struct stat after {};
        ASSERT_EQ(0, ::stat(path("Data/eq.dat").c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino) << "eq.dat was replaced";
        EXPECT_EQ(before.st_mtim.tv_sec, after.st_mtim.tv_sec);
        EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
        EXPECT_EQ(withInfo, exists("Data/eqinfo.dat")) << "a Return without a change creates no file beside eq.dat";
    }
}

} // namespace
