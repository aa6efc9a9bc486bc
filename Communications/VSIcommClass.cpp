/*
 * Reserves the channel with a single in-use flag: acquire creates the object for the asked kind
 * and returns its slot's address, while release and reset delete whatever the slots hold and clear
 * the flag. An unknown kind or a throwing creation leaves the flag clear, so the holder can be
 * asked again.
 */
#include "Communications/VSIcommClass.h"

#include "Communications/TCommPort.h"
#include "Platform/ClientSocket.h"

VSIcommClass::~VSIcommClass() { freeSlots(); }

void *VSIcommClass::acquire(int kind)
{
    // A second acquire while a channel is held returns null and creates nothing.
    if (inUse)
        return nullptr;
    inUse = true;
    try {
        switch (kind) {
        case USB:
            // The cell stays empty until the device is opened into it.
            usbHandleCell = new kv::ftdi::Handle(nullptr);
            return &usbHandleCell;
        case Serial:
            serialPort = new TCommPort;
            return &serialPort;
        case Socket:
            clientSocket = new kv::TClientSocket;
            return &clientSocket;
        default:
            inUse = false;
            return nullptr;
        }
    } catch (...) {
        inUse = false;
        return nullptr;
    }
}

int VSIcommClass::release()
{
    if (!inUse)
        return -1;
    try {
        freeSlots();
    } catch (...) {
        return -1;
    }
    // Cleared only after freeSlots returned; a throw there keeps the channel held and gives -1,
    // unlike reset.
    inUse = false;
    return 0;
}

int VSIcommClass::reset()
{
    try {
        freeSlots();
    } catch (...) {
    }
    inUse = false;
    return 0;
}

// Each slot is nulled after its delete, so release followed by the destructor deletes nothing
// twice.
void VSIcommClass::freeSlots()
{
    delete usbHandleCell;
    usbHandleCell = nullptr;
    delete serialPort;
    serialPort = nullptr;
    delete clientSocket;
    clientSocket = nullptr;
}
