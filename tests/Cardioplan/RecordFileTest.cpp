// The ECG sequence record byte for byte, the names of its codes, its title and the data file.

#include "Plugins/Cardioplan/EcgAutoFile.h"
#include "Plugins/Cardioplan/EcgAutoRecord.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string bytes(const void *data, std::size_t size)
{
    // The raw bytes are copied, NULs included, so records and files can be compared byte for byte.
    return std::string(static_cast<const char *>(data), size);
}

_ECG_AUTO defaultRecord()
{
    _ECG_AUTO record;
    setEcgAutoDefault(&record);
    return record;
}

TEST(EcgAutoRecord, DefaultRecordByteForByte)
{
    _ECG_AUTO record;
    // Filling every byte with 0x5A shows that setEcgAutoDefault writes all 88 bytes. It writes
    // title1 as "(unused)" padded to 18 with a NUL, title2 as 18 blanks and a NUL, two zero bytes,
    // and 24 step codes of 0xFFFF.
    std::memset(&record, 0x5A, sizeof record);
    ASSERT_EQ(setEcgAutoDefault(&record), 0);
    const std::string expected = std::string("(unused)          \0", 19) + std::string(18, ' ') + std::string(1, '\0') +
                                 std::string(2, '\0') + std::string(48, '\xFF');
    EXPECT_EQ(bytes(&record, sizeof record), expected);
    EXPECT_EQ(setEcgAutoDefault(nullptr), 1);
}

TEST(EcgAutoRecord, WaveNames)
{
    struct Case {
        std::uint16_t code;
        unsigned size;
        int result;
        const char *text; // null: the buffer is not written
    };
    // Code 0 is Unused and 0xFFFF names its own value. Codes 1 to 120 name a waveform, with the
    // scale set by range in steps of 40: 18 is x 1.0, 58 is x 2.0, 98 is x 0.5. Other codes give
    // 9. Size 1 gives 1, and sizes 10 and 2 cut the name to 9 and 1 characters.
    const Case cases[] = {
        {0, 64, 0, "Unused"},
        {0xFFFF, 64, 0, "Unused - 0xFFFF"},
        {1, 64, 0, "DC Pulse, 4 seconds - x 1.0"},
        {18, 64, 0, "ECG, 60 BPM - x 1.0"},
        {58, 64, 0, "ECG, 60 BPM - x 2.0"},
        {98, 64, 0, "ECG, 60 BPM - x 0.5"},
        {4, 64, 0, "Havertriangle Pulse, 10 msec, 60BPM - x 1.0"},
        {120, 64, 0, "Missed Beat at 120BPM (MB120) - x 0.5"},
        {121, 64, 9, nullptr},
        {0x8000, 64, 9, nullptr},
        {0xFFFE, 64, 9, nullptr},
        {1, 1, 1, nullptr},
        {1, 10, 0, "DC Pulse,"},
        {0xFFFF, 2, 0, "U"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        char buffer[64];
        // The '#' fill shows whether the buffer was written at all.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(ECGwaveName(buffer, c.size, c.code), c.result);
        if (c.text)
            EXPECT_STREQ(buffer, c.text);
        else
            EXPECT_EQ(buffer[0], '#');
    }
    EXPECT_EQ(ECGwaveName(nullptr, 64, 1), 1);
}

TEST(EcgAutoRecord, EveryCodeFromOneTo120NamesItsWaveformAndScale)
{
    const char *const suffixes[] = {" - x 1.0", " - x 2.0", " - x 0.5"};
    for (int scale = 0; scale < 3; ++scale)
        for (int i = 0; i < EcgWaveformCount; ++i) {
            char buffer[64];
            // ecgWaveCode maps waveform index i and scale 0, 1 or 2 to a code. Each code must name
            // EcgWaveformNames[i] followed by the suffix for its scale.
            ASSERT_EQ(ECGwaveName(buffer, sizeof buffer, ecgWaveCode(i, scale)), 0);
            EXPECT_EQ(std::string(buffer), std::string(EcgWaveformNames[i]) + suffixes[scale]);
        }
    // The two spellings differ only by the blank before "BPM".
    for (int i = 0; i < EcgWaveformCount; ++i) {
        std::string listName = EcgWaveformListNames[i];
        // The blank before "BPM" is removed from both spellings, after which they must match.
        // Entry 35 shows the two forms.
        for (auto at = listName.find(" BPM"); at != std::string::npos; at = listName.find(" BPM"))
            listName.erase(at, 1);
        std::string codeName = EcgWaveformNames[i];
        for (auto at = codeName.find(" BPM"); at != std::string::npos; at = codeName.find(" BPM"))
            codeName.erase(at, 1);
        EXPECT_EQ(listName, codeName) << i;
    }
    EXPECT_STREQ(EcgWaveformListNames[35], "Polymorphic VTach @ 140 BPM (PVT140)");
    EXPECT_STREQ(EcgWaveformNames[35], "Polymorphic VTach @ 140BPM (PVT140)");
}

TEST(EcgAutoRecord, StepNamesOnlyOfKindOne)
{
    // Any kind other than 1 gives 7 and leaves the buffer as it was.
    for (int kind : {0, 2, -1}) {
        char buffer[64] = "untouched";
        EXPECT_EQ(ECGstepName(buffer, sizeof buffer, 18, kind), 7) << kind;
        EXPECT_STREQ(buffer, "untouched");
    }
    char buffer[64];
    EXPECT_EQ(ECGstepName(buffer, sizeof buffer, 58, 1), 0);
    EXPECT_STREQ(buffer, "ECG, 60 BPM - x 2.0");
    EXPECT_EQ(ECGstepName(buffer, sizeof buffer, 121, 1), 9);
    EXPECT_EQ(ECGstepName(nullptr, 64, 1, 1), 1);
    // Sizes 0 and 1 both give 1. Size 1 is refused by the same rule ECGwaveName applies.
    EXPECT_EQ(ECGstepName(buffer, 0, 1, 1), 1);
    EXPECT_EQ(ECGstepName(buffer, 1, 1, 1), 1) << "the name's own size rule";
}

TEST(EcgAutoRecord, Titles)
{
    struct Case {
        const char *line1; // 19 bytes each
        const char *line2;
        unsigned length;
        const char *title;
    };
    const Case cases[] = {
        {"(unused)          ", "                  ", 64, "(unused) - "},
        {"ABCDEFGHIJKLMNOPQR", "                  ", 64, "ABCDEFGHIJKLMNOPQR - "},
        {"DEFIB  CHECK      ", "WARD 4            ", 64, "DEFIB  CHECK - WARD 4"},
        {"                  ", "LINE TWO          ", 64, " - LINE TWO"},
        {"TAB\t              ", "                  ", 64, "TAB\t - "},
        {"DEFIB CHECK       ", "WARD 4            ", 8, "DEFIB C"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        _ECG_AUTO record = defaultRecord();
        std::memcpy(record.title1, c.line1, 19);
        std::memcpy(record.title2, c.line2, 19);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        ASSERT_EQ(getEcgAutoTitle(&record, buffer, c.length), 0);
        EXPECT_STREQ(buffer, c.title);
        EXPECT_EQ(buffer[c.length - 1], '\0') << "cleared over its whole length";
    }
    // Titles without their NUL are read as 18 characters.
    _ECG_AUTO record;
    std::memset(&record, 'X', sizeof record);
    char buffer[64];
    ASSERT_EQ(getEcgAutoTitle(&record, buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), std::string(18, 'X') + " - " + std::string(18, 'X'));
    EXPECT_EQ(getEcgAutoTitle(nullptr, buffer, 64), 1);
    EXPECT_EQ(getEcgAutoTitle(&record, nullptr, 64), 1);
    // A null record, a null buffer or a length of 1 all give 1.
    EXPECT_EQ(getEcgAutoTitle(&record, buffer, 1), 1);
}

class EcgAutoFileTest : public kvtest::TempDirTest {
protected:
    std::vector<_ECG_AUTO> sample() const
    {
        // Each record gets its own title, "SEQUENCE " followed by a number padded to 9 columns,
        // which fills the 18 title characters. It also gets one step, code 18 + i, ended by a 0.
        // Different records make a swapped or misplaced record show.
        std::vector<_ECG_AUTO> records(EcgAutoCount, defaultRecord());
        for (int i = 0; i < EcgAutoCount; ++i) {
            std::snprintf(records[std::size_t(i)].title1, EcgTitleSize, "SEQUENCE %-9d", i + 1);
            records[std::size_t(i)].waveCodes[0] = std::uint16_t(18 + i);
            records[std::size_t(i)].waveCodes[1] = 0;
        }
        return records;
    }
    std::string image(const std::vector<_ECG_AUTO> &records, std::uint32_t version = 1) const
    {
        // The version word is stored low byte first, directly ahead of the records. Version 1
        // gives 01 00 00 00 and 532 bytes in all.
        const std::uint8_t word[4] = {std::uint8_t(version), std::uint8_t(version >> 8), std::uint8_t(version >> 16),
                                      std::uint8_t(version >> 24)};
        return bytes(word, 4) + bytes(records.data(), records.size() * sizeof(_ECG_AUTO));
    }
};

TEST_F(EcgAutoFileTest, WritesVersionAndSixRecords)
{
    const std::vector<_ECG_AUTO> records = sample();
    ASSERT_EQ(writeEcgAutoFile(path("ecgas.dat").c_str(), records.data(), EcgAutoCount), 0);
    EXPECT_EQ(readFile("ecgas.dat"), image(records));
    EXPECT_EQ(readFile("ecgas.dat").size(), 532u);

    std::vector<_ECG_AUTO> back(EcgAutoCount, defaultRecord());
    std::uint32_t version = 9;
    ASSERT_EQ(readEcgAutoFile(path("ecgas.dat").c_str(), back.data(), EcgAutoCount, &version), 0);
    EXPECT_EQ(version, 1u);
    // Only the 528 record bytes are compared, six records of 88 bytes.
    EXPECT_EQ(bytes(back.data(), 528), bytes(records.data(), 528));
}

TEST_F(EcgAutoFileTest, ReadFailuresLeaveTheRecordsUntouched)
{
    const std::string good = image(sample());
    struct Case {
        const char *name;
        std::string content; // empty: no file
        int result;
        std::uint32_t version; // what the version place holds afterwards
    };
    // A wrong size gives 6 and leaves the version as it was. Any version other than 1 gives 7 but
    // stores the version read. A missing file gives 2 and sets the version to 0. The records stay
    // unchanged in every case.
    const Case cases[] = {
        {"531 bytes", good.substr(0, 531), 6, 77},
        {"533 bytes", good + "x", 6, 77},
        {"empty", std::string("\0", 0), 6, 77},
        {"version 2", image(sample(), 2), 7, 2},
        {"version 0", image(sample(), 0), 7, 0},
        {"missing", "", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(QString::fromStdString(path("ecgas.dat")));
        // Empty content means no file, except in the "empty" case, which writes a zero-byte file.
        if (!c.content.empty() || std::string(c.name) == "empty")
            writeFile("ecgas.dat", c.content);
        std::vector<_ECG_AUTO> records(EcgAutoCount, defaultRecord());
        const std::string before = bytes(records.data(), 528);
        std::uint32_t version = 77;
        EXPECT_EQ(readEcgAutoFile(path("ecgas.dat").c_str(), records.data(), EcgAutoCount, &version), c.result);
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(bytes(records.data(), 528), before);
    }
}

TEST_F(EcgAutoFileTest, UnreadableFileAndBadArguments)
{
    std::vector<_ECG_AUTO> records(EcgAutoCount, defaultRecord());
    std::uint32_t version = 5;
    const std::string file = path("ecgas.dat");
    // Null arguments or a count of 0 give 1 before the path is used, so no file gets created.
    EXPECT_EQ(readEcgAutoFile(nullptr, records.data(), 6, &version), 1);
    EXPECT_EQ(readEcgAutoFile(file.c_str(), nullptr, 6, &version), 1);
    EXPECT_EQ(readEcgAutoFile(file.c_str(), records.data(), 6, nullptr), 1);
    EXPECT_EQ(readEcgAutoFile(file.c_str(), records.data(), 0, &version), 1);
    EXPECT_EQ(writeEcgAutoFile(nullptr, records.data(), 6), 1);
    EXPECT_EQ(writeEcgAutoFile(file.c_str(), nullptr, 6), 1);
    EXPECT_EQ(writeEcgAutoFile(file.c_str(), records.data(), 0), 1);
    EXPECT_FALSE(exists("ecgas.dat"));

    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("folder"))));
    // A folder in place of the file gives 2 on read, which also zeroes the version, and 3 on
    // write.
    EXPECT_EQ(readEcgAutoFile(path("folder").c_str(), records.data(), 6, &version), 2);
    EXPECT_EQ(version, 0u);
    EXPECT_EQ(writeEcgAutoFile(path("folder").c_str(), records.data(), 6), 3);
}

TEST_F(EcgAutoFileTest, AReadOnlyLocationGivesThreeAndKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const std::string old = image(sample());
    writeFile("locked/ecgas.dat", old);
    // Mode 0555 takes write permission from the folder. The mode is restored before the checks, so
    // a failing check does not leave a locked folder behind.
    ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
    const std::vector<_ECG_AUTO> records(EcgAutoCount, defaultRecord());
    const int result = writeEcgAutoFile(path("locked/ecgas.dat").c_str(), records.data(), EcgAutoCount);
    ::chmod(path("locked").c_str(), 0755);
    EXPECT_EQ(result, 3);
    // The failed write must leave the earlier file with all its bytes.
    EXPECT_EQ(readFile("locked/ecgas.dat"), old);
}

TEST_F(EcgAutoFileTest, ThePathComesFromTheSettingsFileInTheCurrentDirectory)
{
    // Without cardioplan.ini, the path is DATA/ecgas.dat under the current directory. With the
    // file, its DATAFILE entry under [FILE] is used as written, with backslashes turned into
    // slashes.
    EXPECT_EQ(ecgAutoFilePath(), dir() + "DATA/ecgas.dat");
    writeFile("cardioplan.ini", "[FILE]\r\nDATAFILE=other\\mine.dat\r\n");
    EXPECT_EQ(ecgAutoFilePath(), "other/mine.dat");
}

} // namespace
