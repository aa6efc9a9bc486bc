#pragma once
// "Print Sequence": asks whether to print the current sequence or all of them. The caller shows it
// modally and acts on the choice only: 1 current sequence, 2 all sequences, 0 nothing (Cancel or the
// window's close box).

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

class TPrintSequence : public QDialog {
    Q_OBJECT

public:
    // Sets *choice to 0; the buttons write it.
    TPrintSequence(QWidget *owner, int *choice);

    QGroupBox *radPrint; // "What would you like to print?"
    QRadioButton *radCurrent;
    QRadioButton *radAll;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();

private:
    int *choice_;
};
