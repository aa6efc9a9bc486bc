#pragma once
// The check before an instruction is deleted: the stored autosequences and test procedures that use
// the instruction are listed in a warning dialog, and the user confirms or refuses. Steps keep their
// value after a delete and then name an empty entry, which is what the warning is about.

#include "INSTR/TautosequenceFile.h"

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TdeleteInstructionFrm : public QDialog {
    Q_OBJECT

public:
    explicit TdeleteInstructionFrm(QWidget *owner = nullptr);

    void addLine(const std::string &line);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label5;
    QPlainTextEdit *affectedSequences;
    QLabel *Label4;
    QPushButton *btnNo;
    QPushButton *btnYes;

    void FormShow();
    void btnNoClick();
    void btnYesClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildForm();
};

// Fills the dialog's list with the sequences of every "Data\*.asq" file that use the step value:
// per file a header line "title - title2", then each sequence indented by two blanks.
void listAffectedSequences(TdeleteInstructionFrm &dialog, std::uint16_t stepValue);

// Lists the sequences of every "Data\*.asq" file that use the step value (table index + 1) and asks
// the user; true when the answer is Yes.
bool confirmInstructionDelete(std::uint16_t stepValue);

// Reads one autosequence file and appends "title1 - title2" (each trimmed) for every record with a
// step word equal to stepValue, wherever in the stored steps it stands. false when the file cannot be
// read; otherwise whether the list is non-empty afterwards.
bool findSequencesUsingInstruction(TautosequenceFile &file, std::uint16_t stepValue, const char *path,
                                   std::vector<std::string> &sequences);
