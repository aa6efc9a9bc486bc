// The Defira records byte for byte: the autosequence's words and port, the test's code letters and
// command texts, and every reader on the texts the encoders write and on texts they never write.

#include "tests/Defiraplan/DefiraFixture.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace defiratest;

namespace {

std::string textOf(const TDefInstr &test)
{
    return std::string(test.bytes.begin() + 2, test.bytes.begin() + 43);
}

std::string padded(const std::string &text)
{
    return text + std::string(41 - text.size(), ' ');
}

} // namespace

TEST(DefAutoSeqTest, DefaultRecordHasPortThreeAndIsNotEmpty)
{
    const TDefAutoSeq record;
    std::array<std::uint8_t, 88> expected{};
    expected[86] = 19;
    EXPECT_EQ(expected, record.bytes);
    EXPECT_FALSE(record.isEmpty());
    EXPECT_EQ("", record.getListText());
    EXPECT_EQ(0, record.getStepCount());
    EXPECT_EQ(3, record.getTesterPort());
    TDefAutoSeq cleared = record;
    cleared.clear();
    EXPECT_TRUE(cleared.isEmpty());
}

TEST(DefAutoSeqTest, StepWordsNameTableSlots)
{
    TDefAutoSeq record;
    record.setStep(0, 0);
    record.setStep(1, 146);
    EXPECT_EQ(0x80F1, record.word(0));
    EXPECT_EQ(0x80F1 + 146, record.word(1));
    EXPECT_EQ(0, record.getStep(0));
    EXPECT_EQ(146, record.getStep(1));
    EXPECT_EQ(2, record.getStepCount());
    record.setWord(2, 0x0001); // below the table's words: read back modulo 16 bits
    EXPECT_EQ((1 + 32527) % 65536, record.getStep(2));

    for (int i = 0; i < 24; ++i)
        record.setStep(i, i);
    EXPECT_EQ(24, record.getStepCount()) << "24 words have no closing 0";
    record.setStep(24, 5); // no 25th word: the port word stays
    EXPECT_EQ(3, record.getTesterPort());
}

TEST(DefAutoSeqTest, TitlesAndPorts)
{
    TDefAutoSeq record;
    record.setTitles("ABCDEFGHIJKLMNOPQRST", "ICU");
    EXPECT_EQ("ABCDEFGHIJKLMNOPQR", record.getTitle1());
    EXPECT_EQ(std::string("ICU") + std::string(15, ' ') + '\0',
              std::string(record.bytes.begin() + 19, record.bytes.begin() + 38));
    EXPECT_EQ("ABCDEFGHIJKLMNOPQR - ICU", record.getListText());
    record.setTitles("", "ICU");
    EXPECT_EQ("ICU", record.getListText());

    const struct {
        int word;
        int port;
    } reads[] = {{16, 0}, {17, 1}, {22, 6}, {23, 0}, {0, 0}};
    for (const auto &r : reads) {
        record.bytes[86] = std::uint8_t(r.word);
        EXPECT_EQ(r.port, record.getTesterPort()) << r.word;
    }
    const struct {
        int port;
        int word;
    } writes[] = {{1, 17}, {6, 22}, {7, 17}, {0, 17}, {-1, 17}};
    for (const auto &w : writes) {
        record.setTesterPort(w.port);
        EXPECT_EQ(w.word, record.bytes[86] | record.bytes[87] << 8) << w.port;
    }
}

TEST(DefInstrTest, ClearedRecordAndTestTypes)
{
    const TDefInstr cleared;
    EXPECT_EQ(0, cleared.bytes[0]);
    EXPECT_EQ(0, cleared.bytes[1]);
    for (std::size_t i = 2; i < 44; ++i)
        EXPECT_EQ(0xFF, cleared.bytes[i]) << i;
    EXPECT_EQ(TDefInstr::NoType, cleared.getTestType());
    EXPECT_EQ("Error getting test type: ", cleared.getTestTypeName());
    EXPECT_EQ("", cleared.getTask()) << "0xFF is text the analyzer never wrote";

    const struct {
        char kind;
        char sub;
        int type;
        const char *name;
    } cases[] = {
        {'K', 'x', 0, "Prompt"},       {'p', 'E', 1, "Energy"},
        {'p', 'T', 2, "Charge Time"},  {'p', 'C', 3, "Cardioversion"},
        {'p', 'P', 4, "Pacer Pulse"},  {'C', 'x', 5, "Pacer Load"},
        {'p', 'R', 6, "Pacer Refractory"}, {'p', 'N', 7, "Pacer Noise Immunity"},
        {'p', 'S', 8, "Pacer Sensitivity"}, {'p', 'A', 9, "AED"},
        {'p', 'Z', 10, "Error getting alarm type: Z"}, {'X', 'E', 10, "Error getting test type: X"},
        // A byte the analyzer never wrote is not shown.
        {'p', '\xFF', 10, "Error getting alarm type: "}, {'\xFF', 'E', 10, "Error getting test type: "},
    };
    for (const auto &c : cases) {
        const TDefInstr test = testOf(c.kind, std::string(1, c.sub));
        EXPECT_EQ(c.type, test.getTestType()) << c.name;
        EXPECT_EQ(c.name, test.getTestTypeName());
    }
}

// A test whose text the analyzer wrote only in part holds 0xFF after it: the task ends there, behind
// the TAB of a typed test as in a prompt.
TEST(DefInstrTest, ATaskEndsWhereTheAnalyzerStoppedWriting)
{
    const struct {
        char kind;
        const char *written;
        const char *task;
    } cases[] = {
        {'p', "EHA11a\tCHECK ENERGY=100J", "CHECK ENERGY=100J"},
        {'p', "EHA11a\t", ""},
        {'C', "XY A\tSET PACER LOAD", "SET PACER LOAD"},
        {'K', "PRESS ENTER", "PRESS ENTER"},
    };
    for (const auto &c : cases) {
        TDefInstr test = testOf(c.kind, c.written);
        std::fill(test.bytes.begin() + 2 + std::strlen(c.written), test.bytes.begin() + 43, std::uint8_t(0xFF));
        EXPECT_EQ(c.task, test.getTask()) << c.written;
    }
}

TEST(DefInstrTest, EnergyFiveJoulesAtFivePercent)
{
    TDefInstr test = testOf('p', "EHC21b");
    test.setEnergyCommand(5, 5);
    EXPECT_EQ(padded("EHC21b\tCHECK ENERGY=  5J+/-05%"), textOf(test));
    EXPECT_EQ(0, test.bytes[43]);
    EXPECT_EQ(5, test.getEnergy());
    EXPECT_EQ(0, test.getEnergyTolerance());
    EXPECT_EQ("CHECK ENERGY=  5J+/-05%", test.getTask());
    EXPECT_EQ('D', test.bytes[0]) << "the designator is never touched";
}

TEST(DefInstrTest, ChargeTimeFillsTheTextExactly)
{
    TDefInstr test = testOf('p', "TK21d");
    test.setChargeCommand(360, 20, 99);
    EXPECT_EQ("TK21d\tCHECK ENERGY=360J+/-20%, TIME<99sec", textOf(test));
    EXPECT_EQ(0, test.bytes[43]);
    EXPECT_EQ(360, test.getEnergy());
    EXPECT_EQ(3, test.getEnergyTolerance());
    EXPECT_EQ(99, test.getChargeTime());
    test.setChargeCommand(1, 5, 7);
    EXPECT_EQ(padded("TK21d\tCHECK ENERGY=  1J+/-05%, TIME<07sec"), textOf(test));
    EXPECT_EQ(7, test.getChargeTime());
}

TEST(DefInstrTest, PacerPulseAtItsLimits)
{
    TDefInstr test = testOf('p', "PT");
    test.setPulseCommand(250, 10, 220, 9);
    EXPECT_EQ(padded("PT\tCHECK AMPL=250mA+/-10%,RATE=220+/-9PPM"), textOf(test));
    EXPECT_EQ(250, test.getAmplitude());
    EXPECT_EQ(1, test.getAmplitudeTolerance());
    EXPECT_EQ(220, test.getRate());
    EXPECT_EQ(8, test.getRateTolerance());
    EXPECT_EQ(2, test.getPulseMethod());
    EXPECT_EQ("Trailing Edge", test.getWaveName());
}

TEST(DefInstrTest, PacerLoadLetters)
{
    const struct {
        int ohms;
        char letter;
        const char *text;
    } cases[] = {{50, 'A', "SET PACER LOAD=50 OHMS"}, {1500, '^', "SET PACER LOAD=1500 OHMS"}};
    for (const auto &c : cases) {
        TDefInstr test = testOf('C', "XY ");
        test.setPacerLoad(c.ohms);
        EXPECT_EQ(c.letter, test.bytes[5]);
        EXPECT_EQ(padded(std::string("XY ") + c.letter + "\t" + c.text), textOf(test));
        EXPECT_EQ(c.ohms, test.getPacerLoad());
        EXPECT_EQ(c.text, test.getTask());
    }
    TDefInstr test = testOf('C', "XY @");
    EXPECT_EQ(-1, test.getPacerLoad()) << "'@' is below 'A'";
    test.bytes[5] = 'f';
    EXPECT_EQ(-1, test.getPacerLoad());
    test.setPacerLoad(0);
    test.setPacerLoad(5000);
    EXPECT_EQ('f', test.bytes[5]) << "no letter carries these loads";
    EXPECT_EQ(-1, testOf('p', "EHA").getPacerLoad());
}

TEST(DefInstrTest, ReadersOfTextsTheEncodersNeverWrote)
{
    struct Case {
        const char *what;
        TDefInstr test;
        int energy, tolerance, time;
    };
    const Case cases[] = {
        {"tolerance 07", testOf('p', "EHA11a\tCHECK ENERGY=100J+/-07%"), 100, -1, -1},
        {"tolerance 00", testOf('p', "EHA11a\tCHECK ENERGY=100J+/-00%"), 100, -1, -1},
        {"no markers", testOf('p', "EHA11a\tSOMETHING ELSE"), -1, -1, -1},
        {"energy no number", testOf('p', "TA11a\tCHECK ENERGY=1x0J+/-15%, TIME<0"), -1, 2, -1},
        {"marker at the end", testOf('p', "EHA11a\tCHECK ENERGY="), -1, -1, -1},
        {"time 05", testOf('p', "TA11a\tCHECK ENERGY=  5J+/-05%, TIME<05sec"), 5, 0, 5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.energy, c.test.getEnergy()) << c.what;
        EXPECT_EQ(c.tolerance, c.test.getEnergyTolerance()) << c.what;
        EXPECT_EQ(c.time, c.test.getChargeTime()) << c.what;
    }
    EXPECT_EQ(7, cases[0].test.getEnergyTolerancePercent());

    TDefInstr sensitivity = testOf('p', "SEA\tCHECK SENSITIVITY <= abc mV");
    EXPECT_DOUBLE_EQ(2.0, sensitivity.getSensitivity());
    sensitivity.setSensitivityCommand(1.5);
    EXPECT_EQ(padded("SEA\tCHECK SENSITIVITY <= 1.50mV"), textOf(sensitivity));
    EXPECT_DOUBLE_EQ(1.5, sensitivity.getSensitivity());
    EXPECT_DOUBLE_EQ(2.0, testOf('p', "SEA\tCHECK").getSensitivity());

    TDefInstr pulse = testOf('p', "PA\tCHECK AMPL=abc");
    EXPECT_EQ(-1, pulse.getAmplitude());
    EXPECT_EQ(-1, pulse.getAmplitudeTolerance());
    EXPECT_EQ(-1, pulse.getRate());
    EXPECT_EQ(-1, pulse.getRateTolerance());
}

TEST(DefInstrTest, AnUnknownRangeReadsHighAndIsMended)
{
    TDefInstr test = testOf('p', "EXA11a");
    EXPECT_EQ(1, test.getEnergyRange());
    EXPECT_EQ('H', test.bytes[3]);
    test.bytes[3] = 'L';
    EXPECT_EQ(0, test.getEnergyRange());
    TDefInstr pulse = testOf('p', "PX");
    EXPECT_EQ(-1, pulse.getEnergyRange());
    EXPECT_EQ('X', pulse.bytes[3]) << "a test without a range keeps its byte";
}

TEST(DefInstrTest, PromptTextsReplaceTheWholeText)
{
    TDefInstr prompt = testOf('K', "OLD PROMPT\tWITH A TAB");
    const std::string long45 = "CONNECT THE PADDLES TO THE ANALYZER AND WAIT!";
    ASSERT_EQ(45u, long45.size());
    prompt.setTask(long45);
    EXPECT_EQ(long45.substr(0, 41), textOf(prompt));
    EXPECT_EQ(0, prompt.bytes[43]);
    EXPECT_EQ(long45.substr(0, 41), prompt.getTask());
    prompt.setTask("PRESS ENTER");
    EXPECT_EQ(padded("PRESS ENTER"), textOf(prompt));
    EXPECT_EQ("PRESS ENTER", prompt.getTask());
}

TEST(DefInstrTest, SetTaskKeepsTheCodesInFrontOfTheTab)
{
    TDefInstr test = testOf('p', "EHA11a\tCHECK ENERGY=300J+/-20%");
    test.setTask("NEW");
    EXPECT_EQ(padded("EHA11a\tNEW"), textOf(test));
    TDefInstr noTab = testOf('p', "EHA11a");
    noTab.bytes[8] = 0;
    noTab.setTask("NEW");
    EXPECT_EQ(padded("EHA11a\tNEW"), textOf(noTab)) << "a text without a TAB gets one in front of the command";
    // Text past byte 42 is never read: a record without any 0 reads 41 characters.
    TDefInstr full = testOf('K', std::string(41, 'Q'));
    full.bytes[43] = 'Z';
    EXPECT_EQ(std::string(41, 'Q'), full.getTask());
}

TEST(DefInstrTest, EveryTypeRoundTrips)
{
    TDefInstr energy = testOf('p', "E");
    energy.setTriggerMode(2);
    energy.setTimer(3);
    energy.setEnergyRange(0);
    energy.setWaveIndex(11);
    energy.setScaleIndex(2);
    energy.setEnergyCommand(200, 15);
    EXPECT_EQ(padded("ELK32d\tCHECK ENERGY=200J+/-15%"), textOf(energy));
    EXPECT_EQ(std::vector<int>({2, 3, 0, 11, 2, 200, 2}),
              std::vector<int>({energy.getTriggerMode(), energy.getTimer(), energy.getEnergyRange(),
                                energy.getWaveIndex(), energy.getScaleIndex(), energy.getEnergy(),
                                energy.getEnergyTolerance()}));
    EXPECT_EQ("Fine VFIB (VFIB2)", energy.getWaveName());
    EXPECT_EQ("x0.5", energy.getScaleName());

    TDefInstr charge = testOf('p', "T");
    charge.setWaveIndex(0);
    charge.setTriggerMode(1);
    charge.setTimer(0);
    charge.setScaleIndex(1); // a caller sets the scale only when a wave plays; the setter itself stores it
    charge.setWaveIndex(0);
    charge.setChargeCommand(150, 10, 30);
    EXPECT_EQ(padded("TA01a\tCHECK ENERGY=150J+/-10%, TIME<30sec"), textOf(charge));
    EXPECT_EQ(0, charge.getWaveIndex());
    EXPECT_EQ("None", charge.getWaveName());
    EXPECT_EQ(-1, charge.getScaleIndex());
    EXPECT_EQ("", charge.getScaleName());

    TDefInstr cardio = testOf('p', "C");
    cardio.setEnergyRange(1);
    cardio.setSyncWave(1);
    cardio.setWaveBank(1);
    cardio.setWaveIndex(1);
    cardio.setScaleIndex(0);
    cardio.setTimer(1);
    cardio.setCardioCommand(50, 5);
    EXPECT_EQ(padded("CHRDB1b\tCHECK SYNC & ENERGY= 50J+/-05%"), textOf(cardio));
    EXPECT_EQ(std::vector<int>({1, 1, 1, 1, 0, 1, 50, 0}),
              std::vector<int>({cardio.getEnergyRange(), cardio.getSyncWave(), cardio.getWaveBank(),
                                cardio.getWaveIndex(), cardio.getScaleIndex(), cardio.getTimer(),
                                cardio.getEnergy(), cardio.getEnergyTolerance()}));
    EXPECT_EQ("Fine AFIB (AFIB2)", cardio.getWaveName());
    cardio.setWaveBank(0);
    cardio.setWaveIndex(2);
    EXPECT_EQ("ECG 120 BPM (ECG120)", cardio.getWaveName());
    EXPECT_EQ('D', cardio.bytes[6]);

    TDefInstr refractory = testOf('p', "R");
    refractory.setWaveBank(2);
    refractory.setWaveIndex(1);
    refractory.setScaleIndex(0);
    refractory.setRefractoryCommand(250, 400);
    EXPECT_EQ(padded("RGC1\tCHECK REFRACTORY TIME=250-400 msec"), textOf(refractory));
    EXPECT_EQ(250, refractory.getRefractoryLower());
    EXPECT_EQ(400, refractory.getRefractoryUpper());
    EXPECT_EQ("Haversine Pacer Trigger Pulse, 40 msec", refractory.getWaveName());

    TDefInstr noise = testOf('p', "N");
    noise.setNoiseFrequency(0);
    noise.setNoiseCommand();
    EXPECT_EQ(padded("NB\tCHECK NOISE IMMUNITY >= 6mV"), textOf(noise));
    EXPECT_EQ(0, noise.getNoiseFrequency());
    EXPECT_EQ("50 Hz", noise.getWaveName());

    TDefInstr sensitivity = testOf('p', "S");
    sensitivity.setWaveBank(1);
    sensitivity.setWaveIndex(4);
    sensitivity.setSensitivityCommand(0.02);
    EXPECT_EQ(padded("SFE\tCHECK SENSITIVITY <= 0.02mV"), textOf(sensitivity));
    EXPECT_EQ(4, sensitivity.getWaveIndex());
    EXPECT_EQ("Triangle Pacer Trigger Pulse, 200 msec", sensitivity.getWaveName());

    TDefInstr aed = testOf('p', "AWK1S");
    aed.setScaleIndex(1);
    EXPECT_EQ(std::vector<int>({1, 10, 1, 1}),
              std::vector<int>({aed.getAedType(), aed.getWaveIndex(), aed.getAedShock(), aed.getScaleIndex()}));
    EXPECT_EQ("Fine VFIB (VFIB2)", aed.getWaveName());
    aed.bytes[6] = ' ';
    EXPECT_EQ(2, aed.getAedShock()) << "wave K without 'S': report only";
    TDefInstr check = testOf('p', "AEC");
    EXPECT_EQ(0, check.getAedType());
    EXPECT_EQ(-1, check.getWaveIndex()) << "a check of output energy plays J only";
    EXPECT_EQ("Coarse VFIB (VFIB1)", check.getWaveName());
    check.bytes[4] = 'J';
    EXPECT_EQ(9, check.getWaveIndex());
}

TEST(DefInstrTest, IndexesOutsideTheListsStoreNothing)
{
    // An unselected list (-1) or a stray index leaves the stored letter.
    TDefInstr energy = testOf('p', "EHC21b");
    const auto before = energy.bytes;
    for (const int index : {-1, 12, 40}) {
        energy.setWaveIndex(index);
        energy.setScaleIndex(index);
        energy.setTriggerMode(index);
        energy.setTimer(index);
    }
    EXPECT_EQ(before, energy.bytes);
    TDefInstr refractory = testOf('p', "REB1");
    const auto refractoryBefore = refractory.bytes;
    refractory.setWaveBank(-1);
    refractory.setWaveIndex(2);
    EXPECT_EQ(refractoryBefore, refractory.bytes);
    // Setters of fields a type does not have change nothing.
    TDefInstr prompt = testOf('K', "HELLO");
    const auto promptBefore = prompt.bytes;
    prompt.setEnergyCommand(5, 5);
    prompt.setScaleIndex(0);
    prompt.setPulseMethod(0);
    prompt.setPacerLoad(50);
    EXPECT_EQ(promptBefore, prompt.bytes);
}

TEST(DefInstrTest, CodeLettersOutOfRangeReadMinusOne)
{
    const TDefInstr energy = testOf('p', "EH@97z");
    EXPECT_EQ(std::vector<int>({-1, -1, -1, -1}), std::vector<int>({energy.getWaveIndex(), energy.getScaleIndex(),
                                                                     energy.getTriggerMode(), energy.getTimer()}));
    EXPECT_EQ("", energy.getWaveName());
    const TDefInstr cardio = testOf('p', "CHQBA1a");
    EXPECT_EQ(-1, cardio.getWaveIndex()) << "'A' is no normal sinus rhythm wave";
    const TDefInstr pulse = testOf('p', "PX");
    EXPECT_EQ(-1, pulse.getPulseMethod());
    const TDefInstr noise = testOf('p', "NC");
    EXPECT_EQ(-1, noise.getNoiseFrequency());
    const TDefInstr sensitivity = testOf('p', "SHA");
    EXPECT_EQ(-1, sensitivity.getWaveBank());
    EXPECT_EQ("", sensitivity.getWaveName());
}

TEST(DefInstrTest, PacerWaveCodes)
{
    EXPECT_EQ("SQRP10", TDefInstr::pacerShortCode(0, 0));
    EXPECT_EQ("TRIP40", TDefInstr::pacerShortCode(1, 2));
    EXPECT_EQ("SSQP200", TDefInstr::pacerShortCode(2, 4));
    EXPECT_EQ("", TDefInstr::pacerShortCode(3, 0));
    EXPECT_EQ(-1, TDefInstr::toleranceIndex(7));
    EXPECT_EQ(3, TDefInstr::toleranceIndex(20));
}
