#include "INSTR/AutosequenceFileCheck.h"
#include "INSTR/AutosequenceFiles.h"
#include "INSTR/TautosequenceFile.h"

#include "tests/INSTR/Bytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

std::string header(const std::string &title, const std::string &title2, std::uint16_t count)
{
    return bytes::field(title, 64) + bytes::field(title2, 64) + bytes::word(count);
}

std::string record(const std::string &t1, const std::string &t2, std::uint16_t portBaud,
                   const std::vector<std::uint16_t> &steps)
{
    return bytes::field(t1, 64) + bytes::field(t2, 64) + bytes::word(portBaud)
        + bytes::word(static_cast<std::uint16_t>(steps.size())) + bytes::words(steps);
}

std::vector<std::uint16_t> steps(const std::uint16_t *words, std::size_t n)
{
    return std::vector<std::uint16_t>(words, words + n);
}

class AsqFile : public kvtest::TempDirTest {};

TEST_F(AsqFile, InspectionFileExactSizeAndBytes)
{
    INSP_AUTO inspection;
    std::memcpy(inspection[0].title1, "Visual check      ", 19);
    inspection[0].steps[0] = 12;
    inspection[0].steps[1] = 0;
    inspection[0].portBaud = 0x0B;
    TautosequenceFile file;
    buildInspectionFile(inspection, file);
    ASSERT_EQ(0, file.write(path("inspection.asq")));

    const std::string blanks(18, ' ');
    std::vector<std::uint16_t> first = {12, 0};
    first.resize(24, 0xFFFF);
    std::vector<std::uint16_t> empty = {0};
    empty.resize(24, 0xFFFF);
    std::string expected = header("Inspection Autosequences", "", 18);
    expected += record("Visual check      ", blanks, 0x0B, first);
    expected += bytes::repeat(record(blanks, blanks, 0, empty), 17);
    const std::string written = readFile("inspection.asq");
    EXPECT_EQ(3370u, written.size());
    EXPECT_EQ(expected, written);
}

TEST_F(AsqFile, UserTesterAndTestProcedureFileSizes)
{
    USER_AUTO testers;
    testers[3].name = "BENCH";
    std::vector<TautosequenceFile> files;
    buildUserTesterFiles(testers, files);
    ASSERT_EQ(5u, files.size());
    ASSERT_EQ(0, files[3].write(path("u4.asq")));
    const std::string user = readFile("u4.asq");
    EXPECT_EQ(2290u, user.size());
    EXPECT_EQ(header("User Tester Autosequences", "BENCH", 12), user.substr(0, 130));

    TEST_PROCEDURE procedures;
    TautosequenceFile procFile;
    buildTestProcFile(procedures, procFile);
    ASSERT_EQ(0, procFile.write(path("testProc.asq")));
    const std::string proc = readFile("testProc.asq");
    EXPECT_EQ(162130u, proc.size());
    std::vector<std::uint16_t> empty = {0};
    empty.resize(96, 0xFFFF);
    EXPECT_EQ(header("Test Procedures", "", 500)
                  + record(std::string("(UNUSED)") + std::string(33, ' '), "", 0, empty),
              proc.substr(0, 130 + 132 + 192));
}

TEST_F(AsqFile, ReadersGiveBackWhatWritersWrote)
{
    INSP_AUTO inspection;
    inspection[4].setUnused();
    inspection[5].steps[0] = 33000; // analyzer-table steps pass through
    inspection[5].steps[1] = 0;
    USER_AUTO testers;
    testers[2].sequences[7].portBaud = 0x1E;
    TEST_PROCEDURE procedures;
    std::memcpy(procedures[250].title, "Mid", 4);
    procedures[250].steps[0] = 77;
    procedures[250].steps[1] = 0;

    TautosequenceFile inspectionFile;
    buildInspectionFile(inspection, inspectionFile);
    ASSERT_EQ(0, inspectionFile.write(path("i.asq")));
    std::vector<TautosequenceFile> userFiles;
    buildUserTesterFiles(testers, userFiles);
    for (std::size_t k = 0; k < userFiles.size(); ++k)
        ASSERT_EQ(0, userFiles[k].write(path("u" + std::to_string(k) + ".asq")));
    TautosequenceFile procFile;
    buildTestProcFile(procedures, procFile);
    ASSERT_EQ(0, procFile.write(path("p.asq")));

    TautosequenceFile in;
    ASSERT_EQ(0, in.read(path("i.asq")));
    INSP_AUTO inspectionBack;
    parseInspectionFile(in, inspectionBack);
    ASSERT_EQ(18u, inspectionBack.size());
    TautosequenceFile rebuilt;
    buildInspectionFile(inspectionBack, rebuilt);
    ASSERT_EQ(0, rebuilt.write(path("i2.asq")));
    EXPECT_EQ(readFile("i.asq"), readFile("i2.asq"));
    EXPECT_TRUE(inspectionBack[4].isUnused());

    std::vector<TautosequenceFile> userIn(5);
    for (std::size_t k = 0; k < 5; ++k)
        ASSERT_EQ(0, userIn[k].read(path("u" + std::to_string(k) + ".asq")));
    USER_AUTO testersBack;
    parseUserTesterFiles(userIn, testersBack);
    EXPECT_EQ("User Tester #2", testersBack[2].name);
    EXPECT_EQ(0x1E, testersBack[2].sequences[7].portBaud);

    ASSERT_EQ(0, in.read(path("p.asq")));
    std::vector<TTestProc> procBack;
    parseTestProcFile(in, procBack);
    ASSERT_EQ(500u, procBack.size());
    EXPECT_EQ("Mid", procBack[250].titleText());
    EXPECT_EQ(77, procBack[250].steps[0]);
    EXPECT_TRUE(procBack[0].isUnused());
}

TEST_F(AsqFile, ReadResultCodes)
{
    TautosequenceFile file;
    file.records.resize(3);
    EXPECT_EQ(-1, file.read(path("missing.asq")));
    EXPECT_TRUE(file.records.empty());
    EXPECT_EQ(-1, file.read(""));

    writeFile("zero.asq", header("Inspection Autosequences", "", 0) + record("x", "y", 0, {1}));
    EXPECT_EQ(-2, file.read(path("zero.asq")));
    EXPECT_EQ("Inspection Autosequences", file.titleText());
    EXPECT_TRUE(file.records.empty());

    writeFile("shorthead.asq", header("T", "", 2).substr(0, 100));
    EXPECT_EQ(-3, file.read(path("shorthead.asq")));

    const std::string seven = header("T", "", 18) + bytes::repeat(record("a", "b", 0, {1, 2, 0}), 6)
        + record("c", "d", 0, {1, 2, 0}).substr(0, 133);
    writeFile("cut.asq", seven);
    EXPECT_EQ(-3, file.read(path("cut.asq")));
    EXPECT_EQ(6u, file.records.size());

    writeFile("over.asq", header("T", "", 2) + bytes::repeat(record("a", "b", 0, {5}), 3) + "junk");
    EXPECT_EQ(0, file.read(path("over.asq")));
    EXPECT_EQ(2u, file.records.size());

    // A step count larger than the file: ends inside the record.
    writeFile("huge.asq", header("T", "", 1) + record("a", "b", 0, {}).substr(0, 130) + bytes::word(0xFFFF) + "xx");
    EXPECT_EQ(-3, file.read(path("huge.asq")));
    // The file ends inside step words past the kept ones, which are passed over, not read: the record
    // is still read short.
    writeFile("cutpast.asq", header("T", "", 1)
                                 + record("a", "b", 0, std::vector<std::uint16_t>(200, 4)).substr(0, AsqRecordFixedSize + 2 * 150));
    EXPECT_EQ(-3, file.read(path("cutpast.asq")));
    EXPECT_TRUE(file.records.empty());
    EXPECT_EQ(-1, file.read(dir())); // a directory is no file
}

// The header and the step counts say what is read, never the file's size: bytes after the last
// record are left unread however many there are.
TEST_F(AsqFile, BytesAfterTheLastRecordAreNeverRead)
{
    const std::string start = header("Test Procedures", "", 2) + record("first", "", 1, {5, 0})
        + record("second", "", 2, {6, 0});
    kvtest::putSparseFile(path("testProc.asq"), std::uint64_t(1) << 40, start);
    TautosequenceFile file;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(0, file.read(path("testProc.asq")));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    ASSERT_EQ(2u, file.records.size());
    EXPECT_EQ((std::vector<std::uint16_t>{6, 0}), file.records[1].steps);
}

// A record keeps the step words any reader uses; the others are passed over, and the next record
// is read from where they end. Only a reader that asks sees them, a piece at a time.
TEST_F(AsqFile, StepWordsPastTheKeptOnesArePassedOver)
{
    std::vector<std::uint16_t> twoHundred(200);
    for (std::size_t i = 0; i < twoHundred.size(); ++i)
        twoHundred[i] = static_cast<std::uint16_t>(i + 1);
    writeFile("long.asq", header("T", "", 3) + record("long", "", 0, twoHundred)
                              + record("longest", "", 0, std::vector<std::uint16_t>(0xFFFF, 9))
                              + record("short", "", 3, {7}));
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("long.asq")));
    ASSERT_EQ(3u, file.records.size());
    EXPECT_EQ(200, file.records[0].stepCount);
    EXPECT_EQ(std::vector<std::uint16_t>(twoHundred.begin(), twoHundred.begin() + AsqStepsKept),
              file.records[0].steps);
    EXPECT_EQ(0xFFFF, file.records[1].stepCount);
    EXPECT_EQ(AsqStepsKept, file.records[1].steps.size());
    EXPECT_STREQ("short", file.records[2].title1);
    EXPECT_EQ(3, file.records[2].portBaud);
    EXPECT_EQ((std::vector<std::uint16_t>{7}), file.records[2].steps);

    std::vector<std::vector<std::uint16_t>> seen(3);
    ASSERT_EQ(0, file.read(path("long.asq"), [&seen](std::size_t r, std::span<const std::uint16_t> words) {
        seen.at(r).insert(seen.at(r).end(), words.begin(), words.end());
    }));
    EXPECT_EQ(twoHundred, seen[0]);
    EXPECT_EQ(std::vector<std::uint16_t>(0xFFFF, 9), seen[1]);
    EXPECT_EQ((std::vector<std::uint16_t>{7}), seen[2]);
    EXPECT_EQ(AsqStepsKept, file.records[0].steps.size()) << "seeing them keeps no more";

    // Written back, such a record would lose what the read passed over: nothing is written.
    EXPECT_EQ(-3, file.write(path("copy.asq")));
    EXPECT_FALSE(exists("copy.asq"));
}

// The most a header can count, each record with the most words a step count can say (8.6 GB): the
// read takes each record's titles and kept words and passes over the rest, so it costs what 65,535
// records cost, not what the file's size would, and keeps no more than the words any reader uses.
TEST_F(AsqFile, TheLargestCountsAFileCanHoldAreReadInTime)
{
    constexpr std::uint64_t recordSize = AsqRecordFixedSize + 2 * 0xFFFF;
    const std::string asq = path("crafted.asq");
    kvtest::putSparseFile(asq, AsqHeaderSize + 0xFFFF * recordSize, header("T", "", 0xFFFF));
    const int fd = ::open(asq.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const std::string fixed = record("crafted", "", 0, {}).substr(0, AsqRecordFixedSize - 2) + bytes::word(0xFFFF);
    for (std::uint64_t r = 0; r < 0xFFFF; ++r)
        ASSERT_EQ(static_cast<ssize_t>(fixed.size()),
                  ::pwrite(fd, fixed.data(), fixed.size(), static_cast<off_t>(AsqHeaderSize + r * recordSize)));
    ::close(fd);

    TautosequenceFile file;
    const auto began = std::chrono::steady_clock::now();
    ASSERT_EQ(0, file.read(asq));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
    ASSERT_EQ(0xFFFFu, file.records.size());
    EXPECT_STREQ("crafted", file.records.back().title1);
    EXPECT_EQ(AsqStepsKept, file.records.back().steps.size());
}

// Whether a save of the model would lose part of a file: records or step words past what the model
// keeps, bytes past the last record (any number), or a file that cannot be read.
TEST_F(AsqFile, AFileHoldsMoreThanItsModelWhenASaveWouldLoseAnyOfIt)
{
    const std::vector<std::uint16_t> steps24(24, 3);
    const std::string two = header("T", "", 2) + bytes::repeat(record("a", "b", 0, steps24), 2);
    struct Case {
        const char *name;
        std::optional<std::string> bytes; // none: a sparse terabyte that starts with the two records
        bool holdsMore;
    };
    const Case cases[] = {
        {"two records", two, false},
        {"as many records as kept", header("T", "", 2) + record("a", "b", 0, steps24) + record("a", "b", 0, {1}),
         false},
        {"more records", header("T", "", 3) + bytes::repeat(record("a", "b", 0, steps24), 3), true},
        {"more step words", header("T", "", 2) + record("a", "b", 0, steps24)
                                + record("a", "b", 0, std::vector<std::uint16_t>(25, 0xFFFF)),
         true},
        {"a byte past the records", two + "x", true},
        {"a terabyte past the records", std::nullopt, true},
        {"cut inside a record", two.substr(0, two.size() - 1), true},
        {"counting no record", header("T", "", 0), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes)
            writeFile("f.asq", *c.bytes);
        else
            kvtest::putSparseFile(path("f.asq"), std::uint64_t(1) << 40, two);
        EXPECT_EQ(c.holdsMore, autosequenceFileHoldsMore(path("f.asq"), 2, 24));
    }
    EXPECT_FALSE(autosequenceFileHoldsMore(path("missing.asq"), 2, 24));
}

TEST_F(AsqFile, WriteResultCodes)
{
    TautosequenceFile file;
    EXPECT_EQ(-1, file.write(path("no/such/dir/x.asq")));
    file.records.resize(20);
    {
        // A write that comes back short: the file's bytes meet the size limit.
        kvtest::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(-3, file.write(path("x.asq")));
    }
    EXPECT_FALSE(exists("x.asq"));
}

TEST(StoredSteps, ReadingRule)
{
    struct Case {
        std::vector<std::uint16_t> stored;
        std::vector<std::uint16_t> expectedStart; // then 0xFFFF up to 24 words
    };
    std::vector<std::uint16_t> thirty(30);
    for (std::uint16_t i = 0; i < 30; ++i)
        thirty[i] = static_cast<std::uint16_t>(i + 1);
    const Case cases[] = {
        {{12, 40}, {12, 40}},
        {{12, 0xFFFF, 40}, {12, 0}},
        {{12, 0, 40}, {12, 0}},
        {{}, {}},
        {{0}, {0}},
        {{33000, 35840}, {33000, 35840}},
        {thirty, std::vector<std::uint16_t>(thirty.begin(), thirty.begin() + 24)},
    };
    for (const Case &c : cases) {
        std::uint16_t target[24];
        readStoredSteps(c.stored, target, 24);
        std::vector<std::uint16_t> expected = c.expectedStart;
        expected.resize(24, 0xFFFF);
        EXPECT_EQ(expected, steps(target, 24));
    }
    // 24 or more stored words are copied as they are, 0 and filler included.
    std::vector<std::uint16_t> raw(24, 0xFFFF);
    raw[3] = 0;
    std::uint16_t target[24];
    readStoredSteps(raw, target, 24);
    EXPECT_EQ(raw, steps(target, 24));
}

TEST(ParseFiles, InspectionTitlesAreCutToEighteen)
{
    TautosequenceFile file;
    TautosequenceFileStorage record;
    std::memset(record.title1, 'T', 40);
    std::strcpy(record.title2, "short");
    record.steps = {9};
    file.records.push_back(record);
    INSP_AUTO inspection;
    parseInspectionFile(file, inspection);
    ASSERT_EQ(1u, inspection.size());
    EXPECT_EQ(std::string(18, 'T'), inspection[0].title1Text());
    EXPECT_EQ("short", inspection[0].title2Text());
    EXPECT_EQ(9, inspection[0].steps[0]);
    EXPECT_EQ(0xFFFF, inspection[0].steps[1]);
}

TEST(ParseFiles, UserTesterGroupsAreAlwaysFive)
{
    const auto fileNamed = [](const char *name) {
        TautosequenceFile f;
        std::strcpy(f.title2, name);
        f.records.resize(12);
        return f;
    };
    USER_AUTO testers;
    parseUserTesterFiles({fileNamed("  BENCH  "), fileNamed("B"), fileNamed("C")}, testers);
    ASSERT_EQ(5u, testers.size());
    EXPECT_EQ("BENCH", testers[0].name);
    EXPECT_EQ("USER TESTER #3", testers[3].name);
    EXPECT_EQ("USER TESTER #4", testers[4].name);
    ASSERT_EQ(12u, testers[4].sequences.size());
    const Tautosequence &d = testers[4].sequences[0];
    EXPECT_EQ(std::string(19, '\0'), std::string(d.title1, 19));
    EXPECT_EQ(0, d.steps[0]);
    EXPECT_EQ(0xFFFF, d.steps[23]);

    parseUserTesterFiles({}, testers);
    ASSERT_EQ(5u, testers.size());
    EXPECT_EQ("USER TESTER #0", testers[0].name);

    std::vector<TautosequenceFile> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(fileNamed(("T" + std::to_string(i)).c_str()));
    parseUserTesterFiles(seven, testers);
    ASSERT_EQ(5u, testers.size());
    EXPECT_EQ("T4", testers[4].name);
}

TEST(ParseFiles, TestProcedureTitleIsNulPaddedAndUncleaned)
{
    TautosequenceFile file;
    TautosequenceFileStorage record;
    std::memset(record.title1, '\xC4', 50);
    file.records.push_back(record);
    std::strcpy(record.title1, "Ab\x01");
    file.records.push_back(record);
    std::vector<TTestProc> procedures;
    parseTestProcFile(file, procedures);
    ASSERT_EQ(2u, procedures.size());
    EXPECT_EQ(std::string(41, '\xC4'), procedures[0].titleText());
    EXPECT_EQ(std::string("Ab\x01") + std::string(39, '\0'), std::string(procedures[1].title, 42));
    EXPECT_EQ(0xFFFF, procedures[1].steps[0]); // no stored word, so no end mark is added
}

TEST(FilePaths, BesideTheProgram)
{
    EXPECT_NE(std::string::npos, inspectionFilePath().find("/Data/inspection.asq"));
    EXPECT_NE(std::string::npos, userTesterFilePath(3).find("/Data/usertester3.asq"));
    EXPECT_NE(std::string::npos, testProcFilePath().find("/Data/testProc.asq"));
}

} // namespace
