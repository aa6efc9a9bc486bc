#pragma once
// The connection holder: reserves the instrument channel for one transfer and owns the object that
// stands for it while the transfer runs (a cell for the USB device handle, a serial port, or a
// client socket). One channel is handed out at a time.
//
// Channel kinds of acquire(): 1 USB, 2 serial port, 3 socket. acquire() returns the address of the
// filled slot (a kv::ftdi::Handle **, TCommPort ** or kv::TClientSocket ** in disguise), never the
// object itself; the holder keeps ownership of the object.
//
// No lock: a per-transfer holder is used by its worker thread only, and only one transfer runs at a
// time with the host's holder.

#include "Platform/Ftd2xx.h"

class TCommPort;
namespace kv {
class TClientSocket;
}

class VSIcommClass {
public:
    enum Kind { USB = 1, Serial = 2, Socket = 3 };

    VSIcommClass() = default;
    // Deletes the held object. It does not close a USB device: the link module closes it first.
    ~VSIcommClass();
    VSIcommClass(const VSIcommClass &) = delete;
    VSIcommClass &operator=(const VSIcommClass &) = delete;

    // The address of the filled slot, or null when the channel is taken, the kind is unknown or the
    // object could not be created.
    void *acquire(int kind);
    // 0 when a channel was held and is given back; -1 when the holder was not in use.
    int release();
    // Gives the channel back whether or not one was held; 0.
    int reset();

    bool inUseNow() const { return inUse; }
    kv::ftdi::Handle *heldUsbCell() const { return usbHandleCell; }
    TCommPort *heldSerialPort() const { return serialPort; }
    kv::TClientSocket *heldClientSocket() const { return clientSocket; }

private:
    void freeSlots();

    kv::ftdi::Handle *usbHandleCell = nullptr;
    TCommPort *serialPort = nullptr;
    kv::TClientSocket *clientSocket = nullptr;
    bool inUse = false;
};
