/*
 * Builds the Saturix fixture data. It makes single 44-byte test entries of the simulation, alarm
 * and sensor kinds, and a whole table with 63 such entries after its leading entries. It also sets
 * up a Data folder in each test's temporary directory, plus the firmware fixture files. Tests
 * write the table to Data/sin.dat, then compare the file with it or with entryOf slices to see
 * which entries an editor rewrote.
 */
#include "tests/Saturixplan/EditorFixture.h"

#include <QDir>
#include <QFile>

namespace saturixtest {

Tsatinstr simulationTest(int spo2, int rate, int pulse, int motion, const std::string &task)
{
    Tsatinstr test;
    test.bytes[0] = 0x55;
    test.bytes[1] = 'o';
    test.bytes[2] = 'S';
    test.setSimSpo2(spo2);
    test.setSimRate(rate);
    test.setSimPulse(pulse);
    test.setSimMotion(motion);
    test.bytes[7] = '\t';
    test.setTask(task);
    return test;
}

Tsatinstr alarmTest(char kind, int patient, int level, const std::string &task, int artifact)
{
    Tsatinstr test;
    test.bytes[1] = 'o';
    test.bytes[2] = 'A';
    test.bytes[3] = std::uint8_t(kind);
    test.setPatient(patient);
    // 'S', 'R' and 'L' each set their own level; every other kind, 'M' included, stores the level
    // through setMotionPulse.
    switch (kind) {
    case 'S': test.setSpo2Alarm(level); break;
    case 'R': test.setRateAlarm(level); break;
    case 'L': test.setSignalAlarm(level); break;
    default: test.setMotionPulse(level); break;
    }
    test.setMotionArtifact(artifact);
    // For 'M' the tab goes at byte 7; for any other kind it goes at byte 6.
    test.bytes[kind == 'M' ? 7 : 6] = '\t';
    test.setTask(task);
    return test;
}

Tsatinstr sensorTest(const std::string &task)
{
    Tsatinstr test;
    test.bytes[1] = 'E';
    test.setTask(task);
    return test;
}

std::string testTable(const std::vector<Tsatinstr> &firstTests)
{
    std::string table(5280, '\0');
    // The filler is i * 13 % 251 + 1, which always falls in 1 to 251. No entry outside the tests
    // is zero, and a byte rewritten by mistake shows in a comparison.
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = char(i * 13 % 251 + 1);
    // Entries 13 to 75 hold the 63 tests. Those passed in come first, then generated simulations
    // named "TEST n" after their position.
    for (std::size_t t = 0; t < 63; ++t) {
        const Tsatinstr test = t < firstTests.size() ? firstTests[t]
                                                     : simulationTest(0, 4, 0, 0, "TEST " + std::to_string(t + 1));
        table.replace((13 + t) * 44, 44, std::string(test.bytes.begin(), test.bytes.end()));
    }
    return table;
}

std::string entryOf(const std::string &table, int entry)
{
    return table.substr(std::size_t(entry) * 44, 44);
}

void EditorTest::SetUp()
{
    TempDirTest::SetUp();
    // Every test writes into Data, so the folder is made before any test body runs.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
}

void EditorTest::addFirmwareFiles() const
{
    // ASSERT_TRUE in this void helper ends only the helper, so a failed copy is reported but the
    // calling test goes on.
    for (const char *name : {"SaturixVeroFW12.dat", "SaturixVeroFW20.dat"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(kvtest::fixturePath(std::string("Saturixplan/Data/") + name)),
                                QString::fromStdString(path(std::string("Data/") + name))));
}

} // namespace saturixtest
