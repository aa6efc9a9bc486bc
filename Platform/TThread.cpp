#include "Platform/TThread.h"

#include "Platform/GuiThread.h"

#include <condition_variable>
#include <mutex>

namespace kv {

TThread::TThread() = default;

TThread::~TThread()
{
    Terminate();
    WaitFor();
}

void TThread::Start()
{
    if (started_.exchange(true))
        return;
    thread_ = std::thread([this] { run(); });
}

void TThread::run()
{
    try {
        Execute();
    } catch (...) {
        // An exception must not leave the thread; Execute() reports its own failures.
    }
    finished_ = true;
    wakeGuiWaiters();
}

int TThread::WaitFor()
{
    if (!started_)
        return ReturnValue;
    if (thread_.get_id() == std::this_thread::get_id())
        return ReturnValue;
    if (isGuiThread())
        waitServingGuiCalls([this] { return finished_.load(); });
    if (thread_.joinable())
        thread_.join();
    return ReturnValue;
}

void TThread::Synchronize(const std::function<void()> &call)
{
    runOnGuiThread(call);
}

} // namespace kv
