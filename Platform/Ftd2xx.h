#pragma once
// The USB entries the link code calls on the analyzer's FTDI interface, over libftdi1.
//
// The calls keep the shape the link code expects: a status result (0 success), a handle written
// into a cell the caller owns, counts returned through pointers. Devices are found among the FTDI
// devices on the bus and matched by their product description string. While a device is open the
// kernel's serial driver is detached from it, and attached again when it is closed.
//
// The receive-queue length is not something the USB chip reports; the layer reads what the device
// has sent into a buffer of its own and reports that buffer's length.
//
// Tests and demonstrations put a backend of their own (the simulated analyzer) behind the same
// entries with setUsbBackend().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv::ftdi {

using Handle = void *;
using Status = uint32_t;

enum : Status {
    OK = 0,
    INVALID_HANDLE = 1,
    DEVICE_NOT_FOUND = 2,
    DEVICE_NOT_OPENED = 3,
    IO_ERROR = 4,
    INVALID_PARAMETER = 6,
    OTHER_ERROR = 18,
};

// Flags of openEx and listDevices.
enum : uint32_t {
    OPEN_BY_SERIAL_NUMBER = 1,
    OPEN_BY_DESCRIPTION = 2,
    LIST_NUMBER_ONLY = 0x80000000u,
};

// The 36-byte device record of deviceInfo; it begins with the USB vendor id.
#pragma pack(push, 1)
struct DeviceInfo {
    uint16_t vendorId;
    uint16_t productId;
    uint32_t type;
    char serialNumber[16];
    uint32_t locationId;
    uint32_t flags;
    uint32_t reserved;
};
#pragma pack(pop)
static_assert(sizeof(DeviceInfo) == 36, "device record is 36 bytes");

// Opens the first device whose description (flags OPEN_BY_DESCRIPTION) or serial number
// (OPEN_BY_SERIAL_NUMBER) equals the text at arg; the handle goes into *cell.
Status openEx(const void *arg, uint32_t flags, Handle *cell);
// Opens the device at an index of the bus listing.
Status openByIndex(uint32_t index, Handle *cell);
// With LIST_NUMBER_ONLY: the number of devices into the 32-bit count at arg1 (arg2 unused).
Status listDevices(void *arg1, void *arg2, uint32_t flags);
// Fills the 36-byte record of an open device.
Status deviceInfo(Handle handle, DeviceInfo *info);
// Reads length bytes, waiting up to the read time-out (2000 ms) for them; *count tells how many came.
Status read(Handle handle, void *buffer, uint32_t length, uint32_t *count);
Status write(Handle handle, const void *buffer, uint32_t length, uint32_t *count);
// Received bytes waiting to be read.
Status queueStatus(Handle handle, uint32_t *count);
Status close(Handle handle);

// One open device as a backend provides it.
class Device {
public:
    virtual ~Device() = default;
    // Reads what has arrived, up to length bytes, waiting at most timeoutMs for the first byte.
    // Returns the count (0 when nothing came), or -1 when the device is gone.
    virtual int readSome(void *buffer, uint32_t length, int timeoutMs) = 0;
    // Returns the count written, or -1 when the device is gone.
    virtual int write(const void *buffer, uint32_t length) = 0;
    virtual void close() = 0;
};

struct DeviceEntry {
    std::string description;
    std::string serialNumber;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
};

// The devices on the bus and the means to open them.
class Backend {
public:
    virtual ~Backend() = default;
    // Fills the listing; false when the bus cannot be read.
    virtual bool list(std::vector<DeviceEntry> &devices) = 0;
    // Opens the device at an index of the last listing, or returns null.
    virtual std::unique_ptr<Device> open(uint32_t index) = 0;
};

// Replaces the backend (null restores libftdi1) and returns the previous one. Handles opened
// through a backend keep using it.
std::shared_ptr<Backend> setUsbBackend(std::shared_ptr<Backend> backend);

} // namespace kv::ftdi
