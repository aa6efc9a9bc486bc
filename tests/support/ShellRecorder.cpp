/*
 * Installs a shell hook that records each call and reports it done; destruction restores the
 * previous hook.
 */
#include "tests/support/ShellRecorder.h"

namespace kvtest {

ShellRecorder::ShellRecorder()
    : previous_(kv::setShellHook([this](const kv::ShellCall &call) {
        calls_.push_back(call);
        return true;
    }))
{
}

ShellRecorder::~ShellRecorder()
{
    kv::setShellHook(previous_);
}

} // namespace kvtest
