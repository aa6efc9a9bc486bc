/*
 * Builds the Duplicate Test question: four centred lines of text, Yes and No buttons, and a box
 * that stops further asking. Yes sets answer to true and accepts; No sets it to false and rejects.
 * Escape also rejects, leaving answer at its starting false. On every showing the dialog moves to
 * the centre of a visible main window, or of the screen's free area, and No takes the focus.
 */
#include "Plugins/Cardioplan/TfrmDuplicateWave.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmDuplicateWave::TfrmDuplicateWave(QWidget *owner)
    : QDialog(owner)
{
    setObjectName("frmDuplicateWave");
    setWindowTitle("Duplicate Test");
    // A tool window without border icons: only the two buttons answer.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint);

    auto *layout = new QVBoxLayout(this);
    const char *const lines[] = {"The waveform you are about to add", "is identical to a waveform already in",
                                 "the sequence.  Are you sure you ", "would like to add it?"};
    // Pointers to the four label members let one loop create, name and place them in order, as
    // Label1 to Label4.
    QLabel **labels[] = {&Label1, &Label2, &Label3, &Label4};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(lines[i], this);
        (*labels[i])->setObjectName(QString("Label%1").arg(i + 1));
        (*labels[i])->setAlignment(Qt::AlignCenter);
        layout->addWidget(*labels[i]);
    }
    e = new QPushButton("Yes", this);
    e->setObjectName("e");
    btnNo = new QPushButton("No", this);
    btnNo->setObjectName("btnNo");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(e);
    buttons->addWidget(btnNo);
    buttons->addStretch();
    layout->addLayout(buttons);
    chkHide = new QCheckBox("Don't Show This Dialog Again", this);
    chkHide->setObjectName("chkHide");
    layout->addWidget(chkHide);

    // No is the default button, so Enter answers No, and Yes never becomes default when it gets
    // the focus.
    e->setAutoDefault(false);
    btnNo->setDefault(true);
    connect(e, &QPushButton::clicked, this, &TfrmDuplicateWave::eClick);
    connect(btnNo, &QPushButton::clicked, this, &TfrmDuplicateWave::btnNoClick);
}

void TfrmDuplicateWave::eClick()
{
    answer = true;
    accept();
}

void TfrmDuplicateWave::btnNoClick()
{
    answer = false;
    reject();
}

void TfrmDuplicateWave::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Over the program's main window, or the screen when there is none.
    QWidget *main = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && w->inherits("QMainWindow"))
            main = w;
    // With no main window and no screen the rectangle is invalid, and the dialog stays where the
    // window system put it.
    const QRect area = main ? main->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid())
        move(area.center() - rect().center());
    btnNo->setFocus();
}
