// The check of a downloaded instruction table against the op-code definition files.

#include "tests/Stepplan/StepplanFixture.h"

#include "INSTR/OpCodeValidation.h"

#include <cstring>

using namespace stepplantest;

namespace {

// This text replaces an entry whose op code has no definition file: 40 characters, padded with
// blanks.
constexpr char Marker[] = "**!!**UNRECOGNIZED OP CODE**!!**        ";
constexpr char NoFiles[] = "Warning!\nInstruction List Files Cannot Be Found Or Are Corrupt!\nPlease restart program.\n"
                           "If this problem persists, contact your software vendor.";

class OpCodeValidationTest : public StepplanTest {
protected:
    // Category A is defined, and entries 0, 2 and 5 hold op codes P, Q and X; the tests here
    // define P but never Q or X, so entries 2 and 5 are the unknown ones.
    void SetUp() override
    {
        StepplanTest::SetUp();
        writeFile("Data/catdes.dat", "A, Safety\r\n");
        writeCompleteDataFolder();
        frame = makeFrame();
        frame->instrTable = tableWith({{0, 'A', 'P', "Known"}, {2, 'A', 'Q', "Unknown one"}, {5, 'B', 'X', "Unknown two"}});
    }

    std::unique_ptr<TAutoSeqEditFrame> frame;
};

} // namespace

TEST(ReadOpCodeDefinitionTest, OpCodeAndSortNumber)
{
    struct Case {
        std::string content;
        char opCode;
        int sortNumber;
    };
    // A valid file starts with a line such as "P - Pass/Fail" and then a line "N <number>"; a
    // missing or malformed number gives 1024, while a first line without " - ", a missing or
    // unterminated second line, or a 1030-character first line gives op code 0.
    const std::vector<Case> cases = {
        {"P - Pass/Fail\nN 5\n", 'P', 5},
        {"P - Pass/Fail\r\nN   12\r\nfield\n", 'P', 12},
        {"P - Pass/Fail\nN\n", 'P', 1024},
        {"P - Pass/Fail\nN5\n", 'P', 1024},
        {"P - Pass/Fail\nY x\n", 'P', 1024},
        {"P\nN 5\n", 0, -1},
        {"P - Pass/Fail\n", 0, -1},
        {"P - Pass/Fail\nN 5", 0, -1},
        {std::string(1030, 'P') + "\nN 5\n", 0, -1},
    };
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/def.in";
    for (const Case &c : cases) {
        FILE *out = std::fopen(file.c_str(), "wb");
        std::fwrite(c.content.data(), 1, c.content.size(), out);
        std::fclose(out);
        int sortNumber = -1;
        EXPECT_EQ(c.opCode, readOpCodeDefinition(file, sortNumber)) << c.content.substr(0, 20);
        // The sort number is checked only when the file is accepted.
        if (c.opCode != 0) {
            EXPECT_EQ(c.sortNumber, sortNumber) << c.content;
        }
    }
    int sortNumber = 0;
    // A file that does not exist also gives op code 0.
    EXPECT_EQ(0, readOpCodeDefinition(dir.path().toStdString() + "/missing.in", sortNumber));
}

TEST_F(OpCodeValidationTest, UnknownOpCodesTakeTheLowestSortNumberAndOneWarning)
{
    writeFile("Data/A.in", "A - Autosequence Call\nN 11\n");
    writeFile("Data/K.in", "K - OK Prompt\nN 4\n");
    writeFile("Data/P.in", "P - Pass/Fail\nN 7\n");
    kvtest::MessageBoxScript boxes;
    boxes.expect(UnrecognizedOpCodeWarning, "UNRECOGNIZED OP CODE", kv::MB_ICONWARNING);

    // A has sort number 11, K 4 and P 7, so entries 2 and 5, with unknown op codes Q and X, both
    // become K, the lowest, with a blank category and the marker text.
    frame->validateInstructionOpCodes();

    EXPECT_EQ(1u, boxes.shown().size()) << "one warning for any number of entries";
    for (int index : {2, 5}) {
        const TInstr &entry = frame->instrTable[static_cast<std::size_t>(index)];
        EXPECT_EQ('K', entry.opCode);
        EXPECT_EQ(' ', entry.category);
        EXPECT_EQ(0, std::memcmp(entry.text, Marker, 41)) << "40 marker characters and a NUL";
    }
    EXPECT_EQ("Known", std::string(frame->instrTable[0].text));
    EXPECT_TRUE(frame->instrTable[1].isEmpty());
}

TEST_F(OpCodeValidationTest, AmongEqualSortNumbersTheFileListedFirstWins)
{
    // M.in is written before D.in, yet D wins the tie at 2, so the order of writing does not
    // decide.
    writeFile("Data/M.in", "M - Measure\nN 2\n");
    writeFile("Data/D.in", "D - Delay\nN 2\n");
    writeFile("Data/P.in", "P - Pass/Fail\nN 3\n");
    kvtest::MessageBoxScript boxes;
    boxes.expect(UnrecognizedOpCodeWarning, "UNRECOGNIZED OP CODE", kv::MB_ICONWARNING);
    frame->validateInstructionOpCodes();
    EXPECT_EQ('D', frame->instrTable[2].opCode);
}

TEST_F(OpCodeValidationTest, MissingOrBrokenDefinitionsLeaveTheTableAsDownloaded)
{
    // The table is copied so each entry can be compared byte for byte after both failed runs.
    const std::vector<TInstr> before = frame->instrTable;
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(NoFiles, "ERROR!", kv::MB_ICONSTOP);
        frame->validateInstructionOpCodes();
    }
    // P.in is valid but Q.in has only its op-code line: that file's error box is shown, no
    // unrecognized-code warning follows, and the table stays as it was.
    writeFile("Data/P.in", "P - Pass/Fail\nN 1\n");
    writeFile("Data/Q.in", "Q\n");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect("An unexpected error occured while processing " + path("Data/Q.in")
                         + ".\nThe file is corrupt.  Please contact your product's distributor immediately.",
                     "ERROR", kv::MB_ICONSTOP);
        frame->validateInstructionOpCodes();
    }
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(0, std::memcmp(&before[i], &frame->instrTable[i], 43)) << i;
}
