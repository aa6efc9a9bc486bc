#pragma once
// Stands in for the desktop while it lives: every help page, file or link the system opens is recorded
// instead of opened, and counts as opened. The desktop (or the hook before it) comes back when it
// goes.

#include "Platform/Shell.h"

#include <vector>

namespace kvtest {

class ShellRecorder {
public:
    ShellRecorder();
    ~ShellRecorder();
    ShellRecorder(const ShellRecorder &) = delete;
    ShellRecorder &operator=(const ShellRecorder &) = delete;

    const std::vector<kv::ShellCall> &calls() const { return calls_; }

private:
    std::vector<kv::ShellCall> calls_;
    kv::ShellHook previous_;
};

} // namespace kvtest
