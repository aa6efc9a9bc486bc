/*
 * Fits the generic tester autosequence editor to the Perfuva test table and step record. takeTable
 * splits the table image into five head slots and 50 tests, and the grid callbacks take cells,
 * hints, filters and sort keys from those tests. stepsOfRecord and storeStepList translate between
 * the record's step words and the step list the base class edits. The first step is the channel
 * head, which the channel list both follows (showTitles) and sets (cbChannelsChange); the last is
 * always the closing slot. Editing tests opens the table editor on this object's own test vector.
 */
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"

#include "Plugins/Perfuvaplan/RecordFields.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"

#include "Components/kvcomp/TkvStringGrid.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"

#include <QComboBox>
#include <algorithm>

TesterEditorLayout perfuvaEditorLayout()
{
    TesterEditorLayout layout;
    layout.formName = "PerfuvaAutoseqEditor";
    layout.caption = "Perfuva Autosequence Editor";
    layout.tablePanelCaption = "Perfuva Test Table";
    layout.filterItems = {"All", "Rate", "Volume", "PCA", "Occlusion"};
    layout.testColumns = {"Test No.", "Test Type", "Channels", "Task"};
    layout.stepColumns = {"Step", "Test No.", "Test Type", "Channels", "Task"};
    layout.fixedEnds = true;
    layout.hasChannels = true;
    // Matches what storeStepList can store in 24 step words: the head, 11 tests and the closing
    // slot.
    layout.maxSteps = 13;
    layout.printHeading = "KV480 Perfuva Autosequence #";
    layout.helpTopic = "Stepplan.html";
    layout.fitColumnsToTexts = true;
    return layout;
}

TPerfuvaAutoseqEditor::TPerfuvaAutoseqEditor(QWidget *owner, const TesterInstrument &instrument,
                                             TesterRecord *record, int sequenceNumber)
    : TTesterAutoseqEditor(owner, instrument, perfuvaEditorLayout(), record, sequenceNumber)
{
    initialise();
    // Runs once after initialise so that the head, the filter and both grids agree with the
    // channel list from the start.
    cbChannelsChange();
}

// --- table ---------------------------------------------------------------------------------------

void TPerfuvaAutoseqEditor::clearTable()
{
    tests_.clear();
    headSlots_.clear();
}

void TPerfuvaAutoseqEditor::takeTable(const std::vector<std::uint8_t> &image)
{
    clearTable();
    // The image must reach past the five head slots and 50 two-slot tests, which is 105 slots of
    // 44 bytes or 4620 bytes; a shorter image leaves the table empty.
    if (image.size() < (HeadSlots + 2 * TestCount) * SlotSize)
        return;
    for (int k = 0; k < HeadSlots; ++k) {
        std::array<std::uint8_t, SlotSize> slot{};
        std::copy_n(image.begin() + std::ptrdiff_t(k * SlotSize), SlotSize, slot.begin());
        headSlots_.push_back(slot);
    }
    for (int n = 0; n < TestCount; ++n) {
        TPerInstr test;
        // Test n takes slots 5 + 2n and 6 + 2n, 88 bytes from byte (5 + 2n) * 44, so test 0 starts
        // at byte 220.
        std::copy_n(image.begin() + std::ptrdiff_t((HeadSlots + 2 * n) * SlotSize), TPerInstr::Size,
                    test.bytes.begin());
        test.getChannels(); // a byte that is no channel digit reads, and stays, as channel 1
        tests_.push_back(test);
    }
}

std::string TPerfuvaAutoseqEditor::headText(unsigned slot) const
{
    if (slot >= headSlots_.size())
        return {};
    // Starting at byte 2 skips the slot's designator and op code.
    return trimText(kv::beforeUnwritten(trimmedField(headSlots_[slot].data() + 2, SlotSize - 2)));
}

QStringList TPerfuvaAutoseqEditor::testCells(int index) const
{
    // getChannels may write the channel byte, so this const method works on a copy.
    TPerInstr test = tests_.at(std::size_t(index));
    return {QString::number(index + 1), kv::fromAnsi(test.getTypeName()), QString::number(test.getChannels()),
            kv::fromAnsi(test.getTask())};
}

std::string TPerfuvaAutoseqEditor::testHint(int index) const
{
    return tests_.at(std::size_t(index)).getTask();
}

bool TPerfuvaAutoseqEditor::testShown(int index, int filterIndex) const
{
    TPerInstr test = tests_.at(std::size_t(index));
    // Only tests whose channel count equals the selected one are listed.
    const int channels = cbChannels->currentIndex() + 1;
    if (test.getChannels() != channels)
        return false;
    // Filter item 0 is All and items 1 to 4 follow the Type order, so the filter index minus one
    // is the type.
    return filterIndex == 0 || test.getType() == filterIndex - 1;
}

bool TPerfuvaAutoseqEditor::sortItem(int col, int index, TkvSort &item, TkvSortLess &less) const
{
    TPerInstr test = tests_.at(std::size_t(index));
    switch (col) {
    case 0: return sortByNumber(index, index, item, less);
    case 1: return sortByText(test.getTypeName(), index, item, less);
    case 2: return sortByNumber(test.getChannels(), index, item, less);
    case 3: return sortByText(test.getTask(), index, item, less);
    default: return false;
    }
}

// --- steps ---------------------------------------------------------------------------------------

QStringList TPerfuvaAutoseqEditor::stepCells(int position) const
{
    const QString step = QString::number(position + 1);
    const unsigned value = steps_.at(std::size_t(position));
    // The first and last steps are slots, not tests, so only the slot's text is shown.
    if (position == 0 || position + 1 == int(steps_.size()))
        return {step, "", "", "", kv::fromAnsi(headText(value))};
    // A step naming a test the table lacks, for example when no table was read, shows only its
    // number.
    if (value >= tests_.size())
        return {step, QString::number(value + 1), "", "", ""};
    TPerInstr test = tests_[value];
    return {step, QString::number(value + 1), kv::fromAnsi(test.getTypeName()), QString::number(test.getChannels()),
            kv::fromAnsi(test.getTask())};
}

std::string TPerfuvaAutoseqEditor::stepHint(int position) const
{
    const unsigned value = steps_.at(std::size_t(position));
    if (position == 0 || position + 1 == int(steps_.size()))
        return headText(value);
    return value < tests_.size() ? tests_[value].getTask() : std::string();
}

testersteps::StepList TPerfuvaAutoseqEditor::stepsOfRecord(const TPerAutoSeq &record)
{
    const std::uint16_t head = record.word(0);
    testersteps::StepList steps;
    // A head word outside the four channel slots falls back to slot 0, channel 1.
    steps.push_back(head >= TPerAutoSeq::FirstSlotWord && head < TPerAutoSeq::ClosingHeadWord
                        ? unsigned(head - TPerAutoSeq::FirstSlotWord)
                        : 0u);
    for (int i = 1; i < TPerAutoSeq::StepWords && record.word(i) != 0;) {
        const std::uint16_t first = record.word(i);
        if (first == TPerAutoSeq::ClosingHeadWord)
            break;
        const int offset = int(first) - TPerAutoSeq::FirstTestWord;
        // Test n takes the word pair FirstTestWord + 2n and FirstTestWord + 2n + 1. A word that
        // starts no such pair, or whose partner is missing, is dropped on its own, and reading
        // resumes with the next word.
        const bool pairStart = offset >= 0 && offset % 2 == 0 && offset / 2 <= TPerAutoSeq::MaxTest;
        if (pairStart && i + 1 < TPerAutoSeq::StepWords && record.word(i + 1) == first + 1) {
            steps.push_back(unsigned(offset / 2));
            i += 2;
        } else {
            ++i;
        }
    }
    // The closing slot is appended whatever the record held, so every list has at least a head and
    // a closing step.
    steps.push_back(ClosingSlot);
    return steps;
}

void TPerfuvaAutoseqEditor::storeStepList(const testersteps::StepList &steps, TPerAutoSeq &record)
{
    // All words are zeroed first, so a short list leaves zeros after its closing word, and
    // stepsOfRecord stops at the first of them.
    for (int i = 0; i < TPerAutoSeq::StepWords; ++i)
        record.setWord(i, 0);
    if (steps.empty())
        return;
    int word = 0;
    record.setStep(word++, int(steps.front()));
    // Tests go to words 1, 3, 5 and onward while word + 2 stays under StepWords. With 24 words
    // that is 11 tests at words 1 to 21; any further steps are dropped.
    for (std::size_t p = 1; p + 1 < steps.size() && word + 2 < TPerAutoSeq::StepWords; ++p, word += 2)
        record.setTest(word, int(steps[p]));
    // The closing word follows the last test written, at word 23 when all 11 are stored; a list of
    // the head alone writes no closing word.
    if (steps.size() > 1)
        record.setStep(word, int(steps.back()));
}

void TPerfuvaAutoseqEditor::loadSteps()
{
    steps_ = stepsOfRecord(workRecordAs<TPerAutoSeq>());
}

void TPerfuvaAutoseqEditor::storeSteps()
{
    // The record is changed on a copy and handed back whole through keepWorkRecord.
    TPerAutoSeq copy = workRecordAs<TPerAutoSeq>();
    storeStepList(steps_, copy);
    keepWorkRecord(copy);
}

void TPerfuvaAutoseqEditor::showTitles()
{
    TTesterAutoseqEditor::showTitles();
    // The head slot is the channel count minus one, so it picks the channel list item; values
    // above 3 show as the last item.
    cbChannels->setCurrentIndex(steps_.empty() ? 0 : int(std::min(steps_.front(), 3u)));
}

std::vector<std::string> TPerfuvaAutoseqEditor::printHeadLines() const
{
    std::vector<std::string> lines = TTesterAutoseqEditor::printHeadLines();
    lines.push_back("Channels: " + kv::toAnsi(cbChannels->currentText()));
    return lines;
}

void TPerfuvaAutoseqEditor::cbChannelsChange()
{
    // An empty channel list gives index -1, which is stored as slot 0.
    if (!steps_.empty())
        steps_.front() = unsigned(std::max(0, cbChannels->currentIndex()));
    filterInstrs();
    fillInstrGrid();
    fillAutoSeqGrid();
    if (sgInstr->getDispLstSize() > 0)
        sgInstr->selectRow(sgInstr->Row());
}

void TPerfuvaAutoseqEditor::editTests(int testNumber)
{
    // The editor works on this object's test vector and copies its tests back in its destructor
    // only when it holds all 50, so tests_ holds the edits once showModal returns.
    TPerfuvaTableEditor editor(nullptr, &tests_, testNumber);
    kv::showModal(editor);
}
