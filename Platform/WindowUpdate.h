#pragma once
// Locking a window's updates while frames are switched, so that the user never sees the half-done
// state. Like the Win32 call it stands for, one window at a time is locked; locking another releases
// the first, and unlocking releases whichever is locked.

#include "Platform/Export.h"

class QWidget;

namespace kv {

// Locks updates of window (its top-level window); nullptr unlocks. Returns false when window is null
// and nothing was locked.
KV_EXPORT bool LockWindowUpdate(QWidget *window);

// Locks for the life of the object.
class KV_EXPORT WindowUpdateLock {
public:
    explicit WindowUpdateLock(QWidget *window) { LockWindowUpdate(window); }
    ~WindowUpdateLock() { LockWindowUpdate(nullptr); }
    WindowUpdateLock(const WindowUpdateLock &) = delete;
    WindowUpdateLock &operator=(const WindowUpdateLock &) = delete;
};

// The window whose updates are locked now, or nullptr.
KV_EXPORT QWidget *lockedWindow();

} // namespace kv
