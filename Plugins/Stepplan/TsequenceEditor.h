#pragma once
// The modal dialog "Autosequence Editor": the two titles, the tester port and baud rate, and the up
// to 24 steps of one autosequence (the shared sequence editor, INSTR/SequenceEditorBase.h). The titles
// reach the record through OK; an autosequence is full when its 24 slots hold steps.

#include "INSTR/SequenceEditorBase.h"
#include "INSTR/Tautosequence.h"

class QLineEdit;

class TsequenceEditor : public SequenceEditorBase {
    Q_OBJECT

public:
    // Reads the op-code names and the category descriptions and fills both grids. Throws
    // TsequenceEditorError (after its box) when a definition file is unreadable.
    TsequenceEditor(QWidget *owner, _hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                    Tautosequence *sequence, SaveCallback saveSequences, bool allowSequenceCalls);
    // The form alone: nothing loaded, no record.
    explicit TsequenceEditor(QWidget *owner);

    QLineEdit *title1txt;
    QLineEdit *title2txt;

protected:
    bool hasRoomFor(std::size_t tableIndex) const override;
    void reportFull() override;
    void storeTitles() override;
    bool recordUnused() const override;
    int printRecord() override;

private:
    void buildTitleArea();

    Tautosequence *sequence_ = nullptr;
};
