#pragma once
// The import run's progress: a bar stepped per record taken, Cancel while it runs, then the
// finished text and OK.

#include <QDialog>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

class TImportProgress : public QDialog {
    Q_OBJECT

public:
    TImportProgress(QWidget *owner, int maximum);

    void stepIt();
    bool isCancelled() const { return cancelled; }
    // The run's end: the text, the bar full, OK enabled and Cancel not.
    void showFinished(const std::string &text = "Equipment records imported successfully.");
    void BtnOKClick();
    void BtnCancelClick();

    QLabel *LabelDesc;
    QProgressBar *pbImport;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;
    bool cancelled = false;
};
