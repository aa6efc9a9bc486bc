/*
 * Checks the progress dialog against a worker thread that reports as a transfer thread does. Each
 * test gives the dialog a counting request whose worker field holds a scripted worker, then shows
 * it modally. The worker posts its operation text, progress and modal result from its own thread,
 * and these reach the dialog only through queued calls on the GUI thread. The tests check that the
 * first result closes the dialog, that Cancel and Escape raise the flag the worker polls, and that
 * applyCompletedTransfer applies a completed request once, on the GUI thread. They also check that
 * updates queued for a deleted dialog are dropped.
 */
#include "INSTR/Progress.h"
#include "INSTR/TcommStruct.h"
#include "Platform/GuiThread.h"
#include "Platform/Modal.h"
#include "Platform/TThread.h"
#include "tests/support/ModalScript.h"

#include <QCoreApplication>
#include <QEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace {

// A request that only counts its apply calls. A count of 0 or 1 shows whether
// applyCompletedTransfer applied it, and whether it did so at most once.
class CountingRequest : public TcommStruct {
public:
    void apply() override
    {
        ++applied;
        appliedOnGui = kv::isGuiThread();
    }
    int applied = 0;
    bool appliedOnGui = false;
};

// A worker that reports like a transfer thread and, when told to, waits for the cancel flag.
class ScriptedWorker : public kv::TThread {
public:
    ScriptedWorker(TfrmProgress &dialog, TcommStruct &request, bool waitForCancel)
        : dialog_(dialog), request_(request), waitForCancel_(waitForCancel)
    {
    }
    // Waiting here means the thread never outlives the dialog and request it refers to. In every
    // test the worker is declared after both, so it is destroyed, and joined, before them.
    ~ScriptedWorker() override { WaitFor(); }
    std::atomic<bool> ran{false};

protected:
    void Execute() override
    {
        ran = true;
        dialog_.postOperation("Getting Instructions");
        dialog_.postProgress(25);
        // The flag is raised by Cancel or by reject. The 5 ms poll keeps the thread's exit short,
        // and this path never marks the request completed.
        if (waitForCancel_) {
            while (!dialog_.isCancelled())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            dialog_.postModalResult(kv::mrCancel);
            return;
        }
        dialog_.postOperation("Completed!");
        dialog_.postProgress(100);
        // The request is marked completed before mrOk is posted, so the completion is already
        // recorded when the dialog closes with mrOk.
        request_.markCompleted();
        dialog_.postModalResult(kv::mrOk);
    }

private:
    TfrmProgress &dialog_;
    TcommStruct &request_;
    bool waitForCancel_;
};

TEST(TfrmProgressTest, ANullRequestIsRefusedWithTheGeneralError)
{
    try {
        TfrmProgress dialog(nullptr, nullptr);
        FAIL() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ("Invalid parameters passed to TfrmProgress(TComponent, void *, void *", e.what());
    }
}

TEST(TfrmProgressTest, TheFormAsDesigned)
{
    CountingRequest request;
    TfrmProgress dialog(nullptr, &request);
    EXPECT_EQ("Transfer Progress", dialog.windowTitle().toStdString());
    EXPECT_EQ(QSize(253, 86), dialog.size());
    EXPECT_EQ(0, dialog.transferProgress->minimum());
    EXPECT_EQ(100, dialog.transferProgress->maximum());
    EXPECT_EQ("Cancel", dialog.btnCancel->text().toStdString());
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(dialog.isCancelled());
}

TEST(TfrmProgressTest, AnUnknownDirectionEndsAtOnceWithoutStartingTheWorker)
{
    CountingRequest request;
    // Direction 2 is neither value the dialog acts on: showModal returns mrCancel at once, and the
    // worker is never started.
    request.direction = 2;
    TfrmProgress dialog(nullptr, &request);
    ScriptedWorker worker(dialog, request, false);
    request.worker = &worker;
    kvtest::ModalScript script;
    script.expect("TfrmProgress");
    EXPECT_EQ(kv::mrCancel, kv::showModal(dialog));
    EXPECT_TRUE(dialog.isCancelled());
    EXPECT_FALSE(worker.Started());
    EXPECT_FALSE(dialog.applyCompletedTransfer());
    EXPECT_EQ(0, request.applied);
}

TEST(TfrmProgressTest, ACompletedWorkerClosesTheDialogWithOneAndIsAppliedOnTheGuiThread)
{
    CountingRequest request;
    request.direction = 0;
    TfrmProgress dialog(nullptr, &request);
    ScriptedWorker worker(dialog, request, false);
    request.worker = &worker;
    kvtest::ModalScript script;
    script.expect("TfrmProgress");
    EXPECT_EQ(kv::mrOk, kv::showModal(dialog));
    EXPECT_EQ("Completed!", dialog.lblOperation->text().toStdString());
    EXPECT_EQ(100, dialog.transferProgress->value());
    EXPECT_EQ(0, request.applied);
    EXPECT_TRUE(dialog.applyCompletedTransfer());
    // A second call finds nothing left to apply, so the request's count stays at 1.
    EXPECT_FALSE(dialog.applyCompletedTransfer());
    EXPECT_EQ(1, request.applied);
    EXPECT_TRUE(request.appliedOnGui);
    EXPECT_TRUE(worker.Finished());
}

TEST(TfrmProgressTest, CancelEndsTheDialogAtOnceAndTheWorkerSeesTheFlag)
{
    CountingRequest request;
    TfrmProgress dialog(nullptr, &request);
    ScriptedWorker worker(dialog, request, true);
    request.worker = &worker;
    QElapsedTimer clock;
    kvtest::ModalScript script;
    script.expect("TfrmProgress", [&](QDialog &) {
        clock.start();
        dialog.btnCancel->click();
    });
    EXPECT_EQ(kv::mrCancel, kv::showModal(dialog));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(dialog.isCancelled());
    EXPECT_FALSE(dialog.applyCompletedTransfer());
    EXPECT_TRUE(worker.Finished());
    EXPECT_EQ(0, request.applied);
}

// This worker does not wait for the flag, so its mrOk is still queued when Cancel closes the
// dialog. WaitFor and processEvents then deliver that late mrOk, and finalResult staying mrCancel
// shows that the first result holds.
TEST(TfrmProgressTest, AWorkerThatCompletesAfterCancelIsNotApplied)
{
    CountingRequest request;
    TfrmProgress dialog(nullptr, &request);
    ScriptedWorker worker(dialog, request, false);
    request.worker = &worker;
    kvtest::ModalScript script;
    // Cancel lands before the worker's queued result: the first result is the outcome.
    script.expect("TfrmProgress", [&](QDialog &) { dialog.btnCancel->click(); });
    const int result = kv::showModal(dialog);
    worker.WaitFor();
    QCoreApplication::processEvents();
    EXPECT_EQ(kv::mrCancel, result);
    EXPECT_EQ(kv::mrCancel, dialog.finalResult());
    EXPECT_FALSE(dialog.applyCompletedTransfer());
    EXPECT_EQ(0, request.applied);
}

TEST(TfrmProgressTest, EscapeActsAsCancel)
{
    CountingRequest request;
    TfrmProgress dialog(nullptr, &request);
    ScriptedWorker worker(dialog, request, true);
    request.worker = &worker;
    kvtest::ModalScript script;
    script.expect("TfrmProgress", [&](QDialog &d) { d.reject(); });
    EXPECT_EQ(kv::mrCancel, kv::showModal(dialog));
    EXPECT_TRUE(dialog.isCancelled());
    worker.WaitFor();
}

// Counts the queued calls the event loop delivers, to whatever object.
class QueuedCallCounter : public QObject {
public:
    QueuedCallCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCallCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int delivered = 0;

protected:
    // Only queued-call events are counted. Returning false lets every event through to its
    // receiver unchanged.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++delivered;
        return false;
    }
};

TEST(TfrmProgressTest, UpdatesPostedAfterTheDialogIsGoneAreDropped)
{
    for (const bool dialogGone : {false, true}) {
        SCOPED_TRACE(dialogGone ? "dialog deleted before the updates arrive" : "dialog still there");
        CountingRequest request;
        auto dialog = std::make_unique<TfrmProgress>(nullptr, &request);
        // Drains events left from construction, so the counter installed next sees only the three
        // posts below.
        QCoreApplication::processEvents();
        QueuedCallCounter counter;
        std::thread late([&] {
            dialog->postOperation("Completed!");
            dialog->postProgress(50);
            dialog->postModalResult(kv::mrOk);
        });
        // The posting thread has finished, yet nothing has been delivered: each post waits in the
        // GUI thread's queue until processEvents runs.
        late.join();
        EXPECT_EQ(0, counter.delivered) << "a worker's update waits for the GUI thread";
        if (dialogGone)
            dialog.reset();
        QCoreApplication::processEvents();

        if (dialogGone) {
            EXPECT_EQ(0, counter.delivered) << "the updates went with the dialog";
        } else {
            // One delivered call for each of the three posts.
            EXPECT_EQ(3, counter.delivered);
            EXPECT_EQ("Completed!", dialog->lblOperation->text().toStdString());
            EXPECT_EQ(50, dialog->transferProgress->value());
            EXPECT_EQ(kv::mrOk, dialog->finalResult());
        }
    }
}

} // namespace
