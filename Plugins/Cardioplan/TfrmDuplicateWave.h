#pragma once
// "Duplicate Test": asked before a waveform that the sequence already holds is added once more. The
// caller shows it modally and then reads the answer and the "Don't Show This Dialog Again" box.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TfrmDuplicateWave : public QDialog {
    Q_OBJECT

public:
    // Centred over the program's main window; the answer starts as No, and No has the focus.
    explicit TfrmDuplicateWave(QWidget *owner);

    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QPushButton *e; // "Yes"
    QPushButton *btnNo;
    QCheckBox *chkHide;

    bool answer = false; // true = Yes

    void eClick();
    void btnNoClick();

protected:
    void showEvent(QShowEvent *event) override;
};
