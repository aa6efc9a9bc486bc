#pragma once
// One Defira test: a 44-byte record of the Defira test table ("Data\dfx.dat"), the same bytes in
// memory, in the file and on the wire.
//
//   byte   content
//      0   designator: never read or changed, passed on as it came
//      1   kind: 'K' prompt, 'C' pacer load, 'p' any other test (byte 2 tells which)
//   2-42   code letters, a TAB, the command text; a prompt holds only its text; blank-padded
//     43   0
//
// Code letters (byte: meaning) and the TAB each type's encoder writes:
//   Energy         2 'E', 3 range 'L'/'H', 4 wave 'A'-'K', 5 scale '0'-'3', 6 trigger '0'-'3',
//                  7 timer 'a'-'d', TAB at 8
//   Charge Time    2 'T', 3 wave, 4 scale, 5 trigger, 6 timer, TAB at 7
//   Cardioversion  2 'C', 3 range, 4 sync 'Q'/'R', 5 bank 'B'/'D', 6 wave, 7 scale, 8 timer, TAB at 9
//   Pacer Pulse    2 'P', 3 method 'A'/'L'/'T'/'P', TAB at 4
//   Pacer Load     (kind 'C') 5 load letter: ohms = (letter - 64) x 50, TAB at 6
//   Refractory     2 'R', 3 trigger bank 'E'-'G', 4 pulse 'B'/'C', 5 scale, TAB at 6
//   Noise          2 'N', 3 'A' 60 Hz / 'B' 50 Hz, TAB at 4
//   Sensitivity    2 'S', 3 trigger bank, 4 pulse 'A'-'E', TAB at 5
//   AED            2 'A', 3 'E' check output energy / 'W' waveform analysis, 4 wave, 5 scale,
//                  6 'S' shockable
//
// A scale digit '0' on Energy and Charge Time means no ECG wave plays. Getters give -1 where the
// test's type has no such field or its letter is out of range; setters do nothing then, and an
// index outside its list stores nothing. Values inside the command text are read back from the
// text the encoders write; a reader whose marker is missing gives its default. Nothing reads past
// byte 42.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TDefInstr {
public:
    static constexpr std::size_t Size = 44;
    static constexpr std::size_t TextSize = 41; // bytes 2 to 42
    enum TestType {
        Prompt = 0,
        Energy = 1,
        ChargeTime = 2,
        Cardioversion = 3,
        PacerPulse = 4,
        PacerLoad = 5,
        PacerRefractory = 6,
        PacerNoise = 7,
        PacerSensitivity = 8,
        Aed = 9,
        NoType = 10
    };

    // A cleared record.
    TDefInstr();
    TDefInstr(const TDefInstr &other) = default;
    TDefInstr &operator=(const TDefInstr &other) = default;

    // 00 00 and 42 x 0xFF: what the table holds where it has no test.
    void clear();
    void assign(const TDefInstr &other) { bytes = other.bytes; }

    int getTestType() const;
    std::string getTestTypeName() const;
    // The text after the first TAB (the whole text of a prompt, or when there is no TAB), trimmed.
    std::string getTask() const;
    // Replaces the command text behind the codes (a prompt's whole text); at most 41 characters.
    void setTask(const std::string &text);

    // Energy, Cardioversion: 0 low ('L'), 1 high. Any other byte reads as high and is mended to 'H'.
    int getEnergyRange();
    void setEnergyRange(int range);
    int getWaveIndex() const;
    void setWaveIndex(int index);
    std::string getWaveName() const;
    int getWaveBank() const;
    void setWaveBank(int bank);
    int getScaleIndex() const;
    void setScaleIndex(int index);
    std::string getScaleName() const;
    int getTriggerMode() const;
    void setTriggerMode(int mode);
    int getTimer() const;
    void setTimer(int timer);
    int getSyncWave() const;
    void setSyncWave(int sync);
    int getPulseMethod() const;
    void setPulseMethod(int method);
    // 1 for 60 Hz ('A'), 0 for 50 Hz ('B').
    int getNoiseFrequency() const;
    void setNoiseFrequency(int frequency);
    // 0 No, 1 Yes, 2 Report only.
    int getAedShock() const;
    // 0 check output energy, 1 waveform analysis.
    int getAedType() const;
    // Ohms; also writes the command text.
    int getPacerLoad() const;
    void setPacerLoad(int ohms);

    // Energy, Charge Time, Cardioversion: joules, and the tolerance as an index of tolerances().
    int getEnergy() const;
    int getEnergyTolerance() const;
    // The tolerance percentage as stored, -1 when it is no number.
    int getEnergyTolerancePercent() const;
    void setEnergyCommand(int joules, int tolerancePercent);
    int getChargeTime() const;
    void setChargeCommand(int joules, int tolerancePercent, int seconds);
    void setCardioCommand(int joules, int tolerancePercent);
    // Pacer Pulse: mA and its tolerance index, PPM and its tolerance as a list index (0 for 1 PPM).
    int getAmplitude() const;
    int getAmplitudeTolerance() const;
    int getAmplitudeTolerancePercent() const;
    int getRate() const;
    int getRateTolerance() const;
    void setPulseCommand(int milliamps, int tolerancePercent, int ppm, int ppmTolerance);
    int getRefractoryLower() const;
    int getRefractoryUpper() const;
    void setRefractoryCommand(int lowerMs, int upperMs);
    void setNoiseCommand();
    // mV; 2.0 when the text holds no number.
    double getSensitivity() const;
    void setSensitivityCommand(double millivolts);

    // The lists behind the codes, in code order.
    static const std::vector<std::string> &testTypeNames();
    // "None", then the eleven ECG waves 'A' to 'K'.
    static const std::vector<std::string> &waveNames();
    // Bank 0 ('B', normal sinus rhythm) or 1 ('D', shock advisory).
    static const std::vector<std::string> &cardioWaveNames(int bank);
    static const std::vector<std::string> &cardioBankNames();
    static const std::vector<std::string> &triggerBankNames();
    static const std::vector<std::string> &pulseNames();
    static const std::vector<int> &pulseWidths();
    // "SQRP10": the short code of a trigger bank and pulse letter index ('A' = 0).
    static std::string pacerShortCode(int bank, int pulse);
    static const std::vector<std::string> &scaleNames();
    static const std::vector<std::string> &triggerNames();
    static const std::vector<std::string> &timerNames();
    static const std::vector<std::string> &methodNames();
    static const std::vector<std::string> &aedShockNames();
    static const std::vector<int> &tolerances();
    // The position of percent in tolerances(), -1 when it is none of them.
    static int toleranceIndex(int percent);

    std::array<std::uint8_t, Size> bytes{};

private:
    // Bytes 2 to 42 up to the first 0.
    std::string text() const;
    std::uint8_t at(std::size_t i) const { return bytes[i]; }
    bool isType(std::initializer_list<int> types) const;
    // Byte of the scale digit, wave letter, timer letter or trigger digit for this type; 0 for none.
    std::size_t scaleByte() const;
    std::size_t waveByte() const;
    std::size_t timerByte() const;
    std::size_t triggerByte() const;
    // Stores a TAB at tabAt, then the command text behind it.
    void writeCommand(std::size_t tabAt, const std::string &command);
};
