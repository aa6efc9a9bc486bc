#include "INSTR/Progress.h"

#include "INSTR/TcommStruct.h"
#include "Platform/AnsiText.h"
#include "Platform/Modal.h"
#include "Platform/TThread.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

TfrmProgress::TfrmProgress(QWidget *owner, TcommStruct *transferRequest)
    : TfrmProgress(owner, transferRequest, NullRequestText)
{
}

TfrmProgress::TfrmProgress(QWidget *owner, TcommStruct *transferRequest, const char *nullRequestText)
    : TfrmProgress(owner)
{
    if (!transferRequest)
        throw std::invalid_argument(nullRequestText);
    request = transferRequest;
}

TfrmProgress::TfrmProgress(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    buildForm();
}

TfrmProgress::~TfrmProgress() = default;

void TfrmProgress::buildForm()
{
    setObjectName("frmProgress");
    setWindowTitle("Transfer Progress");

    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setFixedSize(75, 25);

    transferProgress = new QProgressBar(this);
    transferProgress->setObjectName("transferProgress");
    transferProgress->setRange(0, 100);
    transferProgress->setValue(0);
    transferProgress->setMinimumWidth(237);
    transferProgress->setFixedHeight(20);

    lblOperation = new QLabel("Starting Transfer", this);
    lblOperation->setObjectName("lblOperation");
    lblOperation->setMinimumHeight(18);

    // 253 x 86 as made, but the status lines come from the transfers while the dialog is up and some
    // are wider than that: the dialog grows to show each whole and does not shrink back.
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setContentsMargins(8, 6, 8, 5);
    layout->setSpacing(4);
    layout->addWidget(lblOperation);
    layout->addWidget(transferProgress);
    layout->addSpacing(4);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    adjustSize();

    connect(btnCancel, &QPushButton::clicked, this, &TfrmProgress::btnCancelClick);
}

// Queued with the dialog as context: an update still on its way when the caller deletes the dialog
// is dropped with it, and the worker never waits for the screen.
void TfrmProgress::postOperation(const std::string &text)
{
    QMetaObject::invokeMethod(
        this, [this, text = kv::fromAnsi(text)] { lblOperation->setText(text); }, Qt::QueuedConnection);
}

void TfrmProgress::postProgress(int position)
{
    QMetaObject::invokeMethod(
        this, [this, position] { transferProgress->setValue(position); }, Qt::QueuedConnection);
}

void TfrmProgress::postModalResult(int result)
{
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            transferReported_ = true;
            done(result);
        },
        Qt::QueuedConnection);
}

// The first result ends the transfer for the caller: a worker that reports after Cancel has already
// ended the dialog cannot turn the outcome into a success.
void TfrmProgress::done(int result)
{
    if (finalResult_ == 0) {
        finalResult_ = result == QDialog::Rejected ? kv::mrCancel : result;
        closingResult_ = result;
        closePending_ = true;
    }
    closeInOrder();
}

// A Cancel that comes while one of the worker's boxes is open above the dialog (a fast key meant for
// the box) must not hide the dialog beneath the box: the box's modal loop was opened last and ends
// first. The dialog keeps its result and stays until the worker has reported its end, which comes
// after its last box, so the boxes that follow still come over the dialog, in their order.
void TfrmProgress::closeInOrder()
{
    if (!closePending_)
        return;
    if (kv::hasModalAbove(*this)) {
        const bool workerReports =
            !transferReported_ && request && request->worker && request->worker->Started();
        if (!workerReports)
            kv::whenNoModalAbove(*this, this, [this] { closeInOrder(); });
        return;
    }
    closePending_ = false;
    QDialog::done(closingResult_);
}

void TfrmProgress::reject()
{
    btnCancelClick();
}

void TfrmProgress::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TfrmProgress::FormShow()
{
    const bool knownDirection = request && (request->direction == 0 || request->direction == 1);
    if (request && request->worker && (knownDirection || !checkDirection_)) {
        request->worker->Start();
        return;
    }
    cancelled = true;
    postModalResult(kv::mrCancel);
}

void TfrmProgress::btnCancelClick()
{
    cancelled = true;
    done(kv::mrCancel);
}

bool TfrmProgress::applyCompletedTransfer()
{
    if (!request || applied_)
        return false;
    if (request->worker)
        request->worker->WaitFor();
    if (finalResult_ != kv::mrOk || !request->isCompleted())
        return false;
    applied_ = true;
    request->apply();
    return true;
}
