/*
 * Runs a small progress window for the report viewer, driven by whoever created it. The
 * constructor builds the window, shows it at once and processes pending events so it appears
 * before the caller's work starts. The caller then calls step once per item and finish at the end.
 * When generating, finish closes the window. When saving, finish changes the label and enables OK,
 * and only OK closes the window.
 */
#include "Plugins/Reportloom/TSaveProgressForm.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TSaveProgressForm::TSaveProgressForm(QWidget *owner, bool saving, int count) : QDialog(owner), saving_(saving)
{
    setObjectName("SaveProgressForm");
    setWindowTitle(saving ? "Saving Test Report" : "Generating Test Report");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto *layout = new QVBoxLayout(this);
    LabelProgress = new QLabel(saving ? "Saving Test Report. Please wait." : "Generating Test Report. Please wait.", this);
    LabelProgress->setObjectName("LabelProgress");
    LabelProgress->setAlignment(Qt::AlignCenter);
    ProgressBarSave = new QProgressBar(this);
    ProgressBarSave->setObjectName("ProgressBarSave");
    // A count of zero still gives the range 0..1, because a bar whose minimum equals its maximum
    // is drawn as a busy indicator instead.
    ProgressBarSave->setRange(0, std::max(count, 1));
    ProgressBarSave->setValue(0);
    ButtonOK = new QPushButton("OK", this);
    ButtonOK->setObjectName("ButtonOK");
    ButtonOK->setDefault(true);
    ButtonOK->setEnabled(false);
    // OK is only shown when saving, because a generating window closes itself in finish.
    ButtonOK->setVisible(saving);
    layout->addWidget(LabelProgress);
    layout->addWidget(ProgressBarSave);
    layout->addWidget(ButtonOK, 0, Qt::AlignHCenter);
    connect(ButtonOK, &QPushButton::clicked, this, &TSaveProgressForm::ButtonOKClick);
    setFixedSize(std::max(274, sizeHint().width()), std::max(144, sizeHint().height()));
    if (owner)
        move(owner->geometry().center() - rect().center());
    show();
    // Without this, the window would not paint until the caller's loop gives control back to the
    // event loop.
    QApplication::processEvents();
}

void TSaveProgressForm::step()
{
    // The bar is not stopped at its maximum, so the caller must step no more often than the count
    // it gave.
    ProgressBarSave->setValue(ProgressBarSave->value() + 1);
    QApplication::processEvents();
}

void TSaveProgressForm::finish()
{
    if (!saving_) {
        close();
        return;
    }
    LabelProgress->setText("Finished Saving Test Report.");
    ButtonOK->setEnabled(true);
}

void TSaveProgressForm::ButtonOKClick()
{
    close();
}
