// List files the frame could not take whole: Return and unloading leave them byte for byte until the
// user changes the list, and the save of a change keeps the pair as it was beside it first. A whole
// pair is not written again by a Return without a change.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/FileSetWriter.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipImportNote.h"
#include "tests/Assetbook/KilledSave.h"
#include "tests/support/UnkeepableFile.h"
#include "tests/support/ModalScript.h"
#include "tests/support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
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

std::vector<std::string> descriptions(const std::vector<TequipRec> &records)
{
    std::vector<std::string> texts;
    for (const TequipRec &r : records)
        texts.emplace_back(r.field(1));
    return texts;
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
        {"a description file shorter than the list", fixture("short-info/eq.dat"), fixture("short-info/eqinfo.dat"),
         CorruptRecordsText, "ERINVALIDRECORDS", kv::MB_ICONINFORMATION},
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
    // The copies kept in Data, and anything else a save left there but the list files.
    std::vector<std::string> keptNames() const
    {
        std::vector<std::string> names;
        const QDir data(QString::fromStdString(path("Data")));
        for (const QString &name :
             data.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            if (name != "eq.dat" && name != "eqinfo.dat" && name != "testProc.asq")
                names.push_back(name.toStdString());
        return names;
    }
    // New, as the user adds a device: the record editor takes its control number and OK.
    static void addByNew(TAssetbookFrame &frame, const std::string &control)
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmEqRecEditor", [control](QDialog &d) {
            kvtest::child<QLineEdit>(d, "txtControlNum")->setText(QString::fromStdString(control));
            kvtest::child<QPushButton>(d, "btnOk")->click();
        });
        frame.btnAddClick();
    }
    static bool isLink(const std::string &file)
    {
        struct stat st {};
        return ::lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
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
        // eq.dat cannot be kept meanwhile.
        const kvtest::UnkeepableFile unkeepable(path("Data/eq.dat"));
        if (!unkeepable.holds())
            GTEST_SKIP() << "no other file system to keep eq.dat from";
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

// The list files as the user finds them: eq.dat of three devices, eqinfo.dat of the first two.
TEST_F(DamagedList, ADescriptionFileShorterThanTheListLosesNoTextThroughNewAndReturn)
{
    const DamagedPair pair{"short-info", fixture("short-info/eq.dat"), fixture("short-info/eqinfo.dat"),
                           CorruptRecordsText, "ERINVALIDRECORDS", kv::MB_ICONINFORMATION};
    lay(pair);
    auto frame = open(pair);
    ASSERT_EQ(3u, frame->records.size());
    EXPECT_EQ((std::vector<std::string>{"Infusion pump", "Defibrillator", ""}), descriptions(frame->records));
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
            kvtest::child<QLineEdit>(d, "txtControlNum")->setText("D-400");
            kvtest::child<QPushButton>(d, "btnOk")->click();
        });
        frame->btnAddClick();
    }
    frame->BtnExitClick();

    EXPECT_EQ(pair.eq, readFile("Data/eq.dat.bad"));
    EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat.bad"));
    std::vector<TequipRec> saved;
    ASSERT_EQ(ERNOERROR, TequipRecFromFile(saved, EquipRecordLimit, path("Data/eq.dat"), path("Data/eqinfo.dat")));
    EXPECT_EQ((std::vector<std::string>{"Infusion pump", "Defibrillator", "", ""}), descriptions(saved));
    EXPECT_STREQ("D-400", saved[3].field(0));
}

// eqinfo.dat there but unreadable to this user: not the data import's eq.dat alone. The pair does
// not load, and the save of a change keeps the descriptions (beside the new pair, or by refusing
// the save with its box); they are never replaced by empty texts.
TEST_F(DamagedList, AnUnreadableEqInfoDatKeepsItsTextsThroughNewAndReturn)
{
    writeList({record({"A-100", "Infusion pump"}, 12), record({"B-200", "Defibrillator"}, 7)});
    const std::string eq = readFile("Data/eq.dat");
    const std::string info = readFile("Data/eqinfo.dat");
    std::vector<kv::MessageBoxCall> saveBoxes;
    {
        const kvtest::UnreadableFile unreadable(path("Data/eqinfo.dat"));
        ASSERT_TRUE(unreadable.holds());
        std::unique_ptr<TAssetbookFrame> frame;
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
            frame = makeFrame();
        }
        EXPECT_TRUE(frame->records.empty());
        {
            kvtest::ModalScript dialogs;
            dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
                kvtest::child<QLineEdit>(d, "txtControlNum")->setText("C-300");
                kvtest::child<QPushButton>(d, "btnOk")->click();
            });
            frame->btnAddClick();
        }
        const kv::MessageBoxHandler previous = kv::setMessageBoxHandler([&saveBoxes](const kv::MessageBoxCall &box) {
            saveBoxes.push_back(box);
            return static_cast<int>(kv::IDOK);
        });
        frame->BtnExitClick();
        frame.reset(); // unloading saves again
        kv::setMessageBoxHandler(previous);
    }
    if (readFile("Data/eqinfo.dat") == info) {
        // The file could not be kept or replaced: each save was refused, with its box.
        ASSERT_EQ(2u, saveBoxes.size());
        for (const kv::MessageBoxCall &box : saveBoxes)
            EXPECT_TRUE(box.text.ends_with("\nEquipment records were not saved")) << box.text;
        EXPECT_EQ(eq, readFile("Data/eq.dat"));
    } else {
        EXPECT_TRUE(saveBoxes.empty());
        EXPECT_EQ(info, readFile("Data/eqinfo.dat.bad")) << "the descriptions are kept beside the new pair";
        EXPECT_EQ(eq, readFile("Data/eq.dat.bad"));
        EXPECT_NE(std::string::npos, readFile("Data/eq.dat").find("\"C-300\",1"));
    }
}

// The list's own save stopped between its two files (kill -9, a power cut): the new eq.dat beside the
// old eqinfo.dat.
TEST_F(DamagedList, APairMixedByAKilledSaveKeepsItsTextsAndIsKeptByTheNextSave)
{
    writeList({record({"A-100", "Infusion pump"}, 12), record({"B-200", "Defibrillator"}, 7),
               record({"C-300", "Patient monitor"}, 500)});
    const std::string oldInfo = readFile("Data/eqinfo.dat");
    // The save that is killed: C-300 deleted, D-400 added in front.
    const std::vector<TequipRec> next = {record({"D-400", "Scale"}, 3), record({"A-100", "Infusion pump"}, 12),
                                         record({"B-200", "Defibrillator"}, 7)};
    ASSERT_TRUE(saveKilledAtRename(
        [&] { TequipRecToFile(next, 3, path("Data/eq.dat").c_str(), path("Data/eqinfo.dat").c_str()); }, 1));
    const DamagedPair pair{"mixed", readFile("Data/eq.dat"), readFile("Data/eqinfo.dat"), CorruptRecordsText,
                           "ERINVALIDRECORDS", kv::MB_ICONINFORMATION};
    ASSERT_EQ(listBytes(next, false), pair.eq) << "eq.dat landed";
    ASSERT_EQ(oldInfo, pair.eqInfo) << "eqinfo.dat did not";

    auto frame = open(pair);
    EXPECT_EQ((std::vector<std::string>{"", "Infusion pump", "Defibrillator"}), descriptions(frame->records));
    frame->BtnExitClick();
    EXPECT_EQ(pair.eq, readFile("Data/eq.dat")) << "not written back without a change";
    EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat"));
    EXPECT_FALSE(exists("Data/eq.dat.bad"));

    frame->records[0].setField("Scale", 1);
    frame->updateUnsavedFlag();
    frame->BtnExitClick();
    EXPECT_EQ(pair.eq, readFile("Data/eq.dat.bad"));
    EXPECT_EQ(pair.eqInfo, readFile("Data/eqinfo.dat.bad")) << "C-300's texts are kept there";
    EXPECT_EQ(listBytes(next, true), readFile("Data/eqinfo.dat"));
}

// eq.dat as the data import lands it, with its note, beside the descriptions of the list it replaced.
TEST_F(DamagedList, TheImportsEqDatBesideTheOldDescriptionsIsTheImportsHandOver)
{
    const std::string importedEq = fixture("short-info/eq.dat");
    const std::string oldInfo = fixture("short-info/eqinfo.dat");
    writeFile("Data/eqinfo.dat", oldInfo);
    {
        kv::FileSetWriter files;
        ASSERT_TRUE(addImportedEqFile(files, path("Data/eq.dat"), importedEq));
        ASSERT_TRUE(files.commit());
    }
    auto frame = makeFrame(); // no box
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), descriptions(frame->records));
    frame->BtnExitClick();
    EXPECT_EQ(oldInfo, readFile("Data/eqinfo.dat")) << "not written back without a change";

    frame->records.push_back(record({"D-400", "Scale"}, 3));
    frame->updateUnsavedFlag();
    frame->BtnExitClick();
    EXPECT_EQ(listBytes(frame->records, true), readFile("Data/eqinfo.dat"));
    EXPECT_EQ((std::vector<std::string>{"eq.dat", "eqinfo.dat", "testProc.asq"}), dataNames())
        << "no copy kept, and the note gone with the saved pair";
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

// eq.dat a link to /dev/null: the list does not load, and every save is refused with its box, after
// eqinfo.dat was kept. Retrying, the box shown again each time, leaves no copy behind; the save that
// can go ahead at last still keeps eqinfo.dat first.
TEST_F(DamagedList, RefusedSavesLeaveNoCopyAndTheNextSaveStillKeeps)
{
    writeList({record({"A-100", "Infusion pump"}, 12)});
    const std::string info = readFile("Data/eqinfo.dat");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/eq.dat"))));
    ASSERT_EQ(0, ::symlink("/dev/null", path("Data/eq.dat").c_str()));
    std::unique_ptr<TAssetbookFrame> frame;
    for (int refused = 1; refused <= 2; ++refused) {
        SCOPED_TRACE("refused save " + std::to_string(refused));
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
            if (frame)
                frame->refreshFrame(); // the frame shown again
            else
                frame = makeFrame();
        }
        addByNew(*frame, "C-30" + std::to_string(refused));
        kvtest::MessageBoxScript boxes;
        boxes.expect("The equipment record data file could not be written.\nEquipment records were not saved",
                     "ER1STFILENOTFOUND", kv::MB_ICONSTOP);
        frame->BtnExitClick();
        boxes.verify();
        EXPECT_EQ(std::vector<std::string>(), keptNames());
        EXPECT_EQ(info, readFile("Data/eqinfo.dat"));
        EXPECT_EQ(1, hostInfo.dataNotSaved);
    }

    ASSERT_EQ(0, ::unlink(path("Data/eq.dat").c_str()));
    frame.reset(); // unloading saves the change, now that it can
    EXPECT_EQ(std::vector<std::string>{"eqinfo.dat.bad"}, keptNames());
    EXPECT_EQ(info, readFile("Data/eqinfo.dat.bad")) << "the descriptions the list could not load";
    EXPECT_NE(std::string::npos, readFile("Data/eqinfo.dat").find("\"C-302\""));
}

// eqinfo.dat a link to a file that is not there (a share not mounted yet) is not the data import's
// eq.dat alone but a file that cannot be opened: the list does not load. The save of a change writes
// through the link, or fails with its box when the folder it points into is not there either; the
// link stays a link either way, and the program goes on using the file it names.
TEST_F(DamagedList, AnEqInfoDatLinkedToAFileNotThereIsAFileThatCannotBeOpened)
{
    const struct {
        const char *name;
        const char *linkTo; // from Data
        bool written;
    } cases[] = {
        {"into a folder that is there", "../share/eqinfo.dat", true},
        {"into a folder that is not there", "../unmounted/eqinfo.dat", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(path("Data"))).removeRecursively();
        QDir(QString::fromStdString(path("share"))).removeRecursively();
        QDir().mkpath(QString::fromStdString(path("Data")));
        QDir().mkpath(QString::fromStdString(path("share")));
        writeTestProcs({{1, "Annual check"}});
        writeList({record({"A-100", "Infusion pump"}, 12)});
        const std::string eq = readFile("Data/eq.dat");
        ASSERT_TRUE(QFile::remove(QString::fromStdString(path("Data/eqinfo.dat"))));
        ASSERT_EQ(0, ::symlink(c.linkTo, path("Data/eqinfo.dat").c_str()));

        std::unique_ptr<TAssetbookFrame> frame;
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
            frame = makeFrame();
        }
        EXPECT_TRUE(frame->records.empty());
        addByNew(*frame, "C-300");
        {
            kvtest::MessageBoxScript boxes;
            if (!c.written)
                boxes.expect("The equipment record information file could not be written.\nEquipment records were "
                             "not saved",
                             "ER2NDFILENOTFOUND", kv::MB_ICONSTOP);
            frame->BtnExitClick();
        }
        EXPECT_TRUE(isLink(path("Data/eqinfo.dat")));
        if (c.written) {
            EXPECT_EQ(eqInfoLine(frame->records.front()), readFile("share/eqinfo.dat")) << "written through the link";
            EXPECT_EQ(eqLine(frame->records.front()), readFile("Data/eq.dat"));
            EXPECT_EQ(eq, readFile("Data/eq.dat.bad"));
            EXPECT_EQ(std::vector<std::string>{"eq.dat.bad"}, keptNames());
            EXPECT_EQ(0, hostInfo.dataNotSaved);
        } else {
            EXPECT_EQ(eq, readFile("Data/eq.dat"));
            EXPECT_EQ(std::vector<std::string>(), keptNames());
            EXPECT_FALSE(exists("unmounted"));
            EXPECT_EQ(1, hostInfo.dataNotSaved);
            kvtest::MessageBoxScript boxes; // unloading tries again
            boxes.expect("The equipment record information file could not be written.\nEquipment records were "
                         "not saved",
                         "ER2NDFILENOTFOUND", kv::MB_ICONSTOP);
            frame.reset();
        }
        frame.reset();
        EXPECT_TRUE(isLink(path("Data/eqinfo.dat")));
    }
}

// Both list files links to files that are not there: the list does not load, and that is no first
// start. Return without a change writes nothing through the links.
TEST_F(DamagedList, ListFilesLinkedToFilesNotThereAreNoFirstStart)
{
    QDir().mkpath(QString::fromStdString(path("share")));
    for (const char *name : {"eq.dat", "eqinfo.dat"})
        ASSERT_EQ(0, ::symlink((std::string("../share/") + name).c_str(), path(std::string("Data/") + name).c_str()));
    {
        auto frame = [this] {
            kvtest::MessageBoxScript boxes;
            boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
            return makeFrame();
        }();
        frame->BtnExitClick();
    }
    EXPECT_EQ(QStringList(), QDir(QString::fromStdString(path("share"))).entryList(QDir::Files | QDir::Hidden));
    EXPECT_TRUE(isLink(path("Data/eq.dat")));
    EXPECT_TRUE(isLink(path("Data/eqinfo.dat")));
}

// eqinfo.dat a link into a share that is mounted only after the list failed to load, eq.dat not
// there: the descriptions the list never saw are kept before the save of a change replaces them.
TEST_F(DamagedList, DescriptionsThatComeWithinReachAfterTheLoadAreKeptBeforeTheSave)
{
    QDir().mkpath(QString::fromStdString(path("share")));
    ASSERT_EQ(0, ::symlink("../share/eqinfo.dat", path("Data/eqinfo.dat").c_str()));
    std::unique_ptr<TAssetbookFrame> frame;
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
        frame = makeFrame();
    }
    addByNew(*frame, "C-300");
    const std::string info = eqInfoLine(record({"A-100", "Infusion pump"}, 12));
    writeFile("share/eqinfo.dat", info); // the share is mounted
    frame->BtnExitClick();
    EXPECT_EQ(info, readFile("Data/eqinfo.dat.bad"));
    EXPECT_EQ(eqInfoLine(frame->records.front()), readFile("share/eqinfo.dat"));
    EXPECT_TRUE(isLink(path("Data/eqinfo.dat")));
}

} // namespace
