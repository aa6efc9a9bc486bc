#pragma once
// The default task texts of the Saturix tests, built from the values chosen in the test table
// editor, and the tolerances read back out of a Simulation task. These texts are what the analyzer
// shows the operator, so each is kept here once, character for character.

#include <string>
#include <string_view>

// A Simulation test. spo2Tol and rateTol are the tolerance box indexes: 0 none, 1 to 3 plus or
// minus that much. motion is the artifact name; any case.
//   Off, amplitude 30 or more:  CHECK SPO2=95-99%,RATE=59-61 BPM
//   Off, amplitude below 30:    CHECK SPO2=95-99%,RATE=60,AMP=10%
//   any other artifact:         CHECK SPO2=97%,RATE=60,(TREMOR)
std::string simulationTask(int spo2, int spo2Tol, int rate, int rateTol, int amplitude, std::string_view motion);

// The alarm tests. level is the text of the chosen level item ("90%", "60 BPM", "10%", "Spike").
std::string spo2AlarmTask(bool adult, std::string_view level);
std::string rateAlarmTask(bool adult, std::string_view level);
std::string signalAlarmTask(bool adult, std::string_view level);
std::string motionAlarmTask(bool adult, std::string_view level);

// The tolerance index (1 to 3) of a value written into a task as "KEY=low-high": the number of up
// to three characters behind the first key (0 when it is none), taken from the value; 0 (none) when
// the difference is not 1 to 3. Without the key, characters 5 to 7 of the text are read instead.
int taskTolerance(std::string_view task, std::string_view key, int value);
