#pragma once
// What the two Saturix editor form tests share: a program folder holding a "Data\sin.dat" with 63
// known tests and set-up entries, and the pulse oximeter fixture files when asked for.

#include "Plugins/Saturixplan/Tsatinstr.h"
#include "tests/support/TempDirTest.h"

#include <string>
#include <vector>

namespace saturixtest {

// A Simulation test: SpO2, rate, pulse and motion indexes, then the task.
Tsatinstr simulationTest(int spo2, int rate, int pulse, int motion, const std::string &task);
// An alarm test of kind letter ('S', 'R', 'L' or 'M') with patient and level indexes.
Tsatinstr alarmTest(char kind, int patient, int level, const std::string &task, int artifact = 0);
Tsatinstr sensorTest(const std::string &task);

// 120 entries: entries 0 to 12 and 76 to 119 a byte pattern, entries 13 to 75 the tests given (the
// rest Simulation tests "TEST n").
std::string testTable(const std::vector<Tsatinstr> &firstTests = {});
std::string entryOf(const std::string &table, int entry);

class EditorTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;
    // Copies both pulse oximeter fixture files into Data.
    void addFirmwareFiles() const;
};

} // namespace saturixtest
