// The two Saturix editor forms as a user sees them, on fixture data: nothing clipped, nothing
// overlapping, in both modes of the autosequence editor and on every page of the table editor.

#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "Components/kvcomp/TkvStringGrid.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "tests/Saturixplan/EditorFixture.h"
#include "tests/support/Usability.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace saturixtest;

namespace {

class UsabilityTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        addFirmwareFiles();
        writeFile("Data/sin.dat", testTable({simulationTest(0, 23, 0, 0, "CHECK SPO2=94-100%,RATE=247-253 BPM"),
                                             alarmTest('S', 0, 2, "TEST SPO2 ALARM: ADULT 97%->90%"),
                                             alarmTest('R', 1, 23, "TEST RATE ALARM: NEONATE 145->250BPM"),
                                             alarmTest('L', 1, 0, "TEST LOW SIGNAL ALM: NEONATE 40->10%"),
                                             alarmTest('M', 1, 0, "TEST ARTIFACT ALM: NEONATE MOVEMENT", 0),
                                             sensorTest("CHECK SENSOR LEADS AND CONNECTOR PINS")}));
    }
};

} // namespace

TEST_F(UsabilityTest, TheAutosequenceEditorInBothModes)
{
    Tsatautoseq record;
    record.setWord(0, 0x8002);
    for (int t = 0; t < 6; ++t)
        record.setStep(t + 1, std::uint16_t(t));
    const int n = 1;
    for (const bool manual : {false, true}) {
        TSaturixAutoseqEditor editor(nullptr, &record, &n);
        (manual ? editor.radManual : editor.radAutomatic)->click();
        editor.cbPulseOx->setCurrentIndex(1);
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(editor)) << (manual ? "Manual" : "Automatic");
    }
}

TEST_F(UsabilityTest, TheTableEditorOnEveryPage)
{
    TSaturixTableEditor editor(nullptr);
    for (int row = 1; row <= 6; ++row) {
        editor.sgTestTable->setRow(row);
        if (row == 3)
            editor.setEditMode();
        EXPECT_EQ(row - 1, editor.pgInstrPanel->currentIndex());
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(editor)) << "row " << row;
        editor.setViewMode();
    }
}

// Column widths stored by a program that drew a smaller font (or by a user who narrowed them): the
// test types still show whole in both editors.
TEST_F(UsabilityTest, ALayoutStoredForASmallerFontStillShowsEveryTestType)
{
    std::string ini;
    for (const char *grid : {"sgInstr", "sgAutoSeq", "sgTestTable"})
        ini += std::string("[") + grid + "]\r\nCOL_0_WIDTH=30\r\nCOL_1_WIDTH=60\r\nCOL_2_WIDTH=60\r\n";
    writeFile("saturixplan.ini", ini);
    Tsatautoseq record;
    record.setWord(0, 0x8002);
    for (int t = 0; t < 6; ++t)
        record.setStep(t + 1, std::uint16_t(t));
    const int n = 1;
    TSaturixAutoseqEditor editor(nullptr, &record, &n);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(editor));
    TSaturixTableEditor table(nullptr);
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(table));
}
