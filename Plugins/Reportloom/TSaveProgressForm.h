#pragma once
// The small window the report viewer shows while it generates reports (it closes by itself when
// done) or saves them (it stays with "Finished Saving Test Report." until OK).

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TSaveProgressForm : public QDialog {
    Q_OBJECT
public:
    // Shown at once, centred on its owner.
    TSaveProgressForm(QWidget *owner, bool saving, int count);

    void step();
    void finish();
    void ButtonOKClick();

    bool saving() const { return saving_; }

    QLabel *LabelProgress;
    QProgressBar *ProgressBarSave;
    QPushButton *ButtonOK;

private:
    bool saving_;
};
