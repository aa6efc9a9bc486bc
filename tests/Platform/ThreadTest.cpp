#include "Platform/GuiThread.h"
#include "Platform/MessageBox.h"
#include "Platform/TThread.h"
#include "tests/support/MessageBoxScript.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class BoxThread : public kv::TThread {
public:
    ~BoxThread() override { WaitFor(); }
    int answer = 0;
    bool ranOnGui = false;

protected:
    void Execute() override
    {
        answer = kv::messageBox("Operation Canceled.", "Error", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_SYSTEMMODAL);
        Synchronize([this] { ranOnGui = kv::isGuiThread(); });
        ReturnValue = 7;
    }
};

TEST(ThreadTest, WorkerShowsBoxWhileGuiWaitsForItWithoutDeadlock)
{
    kvtest::MessageBoxScript script;
    script.expect("Operation Canceled.", "Error", kv::MB_ICONSTOP, kv::IDOK);
    BoxThread worker;
    QElapsedTimer clock;
    clock.start();
    worker.Start();
    EXPECT_EQ(7, worker.WaitFor());
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(kv::IDOK, worker.answer);
    EXPECT_TRUE(worker.ranOnGui);
    EXPECT_TRUE(worker.Finished());
}

TEST(ThreadTest, ExceptionInHandedOverCallReachesTheWorker)
{
    std::atomic<bool> caught{false};
    std::thread t([&] {
        try {
            kv::runOnGuiThread([] { throw std::runtime_error("boom"); });
        } catch (const std::runtime_error &) {
            caught = true;
        }
    });
    kv::waitServingGuiCalls([&] { return caught.load(); });
    t.join();
    EXPECT_TRUE(caught);
}

TEST(ThreadTest, ControlUpdatesFromWorkerLandOnGuiThreadThroughEventLoop)
{
    QLabel label;
    std::atomic<bool> done{false};
    std::thread t([&] {
        kv::runOnGuiThread([&] { label.setText(QThread::currentThread() == qApp->thread() ? "gui" : "worker"); });
        done = true;
    });
    while (!done)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
    EXPECT_EQ("gui", label.text());
}

class NeverStarted : public kv::TThread {
protected:
    void Execute() override {}
};

TEST(ThreadTest, WaitForAThreadNeverStartedReturnsAtOnce)
{
    NeverStarted t;
    EXPECT_EQ(0, t.WaitFor());
}

} // namespace
