// The Perfuva autosequence editor and test table editor as the screenshot program shows them, on a
// test table written for them.

#include "Components/kvcomp/TkvStringGrid.h"
#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaplanFrame.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QFile>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

using kvshots::framed;
using kvshots::Stage;

// The texts of the table's head slots, before its tests.
const char *const Heads[] = {"CONNECT CHANNEL A", "CONNECT CHANNELS A-B", "CONNECT CHANNELS A-C",
                             "CONNECT CHANNELS A-D", "PERFUVA TESTS COMPLETE"};

// A test table of every kind of test in Data\pfv.dat: four one-channel tests of each type, then
// two-channel ones.
void writeTestTable()
{
    // The head slots come first: TableOffset / TestTableSlotSize slots that hold no test. Each
    // Heads text then goes into the next of the first five slots from byte 2 on, with a 0 after it
    // and the rest of that slot left 0xFF.
    std::vector<std::uint8_t> table = emptyTestTable(TPerfuvaTableEditor::TableOffset / TestTableSlotSize);
    for (std::size_t k = 0; k < std::size(Heads); ++k) {
        std::uint8_t *text = table.data() + k * TestTableSlotSize + 2;
        std::memcpy(text, Heads[k], std::strlen(Heads[k]));
        text[std::strlen(Heads[k])] = 0;
    }
    std::vector<TPerInstr> tests;
    for (int n = 0; n < 50; ++n) {
        TPerInstr test;
        // n % 4 cycles through the four types, and n < 16 makes tests 0 to 15 four one-channel
        // tests of each type; the other 34 are two-channel.
        const int type = n % 4;
        test.setType(type);
        test.setChannels(n < 16 ? 1 : 2);
        // PCA tests take 1800 and the set texts "1.5" and "10". The others take 720, "10 + n" and
        // "2"; for example, n = 5 gives "15".
        test.setTestTime(type == TPerInstr::PCA ? 1800 : 720);
        test.setSetText(type == TPerInstr::PCA ? "1.5" : std::to_string(10 + n), type == TPerInstr::PCA ? "10" : "2");
        // Occlusion tests get the fixed check "15.0" and "psi". The others get n-based texts; for
        // example, n = 5 gives "14.5" and "15.5".
        if (type == TPerInstr::Occlusion)
            test.setCheckText("15.0", "psi");
        else
            test.setCheckText(std::to_string(9 + n) + ".5", std::to_string(10 + n) + ".5");
        tests.push_back(test);
    }
    // The test images go right after the head slots, and the whole table is written to
    // Data/pfv.dat under the current directory; if the file cannot be opened, nothing is written
    // and no error is given.
    const std::vector<std::uint8_t> image = TPerfuvaTableEditor::tableImage(tests);
    table.insert(table.end(), image.begin(), image.end());
    QFile file("Data/pfv.dat");
    if (file.open(QIODevice::WriteOnly))
        file.write(reinterpret_cast<const char *>(table.data()), qint64(table.size()));
}

// The table is written first so the editor finds it. setTest(1 + 2n, n) places test n in words 1 +
// 2n and 2 + 2n, over the closing head word the constructor set; the closing head then follows.
// With tests = 11, words 1 to 22 hold tests 0 to 10 and word 23 holds slot 4, the last of the 24
// words.
QPixmap autoseqEditor(int tests)
{
    writeTestTable();
    TPerAutoSeq record;
    record.setTitles("INFUSION CHECK", "BAY 2");
    for (int n = 0; n < tests; ++n)
        record.setTest(1 + 2 * n, n);
    record.setStep(1 + 2 * tests, 4);
    // The editor gets a pointer to this local copy of the 88 bytes, which stays alive until the
    // pixmap is taken.
    TesterRecord bytes(record.bytes.begin(), record.bytes.end());
    TPerfuvaAutoseqEditor editor(nullptr, perfuvaInstrument(), &bytes, 4);
    return framed(editor);
}

// Selecting the grid row and showing the test sets up the view; with editing, the edit button's
// handler also runs before the capture.
QPixmap tableEditor(int test, bool editing)
{
    writeTestTable();
    TPerfuvaTableEditor editor(nullptr);
    editor.sgTestTable->setRow(test);
    editor.showTest(test);
    if (editing)
        editor.tbEditClick();
    return framed(editor);
}

// Each view pairs the name it is saved under with a builder, which ignores the Stage it is given.
std::vector<kvshots::View> views()
{
    return {
        {"TPerfuvaAutoseqEditor", [](Stage &) { return autoseqEditor(0); }},
        {"TPerfuvaAutoseqEditor-ElevenTests", [](Stage &) { return autoseqEditor(11); }},
        {"TPerfuvaTableEditor-Rate", [](Stage &) { return tableEditor(1, false); }},
        {"TPerfuvaTableEditor-PCA", [](Stage &) { return tableEditor(3, false); }},
        {"TPerfuvaTableEditor-Occlusion", [](Stage &) { return tableEditor(4, false); }},
        {"TPerfuvaTableEditor-RateEditing", [](Stage &) { return tableEditor(1, true); }},
        {"TPerfuvaTableEditor-PCAEditing", [](Stage &) { return tableEditor(3, true); }},
        {"TPerfuvaTableEditor-OcclusionEditing", [](Stage &) { return tableEditor(4, true); }},
    };
}

// The registration is made at static initialisation and hands views to the registry.
const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
