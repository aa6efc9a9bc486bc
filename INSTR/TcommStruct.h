#pragma once
// The base of every transfer request: which way the data goes, which link to use, and the worker
// thread that runs the transfer. Each plug-in derives its requests from it and adds its tables and
// wire images.
//
// A completed transfer is applied to the caller's tables on the GUI thread, after the worker has
// ended: the worker only marks the request completed (markCompleted), and the progress dialog calls
// apply() once the caller asks it to (TfrmProgress::applyCompletedTransfer). So the caller's tables
// never change under a widget that is drawing them, and a failed or cancelled transfer never touches
// them.

#include <atomic>
#include <cstdint>

namespace kv {
class TThread;
}

class TcommStruct {
public:
    TcommStruct() = default;
    virtual ~TcommStruct() = default;
    TcommStruct(const TcommStruct &) = delete;
    TcommStruct &operator=(const TcommStruct &) = delete;

    // Writes what the transfer brought into the caller's tables. Runs on the GUI thread, once, only
    // after a completed transfer.
    virtual void apply() = 0;

    // Worker side: the last command has succeeded and the link is closed.
    void markCompleted() { completed_ = true; }
    bool isCompleted() const { return completed_; }

    std::uint8_t direction = 1;  // 0 upload, 1 download or synchronisation
    std::uint8_t linkType = 0;   // 0 USB, 1 Ethernet, 2 serial port
    std::uint32_t comPort = 0;   // the n of "COMn"
    std::uint32_t ipAddress[4] = {0, 0, 0, 0};
    std::uint32_t tcpPort = 0;   // recorded for the caller; the link always uses the analyzer's port
    kv::TThread *worker = nullptr; // created suspended by the caller, started by the progress dialog

private:
    std::atomic<bool> completed_{false};
};
