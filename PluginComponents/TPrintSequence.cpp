#include "PluginComponents/TPrintSequence.h"

#include "Platform/Modal.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

TPrintSequence::TPrintSequence(QWidget *owner, int *choice)
    : QDialog(owner)
    , choice_(choice)
{
    setObjectName("PrintSequence");
    setWindowTitle("Print Sequence");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (choice_)
        *choice_ = 0;

    radPrint = new QGroupBox("What would you like to print?", this);
    radPrint->setObjectName("radPrint");
    radCurrent = new QRadioButton("Current sequence", radPrint);
    radCurrent->setObjectName("radCurrent");
    radAll = new QRadioButton("All sequences", radPrint);
    radAll->setObjectName("radAll");
    radCurrent->setChecked(true);
    auto *items = new QVBoxLayout(radPrint);
    items->addWidget(radCurrent);
    items->addWidget(radAll);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(radPrint);
    layout->addStretch();
    layout->addLayout(buttons);

    // 232 x 186 outside, title bar included; wider or taller only where the font needs it.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize needed = sizeHint();
    resize(std::max(232, needed.width()), std::max(186 - titleBar, needed.height()));

    connect(btnOK, &QPushButton::clicked, this, &TPrintSequence::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPrintSequence::btnCancelClick);
}

void TPrintSequence::btnOKClick()
{
    if (choice_) {
        if (radCurrent->isChecked())
            *choice_ = 1;
        else if (radAll->isChecked())
            *choice_ = 2;
    }
    done(kv::mrOk);
}

void TPrintSequence::btnCancelClick()
{
    if (choice_)
        *choice_ = 0;
    done(kv::mrOk);
}
