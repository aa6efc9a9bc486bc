#include "INSTR/InstSyncThread.h"

#include "Communications/TCommPort.h"
#include "Communications/TgenericCommmunicationsModule.h"
#include "Communications/VSIcommClass.h"
#include "INSTR/LinkKinds.h"
#include "INSTR/Progress.h"
#include "INSTR/TsyncCommStruct.h"
#include "Platform/HostRecords.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char *CommErrorText = "A communications error occurred.\r\rOperation Canceled.";
constexpr const char *CommTimeoutText = "A communications timeout occurred.\r\rOperation Canceled.";
constexpr const char *NotDetectedText = "Safety Analyzer Not Detected.\nPlease check connection.\n\nOperation Canceled.";
constexpr const char *UnspecifiedText = "An unspecified error occurred.\rOperation Canceled.";
constexpr const char *ConnectErrorText = "An error occurred while attempting to connect.\rOperation Canceled.";
constexpr const char *EthernetErrorCaption = "Ethernet Connection Error";
constexpr std::uint32_t LineBytesPerSecond = 1920; // 19200 baud, ten bits a byte

using Clock = std::chrono::steady_clock;

// Gives the host's channel back on every way out of a link routine.
class ChannelRelease {
public:
    explicit ChannelRelease(VSIcommClass &holder) : holder_(holder) {}
    ~ChannelRelease() { holder_.release(); }
    ChannelRelease(const ChannelRelease &) = delete;
    ChannelRelease &operator=(const ChannelRelease &) = delete;

private:
    VSIcommClass &holder_;
};

} // namespace

// The three links seen the same way by the handshake and the table read.
class TinstSyncThread::Link {
public:
    virtual ~Link() = default;
    // True when every byte was written.
    virtual bool write(const void *buffer, std::uint32_t length) = 0;
    // Bytes waiting now; -1 when the link has failed or the peer has gone.
    virtual int available() = 0;
    // The count read, or -1 on failure.
    virtual int read(void *buffer, std::uint32_t length) = 0;
    virtual void close() = 0;
};

class TinstSyncThread::UsbLink : public Link {
public:
    UsbLink(kv::ftdi::Handle *cell, bool &open) : cell_(cell), open_(open) {}
    bool write(const void *buffer, std::uint32_t length) override
    {
        std::uint32_t written = 0;
        return kv::ftdi::write(*cell_, buffer, length, &written) == kv::ftdi::OK && written == length;
    }
    int available() override
    {
        std::uint32_t waiting = 0;
        if (kv::ftdi::queueStatus(*cell_, &waiting) != kv::ftdi::OK)
            return -1;
        return static_cast<int>(waiting);
    }
    int read(void *buffer, std::uint32_t length) override
    {
        std::uint32_t count = 0;
        if (kv::ftdi::read(*cell_, buffer, length, &count) != kv::ftdi::OK)
            return -1;
        return static_cast<int>(count);
    }
    void close() override
    {
        if (!open_)
            return;
        kv::ftdi::close(*cell_);
        open_ = false;
    }

private:
    kv::ftdi::Handle *cell_;
    bool &open_;
};

class TinstSyncThread::SerialLink : public Link {
public:
    explicit SerialLink(TCommPort &port) : port_(port) {}
    // A serial port error passes on to the routine, which reports it.
    bool write(const void *buffer, std::uint32_t length) override { return port_.write(buffer, length) == length; }
    int available() override { return static_cast<int>(port_.bytesAvailable()); }
    int read(void *buffer, std::uint32_t length) override { return static_cast<int>(port_.read(buffer, length)); }
    void close() override
    {
        try {
            port_.close();
        } catch (const ECommError &) {
            // The routine deletes the port, which closes it for good.
        }
    }

private:
    TCommPort &port_;
};

class TinstSyncThread::SocketLink : public Link {
public:
    enum class Phase { Send, Receive };

    explicit SocketLink(kv::TClientSocket &socket) : socket_(socket) {}
    bool write(const void *buffer, std::uint32_t length) override
    {
        phase = Phase::Send;
        kv::TWinSocketStream stream(*socket_.Socket(), LeastWaitMs);
        return stream.Write(buffer, static_cast<int>(length)) == static_cast<int>(length);
    }
    int available() override
    {
        phase = Phase::Receive;
        kv::TCustomWinSocket &connection = *socket_.Socket();
        const int waiting = connection.ReceiveLength();
        if (waiting > 0)
            return waiting;
        if (connection.handle() < 0)
            return -1;
        if (!kv::TWinSocketStream(connection, 0).WaitForData(0))
            return 0;
        // Readable: either bytes came in since the count above, or the analyzer has closed the
        // connection and there is nothing to read.
        const int arrived = connection.ReceiveLength();
        return arrived > 0 ? arrived : -1;
    }
    int read(void *buffer, std::uint32_t length) override
    {
        phase = Phase::Receive;
        return socket_.Socket()->ReceiveBuf(buffer, static_cast<int>(length));
    }
    void close() override
    {
        socket_.Socket()->Close();
        socket_.Close();
    }

    Phase phase = Phase::Send;

private:
    kv::TClientSocket &socket_;
};

// A link of the routine as the discard reaches it.
class TinstSyncThread::DiscardLine : public kvlink::StaleByteDiscard::Line {
public:
    DiscardLine(Link &link, TfrmProgress &dialog) : link_(link), dialog_(dialog) {}
    std::int64_t waiting() override { return link_.available(); }
    bool read(void *buffer, std::uint32_t length) override
    {
        return link_.read(buffer, length) == static_cast<int>(length);
    }
    bool cancelled() override { return dialog_.isCancelled(); }

private:
    Link &link_;
    TfrmProgress &dialog_;
};

TinstSyncThread::TinstSyncThread(bool createSuspended, TfrmProgress *progressDialog, _hostInfoStruct *host)
    : dialog(progressDialog), hostInfo(host)
{
    if (!dialog || !hostInfo)
        throw std::invalid_argument("Invalid Arguments For TinstSyncThread(bool, TfrmProgress)");
    if (!createSuspended)
        Start();
}

TinstSyncThread::~TinstSyncThread()
{
    WaitFor();
}

int TinstSyncThread::chunkWaitMs(std::uint32_t bytes)
{
    const int lineMs = static_cast<int>((static_cast<std::uint64_t>(bytes) * 1000 + LineBytesPerSecond - 1) /
                                        LineBytesPerSecond);
    return std::max(LeastWaitMs, lineMs + 1000);
}

int TinstSyncThread::chunkProgress(std::size_t k)
{
    return 50 + static_cast<int>(50 * (k + 1) / ChunkCount);
}

void TinstSyncThread::failure(const char *text, const char *caption)
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONSTOP | kv::MB_SYSTEMMODAL);
}

void TinstSyncThread::status(const char *text)
{
    dialog->postOperation(text);
}

void TinstSyncThread::progress(int position)
{
    dialog->postProgress(position);
}

void TinstSyncThread::Execute()
{
    if (dialog->isCancelled()) {
        dialog->postModalResult(kv::mrCancel);
        return;
    }
    request = dynamic_cast<TsyncCommStruct *>(dialog->transferRequest());
    bool completed = false;
    try {
        switch (request ? request->linkType : 0xFF) {
        case LinkUSB: completed = syncUSB(); break;
        case LinkEthernet: completed = syncEthernet(); break;
        case LinkSerial: completed = syncSerial(); break;
        default: failure("Invalid State!\nOperation Cancelled.", "Error"); break;
        }
    } catch (...) {
        failure("An unspecified error occurred.\nOperation Cancelled.", "Error");
    }
    if (completed) {
        request->markCompleted();
        dialog->postModalResult(kv::mrOk);
        return;
    }
    dialog->setCancelled();
    dialog->postModalResult(kv::mrCancel);
}

void *TinstSyncThread::acquireChannel(VSIcommClass &holder, int kind)
{
    if (void *slot = holder.acquire(kind))
        return slot;
    // A holder another transfer left in use is taken over.
    holder.reset();
    return holder.acquire(kind);
}

void TinstSyncThread::cancelCheck(Link *link)
{
    if (!dialog->isCancelled())
        return;
    if (link)
        link->close();
    throw FormCanceledException();
}

TinstSyncThread::ReadOutcome TinstSyncThread::readWhole(Link &link, std::uint8_t *target, std::uint32_t size,
                                                        bool checkCancel)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(chunkWaitMs(size));
    std::uint32_t got = 0;
    for (;;) {
        if (checkCancel)
            cancelCheck(&link);
        const int waiting = link.available();
        if (waiting < 0)
            return ReadOutcome::Failed;
        if (waiting > 0) {
            const std::uint32_t wanted = std::min<std::uint32_t>(static_cast<std::uint32_t>(waiting), size - got);
            const int n = link.read(target + got, wanted);
            staleBytes.noteArrival();
            if (n <= 0)
                return ReadOutcome::Failed;
            got += static_cast<std::uint32_t>(n);
            if (got == size)
                return ReadOutcome::Whole;
        }
        if (Clock::now() >= deadline)
            return ReadOutcome::TimedOut;
        // Whatever has arrived is taken at once, so the sender is never held back by a full
        // receive buffer; the wait is only for bytes still on their way.
        if (waiting == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
    }
}

bool TinstSyncThread::dropStaleBytes(Link &link)
{
    DiscardLine line(link, *dialog);
    switch (staleBytes.discard(line, DiscardLimitMs)) {
    case kvlink::StaleByteDiscard::Outcome::Quiet: return true;
    case kvlink::StaleByteDiscard::Outcome::Cancelled: cancelCheck(&link); return true;
    case kvlink::StaleByteDiscard::Outcome::StillSending:
    case kvlink::StaleByteDiscard::Outcome::Failed: break;
    }
    link.close();
    failure(CommErrorText, "Invalid Data Received.");
    return false;
}

bool TinstSyncThread::sendCommand(Link &link, const char *statusText, const char *command, const char *failCaption)
{
    status(statusText);
    if (!dropStaleBytes(link))
        return false;
    if (link.write(command, 5))
        return true;
    link.close();
    failure(CommErrorText, failCaption);
    return false;
}

int TinstSyncThread::handshakeOver(Link &link)
{
    if (!sendCommand(link, "Sending Handshake", "GKVI\r", "Handshake Failed"))
        return -1;
    std::uint8_t identification[HandshakeSize];
    switch (readWhole(link, identification, HandshakeSize, false)) {
    case ReadOutcome::Whole: return 0;
    case ReadOutcome::Failed:
        link.close();
        failure(CommErrorText, "Invalid Handshake Received.");
        return -1;
    case ReadOutcome::TimedOut: break;
    }
    link.close();
    failure(CommTimeoutText, "Handshake Request Timed Out.");
    return -1;
}

int TinstSyncThread::readTable(Link &link, const char *timeoutCaption)
{
    chunkReceived.fill(false);
    for (std::size_t k = 0; k < ChunkCount; ++k) {
        std::uint8_t *chunk = request->instructionImage.data() + k * ChunkSize;
        std::memset(chunk, 0, chunkSize(k));
        switch (readWhole(link, chunk, chunkSize(k), true)) {
        case ReadOutcome::Whole: break;
        case ReadOutcome::Failed:
            link.close();
            failure(CommErrorText, "Invalid Data Received.");
            return -1;
        case ReadOutcome::TimedOut:
            link.close();
            failure(CommTimeoutText, timeoutCaption);
            return -1;
        }
        chunkReceived[k] = true;
        progress(chunkProgress(k));
    }
    return 0;
}


int TinstSyncThread::requestOver(Link &link, const char *timeoutCaption)
{
    if (!sendCommand(link, "Sending Request for Data", "GUIN\r", "Request for Data Failed"))
        return -1;
    progress(50);
    return readTable(link, timeoutCaption);
}

// ---- the plan all three links follow ----

// One link's part in the plan: the texts and holder kind that set it apart, and its own steps over
// the channel that the holder's slot gives it.
class TinstSyncThread::Route {
public:
    struct Names {
        const char *requesting; // the status while the channel is sought
        int kind;               // of the host's holder
        const char *missing;    // no channel even after the retry
        const char *empty;      // the slot holds no channel object
    };

    Route(TinstSyncThread &thread, const Names &routeNames) : names(routeNames), thread_(thread) {}
    virtual ~Route() = default;

    virtual void take(void *slot) = 0;
    virtual bool hasChannel() const = 0;
    virtual int open() = 0;
    // The link over the opened channel; it lives as long as the route.
    virtual Link &link() = 0;
    virtual int handshake() = 0;
    virtual int requestInstructions() = 0;
    // Before each step over the link; the serial route makes sure the holder still has its port.
    virtual void checkChannel() {}
    // On leaving by an exception, for a device the cancel checks could not yet close.
    virtual void abandon() {}

    const Names names;

protected:
    TinstSyncThread &thread_;
};

// The holder is released on every way out; a cancel ends the routine without a message.
bool TinstSyncThread::runSync(Route &route)
{
    status(route.names.requesting);
    VSIcommClass *holder = hostInfo->commHolder;
    void *slot = holder ? acquireChannel(*holder, route.names.kind) : nullptr;
    if (!slot) {
        failure(route.names.missing, "Error");
        return false;
    }
    ChannelRelease release(*holder);
    route.take(slot);
    try {
        return transfer(route);
    } catch (const FormCanceledException &) {
        route.abandon();
        return false;
    } catch (...) {
        route.abandon();
        throw;
    }
}

// A step that fails has shown its message and closed the link.
bool TinstSyncThread::transfer(Route &route)
{
    if (!route.hasChannel())
        throw std::runtime_error(route.names.empty);
    progress(10);
    cancelCheck(nullptr);
    if (route.open() != 0)
        return false;
    // What may still be on its way from before the open is waited for before the handshake.
    staleBytes.noteArrival();
    Link &link = route.link();
    progress(20);
    cancelCheck(&link);
    route.checkChannel();
    if (route.handshake() != 0)
        return false;
    cancelCheck(&link);
    status("Handshake Valid - Beginning Download");
    progress(40);
    cancelCheck(&link);
    route.checkChannel();
    if (route.requestInstructions() != 0)
        return false;
    link.close();
    status("Transfer Complete");
    progress(100);
    return true;
}

// ---- USB ----

class TinstSyncThread::UsbRoute : public Route {
public:
    explicit UsbRoute(TinstSyncThread &thread)
        : Route(thread, {"Requesting USB Handle", VSIcommClass::USB,
                         "A USB handle could not be found.\nOperation Canceled.", "USB Connection Error"})
    {
    }
    void take(void *slot) override
    {
        slot_ = static_cast<kv::ftdi::Handle **>(slot);
        // The cell's device is this routine's to close only once openUSBDevice has opened it.
        thread_.usbOpen = false;
    }
    bool hasChannel() const override { return *slot_ != nullptr; }
    int open() override { return thread_.openUSBDevice(*slot_); }
    Link &link() override { return link_.emplace(*slot_, thread_.usbOpen); }
    int handshake() override { return thread_.usbHandshake(*slot_); }
    int requestInstructions() override { return thread_.usbRequestInstructions(*slot_); }
    void abandon() override { UsbLink(*slot_, thread_.usbOpen).close(); }

private:
    kv::ftdi::Handle **slot_ = nullptr;
    std::optional<UsbLink> link_;
};

bool TinstSyncThread::syncUSB()
{
    UsbRoute route(*this);
    return runSync(route);
}

// The analyzer is the device that answers to one of its product descriptions; any other FTDI device
// on the bus is left alone.
int TinstSyncThread::openUSBDevice(kv::ftdi::Handle *cell)
{
    status("Initializing USB Connection");
    std::uint32_t count = 0;
    if (kv::ftdi::listDevices(&count, nullptr, kv::ftdi::LIST_NUMBER_ONLY) != kv::ftdi::OK) {
        failure(NotDetectedText, "Error");
        return -1;
    }
    if (count == 0) {
        failure("A Safety Analyzer could not be found\rPlease check the connection.\r\rOperation Canceled.",
                "Device Not Detected");
        return -1;
    }
    for (const char *description : TgenericCommmunicationsModule::usbDescriptions) {
        if (kv::ftdi::openEx(description, kv::ftdi::OPEN_BY_DESCRIPTION, cell) == kv::ftdi::OK) {
            usbOpen = true;
            return 0;
        }
    }
    failure(NotDetectedText, "Error");
    return -1;
}

int TinstSyncThread::usbHandshake(kv::ftdi::Handle *cell)
{
    UsbLink link(cell, usbOpen);
    return handshakeOver(link);
}

int TinstSyncThread::usbRequestInstructions(kv::ftdi::Handle *cell)
{
    UsbLink link(cell, usbOpen);
    return requestOver(link, "Data Transfer Timed Out.");
}

// ---- Ethernet ----

class TinstSyncThread::SocketRoute : public Route {
public:
    explicit SocketRoute(TinstSyncThread &thread)
        : Route(thread, {"Requesting Ethernet Connection", VSIcommClass::Socket,
                         "An Ethernet connection could not be found.\nOperation Canceled.", "Ethernet Connection Error"})
    {
    }
    void take(void *slot) override { slot_ = static_cast<kv::TClientSocket **>(slot); }
    bool hasChannel() const override { return *slot_ != nullptr; }
    int open() override
    {
        thread_.status("Initializing Ethernet Connection");
        return thread_.openSocket(*slot_);
    }
    Link &link() override { return link_.emplace(**slot_); }
    int handshake() override { return thread_.ethernetHandshake(*slot_); }
    int requestInstructions() override { return thread_.ethernetRequestInstructions(*slot_); }

private:
    kv::TClientSocket **slot_ = nullptr;
    std::optional<SocketLink> link_;
};

bool TinstSyncThread::syncEthernet()
{
    SocketRoute route(*this);
    return runSync(route);
}

int TinstSyncThread::openSocket(kv::TClientSocket *socket)
{
    try {
        socket->ClientType = kv::ctBlocking;
        // An analyzer that never answers fails within the stream's own wait, not the system's
        // minutes, so that Cancel does not leave the caller waiting for this thread.
        socket->ConnectTimeout = LeastWaitMs;
        socket->Port = hostInfo->defaultPort;
        char address[16];
        std::snprintf(address, sizeof address, "%d.%d.%d.%d", static_cast<int>(request->ipAddress[0]),
                      static_cast<int>(request->ipAddress[1]), static_cast<int>(request->ipAddress[2]),
                      static_cast<int>(request->ipAddress[3]));
        socket->Address = address;
        socket->OnError = [this](kv::TClientSocket &sender, kv::TCustomWinSocket &connection, kv::TErrorEvent event,
                                 int &errorCode) { onSocketError(sender, connection, event, errorCode); };
        socket->Open();
        if (!socket->Socket()->Connected()) {
            socket->Close();
            failure(ConnectErrorText, EthernetErrorCaption);
            return -1;
        }
        return 0;
    } catch (const FormCanceledException &) {
        throw;
    } catch (const kv::ESocketError &) {
        failure(ConnectErrorText, EthernetErrorCaption);
        return -1;
    } catch (...) {
        failure(UnspecifiedText, "Unspecified Ethernet Error");
        return -1;
    }
}

void TinstSyncThread::onSocketError(kv::TClientSocket &, kv::TCustomWinSocket &, kv::TErrorEvent event,
                                    int &errorCode)
{
    switch (event) {
    case kv::eeSend: failure("An error occurred while attempting to send.\rOperation Canceled.", "Ethernet Send Error"); break;
    case kv::eeReceive:
        failure("An error occurred while attempting to receive.\rOperation Canceled.", "Ethernet Receive Error");
        break;
    case kv::eeConnect: failure(ConnectErrorText, EthernetErrorCaption); break;
    case kv::eeDisconnect:
        failure("An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error");
        break;
    case kv::eeAccept:
        failure("An error occurred while attempting to accept a connection.\rOperation Canceled.",
                "Ethernet Accept Error");
        break;
    default: failure(UnspecifiedText, "Unspecified Ethernet Error"); break;
    }
    errorCode = 0;
    dialog->setCancelled();
    dialog->postModalResult(kv::mrCancel);
}

namespace {

// The messages of a socket error raised while the handshake or the request runs.
void socketErrorDuring(bool sending)
{
    kv::messageBox(sending ? "An error occurred while attempting to send the handshake.\rOperation Canceled."
                           : "An error occurred while attempting to receive the handshake.\rOperation Canceled.",
                   EthernetErrorCaption, kv::MB_OK | kv::MB_ICONSTOP | kv::MB_SYSTEMMODAL);
}

} // namespace

// A socket error ends the step with the message of the way the data was going when it struck; a
// cancel passes on to the routine, which owns the channel.
template <class Step>
int TinstSyncThread::socketStep(SocketLink &link, Step step)
{
    try {
        return step();
    } catch (const kv::ESocketError &) {
        socketErrorDuring(link.phase == SocketLink::Phase::Send);
        return -1;
    } catch (const FormCanceledException &) {
        throw;
    } catch (...) {
        failure(UnspecifiedText, "Unspecified Ethernet Error");
        return -1;
    }
}

int TinstSyncThread::ethernetHandshake(kv::TClientSocket *socket)
{
    SocketLink link(*socket);
    return socketStep(link, [&] { return handshakeOver(link); });
}

int TinstSyncThread::ethernetRequestInstructions(kv::TClientSocket *socket)
{
    SocketLink link(*socket);
    return socketStep(link, [&] { return requestOver(link, "Data Timed Out."); });
}

// ---- serial port ----

// The holder's port only marks the channel as taken; the traffic goes through the route's own port,
// which lives as long as the routine.
class TinstSyncThread::SerialRoute : public Route {
public:
    explicit SerialRoute(TinstSyncThread &thread)
        : Route(thread, {"Requesting Serial Connection", VSIcommClass::Serial,
                         "An Serial connection could not be found.\nOperation Canceled.", "Serial Connection Error"})
    {
    }
    void take(void *slot) override { slot_ = static_cast<TCommPort **>(slot); }
    bool hasChannel() const override { return *slot_ != nullptr; }
    int open() override
    {
        thread_.status("Initializing Serial Connection");
        return thread_.openSerialPort(&port_);
    }
    Link &link() override { return link_; }
    int handshake() override { return thread_.serialHandshake(&port_); }
    int requestInstructions() override { return thread_.serialRequestInstructions(&port_); }
    void checkChannel() override
    {
        if (!*slot_)
            throw std::runtime_error("Communication Handle Lost");
    }

private:
    TCommPort port_;
    SerialLink link_{port_};
    TCommPort **slot_ = nullptr;
};

bool TinstSyncThread::syncSerial()
{
    SerialRoute route(*this);
    return runSync(route);
}

int TinstSyncThread::openSerialPort(TCommPort *port)
{
    try {
        if (port->getIsOpen()) {
            try {
                port->close();
            } catch (...) {
            }
        }
        port->setBaudRate(19200);
        port->setParity(0);
        port->setStopBits(0);
        port->setByteSize(8);
        port->setPortName("COM" + std::to_string(request->comPort));
        port->open();
        return 0;
    } catch (const ECommError &e) {
        if (const char *text = commErrorText(e.code))
            failure(text, serialErrorCaption);
        else
            failure(UnspecifiedText, "Unspecified Serial Port Error");
        return -1;
    } catch (...) {
        failure(UnspecifiedText, "Unspecified Serial Port Error");
        return -1;
    }
}

int TinstSyncThread::serialHandshake(TCommPort *port)
{
    if (!port->getIsOpen()) {
        failure(CommErrorText, "Handshake Failed");
        return -1;
    }
    SerialLink link(*port);
    return handshakeOver(link);
}

int TinstSyncThread::serialRequestInstructions(TCommPort *port)
{
    if (!port->getIsOpen()) {
        failure(CommErrorText, "Download Failed");
        return -1;
    }
    SerialLink link(*port);
    return requestOver(link, "Data Transfer Timed Out.");
}
