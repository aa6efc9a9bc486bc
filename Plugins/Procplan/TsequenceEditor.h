#pragma once
// The modal dialog "Test Procedure Editor": the title, the tester port and baud rate, and the up to
// 96 steps of one test procedure (the shared sequence editor, INSTR/SequenceEditorBase.h). The title
// reaches the record through OK.
//
// A procedure holds 96 units of work: a call of another autosequence weighs 24 (the analyzer runs
// the whole sequence), unless it is a safety or ECG sequence, which weighs 1 like every other step.
// Steps that name no entry of the instruction table are never looked up and weigh 1.

#include "INSTR/SequenceEditorBase.h"
#include "INSTR/TTestProc.h"

class QFrame;
class QLineEdit;

class TsequenceEditor : public SequenceEditorBase {
    Q_OBJECT

public:
    static constexpr int Capacity = 96;
    static constexpr int CallWeight = 24;

    // Reads the op-code names and the category descriptions and fills both grids. Throws
    // TsequenceEditorError (after its box) when a definition file is unreadable.
    TsequenceEditor(QWidget *owner, _hostInfoStruct *hostInfo, std::vector<TInstr> *instrTable,
                    TTestProc *procedure, SaveCallback onSave, bool showCallInstructions);
    // The form alone: nothing loaded, no record.
    explicit TsequenceEditor(QWidget *owner);

    // The weight of the procedure's steps, up to its first 0.
    int stepWeight() const;

    QFrame *Panel1;
    QLineEdit *title1txt;

protected:
    bool hasRoomFor(std::size_t tableIndex) const override;
    void reportFull() override;
    void storeTitles() override;
    bool recordUnused() const override;
    int printRecord() override;

private:
    void buildTitleArea();
    int weightOf(const TInstr *entry) const;

    TTestProc *procedure_ = nullptr;
};
