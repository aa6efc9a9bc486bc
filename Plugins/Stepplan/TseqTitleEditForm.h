#pragma once
// The small modal dialog in which the user renames one of the five user testers. It only shows the
// name and lets the user change it; the caller reads sequenceTitle after OK and stores the name.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TseqTitleEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TseqTitleEditForm(QWidget *owner);
    TseqTitleEditForm(QWidget *owner, const QString &name);

    QLabel *Label1;
    QLineEdit *sequenceTitle;
    QPushButton *Button1; // "Cancel"
    QPushButton *Button2; // "OK"

protected:
    // Escape does nothing: only the two buttons end the dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildForm();
};
