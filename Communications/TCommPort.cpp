/*
 * Drives one serial port through the platform's serial calls. open reads the driver's whole line
 * setting, puts back the four stored line values, then sets the queue sizes and time-outs, and
 * closes the handle again if any step fails. The setters change the stored setting and, on an open
 * port, apply it at once. Every failure raises an ECommError whose code indexes the text table
 * here and whose last error is read while the exception is built.
 */
#include "Communications/TCommPort.h"

#include <cstring>

namespace {

// Indexed by ECommError::Code, so the entries must stay in the order of the codes 0 to 18.
constexpr const char *errorTexts[] = {
    "Bad Serial Port!",
    "Bad Baud Rate!",
    "Bad Port Number!",
    "Bad Stop Bits!",
    "Bad Parity!",
    "Bad Byte Size!",
    "Port Already Open!",
    "Port Not Open!",
    "Open Error!",
    "Write Error!",
    "Read Error!",
    "Close Error!",
    "Purge Comm Error!",
    "Flush File Buffers Error!",
    "Get Comm State Error!",
    "Set Comm State Error!",
    "Setup Comm Error!",
    "Set Comm Timeouts Error!",
    "Clear Comm Error!",
};

} // namespace

const char *commErrorText(unsigned code)
{
    // Codes past the table's 19 entries give nullptr, and ECommError's constructor then falls back
    // to the unspecified text.
    return code < std::size(errorTexts) ? errorTexts[code] : nullptr;
}

// The platform's last error is read here, so the error must be built right after the call that
// failed and before any other platform call.
ECommError::ECommError(uint8_t code)
    : std::runtime_error(commErrorText(code) ? commErrorText(code) : unspecifiedSerialErrorText),
      code(code),
      lastError(kv::GetLastError())
{
}

TCommPort::TCommPort()
{
    dcb.DCBlength = 28;
    dcb.BaudRate = 9600;
    dcb.ByteSize = 8;
    dcb.Parity = kv::NOPARITY;
    dcb.StopBits = kv::ONESTOPBIT;
}

// The result of the close is ignored, so destroying the object never raises.
TCommPort::~TCommPort()
{
    if (isOpen)
        kv::closeSerialPort(handle);
}

void TCommPort::open()
{
    if (isOpen)
        return;
    // getCommState below overwrites the whole setting, so the four stored line values are kept
    // aside first and written back after it.
    const uint32_t baudRate = dcb.BaudRate;
    const uint8_t byteSize = dcb.ByteSize;
    const uint8_t parity = dcb.Parity;
    const uint8_t stopBits = dcb.StopBits;

    handle = kv::openSerialPort(portName);
    if (handle == kv::INVALID_SERIAL_HANDLE)
        throw ECommError(ECommError::OpenError);
    // The error is built before the handle is closed, so its last error belongs to the failing
    // call; isOpen stays false and the handle is left invalid.
    const auto failAndClose = [this](uint8_t code) {
        ECommError error(code);
        kv::closeSerialPort(handle);
        handle = kv::INVALID_SERIAL_HANDLE;
        throw error;
    };
    if (!kv::getCommState(handle, dcb))
        failAndClose(ECommError::GetCommStateError);
    // Only the four line values override what the driver had.
    dcb.BaudRate = baudRate;
    dcb.ByteSize = byteSize;
    dcb.Parity = parity;
    dcb.StopBits = stopBits;
    if (!kv::setCommState(handle, dcb))
        failAndClose(ECommError::SetCommStateError);
    if (!kv::setupComm(handle, inputQueueSize, outputQueueSize))
        failAndClose(ECommError::SetupCommError);
    // 15 ms of silence between bytes ends a read. A whole read gets 1 ms per byte plus 250 ms, so
    // a 264-byte packet gets 514 ms. Writes get the same total.
    timeouts.ReadIntervalTimeout = 15;
    timeouts.ReadTotalTimeoutMultiplier = 1;
    timeouts.ReadTotalTimeoutConstant = 250;
    timeouts.WriteTotalTimeoutMultiplier = 1;
    timeouts.WriteTotalTimeoutConstant = 250;
    if (!kv::setCommTimeouts(handle, timeouts))
        failAndClose(ECommError::SetCommTimeoutsError);
    isOpen = true;
}

void TCommPort::close()
{
    if (!isOpen)
        return;
    // A failed close keeps the handle and the open flag, so close can be tried again.
    if (!kv::closeSerialPort(handle))
        throw ECommError(ECommError::CloseError);
    handle = kv::INVALID_SERIAL_HANDLE;
    isOpen = false;
}

template <typename T> void TCommPort::setLineValue(T kv::DCB::*member, T value, uint8_t code)
{
    // On a closed port the value is only stored; open applies all four values together.
    const T old = dcb.*member;
    dcb.*member = value;
    if (isOpen && !kv::setCommState(handle, dcb)) {
        // The error is built before the old value is put back, so it carries the last error of the
        // refused setCommState; the stored setting stays as it was before the call.
        ECommError error(code);
        dcb.*member = old;
        throw error;
    }
}

void TCommPort::setBaudRate(uint32_t baudRate) { setLineValue(&kv::DCB::BaudRate, baudRate, ECommError::BadBaudRate); }
void TCommPort::setByteSize(uint8_t byteSize) { setLineValue(&kv::DCB::ByteSize, byteSize, ECommError::BadByteSize); }
void TCommPort::setParity(uint8_t parity) { setLineValue(&kv::DCB::Parity, parity, ECommError::BadParity); }
void TCommPort::setStopBits(uint8_t stopBits) { setLineValue(&kv::DCB::StopBits, stopBits, ECommError::BadStopBits); }

void TCommPort::setPortName(const std::string &name)
{
    if (isOpen)
        throw ECommError(ECommError::PortAlreadyOpen);
    portName = name;
}

uint32_t TCommPort::write(const void *buffer, uint32_t length)
{
    if (!isOpen)
        throw ECommError(ECommError::PortNotOpen);
    if (length == 0 || buffer == nullptr)
        return 0;
    uint32_t written = 0;
    if (!kv::writeSerial(handle, buffer, length, &written))
        throw ECommError(ECommError::WriteError);
    return written;
}

uint32_t TCommPort::read(void *buffer, uint32_t length)
{
    if (!isOpen)
        throw ECommError(ECommError::PortNotOpen);
    uint32_t got = 0;
    if (!kv::readSerial(handle, buffer, length, &got))
        throw ECommError(ECommError::ReadError);
    // The zero is written only after a short read, so a full read never writes past length.
    if (got < length)
        static_cast<unsigned char *>(buffer)[got] = 0;
    return got;
}

uint32_t TCommPort::bytesAvailable()
{
    if (!isOpen)
        throw ECommError(ECommError::PortNotOpen);
    // The receive queue's count comes from the COMSTAT filled by clearCommError; the error flags
    // it returns are not used.
    uint32_t errors = 0;
    kv::COMSTAT stat;
    if (!kv::clearCommError(handle, &errors, &stat))
        throw ECommError(ECommError::ClearCommError);
    return stat.cbInQue;
}
