/*
 * Carries calls from worker threads to the GUI thread and blocks the worker until its call has run
 * there. A worker puts a pointer to a PendingCall on its own stack into the shared Handoff queue,
 * asks the event loop to serve, and waits on the condition variable until serveGuiCalls marks the
 * call done. An exception thrown by the call travels back in the record and is rethrown in the
 * worker. The GUI thread drains the queue from its event loop or from waitServingGuiCalls.
 */
#include "Platform/GuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace kv {
namespace {

// Lives on the waiting worker's stack and stays valid because the worker does not return until
// done is set; done and error are written under the handoff mutex.
struct PendingCall {
    const std::function<void()> *call = nullptr;
    bool done = false;
    std::exception_ptr error;
};

struct Handoff {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PendingCall *> queue;
    // Bumped by wakeGuiWaiters. A sleeping waitServingGuiCalls compares it with the value it saw
    // before waiting, so a wake ends the wait before the poll time runs out.
    unsigned wakeups = 0;
};

Handoff &handoff()
{
    static Handoff h;
    return h;
}

void scheduleServe()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { serveGuiCalls(); }, Qt::QueuedConnection);
}

} // namespace

bool isGuiThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void runOnGuiThread(const std::function<void()> &call)
{
    if (isGuiThread()) {
        call();
        return;
    }
    Handoff &h = handoff();
    PendingCall pending;
    pending.call = &call;
    {
        std::lock_guard lock(h.mutex);
        h.queue.push_back(&pending);
    }
    h.changed.notify_all();
    scheduleServe();
    std::unique_lock lock(h.mutex);
    // The predicate filters spurious wakeups and notifications for other pending calls, since
    // every call shares one condition variable.
    h.changed.wait(lock, [&] { return pending.done; });
    if (pending.error)
        std::rethrow_exception(pending.error);
}

void postToGuiThread(std::function<void()> call)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
    else
        call();
}

int serveGuiCalls()
{
    Handoff &h = handoff();
    int served = 0;
    // The lock is released while a call runs, so workers can queue more calls meanwhile, and this
    // same pass serves them.
    for (;;) {
        PendingCall *pending = nullptr;
        {
            std::lock_guard lock(h.mutex);
            if (h.queue.empty())
                break;
            pending = h.queue.front();
            h.queue.pop_front();
        }
        try {
            (*pending->call)();
        } catch (...) {
            pending->error = std::current_exception();
        }
        {
            std::lock_guard lock(h.mutex);
            pending->done = true;
        }
        h.changed.notify_all();
        ++served;
    }
    return served;
}

void waitServingGuiCalls(const std::function<bool()> &done, std::chrono::milliseconds poll)
{
    Handoff &h = handoff();
    while (!done()) {
        if (serveGuiCalls() > 0)
            continue;
        std::unique_lock lock(h.mutex);
        const unsigned seen = h.wakeups;
        h.changed.wait_for(lock, poll, [&] { return !h.queue.empty() || h.wakeups != seen; });
    }
}

void wakeGuiWaiters()
{
    Handoff &h = handoff();
    {
        std::lock_guard lock(h.mutex);
        ++h.wakeups;
    }
    h.changed.notify_all();
}

} // namespace kv
