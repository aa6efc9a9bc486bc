#pragma once
// The instruction table synchronisation worker: fetches the analyzer's instruction table into the
// request's image over USB, Ethernet or a serial port, driving the link itself (not through the
// link module), with the channel taken from the host's connection holder. It sends GKVI, then
// GUIN, and reads the 45,936-byte table in 11 chunks: ten of 4,224 bytes and one of 3,696.
//
// Each chunk is read as it trickles in, until it is whole or its wait has run out; the wait is
// sized from the chunk's length on a 19200-baud line and is never less than 2000 ms. The bar
// rises from 50 to 100 as the chunks arrive. The table reaches the editor's list only when the
// caller applies the completed transfer on the GUI thread.
//
// Like the link module, it drops whatever the analyzer has sent unasked before each command
// (Communications/StaleByteDiscard.h), counting the open as an arrival, so that the handshake waits
// until the line has been quiet since it; a line that will not go quiet ends the transfer as invalid
// data.

#include "Communications/StaleByteDiscard.h"
#include "Platform/ClientSocket.h"
#include "Platform/Ftd2xx.h"
#include "Platform/TThread.h"

#include <array>
#include <cstdint>

struct _hostInfoStruct;
class TCommPort;
class TfrmProgress;
class TsyncCommStruct;
class VSIcommClass;

// Thrown at a check point that finds the dialog's cancel flag set.
class FormCanceledException {};

class TinstSyncThread : public kv::TThread {
public:
    // Throws std::invalid_argument("Invalid Arguments For TinstSyncThread(bool, TfrmProgress)")
    // when the dialog or the host record is null. Without createSuspended it starts at once.
    TinstSyncThread(bool createSuspended, TfrmProgress *dialog, _hostInfoStruct *hostInfo);
    ~TinstSyncThread() override;

    static constexpr std::size_t ChunkCount = 11;
    static constexpr std::uint32_t ChunkSize = 4224;     // 16 blocks
    static constexpr std::uint32_t LastChunkSize = 3696; // 14 blocks
    static constexpr std::uint32_t HandshakeSize = 264;
    static constexpr int PollMs = 50;
    static constexpr int LeastWaitMs = 2000;
    // The longest a discard of bytes sent unasked goes on.
    static constexpr std::uint32_t DiscardLimitMs = 2 * LeastWaitMs;

    // How long a read of this many bytes may take: its time on a 19200-baud line (1,920 bytes a
    // second) and one second more, at least LeastWaitMs.
    static int chunkWaitMs(std::uint32_t bytes);
    // The bar after chunk k (0 to 10) has arrived: from 50 up to 100.
    static int chunkProgress(std::size_t k);
    static std::uint32_t chunkSize(std::size_t k) { return k + 1 < ChunkCount ? ChunkSize : LastChunkSize; }

    // Which chunks of the last run arrived.
    const std::array<bool, ChunkCount> &chunksReceived() const { return chunkReceived; }

protected:
    void Execute() override;

    // Each gives whether the table arrived whole; every failure has been reported.
    bool syncUSB();
    bool syncEthernet();
    bool syncSerial();

    int openUSBDevice(kv::ftdi::Handle *cell);
    int usbHandshake(kv::ftdi::Handle *cell);
    int usbRequestInstructions(kv::ftdi::Handle *cell);
    int openSocket(kv::TClientSocket *socket);
    int ethernetHandshake(kv::TClientSocket *socket);
    int ethernetRequestInstructions(kv::TClientSocket *socket);
    int openSerialPort(TCommPort *port);
    int serialHandshake(TCommPort *port);
    int serialRequestInstructions(TCommPort *port);
    void onSocketError(kv::TClientSocket &sender, kv::TCustomWinSocket &socket, kv::TErrorEvent event,
                       int &errorCode);

private:
    class Link;
    class UsbLink;
    class SerialLink;
    class SocketLink;
    class DiscardLine;
    class Route;
    class UsbRoute;
    class SocketRoute;
    class SerialRoute;
    enum class ReadOutcome { Whole, Failed, TimedOut };

    // Acquires a channel of the host's holder, resetting it once when it is taken; null when none.
    void *acquireChannel(VSIcommClass &holder, int kind);
    // A check point: when the dialog's cancel flag is set, closes the link and throws.
    void cancelCheck(Link *link);
    // Reads size bytes as they arrive, within chunkWaitMs(size); with cancel checks when asked.
    ReadOutcome readWhole(Link &link, std::uint8_t *target, std::uint32_t size, bool checkCancel);
    // The 11 chunks into the request's image, with the captions of the link's failures.
    int readTable(Link &link, const char *timeoutCaption);
    // Drops what the analyzer sent unasked; false once a line that would not go quiet (or failed) is
    // reported and closed. A cancel seen meanwhile is a check point.
    bool dropStaleBytes(Link &link);
    // The status, then the stale bytes dropped and the 5-byte command; false once a failure is
    // reported and the link closed.
    bool sendCommand(Link &link, const char *statusText, const char *command, const char *failCaption);
    int handshakeOver(Link &link);
    // GUIN, then the table.
    int requestOver(Link &link, const char *timeoutCaption);
    // The plan all three links follow, around the steps of the given route.
    bool runSync(Route &route);
    bool transfer(Route &route);
    // Runs a step over the socket, reporting the socket errors it raises.
    template <class Step>
    int socketStep(SocketLink &link, Step step);
    void status(const char *text);
    void progress(int position);
    static void failure(const char *text, const char *caption);

    TfrmProgress *dialog;
    _hostInfoStruct *hostInfo;
    TsyncCommStruct *request = nullptr;
    std::array<bool, ChunkCount> chunkReceived{};
    bool usbOpen = false;
    kvlink::StaleByteDiscard staleBytes;
};
