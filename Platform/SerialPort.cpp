#include "Platform/SerialPort.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace kv {
namespace {

thread_local uint32_t lastError = ERROR_SUCCESS;

// What Windows keeps per handle besides the device settings.
struct PortState {
    COMMTIMEOUTS timeouts;
    uint32_t inQueue = 0;
    uint32_t outQueue = 0;
};

std::mutex portsMutex;
std::map<SerialHandle, PortState> &ports()
{
    static std::map<SerialHandle, PortState> map;
    return map;
}
std::map<int, std::string> &comOverrides()
{
    static std::map<int, std::string> map;
    return map;
}

bool fail(uint32_t error)
{
    lastError = error;
    return false;
}

uint32_t errorFromErrno(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM: return ERROR_ACCESS_DENIED;
    case EBUSY:
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_GEN_FAILURE;
    }
}

bool failErrno() { return fail(errorFromErrno(errno)); }

bool knownHandle(SerialHandle handle, PortState *copy = nullptr)
{
    std::lock_guard lock(portsMutex);
    const auto it = ports().find(handle);
    if (it == ports().end())
        return fail(ERROR_INVALID_HANDLE);
    if (copy)
        *copy = it->second;
    return true;
}

struct BaudEntry {
    uint32_t rate;
    speed_t speed;
};
constexpr BaudEntry baudTable[] = {
    {110, B110},       {300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
    {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},   {57600, B57600},
    {115200, B115200}, {230400, B230400}, {460800, B460800}, {921600, B921600},
};

bool speedFor(uint32_t rate, speed_t &speed)
{
    for (const BaudEntry &e : baudTable)
        if (e.rate == rate) {
            speed = e.speed;
            return true;
        }
    return false;
}

uint32_t rateFor(speed_t speed)
{
    for (const BaudEntry &e : baudTable)
        if (e.speed == speed)
            return e.rate;
    return 0;
}

// The combinations Windows refuses as well: 1.5 stop bits exist only with 5 data bits, 2 only
// with more.
bool validLine(const DCB &dcb)
{
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY || dcb.StopBits > TWOSTOPBITS)
        return false;
    if (dcb.StopBits == ONE5STOPBITS && dcb.ByteSize != 5)
        return false;
    if (dcb.StopBits == TWOSTOPBITS && dcb.ByteSize == 5)
        return false;
    return true;
}

using Clock = std::chrono::steady_clock;

// Whole milliseconds left, rounded up so that a wait never ends before its deadline.
int remainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    return left > 0 ? int((left + 999) / 1000) : 0;
}

} // namespace

uint32_t GetLastError() { return lastError; }
void SetLastError(uint32_t error) { lastError = error; }

std::string serialDevicePath(std::string_view portName)
{
    std::string name(portName);
    if (name.rfind("\\\\.\\", 0) == 0)
        name.erase(0, 4);
    if (name.size() < 4 || name.size() > 6)
        return std::string(portName);
    std::string prefix = name.substr(0, 3);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return std::toupper(c); });
    if (prefix != "COM" || !std::all_of(name.begin() + 3, name.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::string(portName);
    const int n = std::stoi(name.substr(3));
    {
        std::lock_guard lock(portsMutex);
        const auto it = comOverrides().find(n);
        if (it != comOverrides().end())
            return it->second;
    }
    struct Range {
        int first;
        const char *device;
    };
    constexpr Range table[] = {{1, "/dev/ttyS"}, {33, "/dev/ttyUSB"}, {65, "/dev/ttyACM"}};
    for (const Range &r : table)
        if (n >= r.first && n < r.first + 32)
            return r.device + std::to_string(n - r.first);
    return "/dev/nonexistent-COM" + std::to_string(n);
}

void setComPortPath(int n, const std::string &devicePath)
{
    std::lock_guard lock(portsMutex);
    if (devicePath.empty())
        comOverrides().erase(n);
    else
        comOverrides()[n] = devicePath;
}

SerialHandle openSerialPort(std::string_view portName)
{
    const std::string path = serialDevicePath(portName);
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        failErrno();
        return INVALID_SERIAL_HANDLE;
    }
    // No sharing: a second open of the same port fails as it does on Windows.
    termios probe{};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::tcgetattr(fd, &probe) != 0) {
        const int err = errno;
        ::close(fd);
        fail(err == ENOTTY ? ERROR_FILE_NOT_FOUND : errorFromErrno(err));
        return INVALID_SERIAL_HANDLE;
    }
    std::lock_guard lock(portsMutex);
    ports()[fd] = PortState{};
    lastError = ERROR_SUCCESS;
    return fd;
}

bool closeSerialPort(SerialHandle handle)
{
    {
        std::lock_guard lock(portsMutex);
        if (ports().erase(handle) == 0)
            return fail(ERROR_INVALID_HANDLE);
    }
    if (::close(handle) != 0)
        return failErrno();
    return true;
}

bool getCommState(SerialHandle handle, DCB &dcb)
{
    if (!knownHandle(handle))
        return false;
    termios t{};
    if (::tcgetattr(handle, &t) != 0)
        return failErrno();
    dcb = DCB{};
    dcb.BaudRate = rateFor(cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB))
        dcb.Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR)
        dcb.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else
        dcb.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb.fParity = (t.c_iflag & INPCK) != 0;
    if (t.c_cflag & CSTOPB)
        dcb.StopBits = dcb.ByteSize == 5 ? ONE5STOPBITS : TWOSTOPBITS;
    else
        dcb.StopBits = ONESTOPBIT;
    dcb.fOutxCtsFlow = (t.c_cflag & CRTSCTS) != 0;
    dcb.fRtsControl = dcb.fOutxCtsFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
    dcb.fOutX = (t.c_iflag & IXON) != 0;
    dcb.fInX = (t.c_iflag & IXOFF) != 0;
    dcb.XonChar = static_cast<char>(t.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    return true;
}

bool setCommState(SerialHandle handle, const DCB &dcb)
{
    if (!knownHandle(handle))
        return false;
    speed_t speed;
    if (!speedFor(dcb.BaudRate, speed) || !validLine(dcb))
        return fail(ERROR_INVALID_PARAMETER);
    termios t{};
    if (::tcgetattr(handle, &t) != 0)
        return failErrno();
    // A Windows port is always binary: no echo, no line editing, no character translation.
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    static constexpr tcflag_t sizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= sizes[dcb.ByteSize - 5];
    switch (dcb.Parity) {
    case ODDPARITY: t.c_cflag |= PARENB | PARODD; break;
    case EVENPARITY: t.c_cflag |= PARENB; break;
    case MARKPARITY: t.c_cflag |= PARENB | PARODD | CMSPAR; break;
    case SPACEPARITY: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (dcb.fParity)
        t.c_iflag |= INPCK;
    if (dcb.StopBits != ONESTOPBIT)
        t.c_cflag |= CSTOPB;
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (dcb.fOutX)
        t.c_iflag |= IXON;
    if (dcb.fInX)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::cfsetispeed(&t, speed) != 0 || ::cfsetospeed(&t, speed) != 0 || ::tcsetattr(handle, TCSANOW, &t) != 0)
        return failErrno();
    return true;
}

bool setupComm(SerialHandle handle, uint32_t inQueue, uint32_t outQueue)
{
    std::lock_guard lock(portsMutex);
    const auto it = ports().find(handle);
    if (it == ports().end())
        return fail(ERROR_INVALID_HANDLE);
    it->second.inQueue = inQueue;
    it->second.outQueue = outQueue;
    return true;
}

bool setCommTimeouts(SerialHandle handle, const COMMTIMEOUTS &timeouts)
{
    std::lock_guard lock(portsMutex);
    const auto it = ports().find(handle);
    if (it == ports().end())
        return fail(ERROR_INVALID_HANDLE);
    it->second.timeouts = timeouts;
    return true;
}

bool getCommTimeouts(SerialHandle handle, COMMTIMEOUTS &timeouts)
{
    PortState state;
    if (!knownHandle(handle, &state))
        return false;
    timeouts = state.timeouts;
    return true;
}

bool readSerial(SerialHandle handle, void *buffer, uint32_t length, uint32_t *read)
{
    if (read)
        *read = 0;
    PortState state;
    if (!knownHandle(handle, &state))
        return false;
    const COMMTIMEOUTS &to = state.timeouts;
    const uint64_t total = uint64_t(to.ReadTotalTimeoutMultiplier) * length + to.ReadTotalTimeoutConstant;
    const bool returnAtOnce = to.ReadIntervalTimeout == 0xFFFFFFFFu && total == 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(total);
    auto *out = static_cast<unsigned char *>(buffer);
    uint32_t got = 0;
    while (got < length) {
        int wait = -1;
        if (returnAtOnce)
            wait = 0;
        else if (total > 0)
            wait = remainingMs(deadline);
        if (got > 0 && to.ReadIntervalTimeout > 0 && !returnAtOnce)
            wait = wait < 0 ? int(to.ReadIntervalTimeout) : std::min<int>(wait, to.ReadIntervalTimeout);
        pollfd p{handle, POLLIN, 0};
        const int ready = ::poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return failErrno();
        if (ready == 0)
            break;
        const ssize_t n = ::read(handle, out + got, length - got);
        if (n > 0) {
            got += uint32_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // End of file or an error: the line has hung up.
        if (read)
            *read = got;
        return fail(ERROR_GEN_FAILURE);
    }
    if (read)
        *read = got;
    return true;
}

bool writeSerial(SerialHandle handle, const void *buffer, uint32_t length, uint32_t *written)
{
    if (written)
        *written = 0;
    PortState state;
    if (!knownHandle(handle, &state))
        return false;
    const uint64_t total =
        uint64_t(state.timeouts.WriteTotalTimeoutMultiplier) * length + state.timeouts.WriteTotalTimeoutConstant;
    const auto deadline = Clock::now() + std::chrono::milliseconds(total);
    const auto *in = static_cast<const unsigned char *>(buffer);
    uint32_t sent = 0;
    while (sent < length) {
        const ssize_t n = ::write(handle, in + sent, length - sent);
        if (n > 0) {
            sent += uint32_t(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
            if (written)
                *written = sent;
            return failErrno();
        }
        const int wait = total > 0 ? remainingMs(deadline) : -1;
        if (wait == 0)
            break;
        pollfd p{handle, POLLOUT, 0};
        if (::poll(&p, 1, wait) == 0)
            break;
    }
    if (written)
        *written = sent;
    return true;
}

bool clearCommError(SerialHandle handle, uint32_t *errors, COMSTAT *stat)
{
    if (!knownHandle(handle))
        return false;
    int in = 0;
    int out = 0;
    if (::ioctl(handle, FIONREAD, &in) != 0)
        return failErrno();
    if (::ioctl(handle, TIOCOUTQ, &out) != 0)
        out = 0;
    if (errors)
        *errors = 0;
    if (stat) {
        stat->cbInQue = uint32_t(in);
        stat->cbOutQue = uint32_t(out);
    }
    return true;
}

} // namespace kv
