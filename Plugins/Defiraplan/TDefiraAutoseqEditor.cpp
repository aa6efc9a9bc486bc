/*
 * Fits the shared tester autosequence editor to the Defira plan. The layout's filter puts "All" at
 * entry 0 and test type k-1 at entry k. The table image is cut into 44-byte TDefInstr records, and
 * grid cells, hints, filtering and sorting are all read from those records. Steps are plain slot
 * numbers that move between the work record and steps_ through stepsOfRecord and storeStepList.
 * Edit Test hands tests_ to the table editor and refills both grids once that editor is gone.
 */
#include "Plugins/Defiraplan/TDefiraAutoseqEditor.h"

#include "Plugins/Defiraplan/DefiraGridLayout.h"
#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Defiraplan/TDefiraTableEditor.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"
#include "Platform/TIniFile.h"

#include <algorithm>

TesterEditorLayout defiraEditorLayout()
{
    TesterEditorLayout layout;
    layout.formName = "DefiraAutoseqEditor";
    layout.caption = "Defira Autosequence Editor";
    layout.tablePanelCaption = "Defira Test Table";
    layout.editTestName = "tbEditInstr";
    layout.addName = "tbAdd";
    layout.removeName = "tbRemove";
    layout.removeCaption = "Remove Test";
    layout.filterHint = "Filter Tests By Test Type";
    layout.filterItems = {"All"};
    // The type names follow "All", so filter index k stands for test type k-1, as testShown reads
    // it.
    for (const std::string &name : TDefInstr::testTypeNames())
        layout.filterItems.push_back(name);
    layout.testColumns = {"Test No.", "Test Type", "Task", "Wave", "Wave Scale"};
    layout.stepColumns = {"Step", "Test No.", "Test Type", "Task", "Wave", "Wave Scale"};
    layout.fixedEnds = false;
    layout.hasChannels = false;
    // Caps the step list at the record's step-word count.
    layout.maxSteps = TDefAutoSeq::StepWords;
    layout.printHeading = "KV480 Defira Autosequence #";
    layout.helpTopic = "Stepplan.html";
    layout.defaultTitle1 = "GENERIC DEFIB";
    layout.defaultTitle2 = "QUICK DEFIB TEST";
    return layout;
}

TDefiraAutoseqEditor::TDefiraAutoseqEditor(QWidget *owner, const TesterInstrument &instrument, TesterRecord *record,
                                           int sequenceNumber)
    : TTesterAutoseqEditor(owner, instrument, defiraEditorLayout(), record, sequenceNumber)
{
    initialise();
    // A first opening has no stored column widths: the columns fit their texts.
    kv::TIniFile ini(settingsPath_);
    for (TkvStringGrid *grid : {sgInstr, sgAutoSeq})
        loadGridLayout(*grid, ini);
}

// --- table ---------------------------------------------------------------------------------------

void TDefiraAutoseqEditor::clearTable()
{
    tests_.clear();
}

void TDefiraAutoseqEditor::takeTable(const std::vector<std::uint8_t> &image)
{
    clearTable();
    // Only whole records are taken, and at most DefiraTestCount of them. For example, a 1000-byte
    // image gives 22 tests: 22 x 44 = 968 fits, 23 x 44 = 1012 does not.
    for (std::size_t t = 0; t < std::size_t(DefiraTestCount) && (t + 1) * TDefInstr::Size <= image.size(); ++t) {
        TDefInstr test;
        std::copy_n(image.begin() + std::ptrdiff_t(t * TDefInstr::Size), TDefInstr::Size, test.bytes.begin());
        tests_.push_back(test);
    }
}

QStringList TDefiraAutoseqEditor::cellsOf(int slot) const
{
    // A step can hold a slot past the table's end; it still shows its number, with blank cells.
    if (slot < 0 || slot >= int(tests_.size()))
        return {QString::number(slot + 1), "", "", "", ""};
    const TDefInstr &test = tests_[std::size_t(slot)];
    return {QString::number(slot + 1), kv::fromAnsi(test.getTestTypeName()), kv::fromAnsi(test.getTask()),
            kv::fromAnsi(test.getWaveName()), kv::fromAnsi(test.getScaleName())};
}

QStringList TDefiraAutoseqEditor::testCells(int index) const
{
    return cellsOf(index);
}

std::string TDefiraAutoseqEditor::testHint(int index) const
{
    return tests_.at(std::size_t(index)).getTask();
}

bool TDefiraAutoseqEditor::testShown(int index, int filterIndex) const
{
    // Filter 0 shows every test; any other filter matches the test type one below it.
    return filterIndex == 0 || tests_.at(std::size_t(index)).getTestType() == filterIndex - 1;
}

bool TDefiraAutoseqEditor::sortItem(int col, int index, TkvSort &item, TkvSortLess &less) const
{
    const TDefInstr &test = tests_.at(std::size_t(index));
    switch (col) {
    case 0: return sortByNumber(index, index, item, less);
    case 1: return sortByText(test.getTestTypeName(), index, item, less);
    case 2: return sortByText(test.getTask(), index, item, less);
    case 3: return sortByText(test.getWaveName(), index, item, less);
    // The scale column sorts by scale index, not by its displayed name.
    case 4: return sortByNumber(test.getScaleIndex(), index, item, less);
    default: return false;
    }
}

// --- steps ---------------------------------------------------------------------------------------

QStringList TDefiraAutoseqEditor::stepCells(int position) const
{
    // A step row is its test's cells with the step position in front.
    QStringList cells = cellsOf(int(steps_.at(std::size_t(position))));
    cells.prepend(QString::number(position + 1));
    return cells;
}

std::string TDefiraAutoseqEditor::stepHint(int position) const
{
    const unsigned slot = steps_.at(std::size_t(position));
    // A slot beyond the table gives no hint instead of throwing.
    return slot < tests_.size() ? tests_[slot].getTask() : std::string();
}

testersteps::StepList TDefiraAutoseqEditor::stepsOfRecord(const TDefAutoSeq &record)
{
    testersteps::StepList steps;
    for (int i = 0; i < record.getStepCount(); ++i)
        steps.push_back(unsigned(record.getStep(i)));
    return steps;
}

void TDefiraAutoseqEditor::storeStepList(const testersteps::StepList &steps, TDefAutoSeq &record)
{
    // Every word is zeroed first, so a shorter list leaves no slots from the old one behind.
    for (int i = 0; i < TDefAutoSeq::StepWords; ++i)
        record.setWord(i, 0);
    for (std::size_t i = 0; i < steps.size() && i < std::size_t(TDefAutoSeq::StepWords); ++i)
        record.setStep(int(i), int(steps[i]));
}

void TDefiraAutoseqEditor::loadSteps()
{
    steps_ = stepsOfRecord(workRecordAs<TDefAutoSeq>());
}

void TDefiraAutoseqEditor::storeSteps()
{
    // The change is made on a copy and handed back through keepWorkRecord rather than written in
    // place.
    TDefAutoSeq copy = workRecordAs<TDefAutoSeq>();
    storeStepList(steps_, copy);
    keepWorkRecord(copy);
}

void TDefiraAutoseqEditor::editTests(int testNumber)
{
    {
        // The inner scope destroys the editor before the grids refill. Its destructor copies its
        // tests into tests_ and writes the table, so the refill shows the edits.
        TDefiraTableEditor editor(this, &tests_, &testNumber);
        kv::showModal(editor);
    }
    fillInstrGrid();
    fillAutoSeqGrid();
}
