#pragma once
// The handoff from worker threads to the GUI thread.
//
// A worker that shows a message box or touches a control hands the call to the GUI thread and waits
// for it, as the class library's Synchronize did. The GUI thread serves those calls from its event
// loop, and also while it waits for a worker to end (waitServingGuiCalls), so that a worker blocked
// on a box never deadlocks against a GUI thread blocked on the worker.

#include <chrono>
#include <functional>

namespace kv {

// True on the thread that owns the application object, and when there is no application object.
bool isGuiThread();

// Runs call on the GUI thread and returns when it has run. On the GUI thread it runs at once. An
// exception thrown by call is rethrown in the caller.
void runOnGuiThread(const std::function<void()> &call);

// Posts call to the GUI thread without waiting for it.
void postToGuiThread(std::function<void()> call);

// Runs the calls that workers have handed over. GUI thread only. Returns how many ran.
int serveGuiCalls();

// Blocks the GUI thread until done() is true, serving handed-over calls meanwhile. done() is checked
// whenever a call was served, when wakeGuiWaiters() is called, and at least every timeout.
void waitServingGuiCalls(const std::function<bool()> &done,
                         std::chrono::milliseconds poll = std::chrono::milliseconds(20));

// Wakes waitServingGuiCalls so that it checks its condition again.
void wakeGuiWaiters();

} // namespace kv
