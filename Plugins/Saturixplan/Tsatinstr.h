#pragma once
// One Saturix test: a 44-byte entry of the Saturix test table ("Data\sin.dat"), the same bytes in
// memory, in the file and on the wire.
//
//   byte   content
//      0   designator: never read or changed, passed on as it came
//      1   kind: 'o' pulse-oximeter test, 'E' sensor electrical test
//   2-42   kind 'o': code letters, a TAB, the task text; kind 'E': the task text; blank-padded
//     43   0
//
// Code letters of a kind-'o' test (byte: meaning):
//   Simulation             2 'S', 3 SpO2 '1'-'6', 4 rate 'a'-'x', 5 pulse 'A'-'M', 6 motion '0'-'4'
//   SpO2 alarm             2 'A', 3 'S', 4 patient '1'-'2', 5 SpO2 '1'-'6'
//   Heart rate alarm       2 'A', 3 'R', 4 patient, 5 rate 'a'-'x'
//   Low signal alarm       2 'A', 3 'L', 4 patient, 5 signal 'F'-'M'
//   Motion artifact alarm  2 'A', 3 'M', 4 patient, 5 pulse 'A'-'M', 6 artifact '1'-'3'
//
// A code getter gives its letter less the list's first code, unchecked: a letter outside the list
// gives an index outside it, and callers show no selection for it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Tsatinstr {
public:
    static constexpr std::size_t Size = 44;
    enum TestType { Simulation, Spo2Alarm, RateAlarm, SignalAlarm, MotionAlarm, SensorElectrical, Unknown };

    Tsatinstr() = default;
    Tsatinstr(const Tsatinstr &other) = default;
    Tsatinstr &operator=(const Tsatinstr &other) = default;
    ~Tsatinstr();

    void clear();
    Tsatinstr &assign(const Tsatinstr &other);

    int getTestType() const;
    std::string getTestTypeName() const;
    std::string getTask() const;
    void setTask(const std::string &task);

    int getSimSpo2() const { return code(3, '1'); }
    void setSimSpo2(int index) { setCode(3, '1', index); }
    int getSimRate() const { return code(4, 'a'); }
    void setSimRate(int index) { setCode(4, 'a', index); }
    int getSimPulse() const { return code(5, 'A'); }
    void setSimPulse(int index) { setCode(5, 'A', index); }
    int getSimMotion() const { return code(6, '0'); }
    void setSimMotion(int index) { setCode(6, '0', index); }
    int getPatient() const { return code(4, '1'); }
    void setPatient(int index) { setCode(4, '1', index); }
    int getSpo2Alarm() const { return code(5, '1'); }
    void setSpo2Alarm(int index) { setCode(5, '1', index); }
    int getRateAlarm() const { return code(5, 'a'); }
    void setRateAlarm(int index) { setCode(5, 'a', index); }
    int getSignalAlarm() const { return code(5, 'F'); }
    void setSignalAlarm(int index) { setCode(5, 'F', index); }
    int getMotionPulse() const { return code(5, 'A'); }
    void setMotionPulse(int index) { setCode(5, 'A', index); }
    int getMotionArtifact() const { return code(6, '1'); }
    void setMotionArtifact(int index) { setCode(6, '1', index); }

    // The value lists behind the codes, in code order.
    static const std::vector<int> &spo2Values();
    static const std::vector<int> &rateValues();
    static const std::vector<int> &pulseValues();
    static const std::vector<int> &signalValues();
    static const std::vector<std::string> &motionNames();
    static const std::vector<std::string> &artifactNames();
    static const std::vector<std::string> &patientNames();

    std::array<std::uint8_t, Size> bytes{};

private:
    int code(std::size_t at, char first) const { return int(bytes[at]) - int(static_cast<unsigned char>(first)); }
    void setCode(std::size_t at, char first, int index) { bytes[at] = std::uint8_t(first + index); }
    // Bytes 2 to 42 up to the first 0.
    std::string text() const;
};
