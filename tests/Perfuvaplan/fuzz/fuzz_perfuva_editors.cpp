// Any bytes as a Perfuva autosequence and as Perfuva tests, through what the editors do with them:
// the step list read from the record and written back, and the table editor's grid and edit panel
// (offscreen) showing the tests.

#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Perfuvaplan/TPerInstr.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void stepsRoundTrip(const std::uint8_t *data, std::size_t size)
{
    TPerAutoSeq record;
    record.clear();
    std::copy_n(data, std::min(size, TPerAutoSeq::Size), record.bytes.begin());
    const testersteps::StepList steps = TPerfuvaAutoseqEditor::stepsOfRecord(record);
    check(steps.size() >= 2 && steps.size() <= 13);
    check(steps.front() <= 3 && steps.back() == 4);
    for (std::size_t p = 1; p + 1 < steps.size(); ++p)
        check(steps[p] <= 49);

    // Written and read again, a step list is what it was, and the port and titles are untouched.
    TPerAutoSeq stored = record;
    TPerfuvaAutoseqEditor::storeStepList(steps, stored);
    check(TPerfuvaAutoseqEditor::stepsOfRecord(stored) == steps);
    check(std::equal(record.bytes.begin(), record.bytes.begin() + 38, stored.bytes.begin()));
    check(record.portWord() == stored.portWord());
}

void showTests(const std::uint8_t *data, std::size_t size)
{
    // Fewer than 50 tests: a list the editor shows but never writes back.
    std::vector<TPerInstr> tests;
    for (std::size_t at = 0; at < size && tests.size() < 4; at += TPerInstr::Size) {
        TPerInstr test;
        std::copy_n(data + at, std::min(size - at, TPerInstr::Size), test.bytes.begin());
        tests.push_back(test);
    }
    if (tests.empty())
        return;
    const std::vector<TPerInstr> given = tests;
    {
        TPerfuvaTableEditor editor(nullptr, &tests, 1);
        for (int row = 1; row <= int(given.size()); ++row) {
            editor.sgTestTable->setRow(row);
            editor.showTest(row);
            check(editor.lblTestNumber->text() == "Test No. " + QString::number(row));
        }
        editor.applyTest();
    }
    check(tests.size() == given.size());
    for (std::size_t i = 0; i < tests.size(); ++i)
        check(tests[i].bytes == given[i].bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_perfuva_editors";
    static char *argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The editors keep their settings beside the program: here, a folder of their own.
        const QString dir = QDir::tempPath() + "/fuzz_perfuva_editors";
        QDir().mkpath(dir + "/Data");
        kv::setProgramDir(dir.toStdString());
        kv::setMessageBoxHandler([](const kv::MessageBoxCall &) { std::abort(); return 0; });
        return std::make_unique<QApplication>(argc, argv);
    }();
    stepsRoundTrip(data, size);
    showTests(data, size);
    return 0;
}
