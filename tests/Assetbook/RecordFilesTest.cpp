// The equipment record, its two list files, the analyzer slot and the sort keys.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Platform/FileSetWriter.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipImportNote.h"
#include "Plugins/Assetbook/EquipSortKeys.h"
#include "tests/Assetbook/KilledSave.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/UnreadableFile.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace assetbooktest;

namespace {

class RecordFiles : public AssetbookTest {
protected:
    void copyFixture(const std::string &name)
    {
        for (const char *file : {"eq.dat", "eqinfo.dat"}) {
            QFile::remove(QString::fromStdString(path(std::string("Data/") + file)));
            const QString from = QString::fromStdString(kvtest::fixturePath("Assetbook/" + name + "/" + file));
            if (QFile::exists(from)) {
                ASSERT_TRUE(QFile::copy(from, QString::fromStdString(path(std::string("Data/") + file))));
            }
        }
    }
    std::uint8_t load(std::vector<TequipRec> &records)
    {
        return TequipRecFromFile(records, EquipRecordLimit, path("Data/eq.dat"), path("Data/eqinfo.dat"));
    }
    // eq.dat holding the given bytes alone, read with the list's limit.
    std::uint8_t readEq(const std::string &bytes, std::vector<_EQDAT> &entries)
    {
        writeFile("Data/eq.dat", bytes);
        return readEqFile(entries, EquipRecordLimit, path("Data/eq.dat"));
    }
    static std::string lines(std::uint32_t count, bool info)
    {
        std::string text;
        for (std::uint32_t i = 0; i < count; ++i)
            text += info ? "\"N" + std::to_string(i) + "\",\"d\",\"m\",\"o\",\"1\",\"2\",\"3\"\r\n"
                         : "\"N" + std::to_string(i) + "\",1\r\n";
        return text;
    }
};

} // namespace

TEST(EquipRecord, FieldsAreCutToTheirBuffersAndQuotesCannotEnter)
{
    TequipRec r;
    const std::string longText(100, 'x');
    for (int field = 0; field < 7; ++field) {
        ASSERT_TRUE(r.setField(longText.c_str(), field));
        EXPECT_EQ(TequipRec::FieldSizes[static_cast<std::size_t>(field)] - 1, std::strlen(r.field(field)));
    }
    EXPECT_TRUE(r.setField("12\" monitor", 1));
    EXPECT_STREQ("12' monitor", r.field(1)) << "the list files cannot carry a double quote";
    EXPECT_FALSE(r.setField(nullptr, 1));
    EXPECT_STREQ("12' monitor", r.field(1));

    for (int bad : {-1, 7, 11, 997, 998, 999}) {
        try {
            const char *text = nullptr;
            r.getField(bad, text);
            ADD_FAILURE() << bad;
        } catch (const TERException &e) {
            EXPECT_EQ(11, e.code);
            EXPECT_EQ("", e.message);
        }
        EXPECT_THROW(r.setField("x", bad), TERException);
    }

    EXPECT_EQ(1, r.testProcedure()) << "a default record runs procedure 1";
    for (std::uint16_t n : {0, 501, 65535})
        EXPECT_FALSE(r.setTestProc(n));
    EXPECT_TRUE(r.setTestProc(500));
    EXPECT_EQ(500, r.testProcedure());
    r.clear();
    EXPECT_STREQ("", r.field(1));
    EXPECT_EQ(1, r.testProcedure());
}

TEST(EquipRecord, PacksIntoTheAnalyzerSlot)
{
    EQUIP_RECORD slot;
    record({"AB"}, 0x0102).toEquipRecord(slot);
    const auto *bytes = reinterpret_cast<const unsigned char *>(&slot);
    const unsigned char expected[22] = {'A', 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                        ' ', ' ', ' ', ' ', ' ', ' ', 0,   2,   1,   0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(expected, bytes, 22));

    record({"ABCDEFGHIJKLMNOPQ"}, 7).toEquipRecord(slot);
    EXPECT_EQ(0, std::memcmp("ABCDEFGHIJKLMNOPQ", bytes, 17)) << "17 characters fill the field";
    EXPECT_EQ(0, bytes[17]);
}

TEST_F(RecordFiles, EqLinesAsTheReaderTakesThem)
{
    struct Case {
        std::string line;
        bool taken;
        std::string control;
        std::uint32_t procedure;
    };
    const Case cases[] = {
        {"\"A-100\",12", true, "A-100", 12},
        {"\"A-100\", 12", false, "", 0},
        {" \"A-100\",12", false, "", 0},
        {"\"A-100\" ,12", false, "", 0},
        {"\"A-100\",12 and more text", true, "A-100", 12},
        {"\"A-100\",0", false, "", 0},
        {"\"A-100\",501", false, "", 0},
        {"\"A-100\",500", true, "A-100", 500},
        {"\"A-100\",-5", false, "", 0},
        {"\"A-100\",+5", false, "", 0},
        {"\"A-100\",4294967296", false, "", 0},
        {"\"A-100\",0012", true, "A-100", 12},
        {"\"\",7", true, "", 7},
        {"   ", false, "", 0},
        {"\"A-100\"", false, "", 0},
        {"\"A-100,12", false, "", 0},
        {"A-100,12", false, "", 0},
        {std::string("\"A\0B\",5", 7), true, std::string("A\0B", 3), 5},
        {"\"\xC4rzte \xFC\",5", true, "\xC4rzte \xFC", 5},
        {"\"A,B\",9", true, "A,B", 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<_EQDAT> entries;
        EXPECT_EQ(c.taken ? 0 : 9, readEq(c.line + "\r\n", entries));
        ASSERT_EQ(c.taken ? 1u : 0u, entries.size());
        if (c.taken) {
            EXPECT_EQ(c.control, entries[0].controlNumber);
            EXPECT_EQ(c.procedure, entries[0].testProc);
        }
    }
}

TEST_F(RecordFiles, LineEndsLongLinesAndEmptyLines)
{
    std::vector<_EQDAT> entries;
    EXPECT_EQ(0, readEq("\"A\",1\r\"B\",2\r", entries)) << "CR alone ends a line";
    EXPECT_EQ(2u, entries.size());
    EXPECT_EQ(0, readEq("\"A\",1\n\n\r\n\"B\",2", entries)) << "LF alone, empty lines, no final line end";
    EXPECT_EQ(2u, entries.size());
    EXPECT_EQ(0, readEq("", entries));
    EXPECT_TRUE(entries.empty());

    const std::string head = "\"A\",1";
    for (std::size_t length : {std::size_t(4094), std::size_t(4095), std::size_t(10000)}) {
        SCOPED_TRACE(length);
        const std::string line = head + std::string(length - head.size(), 'x');
        EXPECT_EQ(length <= EqLinePieceLength ? 0 : 9, readEq(line + "\r\n\"B\",2\r\n", entries))
            << "a longer line's rest is read as lines of its own";
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ("B", entries[1].controlNumber);
    }
    std::vector<_EQINFO> infos;
    EXPECT_EQ(2, readEqInfoFile(infos, EquipRecordLimit, path("Data/none.dat")));
}

TEST_F(RecordFiles, EqInfoLines)
{
    _EQINFO info;
    EXPECT_TRUE(parseEqInfoLine("\"A\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\"", info));
    EXPECT_EQ("g", info.texts[6]);
    EXPECT_TRUE(parseEqInfoLine("\"A\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\"", info)) << "an eighth is ignored";
    EXPECT_FALSE(parseEqInfoLine("\"A\",\"b\",\"c\",\"d\",\"e\",\"f\"", info)) << "six fields";
    EXPECT_FALSE(parseEqInfoLine("\"A\",\"b\",\"c\",\"d\",\"e\",\"f\", \"g\"", info));
    EXPECT_FALSE(parseEqInfoLine("", info));
}

TEST_F(RecordFiles, LoaderResultsOnFixturePairs)
{
    struct Case {
        const char *fixture;
        std::uint8_t result;
        std::vector<std::string> descriptions; // one per loaded record
    };
    const Case cases[] = {
        {"good", 0, {"Infusion pump", "Defibrillator", "Patient monitor"}},
        // Files that disagree, with no word from the data import that it wrote eq.dat: damaged, and
        // the descriptions that find their control number stay with it.
        {"short-info", 9, {"Infusion pump", "Defibrillator", ""}},
        // No eqinfo.dat at all: control numbers and procedures only.
        {"eq-alone", 10, {"", "", ""}},
        // One bad eq.dat line costs that record only; the others keep their descriptions.
        {"corrupt-eq", 9, {"Infusion pump", "Patient monitor"}},
        {"corrupt-both", 9, {"Infusion pump", "Patient monitor"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture);
        copyFixture(c.fixture);
        std::vector<TequipRec> records{record({"old"})};
        EXPECT_EQ(c.result, load(records));
        ASSERT_EQ(c.descriptions.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(c.descriptions[i], records[i].field(1));
    }
    std::vector<TequipRec> records;
    copyFixture("good");
    ASSERT_EQ(0, load(records));
    EXPECT_STREQ("C-300", records[2].field(0));
    EXPECT_EQ(500, records[2].testProcedure());
    EXPECT_STREQ("spare", records[2].field(6));
}

TEST_F(RecordFiles, PairingAfterADroppedLineTakesEachPartnerOnce)
{
    writeFile("Data/eq.dat", "\"X\",1\r\n\"X\",2\r\n\"bad\r\n\"Y\",3\r\n");
    writeFile("Data/eqinfo.dat", "\"X\",\"first\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                 "\"X\",\"second\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                 "\"Z\",\"gone\",\"\",\"\",\"\",\"\",\"\"\r\n"
                                 "\"Y\",\"third\",\"\",\"\",\"\",\"\",\"\"\r\n");
    std::vector<TequipRec> records;
    EXPECT_EQ(9, load(records));
    ASSERT_EQ(3u, records.size());
    EXPECT_STREQ("first", records[0].field(1));
    EXPECT_STREQ("second", records[1].field(1));
    EXPECT_STREQ("third", records[2].field(1));
    EXPECT_EQ(3, records[2].testProcedure());
}

TEST_F(RecordFiles, MissingFilesAndTheRecordLimit)
{
    std::vector<TequipRec> records{record({"kept"})};
    EXPECT_EQ(8, load(records)) << "no eq.dat";
    ASSERT_EQ(1u, records.size());
    EXPECT_STREQ("kept", records[0].field(0));

    writeFile("Data/eq.dat", lines(EquipRecordLimit, false));
    writeFile("Data/eqinfo.dat", lines(EquipRecordLimit, true) + "\r\n\r\n");
    EXPECT_EQ(0, load(records));
    EXPECT_EQ(EquipRecordLimit, records.size());

    records = {record({"kept"})};
    for (const std::string &extra : {std::string("\"N\",1\r\n"), std::string("garbage\r\n")}) {
        writeFile("Data/eq.dat", lines(EquipRecordLimit, false) + extra);
        EXPECT_EQ(8, load(records)) << extra;
        ASSERT_EQ(1u, records.size()) << "the list is unchanged";
    }
    std::vector<_EQINFO> infos;
    writeFile("Data/eqinfo.dat", lines(EquipRecordLimit + 1, true));
    EXPECT_EQ(1, readEqInfoFile(infos, EquipRecordLimit, path("Data/eqinfo.dat")));
}

// A list file is bounded by its lines, never by its bytes: empty lines count for nothing, however
// many there are; corrupt lines are dropped until the file has dropped as many as the list holds
// records, which no list file does (a run of zeros without a line end is read in pieces, each one
// dropped). A small limit shows the same bounds as the list's own 18,432 on files of kilobytes.
TEST_F(RecordFiles, AListFileIsBoundedByItsLinesNotItsBytes)
{
    constexpr std::uint32_t limit = 10;
    // The longest line a read takes whole, each the same record form.
    std::string longest;
    for (std::uint32_t i = 0; i < limit; ++i) {
        const std::string head = "\"L" + std::to_string(i);
        longest += head + std::string(EqLinePieceLength - head.size() - 3, 'x') + "\",7\r\n";
    }
    ASSERT_EQ(limit * (EqLinePieceLength + 2), longest.size());
    std::string corrupt, valid;
    for (std::uint32_t i = 0; i < limit; ++i) {
        corrupt += "corrupt " + std::to_string(i) + "\r\n";
        valid += "\"V" + std::to_string(i) + "\",3\r\n";
    }
    struct Case {
        const char *name;
        std::string bytes;
        std::uint8_t result;
        std::size_t entries;
    };
    const Case cases[] = {
        {"the longest lines", longest, ERNOERROR, limit},
        {"the longest lines and one empty line", longest + "\r\n", ERNOERROR, limit},
        {"the longest lines among 100,000 empty lines", std::string(50000, '\n') + longest + std::string(50000, '\n'),
         ERNOERROR, limit},
        {"as many corrupt lines as records", corrupt + valid, ERINVALIDRECORDS, limit},
        {"one corrupt line more than the list holds", corrupt + "one more\r\n" + valid, EREXCEPTION, 0},
        {"a megabyte of zeros", std::string(1 << 20, '\0'), EREXCEPTION, 0},
        {"a line of the list after a megabyte of zeros", std::string(1 << 20, '\0') + "\r\n\"A\",1\r\n", EREXCEPTION, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("Data/eq.dat", c.bytes);
        std::vector<_EQDAT> entries(3);
        EXPECT_EQ(c.result, readEqFile(entries, limit, path("Data/eq.dat")));
        EXPECT_EQ(c.entries, entries.size());
    }
    // eqinfo.dat the same: its longest lines, and one empty line more.
    std::string longestInfo;
    for (std::uint32_t i = 0; i < limit; ++i) {
        const std::string head = "\"L" + std::to_string(i) + "\",\"\",\"\",\"\",\"\",\"\",\"";
        longestInfo += head + std::string(EqLinePieceLength - head.size() - 1, 'x') + "\"\r\n";
    }
    writeFile("Data/eqinfo.dat", longestInfo + "\r\n");
    ASSERT_EQ(limit * (EqLinePieceLength + 2) + 2, readFile("Data/eqinfo.dat").size());
    std::vector<_EQINFO> infos;
    EXPECT_EQ(ERNOERROR, readEqInfoFile(infos, limit, path("Data/eqinfo.dat")));
    EXPECT_EQ(limit, infos.size());
}

// Only an eqinfo.dat that is not there is eq.dat alone (the data import's case). One that is there
// but cannot be opened or read still holds the user's descriptions: the pair does not load, and
// the list keeps what it held.
TEST_F(RecordFiles, AnEqInfoDatThatIsThereButCannotBeReadIsNotEqDatAlone)
{
    const std::string eq = "\"A-100\",12\r\n";
    const std::string info = "\"A-100\",\"Pump\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const std::string infoPath = path("Data/eqinfo.dat");
    const auto remove = [&] {
        QDir(QString::fromStdString(infoPath)).removeRecursively();
        QFile::remove(QString::fromStdString(infoPath));
    };
    struct Case {
        const char *name;
        std::function<void()> lay;
        std::uint8_t result;
        bool unreadable = false;
    };
    const Case cases[] = {
        {"missing", remove, ERDATAONLY},
        // A share not mounted yet: the descriptions are there, only out of reach.
        {"a link to nothing", [&] { remove(); QFile::link(QString::fromStdString(path("Data/gone.dat")), QString::fromStdString(infoPath)); },
         ERUNKNOWN},
        {"unreadable", [&] { writeFile("Data/eqinfo.dat", info); }, ERUNKNOWN, true},
        {"a folder", [&] { remove(); QDir().mkpath(QString::fromStdString(infoPath)); }, ERUNKNOWN},
        {"a pipe", [&] { remove(); ::mkfifo(infoPath.c_str(), 0600); }, ERUNKNOWN},
        {"a device", [&] { remove(); QFile::link("/dev/null", QString::fromStdString(infoPath)); }, ERUNKNOWN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("Data/eq.dat", eq);
        c.lay();
        std::vector<TequipRec> records{record({"kept", "old"})};
        std::optional<kvtest::UnreadableFile> unreadable;
        if (c.unreadable) {
            unreadable.emplace(infoPath);
            ASSERT_TRUE(unreadable->holds());
        }
        EXPECT_EQ(c.result, load(records));
        unreadable.reset();
        ASSERT_EQ(1u, records.size());
        EXPECT_STREQ(c.result == ERDATAONLY ? "A-100" : "kept", records[0].field(0));
        remove();
    }
}

TEST_F(RecordFiles, TheSameLongControlNumberInBothFilesAgrees)
{
    writeFile("Data/eq.dat", "\"ABCDEFGHIJKLMNOPQRST\",4\r\n");
    writeFile("Data/eqinfo.dat", "\"ABCDEFGHIJKLMNOPQRST\",\"d\",\"\",\"\",\"\",\"\",\"\"\r\n");
    std::vector<TequipRec> records;
    EXPECT_EQ(0, load(records));
    ASSERT_EQ(1u, records.size());
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQ", records[0].field(0));
    EXPECT_STREQ("d", records[0].field(1));
}

TEST_F(RecordFiles, TheWriterWritesCrLfLinesAndAnEmptyListAsEmptyFiles)
{
    writeList({record({"A-100", "Pump, large", "Medline", "IP-7", "c1", "", "c3"}, 12), record({"", ""}, 500)});
    EXPECT_EQ("\"A-100\",12\r\n\"\",500\r\n", readFile("Data/eq.dat"));
    EXPECT_EQ("\"A-100\",\"Pump, large\",\"Medline\",\"IP-7\",\"c1\",\"\",\"c3\"\r\n"
              "\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n",
              readFile("Data/eqinfo.dat"));

    writeList({});
    EXPECT_EQ("", readFile("Data/eq.dat"));
    EXPECT_EQ("", readFile("Data/eqinfo.dat"));

    EXPECT_THROW(TequipRecToFile({}, 0, nullptr, "x"), TERException);
    try {
        TequipRecToFile({}, 0, "x", nullptr);
    } catch (const TERException &e) {
        EXPECT_EQ("Equipment Info Filename is NULL", e.message);
        EXPECT_EQ(8, e.code);
    }
}

TEST_F(RecordFiles, ASavedQuoteSurvivesTheNextLoad)
{
    TequipRec r = record({"Q\"1", "24\" screen"}, 3);
    writeList({r, record({"Q2"}, 4)});
    std::vector<TequipRec> records;
    EXPECT_EQ(0, load(records));
    ASSERT_EQ(2u, records.size());
    EXPECT_STREQ("Q'1", records[0].field(0));
    EXPECT_STREQ("24' screen", records[0].field(1));
}

TEST_F(RecordFiles, AFailedWriteKeepsTheOldPair)
{
    writeList({record({"OLD", "old text"}, 2)});
    const std::string eq = readFile("Data/eq.dat");
    const std::string info = readFile("Data/eqinfo.dat");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data/folder.dat"))));
    EXPECT_EQ(3, TequipRecToFile({record({"NEW"}, 1)}, 1, path("Data/eq.dat").c_str(), path("Data/folder.dat").c_str()));
    EXPECT_EQ(2, TequipRecToFile({record({"NEW"}, 1)}, 1, path("Data/folder.dat").c_str(), path("Data/eqinfo.dat").c_str()));
    EXPECT_EQ(eq, readFile("Data/eq.dat"));
    EXPECT_EQ(info, readFile("Data/eqinfo.dat"));
    {
        // eq.dat's bytes meet the size limit.
        const kvtest::FileSizeLimit limit(1);
        ASSERT_TRUE(limit.active());
        EXPECT_THROW(TequipRecToFile({record({"NEW", "new text"}, 1)}, 1, path("Data/eq.dat").c_str(),
                                     path("Data/eqinfo.dat").c_str()),
                     TERException);
    }
    EXPECT_EQ(eq, readFile("Data/eq.dat"));
    EXPECT_EQ(info, readFile("Data/eqinfo.dat")) << "nothing replaced when one file fails";
}

TEST_F(RecordFiles, ASaveWithoutRoomForEqInfoDatKeepsTheOldPair)
{
    writeList({record({"OLD", "old text"}, 2)});
    const std::string eq = readFile("Data/eq.dat");
    const std::string info = readFile("Data/eqinfo.dat");
    const std::vector<TequipRec> list = {record({"NEW", "a description longer than the eq.dat line"}, 3)};
    {
        // Room for the new eq.dat, not for the new eqinfo.dat.
        const kvtest::FileSizeLimit limit(eqLine(list[0]).size() + 1);
        ASSERT_TRUE(limit.active());
        EXPECT_THROW(TequipRecToFile(list, 1, path("Data/eq.dat").c_str(), path("Data/eqinfo.dat").c_str()),
                     TERException);
    }
    EXPECT_EQ(eq, readFile("Data/eq.dat")) << "eq.dat is not replaced before eqinfo.dat is written whole";
    EXPECT_EQ(info, readFile("Data/eqinfo.dat"));
}

// eq.dat as the data import lands it, with its note, and what the loader makes of the pair when the
// note or eq.dat is changed afterwards.
TEST_F(RecordFiles, TheImportsNoteVouchesOnlyForTheBytesItNames)
{
    const std::string shortEq = kvtest::fileBytes(kvtest::fixturePath("Assetbook/short-info/eq.dat"));
    const std::string note = importNoteText(shortEq);
    struct Case {
        const char *name;
        std::function<void()> after; // run on the pair the import left
        std::uint8_t result;
    };
    const Case cases[] = {
        {"as the import left it", [] {}, ERDATAONLY},
        {"eq.dat edited, same size",
         [&] { writeFile("Data/eq.dat", "\"A-100\",12\r\n\"B-200\",7\r\n\"C-300\",499\r\n"); }, ERINVALIDRECORDS},
        {"eq.dat with a line added", [&] { writeFile("Data/eq.dat", shortEq + "\"D-400\",3\r\n"); }, ERINVALIDRECORDS},
        {"no note", [&] { QFile::remove(QString::fromStdString(path("Data/eq.dat.import"))); }, ERINVALIDRECORDS},
        {"a note cut short", [&] { writeFile("Data/eq.dat.import", note.substr(0, note.size() - 3)); },
         ERINVALIDRECORDS},
        {"a note with more after it", [&] { writeFile("Data/eq.dat.import", note + "x"); }, ERINVALIDRECORDS},
        {"a note of another eq.dat", [&] { writeFile("Data/eq.dat.import", importNoteText(shortEq + "\r\n")); },
         ERINVALIDRECORDS},
        {"a note naming a size beyond any file",
         [&] { writeFile("Data/eq.dat.import", "size 99999999999999999999999\r\nsha256 0\r\n"); }, ERINVALIDRECORDS},
        {"a note that is a folder",
         [&] {
             QFile::remove(QString::fromStdString(path("Data/eq.dat.import")));
             QDir().mkpath(QString::fromStdString(path("Data/eq.dat.import")));
         },
         ERINVALIDRECORDS},
        {"a note that is a pipe",
         [&] {
             QFile::remove(QString::fromStdString(path("Data/eq.dat.import")));
             ::mkfifo(path("Data/eq.dat.import").c_str(), 0600);
         },
         ERINVALIDRECORDS},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(path("Data/eq.dat.import"))).removeRecursively();
        QFile::remove(QString::fromStdString(path("Data/eq.dat.import")));
        copyFixture("short-info");
        kv::FileSetWriter files;
        ASSERT_TRUE(addImportedEqFile(files, path("Data/eq.dat"), shortEq));
        ASSERT_TRUE(files.commit());
        ASSERT_EQ(note, readFile("Data/eq.dat.import"));
        c.after();
        std::vector<TequipRec> records;
        EXPECT_EQ(c.result, load(records));
        ASSERT_LE(2u, records.size());
        EXPECT_STREQ(c.result == ERDATAONLY ? "" : "Infusion pump", records[0].field(1));
        EXPECT_STREQ(c.result == ERDATAONLY ? "" : "Defibrillator", records[1].field(1));
    }
}

// The import's note names eq.dat's bytes, and the list may write the same bytes again later: once
// the list was saved as a pair, a later save that stops between its files and leaves those bytes
// beside newer descriptions must not pass for the import's hand-over.
TEST_F(RecordFiles, OnceTheListIsSavedTheImportsNoteVouchesForNothing)
{
    const std::string importedEq = "\"A-100\",12\r\n\"B-200\",7\r\n";
    writeFile("Data/eqinfo.dat", "\"OLD\",\"replaced by the import\",\"\",\"\",\"\",\"\",\"\"\r\n");
    kv::FileSetWriter files;
    ASSERT_TRUE(addImportedEqFile(files, path("Data/eq.dat"), importedEq));
    ASSERT_TRUE(files.commit());
    std::vector<TequipRec> records;
    ASSERT_EQ(ERDATAONLY, load(records));

    // The user describes both devices and adds a third: saved as a pair.
    records[0].setField("Infusion pump", 1);
    records[1].setField("Defibrillator", 1);
    records.push_back(record({"C-300", "Patient monitor"}, 500));
    ASSERT_EQ(0, TequipRecToFile(records, 3, path("Data/eq.dat").c_str(), path("Data/eqinfo.dat").c_str()));
    const std::string describedInfo = readFile("Data/eqinfo.dat");

    // Then deletes the third; that save is killed between its renames: eq.dat holds the imported
    // bytes again, beside the descriptions.
    records.pop_back();
    ASSERT_TRUE(saveKilledAtRename(
        [&] { TequipRecToFile(records, 2, path("Data/eq.dat").c_str(), path("Data/eqinfo.dat").c_str()); }, 1));
    ASSERT_EQ(importedEq, readFile("Data/eq.dat"));
    ASSERT_EQ(describedInfo, readFile("Data/eqinfo.dat"));

    std::vector<TequipRec> loaded;
    EXPECT_EQ(ERINVALIDRECORDS, load(loaded));
    ASSERT_EQ(2u, loaded.size());
    EXPECT_STREQ("Infusion pump", loaded[0].field(1));
    EXPECT_STREQ("Defibrillator", loaded[1].field(1));
}

TEST(EquipSortKeys, TextsByByteTitlesWithoutCase)
{
    const TsortignRec capitalZ{"Zebra", 0}, smallA{"apple", 1}, prefix{"app", 2};
    EXPECT_TRUE(lessText(capitalZ, smallA));
    EXPECT_FALSE(lessText(smallA, capitalZ));
    EXPECT_TRUE(lessText(prefix, smallA)) << "a text that begins another comes first";
    EXPECT_FALSE(lessText(smallA, smallA));
    EXPECT_TRUE(lessText({"\x7F", 0}, {"\xE4", 1})) << "bytes compare unsigned";

    const TtestRecTitleSortStruct z(0, "Zebra"), a(1, "apple"), upper(2, "APPLE"), blank(3, "  apple  ");
    EXPECT_TRUE(lessTitle(a, z));
    EXPECT_FALSE(lessTitle(a, upper));
    EXPECT_FALSE(lessTitle(upper, a));
    EXPECT_STREQ("apple", blank.title) << "leading and trailing blanks do not count";
    EXPECT_EQ(41u, std::strlen(TtestRecTitleSortStruct(0, std::string(60, 'Q')).title));
    EXPECT_TRUE(lessTestProc({0, 3}, {1, 4}));
    EXPECT_FALSE(lessTestProc({0, 4}, {1, 4}));
}
