// The Saturix autosequence and test records: defaults, step words, ports, titles, codes and tasks.

#include "Plugins/Saturixplan/Tsatautoseq.h"
#include "Plugins/Saturixplan/Tsatinstr.h"

#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

std::string raw(const std::array<std::uint8_t, 92> &bytes, std::size_t from, std::size_t count)
{
    return std::string(bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(from + count));
}

Tsatinstr testWithText(char kind, const std::string &text)
{
    Tsatinstr test;
    test.bytes[1] = std::uint8_t(kind);
    std::memset(test.bytes.data() + 2, ' ', 41);
    std::memcpy(test.bytes.data() + 2, text.data(), std::min<std::size_t>(text.size(), 41));
    return test;
}

std::string textOf(const Tsatinstr &test)
{
    return std::string(test.bytes.begin() + 2, test.bytes.begin() + 43);
}

} // namespace

TEST(SaturixAutoSeq, TheDefaultIsManualOnPortOneAndNotEmpty)
{
    Tsatautoseq record;
    EXPECT_TRUE(record.isManual());
    EXPECT_EQ(0x8001, record.word(0));
    EXPECT_EQ(1, record.getTesterPort());
    EXPECT_EQ("", record.getListText());
    EXPECT_FALSE(record.isEmpty());
    EXPECT_EQ(0u, record.firmwareIndex());
    EXPECT_EQ(std::string(38, '\0'), raw(record.bytes, 0, 38)) << "titles are zero bytes, not blanks";
    record.setFirmwareIndex(7);
    record.clear();
    EXPECT_TRUE(record.isEmpty());
    EXPECT_EQ(0u, record.firmwareIndex());
    record.setFirmwareIndex(0x01020304);
    EXPECT_TRUE(record.isEmpty()) << "the firmware index is no part of the analyzer's record";
    EXPECT_EQ(std::string("\x04\x03\x02\x01", 4), raw(record.bytes, 88, 4));
}

TEST(SaturixAutoSeq, StepWordsAreValuePlus0x800E)
{
    Tsatautoseq record;
    record.setStep(1, 0);
    EXPECT_EQ(0x800E, record.word(1));
    record.setStep(1, 62);
    EXPECT_EQ(0x804C, record.word(1));
    EXPECT_EQ(62, record.getStep(1));
    record.setWord(2, 0x800E);
    EXPECT_EQ(0, record.getStep(2));
    EXPECT_EQ(0xFFF3, record.getStep(0)) << "the Manual word reads back as -13";
    EXPECT_EQ(32754, record.getStep(5)) << "an unused word";
    record.setWord(0, 0x8001 + 4);
    EXPECT_FALSE(record.isManual());
    record.setStep(24, 3); // outside the words: nothing changes
    EXPECT_EQ(17, record.portWord());
}

TEST(SaturixAutoSeq, PortsOutsideOneToSixBecomePortOne)
{
    for (const auto &[port, word] : {std::pair{0, 17}, {7, 17}, {1, 17}, {6, 22}}) {
        Tsatautoseq record;
        record.setTesterPort(port);
        EXPECT_EQ(word, record.portWord()) << port;
    }
    for (const auto &[word, port] : {std::pair{16, 0}, {23, 0}, {17, 1}, {22, 6}}) {
        Tsatautoseq record;
        record.bytes[86] = std::uint8_t(word);
        EXPECT_EQ(port, record.getTesterPort()) << word;
    }
}

TEST(SaturixAutoSeq, TitlesArePaddedAndJoined)
{
    Tsatautoseq record;
    record.setTitles("ABC", "");
    EXPECT_EQ(std::string("ABC") + std::string(15, ' ') + '\0', raw(record.bytes, 0, 19));
    EXPECT_EQ(std::string(18, ' ') + '\0', raw(record.bytes, 19, 19));
    EXPECT_EQ("ABC", record.getListText());
    record.setTitles("Finger probe adult check", "\tWARD 2\x01");
    EXPECT_EQ("Finger probe adult", record.getTitle1());
    EXPECT_EQ("WARD 2", record.getTitle2()) << "control characters go with the blanks";
    EXPECT_EQ("Finger probe adult - WARD 2", record.getListText());
}

TEST(SaturixInstr, TypesAndNamesFollowTheKindAndCodes)
{
    struct Case {
        const char *bytes; // bytes 1 to 3
        int type;
        const char *name;
    };
    const Case cases[] = {
        {"oS1", Tsatinstr::Simulation, "Simulation"},
        {"oAS", Tsatinstr::Spo2Alarm, "SpO2 Alarm"},
        {"oAR", Tsatinstr::RateAlarm, "Heart Rate Alarm"},
        {"oAL", Tsatinstr::SignalAlarm, "Low Signal Alarm"},
        {"oAM", Tsatinstr::MotionAlarm, "Motion Artifact Alarm"},
        {"E  ", Tsatinstr::SensorElectrical, "Sensor Electrical"},
        {"oAQ", Tsatinstr::Unknown, "Error getting alarm type: Q"},
        {"oX ", Tsatinstr::Unknown, "Error getting test type: X"},
        {"CZ ", Tsatinstr::Unknown, "Error getting test type: Z"},
        // A byte the analyzer never wrote is not shown.
        {"oA\xFF", Tsatinstr::Unknown, "Error getting alarm type: "},
        {"\xFF\xFF\xFF", Tsatinstr::Unknown, "Error getting test type: "},
    };
    for (const Case &c : cases) {
        Tsatinstr test;
        std::memcpy(test.bytes.data() + 1, c.bytes, 3);
        EXPECT_EQ(c.type, test.getTestType()) << c.bytes;
        EXPECT_EQ(c.name, test.getTestTypeName()) << c.bytes;
    }
    const Tsatinstr zero;
    EXPECT_EQ(Tsatinstr::Unknown, zero.getTestType());
    EXPECT_EQ("Error getting test type: ", zero.getTestTypeName());
    EXPECT_EQ("", zero.getTask());
    Tsatinstr unwritten;
    unwritten.bytes.fill(0xFF);
    EXPECT_EQ("", unwritten.getTask());
}

TEST(SaturixInstr, CodesAreLettersLessTheFirstCode)
{
    Tsatinstr test = testWithText('o', "S3cA0\tSim");
    EXPECT_EQ(2, test.getSimSpo2());
    EXPECT_EQ(2, test.getSimRate());
    EXPECT_EQ(0, test.getSimPulse());
    EXPECT_EQ(0, test.getSimMotion());
    test.setSimRate(23);
    EXPECT_EQ('x', test.bytes[4]);
    test.setSimMotion(4);
    EXPECT_EQ('4', test.bytes[6]);
    EXPECT_EQ(4, test.getSimMotion());

    Tsatinstr alarm = testWithText('o', "AL2K\tLow");
    EXPECT_EQ(1, alarm.getPatient());
    EXPECT_EQ(5, alarm.getSignalAlarm());
    EXPECT_EQ(10, alarm.getMotionPulse()) << "the same byte read with another list's first code";
    alarm.bytes[5] = 'Z';
    EXPECT_EQ(20, alarm.getSignalAlarm()) << "a letter outside the list gives an index outside it";
    alarm.bytes[5] = '!';
    EXPECT_LT(alarm.getRateAlarm(), 0);

    EXPECT_EQ(6u, Tsatinstr::spo2Values().size());
    EXPECT_EQ(24u, Tsatinstr::rateValues().size());
    EXPECT_EQ(250, Tsatinstr::rateValues().back());
    EXPECT_EQ(13u, Tsatinstr::pulseValues().size());
    EXPECT_EQ(Tsatinstr::signalValues(),
              std::vector<int>(Tsatinstr::pulseValues().begin() + 5, Tsatinstr::pulseValues().end()))
        << "the signal codes are the pulse codes 'F' to 'M'";
    EXPECT_EQ("Sinewave", Tsatinstr::motionNames()[4]);
    EXPECT_EQ("Neonate", Tsatinstr::patientNames()[1]);
    EXPECT_EQ("Tremor", Tsatinstr::artifactNames()[2]);
}

TEST(SaturixInstr, TasksSitBehindTheCodes)
{
    struct Case {
        const char *what;
        char kind;
        std::string before;
        std::string task;
        std::string after; // bytes 2 to 42
        std::string readBack;
    };
    const std::string forty(40, 'T');
    const Case cases[] = {
        {"codes and a TAB", 'o', "S1aA0\told task", "Check 97%", "S1aA0\tCheck 97%", "Check 97%"},
        {"no TAB: the old text trimmed, then one", 'o', "  ASO1 ", "New", "ASO1\tNew", "New"},
        {"a long task behind Simulation codes", 'o', "S1aA0\t", forty, "S1aA0\t" + forty.substr(0, 35),
         forty.substr(0, 35)},
        {"a sensor test's text is all task", 'E', "Leads", "Sensor wires", "Sensor wires", "Sensor wires"},
    };
    for (const Case &c : cases) {
        Tsatinstr test = testWithText(c.kind, c.before);
        test.setTask(c.task);
        std::string expected = c.after;
        expected.resize(41, ' ');
        EXPECT_EQ(expected, textOf(test)) << c.what;
        EXPECT_EQ(0, test.bytes[43]) << c.what;
        EXPECT_EQ(c.readBack, test.getTask()) << c.what;
    }
    // A text without TAB or NUL reads within its 41 bytes.
    Tsatinstr full = testWithText('o', std::string(41, 'x'));
    full.bytes[43] = 'y';
    EXPECT_EQ(std::string(41, 'x'), full.getTask());
    // Kind 'C' reads behind its TAB as well.
    EXPECT_EQ("Calibrate", testWithText('C', "12\t Calibrate ").getTask());
}
