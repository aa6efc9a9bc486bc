// The Saturix autosequence editor and test table editor as the screenshot program shows them, on a
// test table written for them and the pulse oximeter models of the Saturixplan fixture.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Plugins/Saturixplan/SaturixTestTable.h"
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QComboBox>
#include <cstring>
#include <iterator>

namespace {

using kvshots::framed;
using kvshots::Stage;

// One test of every kind, then Simulation tests.
void writeSampleTable()
{
    struct Sample {
        char kind;
        const char *codes;
        const char *task;
    };
    const Sample samples[] = {{'o', "S1eA0\t", "CHECK SPO2=95-99%,RATE=59-61 BPM"},
                              {'o', "AS13\t", "TEST SPO2 ALARM: ADULT 97%->90%"},
                              {'o', "AR2x\t", "TEST RATE ALARM: NEONATE 145->250BPM"},
                              {'o', "AL2F\t", "TEST LOW SIGNAL ALM: NEONATE 40->10%"},
                              {'o', "AM2A1\t", "TEST ARTIFACT ALM: NEONATE MOVEMENT"},
                              {'E', "", "CHECK SENSOR LEADS"}};
    std::vector<Tsatinstr> tests(63);
    for (std::size_t t = 0; t < tests.size(); ++t) {
        const Sample sample = t < std::size(samples) ? samples[t] : Sample{'o', "S1eA0\t", "CHECK SPO2=97%,RATE=60 BPM"};
        tests[t].bytes[1] = std::uint8_t(sample.kind);
        std::memcpy(&tests[t].bytes[2], sample.codes, std::strlen(sample.codes));
        tests[t].setTask(sample.task);
    }
    writeTestTable(tests);
}

// The autosequence editor on six steps, Automatic with a fixture model or Manual.
QPixmap autoseqEditor(bool manual)
{
    writeSampleTable();
    Tsatautoseq record;
    record.setWord(0, manual ? 0x8001 : 0x8002);
    record.setTitles("WARD 4", "BED 12");
    for (int t = 0; t < 6; ++t)
        record.setStep(t + 1, std::uint16_t(t));
    const int n = 1;
    TSaturixAutoseqEditor editor(nullptr, &record, &n);
    editor.cbPulseOx->setCurrentIndex(1);
    return framed(editor);
}

// The test table editor on a test of each kind (its page), editing the third.
QPixmap tableEditor(int row)
{
    writeSampleTable();
    TSaturixTableEditor editor(nullptr);
    editor.sgTestTable->setRow(row);
    if (row == 3)
        editor.setEditMode();
    return framed(editor);
}

std::vector<kvshots::View> views()
{
    return {
        {"TSaturixAutoseqEditor-Automatic", [](Stage &) { return autoseqEditor(false); }},
        {"TSaturixAutoseqEditor-Manual", [](Stage &) { return autoseqEditor(true); }},
        {"TSaturixTableEditor-Simulation", [](Stage &) { return tableEditor(1); }},
        {"TSaturixTableEditor-SpO2Alarm", [](Stage &) { return tableEditor(2); }},
        {"TSaturixTableEditor-HeartRateAlarm-Editing", [](Stage &) { return tableEditor(3); }},
        {"TSaturixTableEditor-LowSignalAlarm", [](Stage &) { return tableEditor(4); }},
        {"TSaturixTableEditor-MotionArtifactAlarm", [](Stage &) { return tableEditor(5); }},
        {"TSaturixTableEditor-SensorElectrical", [](Stage &) { return tableEditor(6); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views, {{"Saturixplan/Data", "Data"}}};

} // namespace
