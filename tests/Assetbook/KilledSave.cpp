#include "tests/Assetbook/KilledSave.h"

#include <cerrno>
#include <csignal>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace assetbooktest {
namespace {

bool isRename(unsigned long long number)
{
#ifdef SYS_rename
    if (number == SYS_rename)
        return true;
#endif
    return number == SYS_renameat || number == SYS_renameat2;
}

// ptrace takes its data as a pointer.
void *asData(long value)
{
    return reinterpret_cast<void *>(value);
}

bool waitFor(pid_t child, int &status)
{
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

bool killChild(pid_t child)
{
    ::kill(child, SIGKILL);
    int status = 0;
    return waitFor(child, status) && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace

bool saveKilledAtRename(const std::function<void()> &save, int renamesLanded)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0 && ::raise(SIGSTOP) == 0) {
            try {
                save();
            } catch (...) {
            }
        }
        // _exit: the child must not run the parent's exit handlers (test reports, leak checks).
        ::_exit(0);
    }
    int status = 0;
    if (!waitFor(child, status) || !WIFSTOPPED(status)) {
        killChild(child);
        return false;
    }
    // Syscall stops are told from signals by the bit 0x80; the child dies with a test that dies.
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, asData(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL)) != 0) {
        killChild(child);
        return false;
    }
    int renames = 0;
    int pendingSignal = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, asData(pendingSignal)) != 0 || !waitFor(child, status))
            break;
        pendingSignal = 0;
        if (WIFEXITED(status) || WIFSIGNALED(status))
            return false; // the save ended before the rename
        if (!WIFSTOPPED(status))
            continue;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pendingSignal = WSTOPSIG(status); // the child's own signal goes on to it
            continue;
        }
        __ptrace_syscall_info info {};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, asData(sizeof info), &info) <= 0)
            break;
        if (info.op == PTRACE_SYSCALL_INFO_ENTRY && isRename(info.entry.nr) && ++renames > renamesLanded)
            return killChild(child);
    }
    killChild(child);
    return false;
}

} // namespace assetbooktest
