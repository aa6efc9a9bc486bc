// The default task texts of the Saturix tests and the tolerances read back from a Simulation task.

#include "Plugins/Saturixplan/SaturixTaskText.h"

#include <gtest/gtest.h>

TEST(TaskTextTest, SimulationTasks)
{
    struct Case {
        int spo2, spo2Tol, rate, rateTol, amplitude;
        const char *motion;
        std::string task;
    };
    const Case cases[] = {
        {97, 2, 60, 1, 100, "Off", "CHECK SPO2=95-99%,RATE=59-61 BPM"},
        {97, 2, 60, 1, 10, "Off", "CHECK SPO2=95-99%,RATE=60,AMP=10%"},
        {97, 2, 60, 1, 100, "Tremor", "CHECK SPO2=97%,RATE=60,(TREMOR)"},
        {97, 0, 60, 0, 30, "Off", "CHECK SPO2=97%,RATE=60 BPM"},
        {90, 1, 20, 3, 20, "Off", "CHECK SPO2=89-91%,RATE=20,AMP=20%"},
        {97, 3, 250, 3, 100, "Off", "CHECK SPO2=94-100%,RATE=247-253 BPM"},
        {97, 3, 250, 3, 20, "Off", "CHECK SPO2=94-100%,RATE=250,AMP=20%"},
        {55, 0, 40, 0, 100, "Spike", "CHECK SPO2=55%,RATE=40,(SPIKE)"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.task, simulationTask(c.spo2, c.spo2Tol, c.rate, c.rateTol, c.amplitude, c.motion)) << c.task;
    EXPECT_EQ(35u, simulationTask(97, 3, 250, 3, 100, "Off").size()) << "the longest fill the task box";
    EXPECT_EQ(35u, simulationTask(97, 3, 250, 3, 20, "Off").size());
}

TEST(TaskTextTest, AlarmTasks)
{
    EXPECT_EQ("TEST SPO2 ALARM: ADULT 97%->90%", spo2AlarmTask(true, "90%"));
    EXPECT_EQ("TEST SPO2 ALARM: NEONATE 93%->55%", spo2AlarmTask(false, "55%"));
    EXPECT_EQ("TEST RATE ALARM: ADULT 72->60BPM", rateAlarmTask(true, "60 BPM"));
    EXPECT_EQ("TEST LOW SIGNAL ALM: ADULT 100->10%", signalAlarmTask(true, "10%"));
    EXPECT_EQ("TEST ARTIFACT ALM: ADULT SPIKE", motionAlarmTask(true, "Spike"));
    // The longest texts fill the task box of their test exactly.
    EXPECT_EQ(36u, rateAlarmTask(false, "250 BPM").size());
    EXPECT_EQ(36u, signalAlarmTask(false, "10%").size());
    EXPECT_EQ(35u, motionAlarmTask(false, "Movement").size());
}

TEST(TaskTextTest, TolerancesAreReadBackFromTheTask)
{
    struct Case {
        std::string task;
        const char *key;
        int value;
        int tolerance;
    };
    const Case cases[] = {
        {"CHECK SPO2=95-99%,RATE=59-61 BPM", "SPO2=", 97, 2},
        {"CHECK SPO2=95-99%,RATE=59-61 BPM", "RATE=", 60, 1},
        {"CHECK SPO2=97%,RATE=60 BPM", "SPO2=", 97, 0},
        {"CHECK SPO2=94-100%,RATE=247-253 BPM", "RATE=", 250, 3},
        {"CHECK SPO2=90%", "SPO2=", 97, 0},
        {"CHECK SPO2=", "SPO2=", 97, 0},
        {"MY OWN TEXT", "RATE=", 60, 0},
        {"ABCD58X", "RATE=", 60, 2},
        {"SPO2=-3", "SPO2=", 0, 3},
        {"", "SPO2=", 97, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.tolerance, taskTolerance(c.task, c.key, c.value)) << c.task << " " << c.key;
}
