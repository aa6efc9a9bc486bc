#pragma once
// "Edit Title": the small modal dialog in which the user changes the two title lines of a sequence.
// The sequence editors derive their own form from it with the length of their title lines;
// editTitleWith() shows it and, unless the user pressed Cancel, writes both lines back in their
// stored form: upper case, blank-filled to the field, NUL last.

#include <QDialog>
#include <cstring>
#include <memory>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TTitleEditForm : public QDialog {
    Q_OBJECT

public:
    // What a shown line loses: its trailing blanks, or also every control character in it.
    enum class Trim { Blanks, BlanksAndControls };

    TTitleEditForm(QWidget *owner, int titleLength, Trim trim = Trim::Blanks);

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

    // Rewrites a buffer of `length` bytes with the edit's text in upper case, blank-filled and cut
    // to length - 1 characters, NUL last.
    void storeLine(const QLineEdit &edit, char *buffer, unsigned length) const;

protected:
    // The lines are NUL-ended Windows-1252 text; null shows an empty line. Line 2 comes first.
    void showLines(const char *line2, const char *line1);
    // Escape does nothing: only the buttons, Enter in line 2 and the close box end the dialog.
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override; // line1TitleKeyDown, line2TitleKeyDown

private:
    void buildForm();
    QString shownLine(const char *line) const;

    int titleLength_;
    Trim trim_;
};

// Shows a Form (constructed as Form(owner, line 2, line 1)) on the two buffers, each of the given
// length and NUL-ended within it. On OK both are rewritten by storeLine() and true is returned. Null
// buffers, lengths of 1 or less and Cancel leave both untouched and return false.
template <typename Form> bool editTitleWith(char *line1, char *line2, unsigned line1Length, unsigned line2Length)
{
    if (!line1 || !line2 || line1Length <= 1 || line2Length <= 1)
        return false;
    // The shown text is each buffer up to its NUL, never past its length.
    const std::string text1(line1, strnlen(line1, line1Length));
    const std::string text2(line2, strnlen(line2, line2Length));
    try {
        auto form = std::make_unique<Form>(nullptr, text2.c_str(), text1.c_str());
        if (showTitleEditForm(*form) == 1)
            return false;
        std::memset(line1, 0, line1Length);
        std::memset(line2, 0, line2Length);
        form->storeLine(*form->line1Title, line1, line1Length);
        form->storeLine(*form->line2Title, line2, line2Length);
        return true;
    } catch (...) {
        return false;
    }
}

// Shows the form modally; its cancelled flag.
unsigned char showTitleEditForm(TTitleEditForm &form);
