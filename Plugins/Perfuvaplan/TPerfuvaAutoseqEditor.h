#pragma once
// The Perfuva autosequence editor: the tester autosequence editor on a TPerAutoSeq record and the
// Perfuva test table. Its step list is the channel head (slot 0 to 3, the channel count - 1), the
// tests (0 to 49) and the closing slot 4; with 24 step words that is at most 13 rows, 11 tests.
// The channel list sets the head and shows only the table's tests of that channel count.

#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Perfuvaplan/TPerInstr.h"
#include "Plugins/Perfuvaplan/TTesterAutoseqEditor.h"

#include <array>
#include <cstdint>
#include <vector>

// The editor's texts, columns and limits.
TesterEditorLayout perfuvaEditorLayout();

class TPerfuvaAutoseqEditor : public TTesterAutoseqEditor {
    Q_OBJECT
public:
    static constexpr int HeadSlots = 5;
    static constexpr int TestCount = 50;
    static constexpr int ClosingSlot = 4;
    static constexpr std::size_t SlotSize = 44;

    TPerfuvaAutoseqEditor(QWidget *owner, const TesterInstrument &instrument, TesterRecord *record,
                          int sequenceNumber);

    // The step list of a record: always a channel head (word 0 when it names slot 0 to 3, else
    // channel 1), the whole test pairs in order and the closing slot; other words are dropped.
    static testersteps::StepList stepsOfRecord(const TPerAutoSeq &record);
    // The step words of a step list: the head, two words per test, the closing word, zeros after.
    static void storeStepList(const testersteps::StepList &steps, TPerAutoSeq &record);

    void cbChannelsChange();

    std::vector<TPerInstr> &tests() { return tests_; }
    bool tableRead() const { return tableRead_; }

protected:
    void takeTable(const std::vector<std::uint8_t> &image) override;
    void clearTable() override;
    int testCount() const override { return int(tests_.size()); }
    QStringList testCells(int index) const override;
    std::string testHint(int index) const override;
    bool testShown(int index, int filterIndex) const override;
    bool sortItem(int col, int index, TkvSort &item, TkvSortLess &less) const override;
    QStringList stepCells(int position) const override;
    std::string stepHint(int position) const override;
    void loadSteps() override;
    void storeSteps() override;
    void editTests(int testNumber) override;
    void showTitles() override;
    std::vector<std::string> printHeadLines() const override;
    void channelsChanged() override { cbChannelsChange(); }

private:
    std::string headText(unsigned slot) const;

    std::vector<TPerInstr> tests_;
    std::vector<std::array<std::uint8_t, SlotSize>> headSlots_;
};
