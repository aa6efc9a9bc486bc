/*
 * Redirects COM port numbers for tests through kv::setComPortPath. The constructor points all 256
 * ports at paths that do not exist, then opens a pseudo-terminal for each requested number. The
 * destructor clears every mapping, including those set by map(), and closes the master ends it
 * opened.
 */
#include "tests/support/PtyPorts.h"

#include "Platform/SerialPort.h"

#include <fcntl.h>
#include <stdexcept>
#include <stdlib.h>
#include <unistd.h>

namespace kvtest {

namespace {
constexpr int ComPortCount = 256;
}

PtyPorts::PtyPorts(const std::vector<int> &comNumbers)
{
    for (int n = 1; n <= ComPortCount; ++n)
        kv::setComPortPath(n, "/nonexistent/kvtest-com" + std::to_string(n));
    for (int n : comNumbers)
        add(n);
}

PtyPorts::~PtyPorts()
{
    for (int n = 1; n <= ComPortCount; ++n)
        kv::setComPortPath(n, "");
    for (const auto &[n, fd] : masters_)
        ::close(fd);
}

std::string PtyPorts::add(int comNumber)
{
    const int fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // grantpt and unlockpt must succeed before the slave side can be opened by path.
    if (fd < 0 || ::grantpt(fd) != 0 || ::unlockpt(fd) != 0)
        throw std::runtime_error("no pseudo-terminal");
    const std::string slave = ::ptsname(fd);
    // The master fd is kept so a test can read and write the other end of the port.
    masters_[comNumber] = fd;
    kv::setComPortPath(comNumber, slave);
    return slave;
}

void PtyPorts::map(int comNumber, const std::string &devicePath)
{
    kv::setComPortPath(comNumber, devicePath);
}

} // namespace kvtest
