#pragma once
// Serial ports with the shape of the Win32 communications services, over termios.
//
// The link code was written against open, state, buffer sizes, time-outs, read, write and clear
// errors of a Windows serial port. These calls give the same behaviour on a tty: a port is opened
// exclusively and always in binary (raw) mode, reads and writes honour the five time-out values the
// way Windows does, and a short write on a write time-out is success with a smaller count.
//
// Port names: "COMn" (also "\\\\.\\COMn") maps to a device through one table: COM1 to COM32 are
// /dev/ttyS0 to /dev/ttyS31, COM33 to COM64 the USB adapters /dev/ttyUSB0 to /dev/ttyUSB31, COM65
// to COM96 the ACM adapters /dev/ttyACM0 to /dev/ttyACM31. Any other name (a device path such as
// /dev/pts/3) is used as it stands.

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

using SerialHandle = int;
constexpr SerialHandle INVALID_SERIAL_HANDLE = -1;

// The error numbers GetLastError() reports after a failing call of this layer.
enum : uint32_t {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_OPERATION_ABORTED = 995,
};

// The calling thread's last error of this layer.
uint32_t GetLastError();
void SetLastError(uint32_t error);

// Parity and stop-bit encodings of the device control block.
enum : uint8_t { NOPARITY = 0, ODDPARITY = 1, EVENPARITY = 2, MARKPARITY = 3, SPACEPARITY = 4 };
enum : uint8_t { ONESTOPBIT = 0, ONE5STOPBITS = 1, TWOSTOPBITS = 2 };
enum : uint8_t { DTR_CONTROL_DISABLE = 0, DTR_CONTROL_ENABLE = 1 };
enum : uint8_t { RTS_CONTROL_DISABLE = 0, RTS_CONTROL_ENABLE = 1, RTS_CONTROL_HANDSHAKE = 2 };

// The device control block: line settings and flow control of an open port.
struct DCB {
    uint32_t DCBlength = 28;
    uint32_t BaudRate = 0;
    bool fBinary = true;
    bool fParity = false;
    bool fOutxCtsFlow = false;  // CTS/RTS hardware flow control
    bool fOutX = false;         // XON/XOFF on output
    bool fInX = false;          // XON/XOFF on input
    uint8_t fDtrControl = DTR_CONTROL_ENABLE;
    uint8_t fRtsControl = RTS_CONTROL_ENABLE;
    uint8_t ByteSize = 8;
    uint8_t Parity = NOPARITY;
    uint8_t StopBits = ONESTOPBIT;
    char XonChar = 0x11;
    char XoffChar = 0x13;
};

// Read and write time-outs in milliseconds, with the Windows meaning: a read ends when the total
// time (multiplier x length + constant) has passed or when the interval between two bytes exceeds
// ReadIntervalTimeout; 0 disables a value. A write ends after its total time with what was written.
struct COMMTIMEOUTS {
    uint32_t ReadIntervalTimeout = 0;
    uint32_t ReadTotalTimeoutMultiplier = 0;
    uint32_t ReadTotalTimeoutConstant = 0;
    uint32_t WriteTotalTimeoutMultiplier = 0;
    uint32_t WriteTotalTimeoutConstant = 0;
};

struct COMSTAT {
    uint32_t cbInQue = 0;   // received bytes waiting to be read
    uint32_t cbOutQue = 0;  // bytes written but not yet sent
};

// Line errors reported by clearCommError.
enum : uint32_t { CE_RXOVER = 0x1, CE_OVERRUN = 0x2, CE_RXPARITY = 0x4, CE_FRAME = 0x8, CE_BREAK = 0x10 };

// The device path a port name stands for ("COM3" -> "/dev/ttyS2"; a path stays as it is).
std::string serialDevicePath(std::string_view portName);
// Maps "COMn" to another device (a pseudo-terminal in tests, a renamed adapter on a machine). An
// empty path removes the mapping.
void setComPortPath(int n, const std::string &devicePath);

// Opens a port for reading and writing, exclusively: a port another handle holds cannot be opened.
// Returns INVALID_SERIAL_HANDLE on failure (GetLastError tells why).
SerialHandle openSerialPort(std::string_view portName);
bool closeSerialPort(SerialHandle handle);

bool getCommState(SerialHandle handle, DCB &dcb);
// Applies the whole block; a value the device cannot take (an unknown baud rate, 1.5 stop bits with
// more than 5 data bits) fails with ERROR_INVALID_PARAMETER and changes nothing.
bool setCommState(SerialHandle handle, const DCB &dcb);
// Records the queue sizes the caller asks for; the tty's own buffers hold at least what the link
// keeps in flight (one block), so nothing else changes.
bool setupComm(SerialHandle handle, uint32_t inQueue, uint32_t outQueue);
bool setCommTimeouts(SerialHandle handle, const COMMTIMEOUTS &timeouts);
bool getCommTimeouts(SerialHandle handle, COMMTIMEOUTS &timeouts);

// Synchronous read and write bounded by the port's time-outs. Both succeed with a short count when
// the time runs out; they fail on a device error or a hung-up line.
bool readSerial(SerialHandle handle, void *buffer, uint32_t length, uint32_t *read);
bool writeSerial(SerialHandle handle, const void *buffer, uint32_t length, uint32_t *written);

// Reports and clears pending line errors, and fills the queue counts.
bool clearCommError(SerialHandle handle, uint32_t *errors, COMSTAT *stat);

} // namespace kv
