#include "Platform/Ftd2xx.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <ftdi.h>
#include <libusb.h>
#include <mutex>
#include <set>

namespace kv::ftdi {
namespace {

constexpr int readTimeoutMs = 2000;

// The FTDI devices on the bus, through libftdi1.
class LibftdiDevice : public Device {
public:
    explicit LibftdiDevice(ftdi_context *context) : context_(context) {}
    ~LibftdiDevice() override { close(); }

    int readSome(void *buffer, uint32_t length, int timeoutMs) override
    {
        if (!context_)
            return -1;
        context_->usb_read_timeout = std::max(timeoutMs, 1);
        const int n = ftdi_read_data(context_, static_cast<unsigned char *>(buffer), int(length));
        return n < 0 ? -1 : n;
    }

    int write(const void *buffer, uint32_t length) override
    {
        if (!context_)
            return -1;
        const int n = ftdi_write_data(context_, static_cast<const unsigned char *>(buffer), int(length));
        return n < 0 ? -1 : n;
    }

    void close() override
    {
        if (!context_)
            return;
        // The detach mode given at open attaches the kernel's serial driver again here.
        ftdi_usb_close(context_);
        ftdi_free(context_);
        context_ = nullptr;
    }

private:
    ftdi_context *context_;
};

class LibftdiBackend : public Backend {
public:
    ~LibftdiBackend() override { forget(); }

    bool list(std::vector<DeviceEntry> &devices) override
    {
        forget();
        devices.clear();
        ftdi_context *context = ftdi_new();
        if (!context)
            return false;
        ftdi_device_list *found = nullptr;
        // Vendor and product 0: every device with one of the FTDI chips' own ids.
        const int count = ftdi_usb_find_all(context, &found, 0, 0);
        if (count < 0) {
            ftdi_free(context);
            // A machine without a USB bus we may read has no analyzer on it either.
            return true;
        }
        for (ftdi_device_list *d = found; d; d = d->next) {
            DeviceEntry entry;
            libusb_device_descriptor descriptor{};
            if (libusb_get_device_descriptor(d->dev, &descriptor) == 0) {
                entry.vendorId = descriptor.idVendor;
                entry.productId = descriptor.idProduct;
            }
            char description[128] = {};
            char serial[64] = {};
            if (ftdi_usb_get_strings(context, d->dev, nullptr, 0, description, sizeof description, serial,
                                     sizeof serial) == 0) {
                entry.description = description;
                entry.serialNumber = serial;
            }
            devices.push_back(entry);
            devices_.push_back(libusb_ref_device(d->dev));
        }
        ftdi_list_free(&found);
        ftdi_free(context);
        return true;
    }

    std::unique_ptr<Device> open(uint32_t index) override
    {
        if (index >= devices_.size())
            return nullptr;
        ftdi_context *context = ftdi_new();
        if (!context)
            return nullptr;
        context->module_detach_mode = AUTO_DETACH_REATACH_SIO_MODULE;
        if (ftdi_usb_open_dev(context, devices_[index]) != 0) {
            ftdi_free(context);
            return nullptr;
        }
        return std::make_unique<LibftdiDevice>(context);
    }

private:
    void forget()
    {
        for (libusb_device *d : devices_)
            libusb_unref_device(d);
        devices_.clear();
    }

    std::vector<libusb_device *> devices_;
};

// One open device: the backend's device, its listing entry and the receive buffer that stands for
// the chip's receive queue.
struct OpenDevice {
    std::unique_ptr<Device> device;
    DeviceEntry entry;
    std::deque<unsigned char> received;
    bool gone = false;

    // Moves what the device has sent into the buffer, waiting at most timeoutMs for it.
    void drain(int timeoutMs)
    {
        unsigned char chunk[4096];
        for (;;) {
            const int n = device->readSome(chunk, sizeof chunk, timeoutMs);
            if (n < 0) {
                gone = true;
                return;
            }
            received.insert(received.end(), chunk, chunk + n);
            if (n < int(sizeof chunk))
                return;
            timeoutMs = 0;
        }
    }
};

std::mutex stateMutex;
std::shared_ptr<Backend> &currentBackend()
{
    static std::shared_ptr<Backend> backend;
    return backend;
}
std::set<OpenDevice *> &openDevices()
{
    static std::set<OpenDevice *> set;
    return set;
}

std::shared_ptr<Backend> backend()
{
    std::lock_guard lock(stateMutex);
    if (!currentBackend())
        currentBackend() = std::make_shared<LibftdiBackend>();
    return currentBackend();
}

OpenDevice *lookup(Handle handle)
{
    std::lock_guard lock(stateMutex);
    auto *d = static_cast<OpenDevice *>(handle);
    return openDevices().count(d) ? d : nullptr;
}

Status openAt(Backend &bus, uint32_t index, const DeviceEntry &entry, Handle *cell)
{
    std::unique_ptr<Device> device = bus.open(index);
    if (!device)
        return DEVICE_NOT_OPENED;
    auto *open = new OpenDevice{std::move(device), entry, {}, false};
    {
        std::lock_guard lock(stateMutex);
        openDevices().insert(open);
    }
    *cell = open;
    return OK;
}

} // namespace

Status openEx(const void *arg, uint32_t flags, Handle *cell)
{
    if (!arg || !cell || (flags != OPEN_BY_DESCRIPTION && flags != OPEN_BY_SERIAL_NUMBER))
        return INVALID_PARAMETER;
    const std::string wanted(static_cast<const char *>(arg));
    std::shared_ptr<Backend> bus = backend();
    std::vector<DeviceEntry> devices;
    if (!bus->list(devices))
        return IO_ERROR;
    for (uint32_t i = 0; i < devices.size(); ++i) {
        const std::string &name = flags == OPEN_BY_DESCRIPTION ? devices[i].description : devices[i].serialNumber;
        if (name == wanted)
            return openAt(*bus, i, devices[i], cell);
    }
    return DEVICE_NOT_FOUND;
}

Status openByIndex(uint32_t index, Handle *cell)
{
    if (!cell)
        return INVALID_PARAMETER;
    std::shared_ptr<Backend> bus = backend();
    std::vector<DeviceEntry> devices;
    if (!bus->list(devices))
        return IO_ERROR;
    if (index >= devices.size())
        return DEVICE_NOT_FOUND;
    return openAt(*bus, index, devices[index], cell);
}

Status listDevices(void *arg1, void *, uint32_t flags)
{
    if (!arg1 || !(flags & LIST_NUMBER_ONLY))
        return INVALID_PARAMETER;
    std::vector<DeviceEntry> devices;
    if (!backend()->list(devices))
        return IO_ERROR;
    *static_cast<uint32_t *>(arg1) = uint32_t(devices.size());
    return OK;
}

Status deviceInfo(Handle handle, DeviceInfo *info)
{
    OpenDevice *d = lookup(handle);
    if (!d)
        return INVALID_HANDLE;
    if (!info)
        return INVALID_PARAMETER;
    std::memset(info, 0, sizeof *info);
    info->vendorId = d->entry.vendorId;
    info->productId = d->entry.productId;
    std::strncpy(info->serialNumber, d->entry.serialNumber.c_str(), sizeof info->serialNumber - 1);
    return OK;
}

Status read(Handle handle, void *buffer, uint32_t length, uint32_t *count)
{
    OpenDevice *d = lookup(handle);
    if (!d)
        return INVALID_HANDLE;
    if (count)
        *count = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs);
    while (d->received.size() < length && !d->gone) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            break;
        d->drain(int(left));
    }
    const uint32_t n = std::min<uint32_t>(length, uint32_t(d->received.size()));
    std::copy_n(d->received.begin(), n, static_cast<unsigned char *>(buffer));
    d->received.erase(d->received.begin(), d->received.begin() + n);
    if (count)
        *count = n;
    return n == 0 && d->gone ? IO_ERROR : OK;
}

Status write(Handle handle, const void *buffer, uint32_t length, uint32_t *count)
{
    OpenDevice *d = lookup(handle);
    if (!d)
        return INVALID_HANDLE;
    if (count)
        *count = 0;
    const int n = d->gone ? -1 : d->device->write(buffer, length);
    if (n < 0) {
        d->gone = true;
        return IO_ERROR;
    }
    if (count)
        *count = uint32_t(n);
    return OK;
}

Status queueStatus(Handle handle, uint32_t *count)
{
    OpenDevice *d = lookup(handle);
    if (!d)
        return INVALID_HANDLE;
    if (!count)
        return INVALID_PARAMETER;
    d->drain(0);
    if (d->gone && d->received.empty())
        return IO_ERROR;
    *count = uint32_t(d->received.size());
    return OK;
}

Status close(Handle handle)
{
    auto *d = static_cast<OpenDevice *>(handle);
    {
        std::lock_guard lock(stateMutex);
        if (!openDevices().erase(d))
            return INVALID_HANDLE;
    }
    d->device->close();
    delete d;
    return OK;
}

std::shared_ptr<Backend> setUsbBackend(std::shared_ptr<Backend> backend)
{
    std::lock_guard lock(stateMutex);
    std::shared_ptr<Backend> previous = std::move(currentBackend());
    currentBackend() = std::move(backend);
    return previous;
}

} // namespace kv::ftdi
