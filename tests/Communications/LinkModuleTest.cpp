// The link module: construction and modes, the USB, serial and Ethernet openers with their message
// boxes, the per-link operations and close.

#include "Platform/TThread.h"
#include "tests/Communications/AllocationFailure.h"
#include "tests/Communications/LinkFixture.h"
#include "tests/support/MessageBoxScript.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

using namespace linktest;

namespace {

// Exercises the generic link module and the packet layer class built on it, one carrier at a time,
// by building a module from a holder, a mode number and settings and then calling initialize, the
// read and write entries and close. Mode 1 takes the serial settings, mode 2 the USB settings and
// mode 3 the Ethernet settings, while mode 0, a null holder or null settings are refused already
// in the constructor. The USB tests swap the process-wide USB backend for a simulated bus and put
// the previous one back at the end, with the module in an inner scope so that it is destroyed
// while the simulated bus is still installed. Failures are checked through the exception type, the
// mode and state left afterwards, and the message boxes that a MessageBoxScript expects while it
// is in scope.
constexpr const char *deviceNotDetected = "Device Not Detected.\nPlease check connection.\n\nOperation Canceled.";

TEST(LinkModuleTest, ModeZeroNullHolderAndNullSettingsAreRefused)
{
    VSIcommClass holder;
    TcommSettings settings = usbCommSettings();
    // Mode 0 fails in the constructor, as do a null holder and null settings in mode 2; the packet
    // layer class refuses mode 0 the same way, here with a null module pointer.
    EXPECT_THROW(TgenericCommmunicationsModule(&holder, 0, 2000, 264, &settings, false), TuninitializedCommModeException);
    EXPECT_THROW(TgenericCommmunicationsModule(nullptr, 2, 2000, 264, &settings, false), TuninitializedCommModeException);
    EXPECT_THROW(TgenericCommmunicationsModule(&holder, 2, 2000, 264, nullptr, false), TuninitializedCommModeException);
    EXPECT_THROW(TDataCommClass(&holder, 0, 2000, 264, &settings, nullptr, false), TuninitializedCommModeException);
}

TEST(LinkModuleTest, ModeFourOpensNothingAndItsFirstReadIsRefused)
{
    VSIcommClass holder;
    TcommSettings settings = usbCommSettings();
    TgenericCommmunicationsModule module(&holder, 4, 2000, 264, &settings, false);
    // Mode 4 initialises without opening anything: the result is 0 and the holder is not marked in
    // use.
    EXPECT_EQ(0, module.initialize());
    EXPECT_FALSE(holder.inUseNow());
    char buffer[8];
    // With a real buffer and length the calls reach the mode check and throw; the -2 results below
    // come from the null or zero arguments, which are therefore checked before the mode.
    EXPECT_THROW(module.readData(buffer, 8), TuninitializedCommModeException);
    EXPECT_THROW(module.writeData(buffer, 8), TuninitializedCommModeException);
    EXPECT_THROW(module.bytesAvailable(), TuninitializedCommModeException);
    EXPECT_EQ(-2, module.readData(nullptr, 8));
    EXPECT_EQ(-2, module.readData(buffer, 0));
    EXPECT_EQ(-2, module.writeData(nullptr, 8));
    // Closing a link that never opened gives -1.
    EXPECT_EQ(-1, module.close());
}

TEST(LinkModuleTest, AccessorsGiveWhatTheModuleWasBuiltWith)
{
    VSIcommClass holder;
    TcommSettings settings = usbCommSettings();
    TgenericCommmunicationsModule module(&holder, 2, 2000, 264, &settings, false);
    // Packet size and time-out come back unchanged; before initialize the state is 0 and no cancel
    // is set.
    EXPECT_EQ(264u, module.getPacketSize());
    EXPECT_EQ(2000u, module.getTimeout());
    EXPECT_EQ(0, module.getState());
    EXPECT_FALSE(module.isCancelled());
}

// --- USB ---

TEST(LinkModuleTest, NoUsbDeviceOnTheBusShowsDeviceNotDetected)
{
    // The real libftdi1 entries: this machine has no analyzer on its USB bus.
    const auto previous = kv::ftdi::setUsbBackend(nullptr);
    {
        // The script expects exactly this box, with the stop icon, for as long as it is in scope.
        kvtest::MessageBoxScript script;
        script.expect(deviceNotDetected, "Error", kv::MB_ICONSTOP);
        VSIcommClass holder;
        TcommSettings settings = usbCommSettings();
        TgenericCommmunicationsModule module(&holder, 2, 2000, 264, &settings, false);
        EXPECT_THROW(module.initialize(), TbadInitializationException);
        // A failed USB open resets the mode to 0 and leaves the state at 0.
        EXPECT_EQ(0, module.getMode());
        EXPECT_EQ(0, module.getState());
    }
    kv::ftdi::setUsbBackend(previous);
}

TEST(LinkModuleTest, OtherFtdiDevicesAreNotTheAnalyzerAndQuietShowsNothing)
{
    auto usb = std::make_shared<kvsim::SimulatedUsb>();
    // A device with another description and no analyzer behind it is on the bus; the module below
    // is quiet (last argument true), so no script is set up, and opens() stays 0 because this
    // device is not opened.
    usb->plug("FT232R USB UART", nullptr);
    const auto previous = kv::ftdi::setUsbBackend(usb);
    {
        VSIcommClass holder;
        TcommSettings settings = usbCommSettings();
        TgenericCommmunicationsModule module(&holder, 2, 2000, 264, &settings, true);
        EXPECT_THROW(module.initialize(), TbadInitializationException);
        EXPECT_EQ(0, module.getMode());
        EXPECT_EQ(0, usb->opens());
    }
    kv::ftdi::setUsbBackend(previous);
}

TEST(LinkModuleTest, DeviceAnsweringToTheSecondDescriptionIsOpenedAndClosedOnce)
{
    kvsim::Analyzer analyzer;
    auto usb = std::make_shared<kvsim::SimulatedUsb>();
    usb->plug("FT232R USB UART", nullptr);
    // The analyzer is plugged second, so the opener has to pass over the first description to
    // reach it.
    usb->plug("Veltano Systems Kv480 Omnia", &analyzer);
    const auto previous = kv::ftdi::setUsbBackend(usb);
    {
        VSIcommClass holder;
        TcommSettings settings = usbCommSettings();
        TgenericCommmunicationsModule module(&holder, 2, 2000, 264, &settings, false);
        EXPECT_EQ(0, module.initialize());
        // State 2 is the open state, and the holder now keeps a non-null USB handle in its cell.
        EXPECT_EQ(2, module.getState());
        EXPECT_NE(nullptr, *holder.heldUsbCell());
        EXPECT_EQ(0, module.close());
        // The second close still returns 0 but does not reach the device again.
        EXPECT_EQ(0, module.close());
        EXPECT_EQ(1, usb->opens());
        EXPECT_EQ(1, usb->closes()) << "a USB link already closed is not closed again";
    }
    EXPECT_EQ(1, usb->closes()) << "destruction does not close it a second time either";
    kv::ftdi::setUsbBackend(previous);
}

TEST(LinkModuleTest, DestructionClosesTheUsbDeviceAndGivesTheChannelBack)
{
    kvsim::Analyzer analyzer;
    auto usb = std::make_shared<kvsim::SimulatedUsb>(analyzer);
    const auto previous = kv::ftdi::setUsbBackend(usb);
    // The holder outlives the inner scope so its channel can be checked after the module's
    // destructor has run.
    VSIcommClass holder;
    {
        TcommSettings settings = usbCommSettings();
        TgenericCommmunicationsModule module(&holder, 2, 2000, 264, &settings, false);
        module.initialize();
        EXPECT_TRUE(holder.inUseNow());
    }
    EXPECT_EQ(1, usb->closes());
    EXPECT_FALSE(holder.inUseNow());
    kv::ftdi::setUsbBackend(previous);
}

// --- serial port ---

TEST(LinkModuleTest, SerialPortThatCannotBeOpenedShowsOpenError)
{
    kvtest::MessageBoxScript script;
    script.expect("Open Error!", "Serial Port Error", kv::MB_ICONSTOP);
    VSIcommClass holder;
    TcommSettings settings = serialCommSettings(1);
    // No such device node exists, so the port open fails and the serial box shows the open error.
    std::strcpy(settings.serial.portName, "/dev/kv-none");
    TgenericCommmunicationsModule module(&holder, 1, 2000, 264, &settings, false);
    EXPECT_THROW(module.initialize(), TbadInitializationException);
    EXPECT_EQ(0, module.getState());
    // A failed serial open leaves state and mode at 0, as in the USB case.
    EXPECT_EQ(0, module.getMode());
}

TEST(LinkModuleTest, SerialLinkCarriesTheLineSettingsOfItsSettings)
{
    SimulatedAnalyzer sim(Carrier::Pty);
    // Two stop bits must show up as CSTOPB on the line.
    sim.settings.serial.stopBits = kv::TWOSTOPBITS;
    OpenLink link(sim);
    // The analyzer's end of the line sees what the link set.
    const int fd = ::open(sim.settings.serial.portName, O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios t{};
    ASSERT_EQ(0, ::tcgetattr(fd, &t));
    ::close(fd);
    // Speed 19200 and eight data bits come from the simulator's serial settings, which this test
    // changes only in the stop bits; echo must be off so the line does not send the data back.
    EXPECT_EQ(B19200, cfgetospeed(&t));
    EXPECT_EQ(tcflag_t(CS8), t.c_cflag & CSIZE);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_FALSE(t.c_lflag & ECHO);
}

TEST(LinkModuleTest, ShortSerialWriteIsAFailedWrite)
{
    // A line whose far end never reads: the port's write time-out cuts a large write short.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(0, ::grantpt(master));
    ASSERT_EQ(0, ::unlockpt(master));
    TcommSettings settings = serialCommSettings(1);
    // ptsname gives the slave's path, which becomes the port the module opens in mode 1.
    std::snprintf(settings.serial.portName, sizeof settings.serial.portName, "%s", ::ptsname(master));
    {
        VSIcommClass holder;
        TgenericCommmunicationsModule module(&holder, 1, 2000, 264, &settings, false);
        module.initialize();
        // Each write fits until the line's buffers are full; the first that does not is cut short
        // by the write time-out and must fail.
        const std::vector<uint8_t> block(264, 0x5A);
        int result = 0;
        int writes = 0;
        // At most 2000 blocks of 264 bytes are tried; the loop stops at the first write that does
        // not return 0.
        while (writes < 2000 && (result = module.writeData(block.data(), 264)) == 0)
            ++writes;
        // A write cut short by the time-out is reported as -1, not as a partial count, and at
        // least one block must have gone through before it.
        EXPECT_EQ(-1, result);
        EXPECT_GT(writes, 0);
    }
    ::close(master);
}

TEST(LinkModuleTest, SerialHolderWithoutAFreeChannelFailsTheInitialisation)
{
    kvtest::MessageBoxScript script;
    script.expect("An Serial connection could not be found.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    VSIcommClass holder;
    TcommSettings settings = serialCommSettings(1);
    TgenericCommmunicationsModule module(&holder, 1, 2000, 264, &settings, false);
    {
        // The module's own port is created first; both attempts at the holder's port then fail.
        FailAllocations fail(sizeof(TCommPort), 1, 2);
        // Only allocations of a TCommPort's size are made to fail, and only inside this scope.
        EXPECT_THROW(module.initialize(), TbadInitializationException);
    }
    // Without a port for the holder, mode, state and the holder's channel are all left as they
    // were before any link existed.
    EXPECT_EQ(0, module.getMode());
    EXPECT_EQ(0, module.getState());
    EXPECT_FALSE(holder.inUseNow());
}

// --- Ethernet ---

TEST(LinkModuleTest, EthernetHolderWithoutAFreeChannelFailsTheInitialisationEvenWhenQuiet)
{
    kvtest::MessageBoxScript script;
    // The box is expected even though the module below is quiet.
    script.expect("An Ethernet connection could not be found.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
    VSIcommClass holder;
    const uint32_t ip[4] = {127, 0, 0, 1};
    TcommSettings settings = ethernetCommSettings(ip);
    TgenericCommmunicationsModule module(&holder, 3, 2000, 264, &settings, true);
    {
        // Allocations of a client socket's size fail, so the holder gets no socket and the
        // initialisation throws.
        FailAllocations fail(sizeof(kv::TClientSocket), 0, 2);
        EXPECT_THROW(module.initialize(), TbadInitializationException);
    }
    // As with serial, a missing channel resets the mode to 0.
    EXPECT_EQ(0, module.getMode());
}

TEST(LinkModuleTest, ConnectWhereNothingListensTimesOutAfterItsConnectSteps)
{
    struct Case {
        const char *name;
        uint32_t settingsTimeout; // 0: the module's own 2000 ms
        bool quiet;
        uint32_t connectTimeout;
        int steps; // of 10 ms
    };
    // The waits are counted in 10 ms steps, one more than the time-out divides into: 2000 / 10 + 1
    // = 201 and 500 / 10 + 1 = 51.
    const Case cases[] = {
        {"the module's own time-out", 0, false, 2000, 201},
        {"a settings time-out of 500 ms", 500, true, 500, 51},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::MessageBoxScript script;
        // Only the loud case shows the connect box; the quiet one must show none.
        if (!c.quiet)
            script.expect("An error occurred while attempting to connect.\rOperation Canceled.",
                          "Ethernet Connection Error", kv::MB_ICONSTOP);
        VSIcommClass holder;
        const uint32_t ip[4] = {0, 0, 0, 0};
        TcommSettings settings = ethernetCommSettings(ip);
        settings.ethernet.timeout = c.settingsTimeout;
        // The address is replaced by a loopback address where nothing listens, so the connect
        // cannot succeed before its time-out.
        octets(uniqueLoopback(), settings.ethernet.address);
        TgenericCommmunicationsModule module(&holder, 3, 2000, 264, &settings, c.quiet);
        // millisecondsOf times the lambda, so the exception is checked and the connect's duration
        // measured in one call.
        const long long ms = millisecondsOf([&] { EXPECT_THROW(module.initialize(), TcommTimeoutException); });
        // A settings time-out of 0 leaves the module's own 2000 ms as the connect time-out; any
        // other value replaces it.
        EXPECT_EQ(c.connectTimeout, module.getConnectTimeout());
        EXPECT_GE(ms, c.steps * 10);
        // The upper bound allows 1500 ms of slack for scheduling.
        EXPECT_LT(ms, c.steps * 10 + 1500);
        EXPECT_EQ(3, module.getMode()) << "a time-out is not a bad initialisation";
        EXPECT_EQ(0, module.getState());
    }
}

TEST(LinkModuleTest, SocketErrorEventsShowTheirBoxAndCloseTheState)
{
    struct Case {
        kv::TErrorEvent event;
        const char *text;
        const char *caption;
    };
    const Case cases[] = {
        {kv::eeSend, "An error occurred while attempting to send.\rOperation Canceled.", "Ethernet Send Error"},
        {kv::eeReceive, "An error occurred while attempting to receive.\rOperation Canceled.", "Ethernet Receive Error"},
        {kv::eeConnect, "An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error"},
        {kv::eeDisconnect, "An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error"},
        {kv::eeAccept, "An error occurred while attempting to accept a connection.\rOperation Canceled.",
         "Ethernet Accept Error"},
        {kv::eeGeneral, "An unspecified error occurred.\rOperation Canceled.", "Unspecified Ethernet Error"},
    };
    SimulatedAnalyzer sim(Carrier::Tcp);
    OpenLink link(sim);
    // All six events are delivered to the same socket of one open link, one after another.
    kv::TClientSocket &socket = *link.holder.heldClientSocket();
    for (const Case &c : cases) {
        kvtest::MessageBoxScript script;
        script.expect(c.text, c.caption, kv::MB_ICONSTOP);
        // A non-zero code is passed in; the handler must set it to 0 so the socket does not raise
        // it.
        int code = 10054;
        link.module->onSocketError(socket, *socket.Socket(), c.event, code);
        EXPECT_EQ(0, code);
        EXPECT_EQ(0, link.module->getState());
        // Besides the stop icon, the box must carry the task-modal flag.
        EXPECT_EQ(kv::MB_TASKMODAL, script.shown().at(0).flags & kv::MB_TASKMODAL);
    }
}

TEST(LinkModuleTest, SerialErrorCodesShowTheirTexts)
{
    VSIcommClass holder;
    TcommSettings settings = serialCommSettings(1);
    TgenericCommmunicationsModule module(&holder, 1, 2000, 264, &settings, false);
    const char *texts[] = {"Bad Serial Port!", "Bad Baud Rate!", "Bad Port Number!", "Bad Stop Bits!", "Bad Parity!",
                           "Bad Byte Size!", "Port Already Open!", "Port Not Open!", "Open Error!", "Write Error!",
                           "Read Error!", "Close Error!", "Purge Comm Error!", "Flush File Buffers Error!",
                           "Get Comm State Error!", "Set Comm State Error!", "Setup Comm Error!",
                           "Set Comm Timeouts Error!", "Clear Comm Error!"};
    // Codes 0 to 18 index the text table in order, so code 5, for example, must show "Bad Byte
    // Size!".
    for (unsigned code = 0; code < 19; ++code) {
        kvtest::MessageBoxScript script;
        script.expect(texts[code], "Serial Port Error", kv::MB_ICONSTOP);
        module.showSerialError(ECommError(uint8_t(code)));
    }
    kvtest::MessageBoxScript script;
    script.expect("An unspecified serial port error occurred.\rOperation Canceled.", "Unspecified Serial Port Error",
                  kv::MB_ICONSTOP);
    // Code 19, the first past the table, falls to the unspecified box with its own caption.
    module.showSerialError(ECommError(19));
}

TEST(LinkModuleTest, ReinitializeTakesTheNewLinkAndReportsEveryFailureAsUninitialised)
{
    SimulatedAnalyzer sim(Carrier::Pty);
    VSIcommClass holder;
    TcommSettings usb = usbCommSettings();
    // The module starts in mode 4, which opens nothing, so the first attempts below have no live
    // link to replace.
    TgenericCommmunicationsModule module(&holder, 4, 2000, 264, &usb, false);
    // A bad mode and missing settings throw the uninitialised-mode exception, just as the
    // constructor does.
    EXPECT_THROW(module.reinitialize(&holder, 0, 2000, 264, &sim.settings, false), TuninitializedCommModeException);
    EXPECT_THROW(module.reinitialize(&holder, 1, 2000, 264, nullptr, false), TuninitializedCommModeException);

    // A successful reinitialize opens the new link at once: it returns 0, the new mode, time-out
    // and open state 2 are in effect, and the write that follows succeeds.
    EXPECT_EQ(0, module.reinitialize(&holder, 1, 1000, 264, &sim.settings, false));
    EXPECT_EQ(1, module.getMode());
    EXPECT_EQ(1000u, module.getTimeout());
    EXPECT_EQ(2, module.getState());
    EXPECT_EQ(0, module.writeData("GKVI\r", 5));

    kvtest::MessageBoxScript script;
    script.expect("Open Error!", "Serial Port Error", kv::MB_ICONSTOP);
    TcommSettings missing = serialCommSettings(1);
    std::strcpy(missing.serial.portName, "/dev/kv-none");
    VSIcommClass other;
    // A failed open here comes out as the uninitialised-mode exception rather than the
    // bad-initialisation one that initialize throws, and the mode falls back to 0.
    EXPECT_THROW(module.reinitialize(&other, 1, 2000, 264, &missing, false), TuninitializedCommModeException);
    EXPECT_EQ(0, module.getMode());
}

TEST(LinkModuleTest, QuietModuleShowsNoSerialError)
{
    VSIcommClass holder;
    TcommSettings settings = serialCommSettings(1);
    std::strcpy(settings.serial.portName, "/dev/kv-none");
    // The same missing port as above, but quiet, and no script is set up here.
    TgenericCommmunicationsModule module(&holder, 1, 2000, 264, &settings, true);
    EXPECT_THROW(module.initialize(), TbadInitializationException);
}

// The link on a worker thread: its socket's events arrive there, its boxes on the GUI thread.
class PutThread : public kv::TThread {
public:
    // The settings are taken by value and kept by value, so the thread does not depend on the
    // caller's object.
    PutThread(TcommSettings settings, std::vector<uint8_t> data) : settings_(settings), data_(std::move(data)) {}
    // Waiting in the destructor keeps the thread from running on after settings_ and data_ are
    // destroyed.
    ~PutThread() override { WaitFor(); }
    // -99 marks a result the thread has not set.
    int result = -99;

protected:
    void Execute() override
    {
        VSIcommClass holder;
        // The holder and the layer are created inside Execute, so the link is opened on the worker
        // thread.
        TDataCommClass layer(&holder, 3, 2000, 264, &settings_, nullptr, false);
        layer.initialize();
        // 27 blocks of 264 bytes are sent under the PASQ command.
        result = layer.putData("PASQ\r", 5, data_.data(), 27);
    }

private:
    TcommSettings settings_;
    std::vector<uint8_t> data_;
};

TEST(LinkModuleTest, EthernetLinkWorksOnAWorkerThread)
{
    SimulatedAnalyzer sim(Carrier::Tcp);
    const std::vector<uint8_t> data = pattern(27 * 264, 13);
    PutThread worker(sim.settings, data);
    worker.Start();
    // result is read only after WaitFor has returned.
    worker.WaitFor();
    EXPECT_EQ(0, worker.result);
    // The analyzer's ASQ image must equal the bytes the worker sent.
    EXPECT_EQ(data, sim.analyzer.image("ASQ"));
}

} // namespace
