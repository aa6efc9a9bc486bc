// The platform's link services on their own: the USB entries over a simulated bus, and the client
// socket in blocking mode with its stream, as the instruction synchronisation uses them.

#include "tests/Communications/LinkFixture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

using namespace linktest;

namespace {

TEST(UsbEntriesTest, CountOpenByIndexQueryReadWriteAndClose)
{
    kvsim::Analyzer analyzer;
    auto usb = std::make_shared<kvsim::SimulatedUsb>();
    usb->plug("Some Other Device", nullptr, 0x1234, 0x0001);
    usb->plug("Veltano Systems KV480 Vero", &analyzer);
    const auto previous = kv::ftdi::setUsbBackend(usb);

    uint32_t count = 0;
    EXPECT_EQ(kv::ftdi::OK, kv::ftdi::listDevices(&count, nullptr, kv::ftdi::LIST_NUMBER_ONLY));
    EXPECT_EQ(2u, count);
    kv::ftdi::Handle other = nullptr;
    kv::ftdi::Handle handle = nullptr;
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::openByIndex(0, &other));
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::openByIndex(1, &handle));
    kv::ftdi::Handle none = nullptr;
    EXPECT_EQ(kv::ftdi::DEVICE_NOT_FOUND, kv::ftdi::openByIndex(2, &none));
    kv::ftdi::DeviceInfo info{};
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::deviceInfo(other, &info));
    EXPECT_EQ(0x1234, info.vendorId);
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::deviceInfo(handle, &info));
    EXPECT_EQ(0x0403, info.vendorId);
    EXPECT_EQ(kv::ftdi::OK, kv::ftdi::close(other));

    uint32_t written = 0;
    ASSERT_EQ(kv::ftdi::OK, kv::ftdi::write(handle, "GKVI\r", 5, &written));
    EXPECT_EQ(5u, written);
    uint32_t waiting = 0;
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
    EXPECT_EQ(kv::ftdi::INVALID_HANDLE, kv::ftdi::close(handle));
    EXPECT_EQ(kv::ftdi::INVALID_HANDLE, kv::ftdi::queueStatus(handle, &waiting));
    EXPECT_EQ(2, usb->closes());
    kv::ftdi::setUsbBackend(previous);
}

TEST(UsbEntriesTest, OpenByDescriptionMatchesTheWholeDescription)
{
    kvsim::Analyzer analyzer;
    auto usb = std::make_shared<kvsim::SimulatedUsb>(analyzer, "Veltano Systems KV480 Vero");
    const auto previous = kv::ftdi::setUsbBackend(usb);
    kv::ftdi::Handle handle = nullptr;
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
    socket.OnConnect = [&](kv::TClientSocket &, kv::TCustomWinSocket &) { connected = true; };
    socket.Open();
    ASSERT_TRUE(connected);

    kv::TWinSocketStream stream(*socket.Socket(), 2000);
    EXPECT_EQ(5, stream.Write("GKVI\r", 5));
    std::vector<uint8_t> block(264);
    EXPECT_EQ(264, stream.Read(block.data(), 264));
    EXPECT_EQ(sim.analyzer.image("KVI"), block);

    kv::TWinSocketStream shortStream(*socket.Socket(), 100);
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
    EXPECT_THROW(socket.Open(), kv::ESocketError);

    kv::TErrorEvent seen = kv::eeGeneral;
    socket.OnError = [&](kv::TClientSocket &, kv::TCustomWinSocket &, kv::TErrorEvent event, int &code) {
        seen = event;
        code = 0;
    };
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
    socket.Open();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, connects) << "nothing is delivered before the thread dispatches";
    // Another thread's dispatch does not deliver this thread's events.
    std::thread([] { kv::processThreadMessages(); }).join();
    EXPECT_EQ(0, connects);
    kv::processThreadMessages();
    EXPECT_EQ(1, connects);
    EXPECT_TRUE(socket.Socket()->Connected());
}

} // namespace
