#pragma once
// The Defira autosequence editor: the tester autosequence editor on a TDefAutoSeq record and the
// first 147 tests of the Defira test table. The steps are a plain list of up to 24 test slots, with
// no head and no closing step; any step may be moved or removed. Edit Test opens the test table
// editor on the form's own copy of the table.

#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Defiraplan/TDefInstr.h"
#include "Plugins/Perfuvaplan/TTesterAutoseqEditor.h"

#include <vector>

// The editor's texts, columns and limits.
TesterEditorLayout defiraEditorLayout();

class TDefiraAutoseqEditor : public TTesterAutoseqEditor {
    Q_OBJECT
public:
    TDefiraAutoseqEditor(QWidget *owner, const TesterInstrument &instrument, TesterRecord *record,
                         int sequenceNumber);

    // The step list of a record: the slot of each word up to the first 0, 24 at most.
    static testersteps::StepList stepsOfRecord(const TDefAutoSeq &record);
    // The 24 step words of a step list: its slots, zeros after.
    static void storeStepList(const testersteps::StepList &steps, TDefAutoSeq &record);

    std::vector<TDefInstr> &tests() { return tests_; }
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

private:
    QStringList cellsOf(int slot) const;

    std::vector<TDefInstr> tests_;
};
