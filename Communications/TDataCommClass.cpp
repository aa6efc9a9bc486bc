/*
 * Runs the packet protocol through one module, which the layer either creates and owns or is
 * handed. getData and putData follow the same order: drop stale bytes through the module, write
 * the command, then poll bytesAvailable in fixed steps until a packet or a reply is there. That
 * makes each transfer a strict sequence of command, wait, and read or write. Progress jumps to 50
 * after a get's command and to 30 after a put's, then climbs to 90 in equal shares per packet.
 */
#include "Communications/TDataCommClass.h"

#include "Communications/LinkSleep.h"
#include "Platform/ClientSocket.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using kvlink::sleepMs;

// Wait steps of one wait: timeout / step, and at least one step for a time-out shorter than a step.
uint32_t waitSteps(uint32_t timeout, uint32_t step) { return timeout / step + (timeout < step ? 1 : 0); }

} // namespace

// A given module is used as it is and never deleted; only a module built here is owned.
TDataCommClass::TDataCommClass(VSIcommClass *holder, uint8_t mode, uint32_t timeout, uint32_t packetSize,
                               TcommSettings *settings, TgenericCommmunicationsModule *givenModule, bool quiet)
    : quiet(quiet)
{
    if (givenModule) {
        module = givenModule;
        return;
    }
    module = new TgenericCommmunicationsModule(holder, mode, timeout, packetSize, settings, quiet);
    ownsModule = true;
}

// Exceptions from the module's close are dropped as well, so destruction never raises.
TDataCommClass::~TDataCommClass()
{
    if (module) {
        try {
            module->close();
        } catch (...) {
        }
    }
    dropOwnedModule();
}

// Both fields are reset so that a later reinitialize or the destructor never deletes the same
// module twice.
void TDataCommClass::dropOwnedModule()
{
    if (ownsModule)
        delete module;
    module = nullptr;
    ownsModule = false;
}

TgenericCommmunicationsModule &TDataCommClass::requireModule()
{
    if (!module)
        throw TinvalidCommModuleException();
    return *module;
}

int TDataCommClass::initialize() { return requireModule().initialize(); }

// A module that differs from the current one makes the layer delete the owned one first. A null
// argument always differs from an existing module, so reinitialize with null deletes the owned
// module and builds a fresh one. When there is no module at all, one is built as well. Either way
// the module is then reopened with the new arguments.
int TDataCommClass::reinitialize(VSIcommClass *holder, uint8_t mode, uint32_t timeout, uint32_t packetSize,
                                 TcommSettings *settings, TgenericCommmunicationsModule *givenModule, bool newQuiet)
{
    quiet = newQuiet;
    if (givenModule != module)
        dropOwnedModule();
    if (givenModule) {
        module = givenModule;
    } else if (!module) {
        module = new TgenericCommmunicationsModule(holder, mode, timeout, packetSize, settings, quiet);
        ownsModule = true;
    }
    return module->reinitialize(holder, mode, timeout, packetSize, settings, false);
}

int TDataCommClass::close() { return requireModule().close(); }
int TDataCommClass::writeData(const void *buffer, uint32_t length) { return requireModule().writeData(buffer, length); }
int TDataCommClass::readData(void *buffer, uint32_t length) { return requireModule().readData(buffer, length); }
uint32_t TDataCommClass::bytesAvailable() { return requireModule().bytesAvailable(); }
uint32_t TDataCommClass::getTimeout() { return requireModule().getTimeout(); }
bool TDataCommClass::isCancelled() { return requireModule().isCancelled(); }
void TDataCommClass::setProgress(int percent) { requireModule().setProgress(percent); }

int TDataCommClass::getData(const void *command, uint32_t commandLength, void *buffer, uint32_t count)
{
    // These checks run before anything is sent, so a bad call leaves the line untouched.
    if (commandLength == 0 || count == 0)
        throw TinvalidDataLengthException();
    const uint32_t packetSize = requireModule().getPacketSize();
    if (packetSize == 0)
        throw TinvalidCommModuleException();
    if (dropStaleBytes() != 0)
        return -2;
    if (writeData(command, commandLength) != 0) {
        close();
        return -1;
    }
    setProgress(50);
    auto *out = static_cast<unsigned char *>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        // The time-out is read again for each packet, and each packet gets its own full wait. A
        // 1000 ms time-out gives 20 steps of 50 ms; a 30 ms time-out still gets one step.
        const uint32_t steps = waitSteps(getTimeout(), packetStepMs);
        bool received = false;
        for (uint32_t step = 0; step < steps && !received; ++step) {
            kv::processThreadMessages();
            if (isCancelled())
                throw ToperationCancelledException();
            // Only a whole packet is read. While fewer than packetSize bytes wait, the loop sleeps
            // another step.
            if (bytesAvailable() < packetSize) {
                kv::processThreadMessages();
                sleepMs(packetStepMs);
                continue;
            }
            // Packet i lands at i times packetSize, so buffer must hold count times packetSize
            // bytes.
            unsigned char *packet = out + size_t(i) * packetSize;
            std::memset(packet, 0, packetSize);
            if (readData(packet, packetSize) != 0) {
                close();
                return -2;
            }
            // With count 4 the progress goes to 60, 70, 80 and 90.
            setProgress(50 + int((i + 1) * 40 / count));
            kv::processThreadMessages();
            sleepMs(afterPacketMs);
            received = true;
        }
        // Running out of steps closes the link before raising, so the next command opens a fresh
        // link.
        if (!received) {
            close();
            throw TcommTimeoutException();
        }
    }
    return 0;
}

int TDataCommClass::dropStaleBytes()
{
    using Outcome = kvlink::StaleByteDiscard::Outcome;
    // A line that is still sending or has failed is closed here, so the caller sees only -2.
    switch (requireModule().discardWaiting()) {
    case Outcome::Quiet:
    case Outcome::Cancelled: return 0;
    case Outcome::StillSending:
    case Outcome::Failed: break;
    }
    close();
    return -2;
}

int TDataCommClass::waitForReply(ReplyRule rule, char expected)
{
    // Same step count as getData: a 250 ms time-out gives 25 steps of 10 ms.
    const uint32_t steps = waitSteps(getTimeout(), replyStepMs);
    for (uint32_t step = 0; step < steps; ++step) {
        kv::processThreadMessages();
        if (isCancelled())
            throw ToperationCancelledException();
        if (bytesAvailable() < 2) {
            kv::processThreadMessages();
            sleepMs(replyStepMs);
            continue;
        }
        char reply[4] = {};
        // A failed read only uses up this step, so repeated failures end in the time-out.
        if (readData(reply, 2) != 0)
            continue;
        // GoAhead accepts a '*' first or a CR second, so any letter followed by CR lets the put go
        // on. Exact needs the expected letter followed by CR.
        const bool accepted = rule == ReplyRule::GoAhead ? (reply[0] == '*' || reply[1] == '\r')
                                                         : (reply[0] == expected && reply[1] == '\r');
        if (accepted)
            return 0;
        close();
        return -2;
    }
    close();
    throw TcommTimeoutException();
}

// Unlike getData, empty arguments return -1 here instead of raising.
int TDataCommClass::putData(const void *command, uint32_t commandLength, const void *buffer, uint32_t count)
{
    if (commandLength == 0 || count == 0)
        return -1;
    if (!module || module->getPacketSize() == 0)
        throw TinvalidCommModuleException();
    const uint32_t packetSize = module->getPacketSize();
    if (dropStaleBytes() != 0)
        return -2;
    if (writeData(command, commandLength) != 0) {
        close();
        return -1;
    }
    setProgress(30);
    // The expected letter is not read for GoAhead.
    if (waitForReply(ReplyRule::GoAhead, '*') != 0)
        return -2;
    const auto *in = static_cast<const unsigned char *>(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        kv::processThreadMessages();
        if (isCancelled())
            throw ToperationCancelledException();
        if (writeData(in + size_t(i) * packetSize, packetSize) != 0) {
            close();
            return -1;
        }
        setProgress(50 + int((i + 1) * 40 / count));
        // Every packet but the last expects 'C' and the last expects '*'; with count 3 the replies
        // are C, C, *.
        if (waitForReply(ReplyRule::Exact, i + 1 < count ? 'C' : '*') != 0)
            return -2;
    }
    return 0;
}
