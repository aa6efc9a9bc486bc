/*
 * Opens and drives one link to the analyzer, chosen by mode: serial port, USB device or TCP
 * socket. The holder hands out the channel: a USB handle cell, a socket, or a marker for the
 * serial port. Each open sets state to Open, and only then does openByMode count the open as an
 * arrival for the stale-byte discard. readData, writeData and bytesAvailable dispatch by mode to
 * the per-link functions. readData also notes an arrival, while the discard reaches the line
 * through DiscardLine and lineRead and counts its reads itself. A failed initialize leaves mode at
 * NoMode, after which the dispatchers raise and the destructor skips the release.
 */
#include "Communications/TgenericCommmunicationsModule.h"

#include "Communications/LinkSleep.h"
#include "Platform/MessageBox.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using kvlink::sleepMs;

struct SocketErrorText {
    const char *text;
    const char *caption;
};

// Any event other than the five named gets the unspecified text and caption.
SocketErrorText socketErrorText(kv::TErrorEvent event)
{
    switch (event) {
    case kv::eeSend:
        return {"An error occurred while attempting to send.\rOperation Canceled.", "Ethernet Send Error"};
    case kv::eeReceive:
        return {"An error occurred while attempting to receive.\rOperation Canceled.", "Ethernet Receive Error"};
    case kv::eeConnect:
        return {"An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error"};
    case kv::eeDisconnect:
        return {"An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error"};
    case kv::eeAccept:
        return {"An error occurred while attempting to accept a connection.\rOperation Canceled.",
                "Ethernet Accept Error"};
    default:
        return {"An unspecified error occurred.\rOperation Canceled.", "Unspecified Ethernet Error"};
    }
}

} // namespace

// The module's own line as the discard reaches it.
class TgenericCommmunicationsModule::DiscardLine : public kvlink::StaleByteDiscard::Line {
public:
    explicit DiscardLine(TgenericCommmunicationsModule &module) : module_(module) {}
    int64_t waiting() override
    {
        // As at every wait step: a socket's notifications (a disconnection) arrive here.
        kv::processThreadMessages();
        // A link closed after a failure has nothing waiting; the command meets the closed link and
        // fails as it always has.
        return module_.channelOpen() ? module_.lineWaiting() : 0;
    }
    // The read counts as failed unless lineRead returns 0, so a short serial or USB read fails it.
    bool read(void *buffer, uint32_t length) override { return module_.lineRead(buffer, length) == 0; }
    bool cancelled() override { return module_.isCancelled(); }

private:
    TgenericCommmunicationsModule &module_;
};

// The link is not opened here; it opens only in initialize or reinitialize.
TgenericCommmunicationsModule::TgenericCommmunicationsModule(VSIcommClass *holder, uint8_t mode, uint32_t timeout,
                                                             uint32_t packetSize, TcommSettings *settings,
                                                             bool quiet)
    : quiet(quiet), mode(mode), timeout(timeout), packetSize(packetSize), holder(holder), settings(settings)
{
    if (mode == NoMode || holder == nullptr || settings == nullptr)
        throw TuninitializedCommModeException();
}

// A module left at NoMode neither closes nor releases. In Ethernet mode only the holder's socket
// is closed here, not the connected one. The holder is released after the channel is closed, and
// an exception from either is dropped.
TgenericCommmunicationsModule::~TgenericCommmunicationsModule()
{
    if (mode == NoMode)
        return;
    try {
        switch (mode) {
        case SerialMode: closeSerialPort(); break;
        case UsbMode: closeUsbDevice(); break;
        case EthernetMode:
            if (kv::TClientSocket *socket = clientSocket())
                socket->Close();
            break;
        default: break;
        }
        holder->release();
    } catch (...) {
    }
    mode = NoMode;
}

// evenWhenQuiet shows the box despite quiet; extraFlags are added to the OK button and stop icon.
void TgenericCommmunicationsModule::error(const char *text, const char *caption, bool evenWhenQuiet,
                                          unsigned extraFlags)
{
    if (quiet && !evenWhenQuiet)
        return;
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONSTOP | extraFlags);
}

// A connect time-out passes through unchanged, so callers can tell it apart. Any other failure
// sets NoMode and becomes TbadInitializationException.
int TgenericCommmunicationsModule::initialize()
{
    if (mode == NoMode || holder == nullptr || settings == nullptr)
        throw TuninitializedCommModeException();
    try {
        openByMode();
    } catch (const TcommTimeoutException &) {
        throw;
    } catch (...) {
        mode = NoMode;
        throw TbadInitializationException();
    }
    return 0;
}

// All fields are replaced before the open, so a failed reinitialize keeps the new settings. Every
// failure, a time-out included, leaves NoMode and becomes TuninitializedCommModeException.
int TgenericCommmunicationsModule::reinitialize(VSIcommClass *newHolder, uint8_t newMode, uint32_t newTimeout,
                                                uint32_t newPacketSize, TcommSettings *newSettings, bool newQuiet)
{
    if (newMode == NoMode || newHolder == nullptr || newSettings == nullptr)
        throw TuninitializedCommModeException();
    holder = newHolder;
    mode = newMode;
    timeout = newTimeout;
    packetSize = newPacketSize;
    settings = newSettings;
    quiet = newQuiet;
    try {
        openByMode();
    } catch (...) {
        mode = NoMode;
        throw TuninitializedCommModeException();
    }
    return 0;
}

// A mode outside the three opens nothing and leaves state as it was.
void TgenericCommmunicationsModule::openByMode()
{
    switch (mode) {
    case SerialMode: openSerial(settings); break;
    case UsbMode: openUSB(); break;
    case EthernetMode: openEthernet(settings); break;
    default: break;
    }
    // Bytes may still be on their way from before the open (the rest of a transfer given up on, a
    // USB chip's latency buffer): the first command waits for the quiet as after a reply.
    if (state == Open)
        staleBytes.noteArrival();
}

// The last arrival lives in staleBytes and is shared with readData and openByMode, so the quiet
// time counts from the latest of the open, a reply read, or a discarded byte.
kvlink::StaleByteDiscard::Outcome TgenericCommmunicationsModule::discardWaiting()
{
    DiscardLine line(*this);
    return staleBytes.discard(line, discardLimitMs());
}

bool TgenericCommmunicationsModule::channelOpen() const
{
    switch (mode) {
    case SerialMode: return ownPort && ownPort->getIsOpen();
    case UsbMode: return usbHandle() != nullptr;
    case EthernetMode: return connectedSocket != nullptr;
    default: return false;
    }
}

uint32_t TgenericCommmunicationsModule::discardLimitMs() const
{
    // A 250 ms time-out gives a 500 ms limit; a 5 ms time-out gives 40 ms, because the quiet time
    // is the floor.
    return 2 * std::max<uint32_t>(timeout, kvlink::StaleByteDiscard::quietMs);
}

// --- USB ---

void TgenericCommmunicationsModule::openUSB()
{
    // Every failure, the no-device exception included, becomes TinitializationException, and state
    // keeps its old value.
    try {
        openUSBDevice();
    } catch (...) {
        throw TinitializationException();
    }
    state = Open;
}

void TgenericCommmunicationsModule::openUSBDevice()
{
    // A null slot is retried once after a release. If the second try fails too, the box is shown
    // even when quiet.
    usbSlot = static_cast<kv::ftdi::Handle **>(holder->acquire(VSIcommClass::USB));
    if (!usbSlot) {
        holder->release();
        usbSlot = static_cast<kv::ftdi::Handle **>(holder->acquire(VSIcommClass::USB));
    }
    if (!usbSlot) {
        error("A USB handle could not be found.\nOperation Canceled.", "Error", true);
        holder->release();
        throw TnoDeviceAttachedException();
    }
    // The cell is where openEx stores the opened handle, and usbHandle reads it back from there.
    kv::ftdi::Handle *cell = *usbSlot;
    if (!cell)
        throw TnoDeviceAttachedException();
    // Each description is tried in turn; the first one that opens wins.
    for (const char *description : usbDescriptions)
        if (kv::ftdi::openEx(description, kv::ftdi::OPEN_BY_DESCRIPTION, cell) == kv::ftdi::OK)
            return;
    error("Device Not Detected.\nPlease check connection.\n\nOperation Canceled.", "Error");
    throw TnoDeviceAttachedException();
}

kv::ftdi::Handle TgenericCommmunicationsModule::usbHandle() const
{
    // Null when there is no slot or the slot holds no cell.
    return usbSlot && *usbSlot ? **usbSlot : nullptr;
}

void TgenericCommmunicationsModule::closeUsbDevice()
{
    // The stored handle is cleared before ftdi::close, so usbHandle and channelOpen report the
    // device closed whatever the close returns.
    kv::ftdi::Handle handle = usbHandle();
    if (!handle)
        return;
    **usbSlot = nullptr;
    kv::ftdi::close(handle);
}

int TgenericCommmunicationsModule::usbRead(void *buffer, uint32_t length)
{
    uint32_t count = 0;
    const kv::ftdi::Status status = kv::ftdi::read(usbHandle(), buffer, length, &count);
    // Returns 0 only when the status is OK and every byte was moved; a short count gives -1, and
    // the same holds for writes.
    return status == kv::ftdi::OK && count == length ? 0 : -1;
}

int TgenericCommmunicationsModule::usbWrite(const void *buffer, uint32_t length)
{
    uint32_t count = 0;
    const kv::ftdi::Status status = kv::ftdi::write(usbHandle(), buffer, length, &count);
    return status == kv::ftdi::OK && count == length ? 0 : -1;
}

uint32_t TgenericCommmunicationsModule::usbBytesAvailable()
{
    uint32_t count = 0;
    // A failed queue query raises instead of returning 0, so the packet waits end at once instead
    // of timing out.
    if (kv::ftdi::queueStatus(usbHandle(), &count) != kv::ftdi::OK)
        throw TnoDeviceAttachedException();
    return count;
}

// --- serial port ---

void TgenericCommmunicationsModule::openSerial(TcommSettings *linkSettings)
{
    // Each open builds a fresh port and drops any earlier one.
    ownPort = std::make_unique<TCommPort>();
    void *slot = holder->acquire(VSIcommClass::Serial);
    // Unlike the USB path, the retry follows a reset of the holder rather than a release.
    if (!slot) {
        holder->reset();
        slot = holder->acquire(VSIcommClass::Serial);
    }
    if (!slot) {
        error("An Serial connection could not be found.\nOperation Canceled.", "Error");
        holder->release();
        ownPort.reset();
        // A link that was never opened must not let the transfer go on as if it had been.
        throw TinitializationException();
    }
    try {
        // The holder's port only marks the channel as taken; the link uses its own port.
        if (!*static_cast<TCommPort **>(slot)) {
            holder->release();
            throw TinitializationException();
        }
        openSerialPort(linkSettings);
    } catch (const ECommError &e) {
        showSerialError(e);
        ownPort.reset();
        throw TinitializationException();
    } catch (...) {
        error("An unspecified serial port communications error occurred.\rOperation Canceled.",
              "Unspecified Serial Port Error", false, kv::MB_TASKMODAL);
        ownPort.reset();
        throw TinitializationException();
    }
    state = Open;
}

void TgenericCommmunicationsModule::openSerialPort(TcommSettings *linkSettings)
{
    // On the still-closed port these setters only store the values, and open applies them
    // together.
    ownPort->setBaudRate(linkSettings->serial.baudRate);
    ownPort->setParity(linkSettings->serial.parity);
    ownPort->setStopBits(linkSettings->serial.stopBits);
    ownPort->setByteSize(linkSettings->serial.byteSize);
    const TcommSettings::Serial &serial = linkSettings->serial;
    // strnlen stops at the 16-byte field, so a name that fills the field without a NUL is still
    // taken whole and nothing beyond it is read.
    ownPort->setPortName(std::string(serial.portName, strnlen(serial.portName, sizeof serial.portName)));
    ownPort->open();
}

void TgenericCommmunicationsModule::showSerialError(const ECommError &e)
{
    if (const char *text = commErrorText(e.code))
        error(text, serialErrorCaption, false, kv::MB_TASKMODAL);
    else
        error(unspecifiedSerialErrorText, unspecifiedSerialErrorCaption, false, kv::MB_TASKMODAL);
}

static TCommPort &portOrClosed(std::unique_ptr<TCommPort> &port)
{
    // A missing port raises PortNotOpen, just as a closed port does inside TCommPort.
    if (!port)
        throw ECommError(ECommError::PortNotOpen);
    return *port;
}

int TgenericCommmunicationsModule::serialRead(void *buffer, uint32_t length)
{
    // A short read, such as one ended by the port's time-outs, gives -1.
    return portOrClosed(ownPort).read(buffer, length) == length ? 0 : -1;
}

int TgenericCommmunicationsModule::serialWrite(const void *buffer, uint32_t length)
{
    // A write the port's time-out cut short is a failed write.
    return portOrClosed(ownPort).write(buffer, length) == length ? 0 : -1;
}

uint32_t TgenericCommmunicationsModule::serialBytesAvailable() { return portOrClosed(ownPort).bytesAvailable(); }

// --- Ethernet ---

kv::TClientSocket *TgenericCommmunicationsModule::clientSocket() const
{
    return socketSlot ? *socketSlot : nullptr;
}

void TgenericCommmunicationsModule::openEthernet(TcommSettings *linkSettings)
{
    // A null slot is retried once after a reset. If it is still null, the box is shown even when
    // quiet.
    socketSlot = static_cast<kv::TClientSocket **>(holder->acquire(VSIcommClass::Socket));
    if (!socketSlot) {
        holder->reset();
        socketSlot = static_cast<kv::TClientSocket **>(holder->acquire(VSIcommClass::Socket));
    }
    if (!socketSlot) {
        error("An Ethernet connection could not be found.\nOperation Canceled.", "Error", true);
        // A link that was never opened must not let the transfer go on as if it had been.
        throw TinitializationException();
    }
    try {
        openEthernetSocket(linkSettings);
    } catch (const TcommTimeoutException &) {
        throw;
    } catch (...) {
        throw TinitializationException();
    }
}

void TgenericCommmunicationsModule::openEthernetSocket(TcommSettings *linkSettings)
{
    kv::TClientSocket *socket = clientSocket();
    if (!socket)
        throw std::runtime_error("Ethernet Connection Error");
    const TcommSettings::Ethernet &ethernet = linkSettings->ethernet;
    // The connect wait uses the settings' time-out if it is nonzero, otherwise the module's.
    connectTimeout = ethernet.timeout != 0 ? ethernet.timeout : timeout;
    char address[16];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", ethernet.address[0], ethernet.address[1],
                  ethernet.address[2], ethernet.address[3]);

    socket->ClientType = kv::ctNonBlocking;
    socket->Port = int(ethernet.port);
    socket->Address = address;
    // Both handlers capture this module and change its state while thread messages are dispatched,
    // as in the wait below.
    socket->OnError = [this](kv::TClientSocket &sender, kv::TCustomWinSocket &s, kv::TErrorEvent event, int &code) {
        onSocketError(sender, s, event, code);
    };
    socket->OnConnect = [this](kv::TClientSocket &sender, kv::TCustomWinSocket &s) { onSocketConnect(sender, s); };

    // Any earlier connection is closed first. The dispatch lets its notifications be handled
    // before the socket reopens.
    socket->Socket()->Close();
    socket->Close();
    kv::processThreadMessages();
    socket->Open();
    state = Connecting;

    // A 1000 ms connect time-out gives 101 steps of 10 ms. Only Open ends the wait early; an error
    // that sets Closed leaves the loop running until the time-out.
    const uint32_t steps = connectTimeout / 10 + 1;
    for (uint32_t step = 0; step < steps; ++step) {
        if (state == Open)
            return;
        kv::processThreadMessages();
        sleepMs(10);
    }
    throw TcommTimeoutException();
}

void TgenericCommmunicationsModule::onSocketConnect(kv::TClientSocket &, kv::TCustomWinSocket &socket)
{
    // This is the socket that every later read, write and count uses.
    connectedSocket = &socket;
    state = Open;
}

void TgenericCommmunicationsModule::onSocketError(kv::TClientSocket &, kv::TCustomWinSocket &, kv::TErrorEvent event,
                                                  int &errorCode)
{
    const SocketErrorText message = socketErrorText(event);
    error(message.text, message.caption, false, kv::MB_TASKMODAL);
    errorCode = 0;
    // connectedSocket is left as it was; only state records the error.
    state = Closed;
}

int TgenericCommmunicationsModule::ethernetRead(void *buffer, uint32_t length)
{
    if (!connectedSocket)
        return -1;
    auto *out = static_cast<unsigned char *>(buffer);
    uint32_t received = 0;
    // A 250 ms time-out gives 26 steps of 10 ms. Bytes gather across steps, and a result of zero
    // or less adds nothing.
    const uint32_t steps = timeout / 10 + 1;
    for (uint32_t step = 0; step < steps; ++step) {
        const int n = connectedSocket->ReceiveBuf(out + received, int(length - received));
        if (n > 0)
            received += uint32_t(n);
        if (received >= length)
            return 0;
        kv::processThreadMessages();
        sleepMs(10);
    }
    // Running out of steps raises a time-out instead of returning -1, unlike the other links'
    // reads.
    throw TcommTimeoutException();
}

int TgenericCommmunicationsModule::ethernetWrite(const void *buffer, uint32_t length)
{
    if (!connectedSocket)
        return -1;
    return connectedSocket->SendBuf(buffer, int(length)) == int(length) ? 0 : -1;
}

uint32_t TgenericCommmunicationsModule::ethernetBytesAvailable()
{
    // With no connection nothing waits, so getData polls until its time-out.
    if (!connectedSocket)
        return 0;
    return uint32_t(connectedSocket->ReceiveLength());
}

void TgenericCommmunicationsModule::closeSerialPort()
{
    // If the port's close raises, the port stays in place, and close() reports that as -1.
    if (ownPort)
        ownPort->close();
    ownPort.reset();
}

void TgenericCommmunicationsModule::closeEthernet()
{
    kv::TClientSocket *socket = clientSocket();
    if (!socket)
        return;
    // The underlying socket is shut first and its notifications are dispatched, then the connected
    // socket and the client socket are closed.
    socket->Socket()->Close();
    kv::processThreadMessages();
    if (connectedSocket)
        connectedSocket->Close();
    socket->Close();
}

// --- dispatchers ---

int TgenericCommmunicationsModule::close()
{
    // An exception from any link's close becomes -1, as does a mode outside the three.
    try {
        switch (mode) {
        case SerialMode: closeSerialPort(); return 0;
        case UsbMode: closeUsbDevice(); return 0;
        case EthernetMode: closeEthernet(); return 0;
        default: return -1;
        }
    } catch (...) {
        return -1;
    }
}

// Raises TuninitializedCommModeException in NoMode instead of reporting zero.
uint32_t TgenericCommmunicationsModule::bytesAvailable() { return lineWaiting(); }

uint32_t TgenericCommmunicationsModule::lineWaiting()
{
    switch (mode) {
    case SerialMode: return serialBytesAvailable();
    case UsbMode: return usbBytesAvailable();
    case EthernetMode: return ethernetBytesAvailable();
    default: throw TuninitializedCommModeException();
    }
}

int TgenericCommmunicationsModule::readData(void *buffer, uint32_t length)
{
    // A null buffer or zero length returns -2 without reading and without noting an arrival.
    if (buffer == nullptr || length == 0)
        return -2;
    const int result = lineRead(buffer, length);
    // The analyzer was sending up to now; a command that follows at once waits for the quiet.
    staleBytes.noteArrival();
    return result;
}

// No arrival is noted here; the discard notes its own reads, and readData notes arrivals for
// replies.
int TgenericCommmunicationsModule::lineRead(void *buffer, uint32_t length)
{
    switch (mode) {
    case SerialMode: return serialRead(buffer, length);
    case UsbMode: return usbRead(buffer, length);
    case EthernetMode: return ethernetRead(buffer, length);
    default: throw TuninitializedCommModeException();
    }
}

int TgenericCommmunicationsModule::writeData(const void *buffer, uint32_t length)
{
    // A null buffer or zero length returns -2 before any link is touched.
    if (buffer == nullptr || length == 0)
        return -2;
    switch (mode) {
    case SerialMode: return serialWrite(buffer, length);
    case UsbMode: return usbWrite(buffer, length);
    case EthernetMode: return ethernetWrite(buffer, length);
    default: throw TuninitializedCommModeException();
    }
}

uint32_t TgenericCommmunicationsModule::getPacketSize() { return packetSize; }
uint32_t TgenericCommmunicationsModule::getTimeout() { return timeout; }
uint8_t TgenericCommmunicationsModule::getState() { return state; }
// The module itself never cancels and reports no progress; TDataCommClass reaches these through
// its own virtual isCancelled and setProgress.
bool TgenericCommmunicationsModule::isCancelled() { return false; }
void TgenericCommmunicationsModule::setProgress(int) {}
