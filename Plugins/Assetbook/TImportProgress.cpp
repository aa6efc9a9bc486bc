/*
 * Shows an import's progress in a dialog that stays on top. The caller steps the bar once per
 * record, polls isCancelled between steps, and calls showFinished at the end, which fills the bar
 * and swaps which button can be pressed. Cancel only sets the flag and hides the dialog; OK closes
 * it with result 1.
 */
#include "Plugins/Assetbook/TImportProgress.h"

#include "Platform/AnsiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TImportProgress::TImportProgress(QWidget *owner, int maximum)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("TImportProgress");
    setWindowTitle("Importing Equipment Records");
    auto *outer = new QVBoxLayout(this);
    LabelDesc = new QLabel("Importing equipment records. Please wait...", this);
    LabelDesc->setObjectName("LabelDesc");
    outer->addWidget(LabelDesc);
    pbImport = new QProgressBar(this);
    pbImport->setObjectName("pbImport");
    pbImport->setRange(0, maximum);
    pbImport->setValue(0);
    outer->addWidget(pbImport);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnOK = new QPushButton("OK", this);
    BtnOK->setObjectName("BtnOK");
    // OK stays disabled until showFinished, so the dialog cannot be accepted while the run goes
    // on.
    BtnOK->setEnabled(false);
    BtnCancel = new QPushButton("Cancel", this);
    BtnCancel->setObjectName("BtnCancel");
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    outer->addLayout(buttons);
    setMinimumWidth(360);
    connect(BtnOK, &QPushButton::clicked, this, &TImportProgress::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TImportProgress::BtnCancelClick);
}

void TImportProgress::stepIt()
{
    pbImport->setValue(pbImport->value() + 1);
}

void TImportProgress::showFinished(const std::string &text)
{
    LabelDesc->setText(kv::fromAnsi(text));
    // Set to the maximum rather than stepped, so the bar reads full even when fewer steps were
    // taken than the range given.
    pbImport->setValue(pbImport->maximum());
    BtnOK->setEnabled(true);
    BtnCancel->setEnabled(false);
    adjustSize();
}

void TImportProgress::BtnOKClick()
{
    done(1);
}

void TImportProgress::BtnCancelClick()
{
    // Stopping the import is left to the code that polls isCancelled between steps; hiding does
    // not close the dialog with a result.
    cancelled = true;
    hide();
}
