#pragma once
// A serial port: keeps the port name and the line settings, opens the port with fixed queue sizes
// and time-outs, changes settings on an open port, writes, reads and tells how many received bytes
// wait. Every failure is an ECommError with one of 19 codes.
//
// One instance is created, used and destroyed by one thread.

#include "Platform/SerialPort.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// A serial port failure: its code (0 to 18, texts in commErrorText) and the platform's last error
// when it was raised.
class ECommError : public std::runtime_error {
public:
    enum Code : uint8_t {
        BadSerialPort = 0,
        BadBaudRate = 1,
        BadPortNumber = 2,
        BadStopBits = 3,
        BadParity = 4,
        BadByteSize = 5,
        PortAlreadyOpen = 6,
        PortNotOpen = 7,
        OpenError = 8,
        WriteError = 9,
        ReadError = 10,
        CloseError = 11,
        PurgeCommError = 12,
        FlushFileBuffersError = 13,
        GetCommStateError = 14,
        SetCommStateError = 15,
        SetupCommError = 16,
        SetCommTimeoutsError = 17,
        ClearCommError = 18,
    };

    explicit ECommError(uint8_t code);

    uint8_t code;
    uint32_t lastError;
};

// The caption of every serial port error box.
inline constexpr const char *serialErrorCaption = "Serial Port Error";
// For a code outside 0 to 18.
inline constexpr const char *unspecifiedSerialErrorText = "An unspecified serial port error occurred.\rOperation Canceled.";
inline constexpr const char *unspecifiedSerialErrorCaption = "Unspecified Serial Port Error";

// The fixed text of a code, or nullptr outside 0 to 18.
const char *commErrorText(unsigned code);

class TCommPort {
public:
    // Closed, "COM1", 9600 baud, 8 data bits, no parity, one stop bit.
    TCommPort();
    // Closes the port when it is still open.
    ~TCommPort();
    TCommPort(const TCommPort &) = delete;
    TCommPort &operator=(const TCommPort &) = delete;

    // Opens the port with the stored line settings; everything else keeps the driver's values.
    // Does nothing when already open.
    void open();
    void close();

    // Store the value; on an open port the whole line setting is applied at once, and a value the
    // port refuses is put back and raised.
    void setBaudRate(uint32_t baudRate);
    void setByteSize(uint8_t byteSize);
    void setParity(uint8_t parity);
    void setStopBits(uint8_t stopBits);
    // Only while closed.
    void setPortName(const std::string &name);

    // Writes the bytes within the write time-out and returns how many were written, which is less
    // than length when the time ran out. A zero length or a null buffer writes nothing.
    uint32_t write(const void *buffer, uint32_t length);
    // Reads up to length bytes within the read time-outs; a short read leaves a zero byte right
    // behind the last byte read.
    uint32_t read(void *buffer, uint32_t length);
    // Received bytes waiting in the driver; also clears a pending line error.
    uint32_t bytesAvailable();

    bool getIsOpen() const { return isOpen; }
    const std::string &getPortName() const { return portName; }
    const kv::DCB &getDcb() const { return dcb; }
    const kv::COMMTIMEOUTS &getTimeouts() const { return timeouts; }

    // Queue sizes and time-outs set at open.
    static constexpr uint32_t inputQueueSize = 32768;
    static constexpr uint32_t outputQueueSize = 9216;

private:
    template <typename T> void setLineValue(T kv::DCB::*member, T value, uint8_t code);

    bool isOpen = false;
    kv::COMMTIMEOUTS timeouts;
    std::string portName = "COM1";
    kv::DCB dcb;
    kv::SerialHandle handle = kv::INVALID_SERIAL_HANDLE;
};
