#include "tests/support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvtest {
namespace {

bool dropPermissionOverride()
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    constexpr unsigned bit = 1u << CAP_DAC_OVERRIDE;
    data[0].effective &= ~bit;
    data[0].permitted &= ~bit;
    data[0].inheritable &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

bool applyConditions(const ChildConditions &conditions)
{
    if (conditions.fileSizeLimit > 0) {
        // Without this the kernel ends the child instead of failing the write.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit {conditions.fileSizeLimit, conditions.fileSizeLimit};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    return !conditions.obeyPermissions || dropPermissionOverride();
}

} // namespace

int runInChild(const std::function<int()> &body, const ChildConditions &conditions)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1000;
    if (child == 0) {
        int result = -1000;
        try {
            if (applyConditions(conditions))
                result = body();
        } catch (...) {
        }
        // _exit: the child must not run the parent's exit handlers (test reports, leak checks).
        ::_exit(static_cast<unsigned char>(result == -1000 ? 0x80 : result));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1000;
    }
    if (!WIFEXITED(status))
        return -1000;
    const int code = static_cast<signed char>(WEXITSTATUS(status));
    return code == -128 ? -1000 : code;
}

} // namespace kvtest
