// The Perfuva autosequence and test records: their defaults, coders and number formats.

#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Perfuvaplan/TPerInstr.h"
#include "Plugins/Perfuvaplan/RecordFields.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <tuple>

namespace {

std::string raw(const TPerInstr &test, std::size_t from, std::size_t count)
{
    return std::string(test.bytes.begin() + std::ptrdiff_t(from), test.bytes.begin() + std::ptrdiff_t(from + count));
}

TPerInstr testOfType(int type, const std::string &a, const std::string &b, const std::string &c, const std::string &d)
{
    TPerInstr test;
    test.setType(type);
    test.setSetText(a, b);
    test.setCheckText(c, d);
    return test;
}

} // namespace

// Bytes 0 to 37 hold the titles and bytes 38 to 85 the 24 step words. The port word sits at bytes
// 86 to 87, and 17 there means port 1.
TEST(PerfuvaAutoSeq, TheDefaultIsOneChannelNoTestsAndPortOne)
{
    const TPerAutoSeq record;
    EXPECT_EQ(0x8079, record.word(0));
    EXPECT_EQ(0x807D, record.word(1));
    EXPECT_EQ(17, record.portWord());
    for (std::size_t i = 0; i < 38; ++i)
        EXPECT_EQ(0, record.bytes[i]) << i;
    for (std::size_t i = 42; i < 86; ++i)
        EXPECT_EQ(0, record.bytes[i]) << i;
    EXPECT_EQ(1, record.getChannels());
    EXPECT_EQ(1, record.getTesterPort());
    EXPECT_EQ(2, record.getStepCount());
    EXPECT_FALSE(record.isEmpty());
    EXPECT_EQ("", record.getListText());

    // A cleared record reads step 0 as slot 32647, because the slot is the word minus 0x8079 taken
    // modulo 65536: 0 − 32889 + 65536 = 32647.
    TPerAutoSeq cleared = record;
    cleared.clear();
    EXPECT_TRUE(cleared.isEmpty());
    EXPECT_EQ(0, cleared.getTesterPort()) << "an all-zero record has no port";
    EXPECT_EQ(1, cleared.getChannels());
    EXPECT_EQ(32647, cleared.getStep(0));
}

TEST(PerfuvaAutoSeq, StepWordsDecodeToSlotsAndTests)
{
    struct Case {
        std::uint16_t word;
        int slot;
        int test;
    };
    // Slots 5 to 104 map two to a test as (slot − 5) / 2, so slot 7 is test 1 and slot 104 is test
    // 49. Every other slot reads as test 0.
    const Case cases[] = {
        {0x8079, 0, 0},   {0x807C, 3, 0},   {0x807D, 4, 0}, // the closing head is no test
        {0x807E, 5, 0},   {0x807F, 6, 0},                  // both words of test 0
        {0x8080, 7, 1},   {0x8081, 8, 1},   {0x807E + 98, 103, 49}, {0x807E + 99, 104, 49},
        {0x807E + 100, 105, 0},                          // past the last test
        {0x0001, 32648, 0}, {0xFFFF, 32646, 0},
    };
    for (const Case &c : cases) {
        TPerAutoSeq record;
        record.setWord(3, c.word);
        EXPECT_EQ(c.slot, record.getStep(3)) << std::hex << c.word;
        EXPECT_EQ(c.test, record.getTest(3)) << std::hex << c.word;
    }

    // setTest writes both words of test 7, which are 0x807E + 14 and + 15. A first step at slot 3
    // reads as 4 channels.
    TPerAutoSeq record;
    record.setStep(0, 3);
    record.setTest(1, 7);
    record.setStep(3, 4);
    EXPECT_EQ(0x807C, record.word(0));
    EXPECT_EQ(0x807E + 14, record.word(1));
    EXPECT_EQ(0x807E + 15, record.word(2));
    EXPECT_EQ(0x807D, record.word(3));
    EXPECT_EQ(4, record.getChannels());
    EXPECT_EQ(7, record.getTest(1));
    EXPECT_EQ(7, record.getTest(2));
    record.setStep(0, 4);
    EXPECT_EQ(1, record.getChannels()) << "the closing head as the first step is no channel count";
}

TEST(PerfuvaAutoSeq, StepCountStopsAtTheFirstZeroWordOrTheLast)
{
    TPerAutoSeq record;
    // With no zero word, the count is all 24 words. Word 24 would land on the port word, but the
    // write is ignored, so the port word stays 17.
    for (int i = 0; i < 24; ++i)
        record.setWord(i, 0x8080);
    EXPECT_EQ(24, record.getStepCount());
    record.setWord(5, 0);
    EXPECT_EQ(5, record.getStepCount());
    record.setWord(24, 0x1234); // outside the list: ignored
    EXPECT_EQ(17, record.portWord());
}

TEST(PerfuvaAutoSeq, PortsOutsideOneToSixBecomePortOne)
{
    // Ports 1 to 6 are stored as 16 + port, and any other port is written as port 1. On reading,
    // only words 17 to 22 give a port; 16, 23 and 0x0111 give 0.
    const std::pair<int, std::uint16_t> set[] = {{0, 17}, {1, 17}, {4, 20}, {6, 22}, {7, 17}, {-1, 17}};
    for (const auto &[port, word] : set) {
        TPerAutoSeq record;
        record.setTesterPort(port);
        EXPECT_EQ(word, record.portWord()) << port;
    }
    const std::pair<std::uint16_t, int> read[] = {{16, 0}, {17, 1}, {22, 6}, {23, 0}, {0x0111, 0}};
    for (const auto &[word, port] : read) {
        TPerAutoSeq record;
        record.bytes[86] = std::uint8_t(word & 0xFF);
        record.bytes[87] = std::uint8_t(word >> 8);
        EXPECT_EQ(port, record.getTesterPort()) << word;
    }
}

TEST(PerfuvaAutoSeq, TitlesArePaddedCutAndJoined)
{
    TPerAutoSeq record;
    // Each title field is 18 bytes with a zero after it. "Infusion pump check A" is cut to 18
    // characters, and a blank title is stored as 18 spaces.
    record.setTitles("Infusion pump check A", "");
    EXPECT_EQ("Infusion pump chec", std::string(record.bytes.begin(), record.bytes.begin() + 18));
    EXPECT_EQ(0, record.bytes[18]);
    EXPECT_EQ(std::string(18, ' '), std::string(record.bytes.begin() + 19, record.bytes.begin() + 37));
    EXPECT_EQ(0, record.bytes[37]);
    EXPECT_EQ("Infusion pump chec", record.getListText()) << "no separator beside a blank title";
    record.setTitles(" ward 3 ", "pump");
    EXPECT_EQ("ward 3", record.getTitle1());
    // Titles are trimmed when read, and the list text joins them with " - " only when both are
    // non-blank.
    EXPECT_EQ("ward 3 - pump", record.getListText());
    record.setTitles("", "lower only");
    EXPECT_EQ("lower only", record.getListText());
    EXPECT_EQ(0x807D, record.word(1)) << "titles leave the steps alone";
}

TEST(PerfuvaInstr, TheDefaultTestHasBlankTextsAndItsMarks)
{
    // Bytes 1 and 44 hold 'i' and byte 52 a tab. The set text field is the 41 bytes from 2 to 42,
    // followed by a zero at 43.
    const TPerInstr test;
    EXPECT_EQ(0, test.bytes[0]);
    EXPECT_EQ('i', test.bytes[1]);
    EXPECT_EQ('i', test.bytes[44]);
    EXPECT_EQ(0, test.bytes[45]);
    EXPECT_EQ('\t', test.bytes[52]);
    EXPECT_EQ(std::string(41, ' '), raw(test, 2, 41));
    EXPECT_EQ(0, test.bytes[43]);
    EXPECT_EQ(0, test.bytes[87]);
    EXPECT_EQ(TPerInstr::Undefined, test.getType());
    EXPECT_EQ("Type Undefined", test.getTypeName());
    EXPECT_EQ("", test.getTask());
    EXPECT_EQ("", test.getRate());
    EXPECT_EQ("", test.getUnits());
    EXPECT_EQ(10, test.getTestTime()) << "blanks are no time";
}

TEST(PerfuvaInstr, TestTimeIsFourDigits)
{
    const std::pair<int, const char *> cases[] = {{5, "0010"}, {60, "0060"}, {12345, "9999"}, {1500, "1500"},
                                                  {9999, "9999"}, {10, "0010"}};
    // The time is stored as four digits at bytes 48 to 51 and kept within 10 to 9999: 5 becomes
    // "0010" and 12345 becomes "9999". A field with a non-digit reads as 10.
    for (const auto &[seconds, stored] : cases) {
        TPerInstr test;
        test.setTestTime(seconds);
        EXPECT_EQ(stored, raw(test, 48, 4)) << seconds;
        EXPECT_EQ(std::stoi(stored), test.getTestTime());
    }
    TPerInstr test;
    std::memcpy(test.bytes.data() + 48, "12a4", 4);
    EXPECT_EQ(10, test.getTestTime());
}

TEST(PerfuvaInstr, TypeAndChannelsStayInTheirLists)
{
    TPerInstr test;
    const char *names[] = {"Rate", "Volume", "PCA", "Occlusion"};
    for (int t = 0; t < 4; ++t) {
        test.setType(t);
        EXPECT_EQ(t, test.getType());
        EXPECT_EQ(names[t], test.getTypeName());
    }
    // Byte 46 holds the type, and an unknown byte there reads as "Type Undefined".
    test.setType(7);
    EXPECT_EQ(TPerInstr::Occlusion, test.getType()) << "an unknown type changes nothing";
    test.bytes[46] = 'X';
    EXPECT_EQ("Type Undefined", test.getTypeName());

    test.setChannels(4);
    EXPECT_EQ(4, test.getChannels());
    // Byte 47 holds the channel digit, and 5 is stored as '1'. Reading '9' returns 1 and also
    // writes '1' back into the byte.
    test.setChannels(5);
    EXPECT_EQ('1', test.bytes[47]);
    test.bytes[47] = '9';
    EXPECT_EQ(1, test.getChannels());
    EXPECT_EQ('1', test.bytes[47]) << "a byte that is no channel digit is mended";
}

TEST(PerfuvaInstr, NumbersAreFormattedToTheirWidth)
{
    // The value fits five characters, with decimals dropping as the integer part grows. Larger
    // numbers are capped at 9999 and right-aligned, and text with no number, or a number split by
    // a minus sign such as "1-2", gives "0.000".
    const std::pair<const char *, const char *> values[] = {
        {"9.5", "9.500"}, {"10.5", "10.50"}, {"10", "10.00"},   {"123.4", "123.4"}, {"1500", " 1500"},
        {"abc", "0.000"}, {"", "0.000"},     {"-5", "-5.00"},   {"99999", " 9999"}, {"ml 2.5 ", "2.500"},
        {"1-2", "0.000"}, {"0.0005", "0.001"}};
    for (const auto &[text, formatted] : values)
        EXPECT_EQ(formatted, TPerInstr::formatValue(text, 5)) << text;

    // The lockout keeps only the integer part, right-aligned in three characters, so "12.7"
    // becomes " 12" and "1234" is cut to "123".
    const std::pair<const char *, const char *> lockouts[] = {{"005", "  5"}, {"12.7", " 12"}, {"0", "  0"},
                                                              {"1234", "123"}};
    for (const auto &[text, formatted] : lockouts)
        EXPECT_EQ(formatted, TPerInstr::formatLockout(text, 3)) << text;

    struct Pressure {
        const char *text;
        int unit;
        const char *formatted;
    };
    // The pressure format depends on the unit. psi gets one decimal below 10 and none above, mmHg
    // is a whole number and bar gets two decimals. A five-digit value keeps all five characters,
    // and "x7y" reads as 7.
    const Pressure pressures[] = {{"5", 0, " 5.0"},   {"15", 0, "  15"},  {"300", 1, " 300"},
                                  {"1", 2, "1.00"},   {"1.5", 2, "1.50"}, {"12345", 0, "12345"},
                                  {"x7y", 0, " 7.0"}};
    for (const Pressure &p : pressures)
        EXPECT_EQ(p.formatted, TPerInstr::formatPressure(p.text, p.unit)) << p.text;

    // Letters and the percent sign turn into spaces and the ends are trimmed, which leaves the two
    // spaces between 12.5 and -3.
    EXPECT_EQ("12.5  -3", TPerInstr::cleanNumber(" a12.5b -3%"));
}

TEST(PerfuvaInstr, EachTypeWritesAndReadsItsTexts)
{
    // The check text lies in the 34 bytes from 53 to 86. Limits of 9.5 to 10.5 around 10 are ±5 %,
    // which is tolerance index 0.
    TPerInstr rate = testOfType(TPerInstr::Rate, "10", "100", "9.5", "10.5");
    EXPECT_EQ("SET PUMP RATE=10.00ml/h AND VTBI=100.0ml", rate.getTask());
    EXPECT_EQ("CHECK RATE = 9.500 TO 10.50 ml/h", trimText(raw(rate, 53, 34)));
    EXPECT_EQ("10.00", rate.getRate());
    EXPECT_EQ("100.0", rate.getVolume());
    EXPECT_EQ("9.500", rate.getLowerLimit());
    EXPECT_EQ("10.50", rate.getUpperLimit());
    EXPECT_EQ("ml/h", rate.getUnits());
    EXPECT_EQ(0, rate.getToleranceIndex());

    TPerInstr volume = testOfType(TPerInstr::Volume, "50", "20", "19", "21");
    EXPECT_EQ("CHECK VOLUME = 19.00 TO 21.00 ml", trimText(raw(volume, 53, 34)));
    EXPECT_EQ("20.00", volume.getVolume());
    EXPECT_EQ("ml", volume.getUnits());

    TPerInstr pca = testOfType(TPerInstr::PCA, "2", "005", "1.9", "2.1");
    EXPECT_EQ("SET PCA BOLUS=2.000ml AND LOCKOUT=  5 min", pca.getTask());
    // "SET PCA BOLUS=2.000ml AND LOCKOUT=  5 min" is exactly 41 characters, so it fills bytes 2 to
    // 42.
    EXPECT_EQ(41u, pca.getTask().size()) << "the longest set text fills its field";
    EXPECT_EQ("CHECK BOLUS VOL=1.900 TO 2.100 ml", trimText(raw(pca, 53, 34)));
    EXPECT_EQ("2.000", pca.getVolume());
    EXPECT_EQ("  5", pca.getLockout());
    EXPECT_EQ("1.900", pca.getLowerLimit());
    EXPECT_EQ("", pca.getRate());

    const std::tuple<const char *, const char *, const char *, int> occlusions[] = {
        {"15", "psi", "CHECK OCCL PRESSURE <   15 psi", 0},
        {"300", "mmHg", "CHECK OCCL PRESSURE <  300 mmHg", 1},
        {"1", "bar", "CHECK OCCL PRESSURE < 1.00 bar", 2}};
    for (const auto &[pressure, unit, text, index] : occlusions) {
        TPerInstr occlusion = testOfType(TPerInstr::Occlusion, "25", "10", pressure, unit);
        EXPECT_EQ(text, trimText(raw(occlusion, 53, 34)));
        EXPECT_EQ(unit, occlusion.getUnits());
        EXPECT_EQ(index, occlusion.getPressureUnit());
        EXPECT_EQ("0.0", occlusion.getLowerLimit());
        // Writing the check text leaves the tab at byte 52 and the zero at byte 87 untouched.
        EXPECT_EQ('\t', occlusion.bytes[52]);
        EXPECT_EQ(0, occlusion.bytes[87]);
    }

    // The type is set before the texts because the texts are formatted by type; an Undefined test
    // stores blanks.
    TPerInstr undefined = testOfType(TPerInstr::Undefined, "1", "2", "3", "4");
    EXPECT_EQ("", undefined.getTask());
    EXPECT_EQ(std::string(34, ' '), raw(undefined, 53, 34));
    EXPECT_EQ("", undefined.getLowerLimit());
    EXPECT_EQ(0, undefined.getToleranceIndex());
}

TEST(PerfuvaInstr, TheLimitsOfEachToleranceReadBackAsThatTolerance)
{
    const double tolerances[] = {5.0, 5.5, 6.0, 6.5, 8.0, 10.0, 15.0};
    for (const double rate : {10.0, 25.0, 100.0, 250.0, 999.0}) {
        for (int index = 0; index < 7; ++index) {
            // The limits are rate × (1 − p) and rate × (1 + p), so (upper − lower) / (upper +
            // lower) is p at every rate. For 999 at 5.5 %, the limits are 944.055 and 1053.945
            // before they are cut to five characters, and the index must still come back.
            const double p = tolerances[index] / 100.0;
            TPerInstr test = testOfType(TPerInstr::Rate, std::to_string(rate), "100",
                                        std::to_string(rate * (1 - p)), std::to_string(rate * (1 + p)));
            EXPECT_EQ(index, test.getToleranceIndex()) << "rate " << rate << ", " << tolerances[index] << " %";
        }
    }
}

TEST(PerfuvaInstr, LimitsThatMakeNoToleranceGiveTheFirst)
{
    // Limits that add up to 0 or less: the inverted negative pair would otherwise read as 10 %.
    const std::pair<const char *, const char *> limits[] = {{"0", "0"}, {"-5", "2"}, {"-3", "-1"}, {"-9", "-11"}};
    for (const auto &[lower, upper] : limits) {
        TPerInstr test = testOfType(TPerInstr::Volume, "1", "1", lower, upper);
        EXPECT_EQ(0, test.getToleranceIndex()) << lower << " to " << upper;
    }
    TPerInstr garbled = testOfType(TPerInstr::Volume, "1", "1", "9", "11");
    // "CHECK VOLUME = " is 15 characters long, so the lower limit starts at byte 53 + 15 = 68.
    std::memcpy(garbled.bytes.data() + 53 + 15, "-.-.-", 5); // the lower limit is no number
    EXPECT_EQ(0, garbled.getToleranceIndex());
}
