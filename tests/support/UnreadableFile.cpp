#include "tests/support/UnreadableFile.h"

#include <cstdio>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kvtest {
namespace {

constexpr unsigned PermissionOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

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

UnreadableFile::UnreadableFile(std::string path) : path_(std::move(path))
{
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0)
        mode_ = st.st_mode & 07777;
    ::chmod(path_.c_str(), 0);
    droppedCapabilities_ = changeEffective(PermissionOverrides, false);
}

UnreadableFile::~UnreadableFile()
{
    if (droppedCapabilities_)
        changeEffective(droppedCapabilities_, true);
    ::chmod(path_.c_str(), mode_);
}

bool UnreadableFile::holds() const
{
    std::FILE *file = std::fopen(path_.c_str(), "rb");
    if (!file)
        return true;
    std::fclose(file);
    return false;
}

} // namespace kvtest
