/*
 * Checks the fixed-size byte images built from the instruction table, the test procedures and the
 * autosequences, and that applying an image restores what built it. Each image is turned into a
 * string and compared region by region with layouts made by the bytes helpers. The instruction
 * image is 1044 records of 44 bytes, the procedure image 500 blocks of 264 bytes, and the
 * autosequence area 7128 bytes. The round-trip tests apply an image to containers of the wrong
 * size, then check that rebuilding gives the same bytes.
 */
#include "INSTR/TransferImages.h"

#include "tests/INSTR/Bytes.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// An empty instruction record is two zero bytes, 41 bytes of 0xFF and a zero: 44 bytes.
const std::string EmptyRecord = std::string(2, '\0') + std::string(41, '\xFF') + std::string(1, '\0');
// Eighteen blanks and a terminating zero: 19 bytes.
const std::string Blanks18 = std::string(18, ' ') + '\0';
// A sequence left at its defaults: two blank titles, 24 empty steps of two bytes each and a zero
// word, 19 + 19 + 48 + 2 = 88 bytes.
const std::string DefaultSequence = Blanks18 + Blanks18 + bytes::emptySteps(24) + bytes::word(0);

template <std::size_t N>
std::string text(const std::array<std::uint8_t, N> &image)
{
    // Lets EXPECT_EQ compare regions of an image with substr.
    return bytes::of(image.data(), image.size());
}

TEST(InstructionImageTest, HoldsTheTableInOrder)
{
    // Record n starts at 44 × n, so the last record starts at 44 × 1043 = 45892.
    std::vector<TInstr> table(1044);
    table[0].set('A', 'P', "first");
    table[1043].set(' ', 'K', "last");
    const std::string image = text(buildInstructionImage(table));
    ASSERT_EQ(45936u, image.size());
    EXPECT_EQ(std::string("AP") + bytes::field("first", 42), image.substr(0, 44));
    EXPECT_EQ(bytes::repeat(EmptyRecord, 1042), image.substr(44, 44 * 1042));
    EXPECT_EQ(std::string(" K") + bytes::field("last", 42), image.substr(44 * 1043));
}

TEST(InstructionImageTest, ShortListLeavesZerosAndLongListIsCut)
{
    std::vector<TInstr> table(3);
    table[2].set('B', 'D', "x");
    std::string image = text(buildInstructionImage(table));
    // Three entries fill the first 3 × 44 = 132 bytes; the rest of the image stays zero instead of
    // taking the empty-record pattern.
    EXPECT_EQ(std::string(45936 - 132, '\0'), image.substr(132));

    std::vector<TInstr> longTable(1200);
    longTable[1043].set('Z', 'Z', "kept");
    // Entries from index 1044 on are dropped: index 1043 ends the image and "dropped" never
    // appears.
    longTable[1044].set('Z', 'Z', "dropped");
    image = text(buildInstructionImage(longTable));
    EXPECT_EQ(std::string("ZZ") + bytes::field("kept", 42), image.substr(44 * 1043));
}

TEST(InstructionImageTest, ApplyRestoresTheTable)
{
    std::vector<TInstr> table(1044);
    table[17].set('C', 'M', "10\t20");
    const InstructionImage image = buildInstructionImage(table);
    // The target starts with five entries and comes back with 1044, one per record.
    std::vector<TInstr> back(5);
    applyInstructionImage(image, back);
    ASSERT_EQ(1044u, back.size());
    EXPECT_EQ(text(image), text(buildInstructionImage(back)));
}

TEST(TestProcedureImageTest, HoldsOneBlockPerProcedure)
{
    TEST_PROCEDURE procedures;
    std::memcpy(procedures[1].title, "Second", 7);
    procedures[1].steps[0] = 3;
    procedures[1].steps[1] = 0;
    procedures[1].portBaud = 0x19;
    const std::string image = text(buildTestProcedureImage(procedures));
    ASSERT_EQ(132000u, image.size());
    const std::string filler(28, '\xFF');
    // An unused block: "(UNUSED)" padded with blanks to 41 characters plus a zero, 96 empty steps,
    // a zero port-and-baud word and 28 bytes of 0xFF, 42 + 192 + 2 + 28 = 264.
    const std::string unused = std::string("(UNUSED)") + std::string(33, ' ') + '\0' + bytes::emptySteps(96)
        + bytes::word(0) + filler;
    EXPECT_EQ(unused, image.substr(0, 264));
    // Procedure 1's block at 264: its title field, steps 3 and 0, the other 94 steps as 188 bytes
    // of 0xFF, then its port-and-baud word.
    EXPECT_EQ(bytes::field("Second", 42) + bytes::words({3, 0}) + std::string(188, '\xFF') + bytes::word(0x19) + filler,
              image.substr(264, 264));
    // The other 498 blocks after it are all unused.
    EXPECT_EQ(bytes::repeat(unused, 498), image.substr(528));
}

TEST(TestProcedureImageTest, ApplyRestoresTheProcedures)
{
    TEST_PROCEDURE procedures;
    std::memcpy(procedures[499].title, "Last one                                 ", 42);
    procedures[499].steps[0] = 1044;
    procedures[499].steps[1] = 0;
    const TestProcedureImage image = buildTestProcedureImage(procedures);
    TEST_PROCEDURE back;
    // The target is emptied first; applying the image gives 500 procedures again.
    back.clear();
    applyTestProcedureImage(image, back);
    ASSERT_EQ(500u, back.size());
    EXPECT_EQ(text(image), text(buildTestProcedureImage(back)));
    EXPECT_EQ(1044, back[499].steps[0]);
}

TEST(AutosequenceImageTest, LayoutOfTheArea)
{
    INSP_AUTO inspection;
    USER_AUTO testers;
    std::memcpy(inspection[2].title1, "Third", 6);
    inspection[2].steps[0] = 7;
    inspection[2].steps[1] = 0;
    testers[1].sequences[11].steps[0] = 40000;
    testers[1].sequences[11].steps[1] = 0;
    testers[1].sequences[11].portBaud = 0x1A;
    testers[0].name = "ABC";
    testers[2].name = "A NAME OF TWENTY-FIVE CHS";
    testers[3].name = "";

    const std::string image = text(buildAutosequenceImage(inspection, testers));
    // The area holds 18 inspection sequences of 88 bytes from 0 (1584 bytes), 12 sequences for
    // each of five testers from 1584, five 21-byte tester names from 6864, and 0xFF from 6969 to
    // the end.
    ASSERT_EQ(7128u, image.size());
    EXPECT_EQ(DefaultSequence, image.substr(0, 88));
    // Inspection sequence 2 at 176: "Third" in a 19-byte field, a blank second title, steps 7 and
    // 0, and the other 22 steps as 44 bytes of 0xFF.
    EXPECT_EQ(bytes::field("Third", 19) + Blanks18 + bytes::words({7, 0}) + std::string(44, '\xFF') + bytes::word(0),
              image.substr(176, 88));
    // Tester 1's sequence 11 starts at 1584 + 88 × (12 × 1 + 11) = 3608.
    const std::size_t seq = 1584 + 88 * (12 * 1 + 11);
    EXPECT_EQ(Blanks18 + Blanks18 + bytes::words({40000, 0}) + std::string(44, '\xFF') + bytes::word(0x1A),
              image.substr(seq, 88));
    EXPECT_EQ(std::string("ABC") + std::string(17, ' ') + '\0', image.substr(6864, 21));
    // Tester 1's name is not set here, and its field holds "User Tester #1" padded to 20
    // characters.
    EXPECT_EQ(std::string("User Tester #1       ") .substr(0, 20) + '\0', image.substr(6864 + 21, 21));
    // Names longer than 20 characters are cut, and an empty name becomes 20 blanks.
    EXPECT_EQ(std::string("A NAME OF TWENTY-FIV") + '\0', image.substr(6864 + 42, 21));
    EXPECT_EQ(std::string(20, ' ') + '\0', image.substr(6864 + 63, 21));
    EXPECT_EQ(std::string(159, '\xFF'), image.substr(6969));
}

TEST(AutosequenceImageTest, ApplyRestoresSetsAndTrimsNames)
{
    INSP_AUTO inspection;
    USER_AUTO testers;
    inspection[17].setUnused();
    testers[4].sequences[0].steps[0] = 33;
    testers[4].sequences[0].steps[1] = 0;
    testers[0].name = "ABC";
    AutosequenceImage image = buildAutosequenceImage(inspection, testers);
    // A name field as the analyzer may send it: blanks and a control character around the name.
    const std::string field = std::string(" \tXY Z ") + std::string(13, ' ') + '\0';
    // The field overwrites tester 1's name at 6864 + 21.
    std::copy(field.begin(), field.end(), image.begin() + 6864 + 21);

    INSP_AUTO inspectionBack;
    USER_AUTO testersBack;
    // Both targets start at the wrong sizes; applying the image leaves 18 inspection sequences and
    // 5 testers.
    testersBack.resize(2);
    applyAutosequenceImage(image, inspectionBack, testersBack);
    ASSERT_EQ(18u, inspectionBack.size());
    ASSERT_EQ(5u, testersBack.size());
    EXPECT_TRUE(inspectionBack[17].isUnused());
    EXPECT_EQ(33, testersBack[4].sequences[0].steps[0]);
    EXPECT_EQ("ABC", testersBack[0].name);
    // The leading blank and tab are dropped as well as the trailing blanks.
    EXPECT_EQ("XY Z", testersBack[1].name);
    // Tester 1's name is put back so the rebuilt image can be compared byte for byte with the
    // original.
    testersBack[1].name = testers[1].name;
    EXPECT_EQ(text(buildAutosequenceImage(inspection, testers)), text(buildAutosequenceImage(inspectionBack, testersBack)));
}

TEST(AutosequenceImageTest, UnreceivedAreaIsAllFF)
{
    // An unreceived area is 0xFF in all 7128 bytes.
    EXPECT_EQ(std::string(7128, '\xFF'), text(unreceivedAutosequenceImage()));
}

} // namespace
