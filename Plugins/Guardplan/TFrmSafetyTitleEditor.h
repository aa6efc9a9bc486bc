#pragma once
// "Edit Title": the small modal dialog in which the user changes the two title lines of a safety
// autosequence. editTitle() shows it and, unless the user pressed Cancel, writes both lines back in
// their stored form: upper case, blank-filled to the field, NUL last.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmSafetyTitleEditor : public QDialog {
    Q_OBJECT

public:
    explicit TFrmSafetyTitleEditor(QWidget *owner);
    // The lines are NUL-ended Windows-1252 text shown without their trailing blanks; null shows an
    // empty line. Line 2 comes first.
    TFrmSafetyTitleEditor(QWidget *owner, const char *line2, const char *line1);

    QLabel *heading;
    QLabel *line1Label;
    QLabel *line2Label;
    QLineEdit *line1Title;
    QLineEdit *line2Title;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // 1 after Cancel, else 0: the close box counts as OK.
    unsigned char cancelled = 0;

    void btnOKClick();
    void btnCancelClick();

protected:
    // Escape does nothing: only the buttons, Enter in line 2 and the close box end the dialog.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override; // line1TitleKeyDown, line2TitleKeyDown

private:
    void buildForm();
};

// Shows the editor on the two buffers (each of the given length, NUL-ended). On OK both are rewritten
// with the edited lines in upper case, blank-filled to length - 1, NUL last, and true is returned.
// Null buffers, lengths of 1 or less and Cancel leave both untouched and return false.
bool editTitle(char *line1, char *line2, unsigned line1Length, unsigned line2Length);
