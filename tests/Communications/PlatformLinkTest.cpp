// The platform's link services on their own: the USB entries over a simulated bus, and the client
// socket in blocking mode with its stream, as the instruction synchronisation uses them.

#include "tests/Communications/LinkFixture.h"
#include "tools/kv480sim/UnansweringListener.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace linktest;

namespace {

// Checks the platform's USB entries and client socket directly, without the link module: the USB
// entries against a SimulatedUsb installed as backend, the socket against a SimulatedAnalyzer on
// TCP port 60601 or a listener that does not answer. The USB tests count, open, query, write, read
// and close handles and put the previous backend back at the end. The socket tests cover blocking
// connects with and without an error handler and a connect time-out, stream reads and their
// time-outs, ReceiveBuf and stream reads sharing the same bytes, and non-blocking events that
// arrive only when the owning thread dispatches its messages. This first test plugs a foreign
// device ahead of the analyzer, so index 0 and index 1 report different vendor ids.
TEST(UsbEntriesTest, CountOpenByIndexQueryReadWriteAndClose)
{
    kvsim::Analyzer analyzer;
    auto usb = std::make_shared<kvsim::SimulatedUsb>();
    usb->plug("Some Other Device", nullptr, 0x1234, 0x0001);
    usb->plug("Veltano Systems KV480 Vero", &analyzer);
    const auto previous = kv::ftdi::setUsbBackend(usb);

    uint32_t count = 0;
    EXPECT_EQ(kv::ftdi::OK, kv::ftdi::listDevices(&count, nullptr, kv::ftdi::LIST_NUMBER_ONLY));
    // LIST_NUMBER_ONLY fills in only the count, and both plugged devices are counted.
    EXPECT_EQ(2u, count);
    kv::ftdi::Handle other = nullptr;
    kv::ftdi::Handle handle = nullptr;
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::openByIndex(0, &other));
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::openByIndex(1, &handle));
    kv::ftdi::Handle none = nullptr;
    // Index 2 is past the two devices.
    EXPECT_EQ(kv::ftdi::DEVICE_NOT_FOUND, kv::ftdi::openByIndex(2, &none));
    kv::ftdi::DeviceInfo info{};
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::deviceInfo(other, &info));
    EXPECT_EQ(0x1234, info.vendorId);
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::deviceInfo(handle, &info));
    // The analyzer was plugged without ids, so it reports vendor 0x0403, while the other device
    // reports the 0x1234 it was plugged with.
    EXPECT_EQ(0x0403, info.vendorId);
    EXPECT_EQ(kv::ftdi::OK, kv::ftdi::close(other));

    uint32_t written = 0;
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::write(handle, "GKVI\r", 5, &written));
    EXPECT_EQ(5u, written);
    uint32_t waiting = 0;
    // Polls queueStatus every 5 ms, at most 100 times, until a whole 264-byte block is waiting.
    for (int i = 0; i < 100 && waiting < 264; ++i) {
        ASSERT_EQ(kv::ftdi::OK, kv::ftdi::queueStatus(handle, &waiting));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(264u, waiting);
    std::vector<uint8_t> block(264);
    uint32_t got = 0;
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::read(handle, block.data(), 264, &got));
    EXPECT_EQ(264u, got);
    EXPECT_EQ(analyzer.image("KVI"), block);

    EXPECT_EQ(kv::ftdi::OK, kv::ftdi::close(handle));
    // A handle already closed is invalid for close and queueStatus alike.
    EXPECT_EQ(kv::ftdi::INVALID_HANDLE, kv::ftdi::close(handle));
    EXPECT_EQ(kv::ftdi::INVALID_HANDLE, kv::ftdi::queueStatus(handle, &waiting));
    // Two closes are counted, one per device; the failed second close of handle adds none.
    EXPECT_EQ(2, usb->closes());
    kv::ftdi::setUsbBackend(previous);
}

TEST(UsbEntriesTest, OpenByDescriptionMatchesTheWholeDescription)
{
    kvsim::Analyzer analyzer;
    auto usb = std::make_shared<kvsim::SimulatedUsb>(analyzer, "Veltano Systems KV480 Vero");
    const auto previous = kv::ftdi::setUsbBackend(usb);
    kv::ftdi::Handle handle = nullptr;
    // A prefix of the description is not enough; only the whole string opens the device.
    EXPECT_EQ(kv::ftdi::DEVICE_NOT_FOUND, kv::ftdi::openEx("Veltano Systems KV480", kv::ftdi::OPEN_BY_DESCRIPTION, &handle));
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::openEx("Veltano Systems KV480 Vero", kv::ftdi::OPEN_BY_DESCRIPTION, &handle));
    EXPECT_EQ(kv::ftdi::OK, kv::ftdi::close(handle));
    kv::ftdi::setUsbBackend(previous);
}

TEST(ClientSocketTest, BlockingSocketStreamReadsASplitBlockWholeAndTimesOutOnSilence)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    kvsim::Faults faults;
    faults.splitBlocks = true;
    sim.analyzer.setFaults(faults);
    char address[16];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", sim.settings.ethernet.address[0],
                  sim.settings.ethernet.address[1], sim.settings.ethernet.address[2], sim.settings.ethernet.address[3]);

    kv::TClientSocket socket;
    socket.ClientType = kv::ctBlocking;
    socket.Port = 60601;
    socket.Address = address;
    bool connected = false;
    // With a blocking client, OnConnect has already run when Open returns.
    socket.OnConnect = [&](kv::TClientSocket &, kv::TCustomWinSocket &) { connected = true; };
    socket.Open();
    ASSERT_TRUE(connected);

    // The stream's 2000 ms is how long it waits for data.
    kv::TWinSocketStream stream(*socket.Socket(), 2000);
    EXPECT_EQ(5, stream.Write("GKVI\r", 5));
    std::vector<uint8_t> block(264);
    // Read gathers both parts of the split block into one call that returns 264.
    EXPECT_EQ(264, stream.Read(block.data(), 264));
    EXPECT_EQ(sim.analyzer.image("KVI"), block);

    kv::TWinSocketStream shortStream(*socket.Socket(), 100);
    // The analyzer sends nothing more, so a stream with a 100 ms wait returns 0 once that wait is
    // up.
    const long long ms = millisecondsOf([&] { EXPECT_EQ(0, shortStream.Read(block.data(), 264)); });
    EXPECT_GE(ms, 100);
    EXPECT_LT(ms, 400);
}

TEST(ClientSocketTest, BlockingConnectWhereNothingListensRaisesUnlessTheHandlerClearsTheCode)
{
    kv::TClientSocket socket;
    socket.ClientType = kv::ctBlocking;
    socket.Port = 60601;
    socket.Address = uniqueLoopback();
    // Without an OnError handler the failed connect raises ESocketError.
    EXPECT_THROW(socket.Open(), kv::ESocketError);

    kv::TErrorEvent seen = kv::eeGeneral;
    socket.OnError = [&](kv::TClientSocket &, kv::TCustomWinSocket &, kv::TErrorEvent event, int &code) {
        seen = event;
        code = 0;
    };
    // A handler that sets the code to 0 stops the raise; it sees eeConnect, and the socket is left
    // inactive.
    EXPECT_NO_THROW(socket.Open());
    EXPECT_EQ(kv::eeConnect, seen);
    EXPECT_FALSE(socket.Active());
}

TEST(ClientSocketTest, NonBlockingEventsWaitForTheOwningThreadsDispatch)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    char address[16];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", sim.settings.ethernet.address[0],
                  sim.settings.ethernet.address[1], sim.settings.ethernet.address[2], sim.settings.ethernet.address[3]);
    kv::TClientSocket socket;
    socket.Port = 60601;
    socket.Address = address;
    std::atomic<int> connects{0};
    socket.OnConnect = [&](kv::TClientSocket &, kv::TCustomWinSocket &) { ++connects; };
    // ClientType is not set to blocking here, and Open returns without having run OnConnect.
    socket.Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, connects) << "nothing is delivered before the thread dispatches";
    // Another thread's dispatch does not deliver this thread's events.
    std::thread([] { kv::processThreadMessages(); }).join();
    EXPECT_EQ(0, connects);
    // Dispatching on the thread that opened the socket delivers exactly one connect.
    kv::processThreadMessages();
    EXPECT_EQ(1, connects);
    EXPECT_TRUE(socket.Socket()->Connected());
}

// The blocking socket of the instruction synchronisation, connected to a simulated analyzer.
class BlockingSocketTest : public ::testing::Test {
protected:
    // Only configures the socket; each test opens it after setting up the analyzer.
    BlockingSocketTest() : sim(Carrier::Tcp)
    {
        char address[16];
        std::snprintf(address, sizeof address, "%d.%d.%d.%d", sim.settings.ethernet.address[0],
                      sim.settings.ethernet.address[1], sim.settings.ethernet.address[2],
                      sim.settings.ethernet.address[3]);
        socket.ClientType = kv::ctBlocking;
        socket.Port = 60601;
        socket.Address = address;
    }

    // Asks for ReceiveLength until at least count bytes have arrived or a second has passed.
    int waitForLength(int count)
    {
        int waiting = 0;
        // 200 tries 5 ms apart make up the second; the last count read is returned even when it
        // falls short.
        for (int i = 0; i < 200 && waiting < count; ++i) {
            waiting = socket.Socket()->ReceiveLength();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return waiting;
    }

    SimulatedAnalyzer sim;
    kv::TClientSocket socket;
};

TEST_F(BlockingSocketTest, BytesCountedAsWaitingAreReadInOrderByEitherRead)
{
    // Three blocks, 792 bytes, as the TST image.
    addTestCommands(sim.analyzer, 3);
    const std::vector<uint8_t> image = pattern(3 * 264, 11);
    sim.analyzer.setImage("TST", image);
    socket.Open();
    ASSERT_TRUE(socket.Socket()->Connected());
    kv::TWinSocketStream stream(*socket.Socket(), 2000);
    ASSERT_EQ(5, stream.Write("GTST\r", 5));

    ASSERT_EQ(3 * 264, waitForLength(3 * 264));
    std::vector<uint8_t> received(3 * 264);
    // ReceiveBuf takes the first 100 bytes, leaving 692 counted as waiting.
    ASSERT_EQ(100, socket.Socket()->ReceiveBuf(received.data(), 100));
    EXPECT_EQ(3 * 264 - 100, socket.Socket()->ReceiveLength());
    ASSERT_TRUE(stream.WaitForData(0)) << "what the socket holds counts as data waiting";
    // The stream read continues where ReceiveBuf stopped, so the two reads together give the image
    // in order.
    EXPECT_EQ(3 * 264 - 100, stream.Read(received.data() + 100, 3 * 264 - 100));
    EXPECT_EQ(image, received);
    EXPECT_EQ(0, socket.Socket()->ReceiveLength());
    // With nothing waiting ReceiveBuf gives -1, unlike the 0 of a closed connection in the next
    // test.
    EXPECT_EQ(-1, socket.Socket()->ReceiveBuf(received.data(), 1)) << "nothing waiting";
}

TEST_F(BlockingSocketTest, WhatArrivedBeforeThePeerClosedIsStillReadThenTheEnd)
{
    kvsim::Faults faults;
    faults.dropAfterBlocks = 2;
    // A graceful close after two blocks, so the bytes sent before it stay readable.
    faults.dropAbortive = false;
    sim.analyzer.setFaults(faults);
    socket.Open();
    kv::TWinSocketStream stream(*socket.Socket(), 2000);
    ASSERT_EQ(5, stream.Write("GUIN\r", 5));

    std::vector<uint8_t> received(3 * 264);
    // Asked for 792 bytes, the stream returns the 528 that arrived.
    EXPECT_EQ(2 * 264, stream.Read(received.data(), 3 * 264)) << "the stream stops at the end of the data";
    EXPECT_EQ(0, socket.Socket()->ReceiveBuf(received.data(), 264)) << "then the closed connection reads as 0";
    const std::vector<uint8_t> table = sim.analyzer.image("UIN");
    // Only the first two blocks of the UIN image are compared.
    EXPECT_TRUE(std::equal(table.begin(), table.begin() + 2 * 264, received.begin()));
}

// An analyzer that never answers: the connect gives up after the socket's time-out with a connect
// error, instead of the system's own wait of minutes.
TEST(ClientSocketTest, BlockingConnectToAnUnansweringAddressGivesUpAfterItsTimeOut)
{
    kvsim::UnansweringListener nobody(uniqueLoopback());
    ASSERT_TRUE(nobody.start()) << nobody.error();

    struct Case {
        int timeoutMs;
        long long atLeastMs;
        long long below;
    };
    // The 2000 ms case leaves ConnectTimeout unset, so it checks the default wait; the 300 ms case
    // sets it.
    for (const Case c : {Case{2000, 2000, 3000}, Case{300, 300, 1000}}) {
        SCOPED_TRACE(c.timeoutMs);
        kv::TClientSocket socket;
        socket.ClientType = kv::ctBlocking;
        socket.Port = nobody.port();
        socket.Address = nobody.address();
        if (c.timeoutMs != 2000)
            socket.ConnectTimeout = c.timeoutMs;
        std::vector<std::pair<kv::TErrorEvent, int>> errors;
        socket.OnError = [&](kv::TClientSocket &, kv::TCustomWinSocket &, kv::TErrorEvent event, int &code) {
            // The code is recorded before it is cleared, so the check below sees ETIMEDOUT.
            errors.emplace_back(event, code);
            code = 0;
        };
        const long long ms = millisecondsOf([&] { socket.Open(); });
        EXPECT_GE(ms, c.atLeastMs);
        EXPECT_LT(ms, c.below);
        // Exactly one error, a connect event with ETIMEDOUT, is reported per attempt.
        EXPECT_EQ((std::vector<std::pair<kv::TErrorEvent, int>>{{kv::eeConnect, ETIMEDOUT}}), errors);
        EXPECT_FALSE(socket.Active());
        EXPECT_FALSE(socket.Socket()->Connected());
    }
}

TEST(ClientSocketTest, BlockingConnectWithinItsTimeOutIsConnected)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    kv::TClientSocket socket;
    socket.ClientType = kv::ctBlocking;
    socket.Port = 60601;
    char address[16];
    std::snprintf(address, sizeof address, "%d.%d.%d.%d", sim.settings.ethernet.address[0],
                  sim.settings.ethernet.address[1], sim.settings.ethernet.address[2], sim.settings.ethernet.address[3]);
    socket.Address = address;
    // A 300 ms connect limit, which the simulator answers within.
    socket.ConnectTimeout = 300;
    socket.Open();
    ASSERT_TRUE(socket.Socket()->Connected());
    // Connected, the socket is blocking again: the stream's own waits decide.
    kv::TWinSocketStream stream(*socket.Socket(), 2000);
    EXPECT_EQ(5, stream.Write("GKVI\r", 5));
    std::vector<uint8_t> block(264);
    EXPECT_EQ(264, stream.Read(block.data(), 264));
    EXPECT_EQ(sim.analyzer.image("KVI"), block);
}

} // namespace
