#pragma once
// The error log window: the lines of every start-up and loader failure, with Print, Save, Copy, Clear
// and Close. There is one window for the whole run; the user opens it by double-clicking the blinking
// message panel of the status bar.

#include <QDialog>
#include <cstdint>

class QFileDialog;
class QPlainTextEdit;
class QPushButton;

class TerrorForm : public QDialog {
    Q_OBJECT

public:
    explicit TerrorForm(QWidget *owner = nullptr);

    // Appends text as the new last line, sets errorFlag and returns the line's index.
    int addError(const char *text);

    QPushButton *btnPrint;
    QPushButton *btnSave;
    QPushButton *btnCopy;
    QPushButton *btnClear;
    QPushButton *btnClose;
    QFileDialog *errSave;
    QPlainTextEdit *errList;

    void btnPrintClick();
    void btnSaveClick();
    void btnCopyClick();
    void btnCloseClick();
    void btnClearClick();

private:
    void printLog();
    bool saveLog(const QString &fileName);
};

// The one error log window, created by kv480pcInit and deleted by hostShutdown.
extern TerrorForm *errorForm;

extern "C" {
// The host's error sink: TerrorForm::addError when the window exists, else -1.
int32_t reportError(const char *text);
}

// Appends one line to "initerr.log" in the current directory.
int logInitError(const char *text);

// 1 when the directory part of path contains any entry of the null-ended list, ignoring case, either as
// written or with every link of both resolved; else 0. A null path or list throws std::invalid_argument.
int isRestrictedDirectory(const char *path, char *const *directories);
