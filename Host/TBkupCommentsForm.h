#pragma once
// Asks for the comment of a new backup (at most 30 characters).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TBkupCommentsForm : public QDialog {
    Q_OBJECT

public:
    explicit TBkupCommentsForm(QWidget *owner = nullptr);

    QLabel *Label1;
    QLineEdit *EditComments;
    QPushButton *BtnOK;
    QPushButton *BtnCANCEL;
};
