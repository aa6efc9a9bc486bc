#pragma once
// The window that writes a Reroduvi32 MUP file from a completed download and shows its progress:
// one bar step per record, Cancel while it runs, OK once the file is written.
//
// The generation lets the event loop run once per record so that Cancel (and every other window)
// stays live. Its owner must therefore neither delete it nor start another generation while
// generateMupFile() runs (isGenerating()); closing the owner meanwhile only presses Cancel.

#include "Plugins/Importbridge/Export/MupRecord.h"

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace importbridge {

class TGenerateMup : public QDialog {
    Q_OBJECT
public:
    // The records to write (the identification block's count of them) and what names their
    // procedures and steps; the dialog keeps its own copy.
    TGenerateMup(QWidget *owner, MupSources sources, std::vector<TEST_REC> records);
    ~TGenerateMup() override;

    // Builds the lines and writes the file (replacing it whole). False when cancelled, which writes
    // nothing and hides the dialog, or when the file cannot be written, which says so in a box and
    // leaves the dialog as it was with Cancel enabled.
    bool generateMupFile(const std::string &fileName);

    bool isGenerating() const { return generating_; }
    // The lines of the last generation, without their CR LF.
    const std::vector<std::string> &lines() const { return lines_; }

    QLabel *LabelDesc;
    QProgressBar *ProgressBarGen;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;

public slots:
    void BtnOKClick();
    void BtnCancelClick();
    // Escape is Cancel while the file is made, else it hides the dialog as OK does.
    void reject() override;

private:
    bool save(const std::string &fileName);

    MupSources sources_;
    std::vector<TEST_REC> records_;
    std::vector<std::string> lines_;
    bool cancelled_ = false;
    bool generating_ = false;
};

} // namespace importbridge
