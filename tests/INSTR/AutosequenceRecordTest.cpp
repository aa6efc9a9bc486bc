/*
 * Checks that Tautosequence and TTestProc records turn into and out of fixed 88- and 264-byte
 * images, byte for byte, against images that the bytes helpers spell out on their own. It also
 * checks the sizes the autosequence set types are built with, and how step words decode into
 * master, analyzer or end targets. Each image is taken through the image() helpers, and wire bytes
 * go in through seqRecord().
 */
#include "INSTR/AutosequenceSets.h"
#include "INSTR/StepWords.h"
#include "INSTR/TTestProc.h"
#include "INSTR/Tautosequence.h"

#include "tests/INSTR/Bytes.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using SeqRecord = std::array<std::uint8_t, 88>;
using ProcRecord = std::array<std::uint8_t, 264>;

std::string image(const Tautosequence &sequence)
{
    SeqRecord record;
    // The 0xAA prefill makes any byte that toRecord leaves unwritten show up in the byte-for-byte
    // comparison.
    record.fill(0xAA);
    sequence.toRecord(record);
    return bytes::of(record.data(), record.size());
}

std::string image(const TTestProc &procedure)
{
    ProcRecord record;
    record.fill(0xAA);
    procedure.toRecord(record);
    return bytes::of(record.data(), record.size());
}

SeqRecord seqRecord(const std::string &b)
{
    SeqRecord record{};
    // The input must hold at least 88 bytes, for example 19 + 19 title bytes, 24 step words (48
    // bytes) and a 2-byte port word.
    std::copy(b.begin(), b.begin() + 88, record.begin());
    return record;
}

// A blank title field: 18 blanks and a closing NUL, 19 bytes in all.
const std::string Blanks18 = std::string(18, ' ') + '\0';

TEST(TautosequenceRecord, DefaultAndUnusedFormsByteForByte)
{
    const Tautosequence sequence;
    // Default layout: two blank titles, then step words of 0 followed by 23 words of 0xFFFF, then
    // a zero port word.
    EXPECT_EQ(Blanks18 + Blanks18 + bytes::emptySteps(24) + bytes::word(0), image(sequence));
    EXPECT_FALSE(sequence.isUnused());

    Tautosequence unused;
    unused.setUnused();
    EXPECT_EQ(std::string("(UNUSED)          ") + '\0' + Blanks18 + bytes::emptySteps(24) + bytes::word(0),
              image(unused));
    EXPECT_TRUE(unused.isUnused());
}

TEST(TautosequenceRecord, WireTitlesAreCleaned)
{
    struct Case {
        std::string wireTitle; // 19 bytes
        std::string expected;  // 18 characters
    };
    // Each wire title is 19 bytes and is cleaned to 18 characters. A 19th character is cut. NULs
    // become blanks. The bytes \r, 0x7F and 0xC4 each become a blank. A NUL in the middle ends the
    // title, so "YZ" and the W's after it are blanked.
    const Case cases[] = {
        {std::string(19, 'Q'), std::string(18, 'Q')},
        {std::string("AB") + std::string(17, '\0'), std::string("AB") + std::string(16, ' ')},
        {std::string("A\rB\x7F" "C\xC4") + std::string(13, '\0'), std::string("A B C ") + std::string(12, ' ')},
        {std::string("X\0YZ", 4) + std::string(15, 'W'), std::string("X") + std::string(17, ' ')},
    };
    for (const Case &c : cases) {
        const SeqRecord record = seqRecord(c.wireTitle + c.wireTitle + bytes::emptySteps(24) + bytes::word(0));
        Tautosequence sequence;
        sequence.fromRecord(record);
        EXPECT_EQ(c.expected, sequence.title1Text());
        EXPECT_EQ(c.expected, sequence.title2Text());
        EXPECT_EQ('\0', sequence.title1[18]);
    }
}

TEST(TautosequenceRecord, WireStepsEndAtFirstZero)
{
    // {5, 9, 0, 7, 0x1234...}: the steps are kept up to and including the first zero, and every
    // later word reads back as 0xFFFF.
    std::vector<std::uint16_t> wire = {5, 9, 0, 7};
    wire.resize(24, 0x1234);
    SeqRecord record = seqRecord(Blanks18 + Blanks18 + bytes::words(wire) + bytes::word(0x1B));
    Tautosequence sequence;
    sequence.fromRecord(record);
    std::vector<std::uint16_t> expected = {5, 9, 0};
    expected.resize(24, 0xFFFF);
    EXPECT_EQ(expected, std::vector<std::uint16_t>(std::begin(sequence.steps), std::end(sequence.steps)));
    EXPECT_EQ(0x1B, sequence.portBaud);

    std::vector<std::uint16_t> full(24, 0xFFFF);
    // With no zero word, all 24 words are kept as read, and 33000 stays even though it is above
    // the master range.
    full[0] = 33000;
    full[1] = 3;
    record = seqRecord(Blanks18 + Blanks18 + bytes::words(full) + bytes::word(0));
    sequence.fromRecord(record);
    EXPECT_EQ(full, std::vector<std::uint16_t>(std::begin(sequence.steps), std::end(sequence.steps)));
}

TEST(TautosequenceRecord, RoundTripKeepsDefaultAndUnusedForms)
{
    for (bool unused : {false, true}) {
        Tautosequence original;
        if (unused)
            original.setUnused();
        Tautosequence back;
        back.fromRecord(seqRecord(image(original)));
        EXPECT_EQ(image(original), image(back));
        EXPECT_EQ(unused, back.isUnused());
    }
}

TEST(TautosequenceRecord, UnusedNeedsBlankSecondTitleAndNoPort)
{
    Tautosequence sequence;
    sequence.setUnused();
    sequence.title2[4] = 'x';
    EXPECT_FALSE(sequence.isUnused());
    // Each setUnused restores the unused form, so every check below tests one change on its own.
    sequence.setUnused();
    sequence.portBaud = 9;
    EXPECT_FALSE(sequence.isUnused());
    sequence.setUnused();
    sequence.steps[5] = 44; // words after the first are not looked at
    EXPECT_TRUE(sequence.isUnused());
}

TEST(TautosequenceRecord, CopyStartsFromUnusedFormAndCopiesTitlesToNul)
{
    Tautosequence source;
    // The title holds a NUL after "Short", followed by other bytes. The copy keeps "Short" and 14
    // NULs, so nothing past the NUL carries over.
    std::memcpy(source.title1, "Short\0garbage-here", 19);
    source.steps[0] = 12;
    source.steps[1] = 0;
    source.portBaud = 3;
    const Tautosequence copy(source);
    EXPECT_EQ(std::string("Short") + std::string(14, '\0'), std::string(copy.title1, 19));
    EXPECT_EQ(12, copy.steps[0]);
    EXPECT_EQ(3, copy.portBaud);
}

TEST(TTestProcRecord, DefaultAndUnusedFormsByteForByte)
{
    // 42 title bytes + 192 step bytes + 2 port bytes + 28 bytes of 0xFF filler = 264.
    const std::string filler(28, '\xFF');
    const TTestProc procedure;
    EXPECT_EQ(std::string(41, ' ') + '\0' + bytes::emptySteps(96) + bytes::word(0) + filler, image(procedure));

    TTestProc unused;
    unused.setUnused();
    EXPECT_EQ(std::string("(UNUSED)") + std::string(33, ' ') + '\0' + bytes::emptySteps(96) + bytes::word(0) + filler,
              image(unused));
    EXPECT_TRUE(unused.isUnused());
    EXPECT_FALSE(procedure.isUnused());
}

TEST(TTestProcRecord, WireRecordIsCleanedAndFillerIgnored)
{
    // 1044 is a master step and 32769 an analyzer step. The 0 ends the steps, so the 8 after it
    // becomes 0xFFFF and two steps count as used. The 'j' filler on the wire is written back as
    // 0xFF.
    std::vector<std::uint16_t> steps = {1044, 32769, 0, 8};
    steps.resize(96, 0);
    const std::string wire = std::string("Proc\x01") + std::string(37, '\0') + bytes::words(steps)
        + bytes::word(0x0A) + std::string(28, 'j');
    ProcRecord record;
    std::copy(wire.begin(), wire.end(), record.begin());
    TTestProc procedure;
    procedure.fromRecord(record);
    EXPECT_EQ(std::string("Proc ") + std::string(36, ' '), procedure.titleText());
    EXPECT_EQ(0xFFFF, procedure.steps[3]);
    EXPECT_EQ(0x0A, procedure.portBaud);
    EXPECT_EQ(2u, procedure.usedSteps().size());

    const std::string back = image(procedure);
    EXPECT_EQ('\0', back[41]);
    EXPECT_EQ(std::string(28, '\xFF'), back.substr(236));
}

TEST(AutosequenceSetsTest, ConstructedForms)
{
    // 18 sequences, each in the default form.
    const INSP_AUTO inspection;
    ASSERT_EQ(18u, inspection.size());
    EXPECT_EQ(image(Tautosequence()), image(inspection[17]));

    const USER_AUTO testers;
    ASSERT_EQ(5u, testers.size());
    EXPECT_EQ("User Tester #0", testers[0].name);
    EXPECT_EQ("User Tester #4", testers[4].name);
    EXPECT_EQ(12u, testers[4].sequences.size());

    TEST_PROCEDURE procedures;
    ASSERT_EQ(500u, procedures.size());
    EXPECT_TRUE(procedures[0].isUnused());
    // getProc returns an address only below the current size, and that bound follows resize.
    EXPECT_EQ(&procedures[499], procedures.getProc(499));
    EXPECT_EQ(nullptr, procedures.getProc(500));
    procedures.resize(10);
    EXPECT_EQ(nullptr, procedures.getProc(10));
    EXPECT_EQ(10, procedures.setAllUnused());
}

TEST(StepWordsTest, DecodesEveryRange)
{
    struct Case {
        std::uint16_t step;
        StepKind kind;
        std::size_t index;
    };
    // 0 and 0xFFFF end the steps. 1..32768 are master steps with index step-1, e.g. 1044 gives
    // 1043. 32769..35840 are analyzer steps with index step-32769. Any step above 35840 is
    // invalid.
    const Case cases[] = {
        {0, StepKind::End, 0},          {0xFFFF, StepKind::End, 0},
        {1, StepKind::Master, 0},       {1044, StepKind::Master, 1043},
        {32768, StepKind::Master, 32767}, {32769, StepKind::Analyzer, 0},
        {35840, StepKind::Analyzer, 3071}, {35841, StepKind::Invalid, 0},
        {0xFFFE, StepKind::Invalid, 0},
    };
    for (const Case &c : cases) {
        const StepTarget target = decodeStep(c.step);
        EXPECT_EQ(c.kind, target.kind) << c.step;
        EXPECT_EQ(c.index, target.index) << c.step;
    }
}

TEST(StepWordsTest, UsedStepsStopAtZeroOrFiller)
{
    // usedSteps stops at a 0 or at a 0xFFFF word. With neither, all four steps count.
    const std::uint16_t ended[] = {4, 32770, 0, 9};
    const std::uint16_t filled[] = {4, 6, 0xFFFF, 9};
    const std::uint16_t full[] = {4, 6, 7, 9};
    EXPECT_EQ(2u, usedSteps(ended).size());
    EXPECT_EQ(2u, usedSteps(filled).size());
    EXPECT_EQ(4u, usedSteps(full).size());
}

TEST(StepWordsTest, MasterInstructionNeverIndexesBeyondTheTable)
{
    // With 1044 entries, step 1044 reaches the last one. Step 1045 and step 32768 are still master
    // steps but lie past the table, so they give nullptr, as do the non-master steps.
    std::vector<TInstr> table(1044);
    table[1043].set('A', 'P', "last");
    EXPECT_EQ(&table[1043], masterInstruction(table, 1044));
    EXPECT_EQ(&table[0], masterInstruction(table, 1));
    for (std::uint16_t step : {std::uint16_t{0}, std::uint16_t{1045}, std::uint16_t{32768},
                               std::uint16_t{32769}, std::uint16_t{35840}, std::uint16_t{0xFFFF}})
        EXPECT_EQ(nullptr, masterInstruction(table, step)) << step;
}

} // namespace
