#pragma once
// The modal dialog under which every transfer runs. Its first showing starts the request's worker;
// the worker reports its status text, bar position and result through the post* calls, which reach
// the controls on the GUI thread without making the worker wait for the screen. Cancel sets the
// cancel flag, which the link reads at every wait step, and ends the dialog with 2 at once; only
// while one of the worker's boxes is open above the dialog does the dialog stay, with its result
// fixed, until the worker has shown its last box and reported its end.
//
// The caller's side of one transfer:
//
//     TfrmProgress progress(nullptr, &request);
//     request.worker = thread;                       // created suspended
//     const int result = kv::showModal(progress);   // 1 done, 2 failed or cancelled
//     progress.applyCompletedTransfer();             // waits for the worker, then apply() here
//
// then the thread is destroyed, then the dialog, then the request.

#include <QDialog>
#include <atomic>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;
class TcommStruct;

class TfrmProgress : public QDialog {
    Q_OBJECT
public:
    // Throws std::invalid_argument when request is null.
    TfrmProgress(QWidget *owner, TcommStruct *request);
    // The form alone, without a request: the cancel flag clear and nothing to start.
    explicit TfrmProgress(QWidget *owner);

    static constexpr const char *NullRequestText = "Invalid parameters passed to TfrmProgress(TComponent, void *, void *";
    ~TfrmProgress() override;

    // Worker side, callable from any thread.
    bool isCancelled() const { return cancelled; }
    void setCancelled() { cancelled = true; }
    void postOperation(const std::string &text);
    void postProgress(int position);
    void postModalResult(int result);

    // GUI side, after the modal loop: waits until the worker has ended (serving its message boxes),
    // then, when the transfer completed and the dialog ended with 1, writes the received data into
    // the caller's tables through the request's apply(). Returns whether it applied; only the first
    // call can apply.
    bool applyCompletedTransfer();

    // The result the dialog ended with; 0 while it has not ended.
    int finalResult() const { return finalResult_; }
    TcommStruct *transferRequest() const { return request; }

    QPushButton *btnCancel;
    QProgressBar *transferProgress;
    QLabel *lblOperation;

    // With false the dialog starts the worker whatever the request's direction (the copies that the
    // tester editors, the report generator and the other plug-ins use).
    void setDirectionChecked(bool checked) { checkDirection_ = checked; }

public slots:
    void done(int result) override;
    // Escape is the Cancel button: the worker must learn of it too.
    void reject() override;

protected:
    // For the plug-ins' copies whose refusal of a null request reads differently.
    TfrmProgress(QWidget *owner, TcommStruct *request, const char *nullRequestText);

    void showEvent(QShowEvent *event) override;
    void FormShow();
    void btnCancelClick();

    std::atomic<bool> cancelled{false};
    TcommStruct *request = nullptr;

private:
    void buildForm();
    // Ends the modal loop with the result once no box is open above the dialog.
    void closeInOrder();

    bool shown_ = false;
    bool applied_ = false;
    bool checkDirection_ = true;
    int finalResult_ = 0;
    // The result the modal loop ends with once it may, and whether it is still to end.
    int closingResult_ = 0;
    bool closePending_ = false;
    // Whether the worker's result (or the refusal to start one) has arrived.
    bool transferReported_ = false;
};
