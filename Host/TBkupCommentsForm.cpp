#include "Host/TBkupCommentsForm.h"

#include "Platform/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TBkupCommentsForm::TBkupCommentsForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("BkupCommentsForm");
    setWindowTitle("ENTER COMMENTS FOR THIS BACKUP");
    setFixedSize(300, 110);

    Label1 = new QLabel("Enter Comments (Max. 30 Characters):", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, 10, 276, 20);
    EditComments = new QLineEdit(this);
    EditComments->setObjectName("EditComments");
    EditComments->setMaxLength(30);
    EditComments->setGeometry(12, 34, 276, 24);
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnOK->setGeometry(62, 72, 81, 25);
    BtnCANCEL = new QPushButton("CANCEL", this);
    BtnCANCEL->setObjectName("BtnCANCEL");
    BtnCANCEL->setGeometry(157, 72, 81, 25);

    connect(BtnOK, &QPushButton::clicked, this, [this] { done(kv::mrOk); });
    connect(BtnCANCEL, &QPushButton::clicked, this, [this] { done(kv::mrCancel); });
}
