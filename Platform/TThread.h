#pragma once
// A worker thread with the shape of the class library's TThread.
//
// Execute() runs on its own thread after Start(). WaitFor() on the GUI thread keeps serving the calls
// the worker hands over (message boxes, control updates), so waiting never deadlocks. A derived class
// whose Execute() uses its own members must call WaitFor() in its destructor; the base destructor
// waits too, but by then the derived part is gone.

#include <atomic>
#include <functional>
#include <thread>

namespace kv {

class TThread {
public:
    TThread();
    virtual ~TThread();
    TThread(const TThread &) = delete;
    TThread &operator=(const TThread &) = delete;

    // Starts Execute() once; later calls do nothing.
    void Start();
    // Asks Execute() to stop; it checks Terminated().
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    bool Started() const { return started_; }
    bool Finished() const { return finished_; }
    // Waits until Execute() has returned and gives ReturnValue. Returns at once when never started.
    int WaitFor();

protected:
    virtual void Execute() = 0;
    // Runs call on the GUI thread and waits for it.
    void Synchronize(const std::function<void()> &call);
    int ReturnValue = 0;

private:
    void run();

    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<bool> terminated_{false};
    std::atomic<bool> finished_{false};
};

} // namespace kv
