#pragma once
// The packet layer over one link module: the analyzer's command-and-block protocol.
//
// Wire format (the same over USB, TCP and the serial line): a command is four letters and a
// carriage return; a packet is packetSize (264) raw bytes; a reply is a letter and CR.
//   get of N packets:  PC -> command;  analyzer -> packets 1..N without waiting.
//   put of N packets:  PC -> command;  analyzer -> "*" CR;  then for each packet: PC -> packet,
//                      analyzer -> "C" CR (every packet but the last) or "*" CR (the last).
//
// Before each command the module drops whatever the analyzer has sent unasked (the rest of an
// answer longer than asked for, of a get that was cancelled or timed out) until the line has been
// quiet, so that no such byte is read as the reply to the command. A line that will not go quiet
// within the module's discard limit fails the command like a reply that cannot be read.
//
// Every wait step dispatches the thread's pending messages and asks isCancelled(). getData and
// putData close the link on every failure they detect themselves, but not when they raise
// ToperationCancelledException or when a module operation raises.

#include "Communications/TgenericCommmunicationsModule.h"

#include <cstdint>

class TDataCommClass {
public:
    // With a null module the layer creates its own from the first five arguments and quiet, and
    // owns it; otherwise it uses the given module without owning it.
    TDataCommClass(VSIcommClass *holder, uint8_t mode, uint32_t timeout, uint32_t packetSize,
                   TcommSettings *settings, TgenericCommmunicationsModule *module, bool quiet);
    // Closes the module (result ignored) and deletes it when owned.
    virtual ~TDataCommClass();
    TDataCommClass(const TDataCommClass &) = delete;
    TDataCommClass &operator=(const TDataCommClass &) = delete;

    virtual int initialize();
    virtual int reinitialize(VSIcommClass *holder, uint8_t mode, uint32_t timeout, uint32_t packetSize,
                             TcommSettings *settings, TgenericCommmunicationsModule *module, bool quiet);
    virtual int close();
    // Sends a command and receives count packets into buffer: 0, -1 when the command could not be
    // written, -2 when a packet could not be read or the line would not go quiet before the command.
    virtual int getData(const void *command, uint32_t commandLength, void *buffer, uint32_t count);
    // Sends a command and count packets from buffer, each acknowledged: 0, -1 for empty arguments
    // or a failed write, -2 for a wrong reply or a line that would not go quiet before the command.
    virtual int putData(const void *command, uint32_t commandLength, const void *buffer, uint32_t count);
    virtual int writeData(const void *buffer, uint32_t length);
    virtual int readData(void *buffer, uint32_t length);
    virtual uint32_t bytesAvailable();
    virtual uint32_t getTimeout();
    virtual bool isCancelled();
    virtual void setProgress(int percent);

    TgenericCommmunicationsModule *getModule() const { return module; }

    // Poll intervals of the waits.
    static constexpr int packetStepMs = 50;
    static constexpr int replyStepMs = 10;
    static constexpr int afterPacketMs = 1;

private:
    enum class ReplyRule { GoAhead, Exact };
    // Waits for a two-byte reply: 0 accepted, -2 wrong (link closed). Raises on cancel and time-out.
    int waitForReply(ReplyRule rule, char expected);
    // Drops what waits on the line before a command: 0, or -2 (link closed) when the line would not
    // go quiet or failed. A cancel lets the command go; its first wait step raises.
    int dropStaleBytes();
    TgenericCommmunicationsModule &requireModule();
    void dropOwnedModule();

    bool quiet;
    TgenericCommmunicationsModule *module = nullptr;
    bool ownsModule = false;
};
