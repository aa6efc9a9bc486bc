// The safety autosequence record, its title text and default, and the file "safetyas.dat" with its
// path.

#include "Platform/Paths.h"
#include "Plugins/Guardplan/SafetyAutoFile.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Gives the record's raw bytes in memory order, so a comparison covers every field and the whole
// 264-byte layout, not just the named members.
std::string bytesOf(const _SAFETY_AUTO &record)
{
    return std::string(reinterpret_cast<const char *>(&record), sizeof record);
}

// Starts from setSafetyAutoDefault, the base every other helper here changes.
_SAFETY_AUTO defaultRecord()
{
    _SAFETY_AUTO record;
    setSafetyAutoDefault(&record);
    return record;
}

// Builds a default record whose titles begin with the given lines, each copied for at most
// SafetyTitleSize bytes and without its NUL; a 21-character line therefore also overwrites the
// field's NUL slot, as the ABCDEFGHIJKLMNOPQRSTU case needs.
_SAFETY_AUTO titled(const char *line1, const char *line2)
{
    _SAFETY_AUTO record = defaultRecord();
    // Only title1 is blanked first, over its 20 characters and keeping the NUL, so an empty line1
    // gives an all-blank title instead of "(unused)"; title2 keeps its default blanks, and the
    // copy overwrites them from the start.
    std::memset(record.title1, ' ', SafetyTitleSize - 1);
    std::memcpy(record.title1, line1, std::min<std::size_t>(std::strlen(line1), SafetyTitleSize));
    std::memcpy(record.title2, line2, std::min<std::size_t>(std::strlen(line2), SafetyTitleSize));
    return record;
}

TEST(SafetyAutoRecord, DefaultRecordByteForByte)
{
    // Expected layout, traced field by field: two 21-byte titles (20 characters and a NUL), 19
    // two-byte options at offsets 42 to 79, five 18-byte groups, ten 8-byte part names and 14
    // bytes of fill, so 42 + 38 + 90 + 80 + 14 = 264.
    std::string expected;
    expected += std::string("(unused)") + std::string(12, ' ') + '\0';
    expected += std::string(20, ' ') + '\0';
    // standard .. pointToPoint: line voltage, load current and protective earth at 1 A.
    const std::uint16_t options[19] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Each option is written low byte first, so this expectation assumes a little-endian record,
    // and 1 becomes the bytes 01 00.
    for (std::uint16_t v : options)
        expected += {static_cast<char>(v), '\0'};
    // A default group is a name of seven blanks and its NUL, followed by ten zero bytes.
    for (int g = 0; g < 5; ++g)
        expected += std::string(7, ' ') + std::string(11, '\0');
    for (int p = 0; p < 10; ++p)
        expected += std::string(7, ' ') + '\0';
    expected += std::string(14, '\xFF');
    ASSERT_EQ(expected.size(), 264u);
    EXPECT_EQ(bytesOf(defaultRecord()), expected);
    // A null record is refused with code 1, the code the file functions below also give for bad
    // arguments.
    EXPECT_EQ(setSafetyAutoDefault(nullptr), 1);
}

TEST(SafetyAutoRecord, StandardTexts)
{
    EXPECT_STREQ(SafetyStandardSelectorTexts[IEC353BAT], "IEC353-Battery");
    EXPECT_STREQ(SafetyStandardPrintedNames[IEC62353], "TR62353");
    EXPECT_STREQ(SafetyStandardLimitNames[AAMIBAT], "AAMI ES1");
    EXPECT_STREQ(SafetyStandardLimitNames[IEC601BAT], "IEC 60601 Limits");
}

// One title case: the lines put into the record, the buffer length passed to getSafetyAutoTitle,
// the code it must return and the text the buffer must then hold.
struct TitleCase {
    const char *line1;
    const char *line2;
    unsigned length;
    int code;
    const char *text;
};

TEST(SafetyAutoRecord, TitleText)
{
    const TitleCase cases[] = {
        {"(unused)", "", 64, 0, "(unused) - "},
        {"", "", 64, 0, " - "},
        {"ABCDEFGHIJKLMNOPQRSTU", "WARD 4", 64, 0, "ABCDEFGHIJKLMNOPQRST - WARD 4"},
        {"INFUSION PUMP", "WARD 4", 8, 0, "INFUSIO"},
        {"INFUSION PUMP", "WARD 4", 2, 0, "I"},
        {"INFUSION PUMP", "WARD 4", 1, 1, "untouched"},
        {"INFUSION PUMP", "WARD 4", 0, 1, "untouched"},
        // What the analyzer never wrote (0xFF) is not shown.
        {"\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF",
         "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 64, 0, " - "},
        {"PUMP \xFF\xFF\xFF", "WARD 4", 64, 0, "PUMP - WARD 4"},
    };
    for (const TitleCase &c : cases) {
        SCOPED_TRACE(std::string(c.line1) + " / " + std::to_string(c.length));
        const _SAFETY_AUTO record = titled(c.line1, c.line2);
        // The buffer starts as "untouched", its NUL, then 'Z' in bytes 10 to 63, so a refused call
        // and a tail left uncleared both show.
        char buffer[64];
        std::memset(buffer, 0, sizeof buffer);
        std::strcpy(buffer, "untouched");
        std::memset(buffer + 10, 'Z', sizeof buffer - 10);
        EXPECT_EQ(getSafetyAutoTitle(&record, buffer, c.length), c.code);
        EXPECT_STREQ(buffer, c.text);
        if (c.code == 0) { // the rest of the buffer was cleared
            // On success every byte from the text's end up to length must be NUL; for length 8 and
            // "INFUSIO" that is byte 7 alone.
            EXPECT_EQ(std::string(buffer + std::strlen(c.text), c.length - std::strlen(c.text)),
                      std::string(c.length - std::strlen(c.text), '\0'));
        }
    }
    // A null record or a null buffer gives code 1.
    char buffer[8] = "x";
    EXPECT_EQ(getSafetyAutoTitle(nullptr, buffer, sizeof buffer), 1);
    const _SAFETY_AUTO record = defaultRecord();
    EXPECT_EQ(getSafetyAutoTitle(&record, nullptr, 8), 1);
}

class SafetyAutoFileTest : public kvtest::TempDirTest {
protected:
    // A table the reader must leave alone unless it succeeds.
    std::vector<_SAFETY_AUTO> marked() const
    {
        // Every byte is 0x5A, so any byte the reader writes into the table shows in the
        // comparison.
        std::vector<_SAFETY_AUTO> table(SafetyAutoCount);
        for (_SAFETY_AUTO &record : table)
            std::memset(&record, 0x5A, sizeof record);
        return table;
    }
    std::string fixture(const std::string &name) const
    {
        // Reads the fixture whole and in binary so its 0xFF and NUL bytes come through unchanged;
        // a file that cannot be opened gives an empty string.
        std::ifstream in(kvtest::fixturePath("Guardplan/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SafetyAutoFileTest, ReaderCodesLeaveTheTableAsItWasUnlessTheyAreZero)
{
    struct Case {
        const char *file; // under the temporary directory; null: not created
        std::string bytes;
        bool directory;
        int code;
        std::uint32_t version;
    };
    // The version starts at 77 in every case. A missing file or a folder sets it to 0, a wrong
    // length leaves it at 77, a version 2 file reports 2 while it is refused with 7, and the good
    // file gives 1.
    const Case cases[] = {
        {"missing.dat", {}, false, 2, 0},
        {"folder.dat", {}, true, 2, 0},
        {"empty.dat", fixture("safetyas-empty.dat"), false, 6, 77},
        {"long.dat", fixture("safetyas-6344.dat"), false, 6, 77},
        {"version2.dat", fixture("safetyas-version2.dat"), false, 7, 2},
        {"good.dat", fixture("safetyas-good.dat"), false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // missing.dat is the only case that creates nothing; folder.dat is made a directory of
        // that name.
        if (c.directory)
            std::filesystem::create_directory(path(c.file));
        else if (std::string(c.file) != "missing.dat")
            writeFile(c.file, c.bytes);
        std::vector<_SAFETY_AUTO> table = marked();
        std::uint32_t version = 77;
        EXPECT_EQ(readSafetyAutoFile(path(c.file).c_str(), table.data(), SafetyAutoCount, &version), c.code);
        EXPECT_EQ(version, c.version);
        const std::string got(reinterpret_cast<const char *>(table.data()), table.size() * sizeof(_SAFETY_AUTO));
        // On failure the table must still be all 0x5A; on success it must equal the file after its
        // four-byte version word.
        if (c.code != 0)
            EXPECT_EQ(got, std::string(got.size(), '\x5A'));
        else
            EXPECT_EQ(got, c.bytes.substr(4));
    }
}

TEST_F(SafetyAutoFileTest, ArgumentsAreCheckedFirst)
{
    writeFile("good.dat", fixture("safetyas-good.dat"));
    std::vector<_SAFETY_AUTO> table = marked();
    std::uint32_t version = 77;
    const std::string file = path("good.dat");
    // Each bad argument gives 1, and the version still being 77 afterwards shows that none of
    // these calls wrote it.
    EXPECT_EQ(readSafetyAutoFile(nullptr, table.data(), SafetyAutoCount, &version), 1);
    EXPECT_EQ(readSafetyAutoFile(file.c_str(), nullptr, SafetyAutoCount, &version), 1);
    EXPECT_EQ(readSafetyAutoFile(file.c_str(), table.data(), SafetyAutoCount, nullptr), 1);
    EXPECT_EQ(readSafetyAutoFile(file.c_str(), table.data(), 0, &version), 1);
    EXPECT_EQ(version, 77u);
    // A count that does not match the file is a wrong length.
    EXPECT_EQ(readSafetyAutoFile(file.c_str(), table.data(), 23, &version), 6);
}

TEST_F(SafetyAutoFileTest, WriterCodesAndTheFileItLeaves)
{
    std::vector<_SAFETY_AUTO> table(SafetyAutoCount);
    for (_SAFETY_AUTO &record : table)
        setSafetyAutoDefault(&record);
    // One record differs from the default, so the byte comparison also checks that each record
    // lands at its own position.
    table[4].standard = IEC61010;
    const std::string file = path("safetyas.dat");

    // Bad arguments give 1, and none of these calls creates the file.
    EXPECT_EQ(writeSafetyAutoFile(file.c_str(), table.data(), 0), 1);
    EXPECT_EQ(writeSafetyAutoFile(nullptr, table.data(), SafetyAutoCount), 1);
    EXPECT_EQ(writeSafetyAutoFile(file.c_str(), nullptr, SafetyAutoCount), 1);
    EXPECT_FALSE(exists("safetyas.dat"));

    ASSERT_EQ(writeSafetyAutoFile(file.c_str(), table.data(), SafetyAutoCount), 0);
    const std::string written = readFile("safetyas.dat");
    // 6340 bytes: the version 1 as a four-byte little-endian word, then the 6336 bytes of the
    // table as they are.
    ASSERT_EQ(written.size(), 6340u);
    EXPECT_EQ(written.substr(0, 4), std::string("\x01\0\0\0", 4));
    EXPECT_EQ(written.substr(4), std::string(reinterpret_cast<const char *>(table.data()), 6336));

    // A folder that is missing or a target that is a folder cannot be created; the folder stays.
    EXPECT_EQ(writeSafetyAutoFile(path("NoSuchFolder/safetyas.dat").c_str(), table.data(), SafetyAutoCount), 3);
    std::filesystem::create_directory(path("folder.dat"));
    EXPECT_EQ(writeSafetyAutoFile(path("folder.dat").c_str(), table.data(), SafetyAutoCount), 3);
    EXPECT_TRUE(std::filesystem::is_directory(path("folder.dat")));
}

TEST_F(SafetyAutoFileTest, WriteThenReadGivesTheRecordsBack)
{
    std::vector<_SAFETY_AUTO> table(SafetyAutoCount);
    const std::string good = fixture("safetyas-good.dat");
    // The records are the fixture without its four-byte header; writing them must rebuild the
    // fixture exactly, header included, because the reader accepts that fixture with version 1.
    std::memcpy(table.data(), good.data() + 4, 6336);
    ASSERT_EQ(writeSafetyAutoFile(path("again.dat").c_str(), table.data(), SafetyAutoCount), 0);
    EXPECT_EQ(readFile("again.dat"), good);
}

TEST_F(SafetyAutoFileTest, PathComesFromTheSettingsOfTheCurrentDirectory)
{
    // No settings: the program directory's DATA folder, as it is spelled on disk.
    std::filesystem::create_directory(path("Data"));
    EXPECT_EQ(safetyAutoFilePath(), path("Data/safetyas.dat"));

    // The settings are sought in the current directory, not beside the program.
    std::filesystem::create_directory(path("work"));
    // The settings use CRLF lines and a backslashed, mixed-case DATAFILE that is relative to the
    // directory holding them.
    writeFile("work/guardplan.ini", "[FILE]\r\nDATAFILE=..\\shared\\SafetyAS.DAT\r\n");
    std::filesystem::create_directory(path("shared"));
    writeFile("shared/safetyas.dat", fixture("safetyas-good.dat"));
    // While work is not the current directory, its guardplan.ini is not seen and the default path
    // stays.
    EXPECT_EQ(safetyAutoFilePath(), path("Data/safetyas.dat"));
    ASSERT_EQ(::chdir(path("work").c_str()), 0);
    // "..\shared\SafetyAS.DAT" comes back as "../shared/safetyas.dat": the backslashes become
    // slashes, the path stays relative, and the name is spelled as the file written into shared.
    EXPECT_EQ(safetyAutoFilePath(), "../shared/safetyas.dat");

    // DATAFILE naming a missing file or a folder: the reader's "cannot be opened".
    std::vector<_SAFETY_AUTO> table(SafetyAutoCount);
    // The version starts at 9, so the 0 checked below shows the reader sets it even when the file
    // cannot be opened.
    std::uint32_t version = 9;
    for (const char *named : {"..\\shared\\none.dat", "..\\shared"}) {
        // The settings are rewritten on each pass, naming first a file that does not exist and
        // then the shared folder itself.
        writeFile("work/guardplan.ini", std::string("[FILE]\r\nDATAFILE=") + named + "\r\n");
        EXPECT_EQ(readSafetyAutoFile(safetyAutoFilePath().c_str(), table.data(), SafetyAutoCount, &version), 2);
        EXPECT_EQ(version, 0u);
    }
}

} // namespace
