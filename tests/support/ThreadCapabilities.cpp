#include "tests/support/ThreadCapabilities.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace kvtest {
namespace {

// Clears or sets bits of this thread's effective capabilities; returns the bits that were set before.
unsigned changeEffective(unsigned bits, bool set)
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return 0;
    const unsigned before = data[0].effective & bits;
    if (set)
        data[0].effective |= bits & data[0].permitted;
    else
        data[0].effective &= ~bits;
    ::syscall(SYS_capset, &header, data);
    return before;
}

} // namespace

unsigned dropEffectiveCapabilities(unsigned bits)
{
    return changeEffective(bits, false);
}

void restoreEffectiveCapabilities(unsigned bits)
{
    if (bits)
        changeEffective(bits, true);
}

} // namespace kvtest
