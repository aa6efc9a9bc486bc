#pragma once
// The link module: the one object through which a transfer reaches the analyzer. It opens one link
// of the kind the transfer asks for (USB, Ethernet or serial port), moves raw bytes over it, tells
// how many received bytes wait, and closes it. It reserves the channel in a connection holder it
// borrows from its creator, and carries the time-out and packet size the packet layer uses.
//
// Link modes: 1 serial port, 2 USB, 3 Ethernet, 0 none (after a failed initialisation).
// Link states: 0 closed, 1 connecting (Ethernet only), 2 open.
//
// Failures are the exceptions of CommExceptions.h; ECommError passes through from the serial port.
// isCancelled() and setProgress() are hooks for the transfer threads' subclasses. The module lives
// and works on one worker thread; the Ethernet socket's events arrive while that thread dispatches
// its messages (kv::processThreadMessages) in the waits.
//
// Before each command the packet layer sends, the module drops whatever the analyzer has sent
// unasked (StaleByteDiscard.h), so that a late or extra byte is never read as the next reply. What
// came while the link was being opened is dropped there too, before the first command, and the open
// counts as an arrival: the first command waits until the line has been quiet since it.

#include "Communications/CommExceptions.h"
#include "Communications/StaleByteDiscard.h"
#include "Communications/TCommPort.h"
#include "Communications/TcommSettings.h"
#include "Communications/VSIcommClass.h"
#include "Platform/ClientSocket.h"
#include "Platform/Ftd2xx.h"

#include <cstdint>
#include <memory>

class TgenericCommmunicationsModule {
public:
    enum Mode : uint8_t { NoMode = 0, SerialMode = 1, UsbMode = 2, EthernetMode = 3 };
    enum State : uint8_t { Closed = 0, Connecting = 1, Open = 2 };

    // Raises TuninitializedCommModeException for mode 0, a null holder or null settings.
    TgenericCommmunicationsModule(VSIcommClass *holder, uint8_t mode, uint32_t timeout, uint32_t packetSize,
                                  TcommSettings *settings, bool quiet);
    // Closes the link where it was opened and gives the channel back, unless initialisation failed.
    virtual ~TgenericCommmunicationsModule();
    TgenericCommmunicationsModule(const TgenericCommmunicationsModule &) = delete;
    TgenericCommmunicationsModule &operator=(const TgenericCommmunicationsModule &) = delete;

    // Opens the link by mode; 0. A time-out passes through as TcommTimeoutException, every other
    // failure sets the mode to 0 and becomes TbadInitializationException.
    virtual int initialize();
    virtual int reinitialize(VSIcommClass *holder, uint8_t mode, uint32_t timeout, uint32_t packetSize,
                             TcommSettings *settings, bool quiet);
    // 0, or -1 when closing failed or the mode is not 1, 2 or 3. State and mode stay as they are.
    virtual int close();
    virtual uint32_t bytesAvailable();
    // 0 when exactly length bytes were read (written), -1 otherwise, -2 for a null buffer or a
    // zero length.
    virtual int readData(void *buffer, uint32_t length);
    virtual int writeData(const void *buffer, uint32_t length);
    virtual uint32_t getPacketSize();
    virtual uint32_t getTimeout();
    virtual uint8_t getState();
    virtual bool isCancelled();
    virtual void setProgress(int percent);
    // The serial port error box, unless quiet.
    virtual void showSerialError(const ECommError &error);
    virtual void onSocketError(kv::TClientSocket &sender, kv::TCustomWinSocket &socket, kv::TErrorEvent event,
                               int &errorCode);

    // Reads and drops whatever the analyzer has sent unasked, until the line has been quiet for
    // StaleByteDiscard::quietMs or discardLimitMs() has passed; gives way at once to isCancelled().
    // The per-link operations do the reading, so the public ones (and their overrides) see none of
    // it. Failures of the link's byte count pass through as they would from bytesAvailable().
    kvlink::StaleByteDiscard::Outcome discardWaiting();
    // The longest a discard goes on: twice the time-out, and never less than twice the quiet time.
    uint32_t discardLimitMs() const;

    uint8_t getMode() const { return mode; }
    uint32_t getConnectTimeout() const { return connectTimeout; }

    // The device descriptions the analyzer answers to over USB, tried in this order.
    static constexpr const char *usbDescriptions[] = {"Veltano Systems KV480 Vero", "Veltano Systems Kv480 Omnia"};

protected:
    virtual void openUSB();
    virtual void openSerial(TcommSettings *settings);
    virtual void openEthernet(TcommSettings *settings);
    virtual void onSocketConnect(kv::TClientSocket &sender, kv::TCustomWinSocket &socket);
    virtual int usbRead(void *buffer, uint32_t length);
    virtual int usbWrite(const void *buffer, uint32_t length);
    virtual int serialRead(void *buffer, uint32_t length);
    virtual int serialWrite(const void *buffer, uint32_t length);
    virtual int ethernetRead(void *buffer, uint32_t length);
    virtual int ethernetWrite(const void *buffer, uint32_t length);
    virtual uint32_t serialBytesAvailable();
    virtual uint32_t usbBytesAvailable();
    virtual uint32_t ethernetBytesAvailable();

    bool quiet;
    uint32_t connectTimeout = 0;
    uint8_t state = Closed;
    uint8_t mode;
    uint32_t timeout;
    uint32_t packetSize;
    kv::ftdi::Handle **usbSlot = nullptr;
    kv::TClientSocket **socketSlot = nullptr;
    std::unique_ptr<TCommPort> ownPort;
    VSIcommClass *holder;
    TcommSettings *settings;
    kv::TCustomWinSocket *connectedSocket = nullptr;

private:
    class DiscardLine;

    void openByMode();
    // Whether the current mode's port, device or connection is there to ask.
    bool channelOpen() const;
    // The byte count and read of the current mode, under the public dispatchers.
    uint32_t lineWaiting();
    int lineRead(void *buffer, uint32_t length);
    void openUSBDevice();
    void openSerialPort(TcommSettings *settings);
    void openEthernetSocket(TcommSettings *settings);
    void closeSerialPort();
    void closeUsbDevice();
    void closeEthernet();
    kv::ftdi::Handle usbHandle() const;
    kv::TClientSocket *clientSocket() const;
    void error(const char *text, const char *caption, bool evenWhenQuiet = false, unsigned extraFlags = 0);

    kvlink::StaleByteDiscard staleBytes;
};
