// The serial port over a real pseudo-terminal: line settings, time-outs, errors and port names.

#include "Communications/TCommPort.h"
#include "Platform/SerialPort.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

// A pseudo-terminal whose master end the test drives.
class Line {
public:
    // Opens a pseudo-terminal's master end and readies its slave, so that a TCommPort can open the
    // slave by the path kept in slave.
    Line()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        // ptsname returns static storage that a later call overwrites, so the path is copied into
        // the string at once.
        slave = ::ptsname(master);
        // Held open so that the line does not hang up between the port's opens.
        keeper = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    }
    ~Line()
    {
        ::close(keeper);
        ::close(master);
    }
    // Reads the slave's line settings through keeper. They belong to the terminal, so they show
    // what the port applied through its own descriptor.
    termios settings() const
    {
        termios t{};
        ::tcgetattr(keeper, &t);
        return t;
    }
    int master = -1;
    int keeper = -1;
    std::string slave;
};

// Runs the call and returns the code of the ECommError it throws, or 0xFF when it returns
// normally; other exceptions pass through.
uint8_t codeOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const ECommError &e) {
        return e.code;
    }
    return 0xFF;
}

TEST(TCommPortTest, FreshPortHasTheDefaults)
{
    TCommPort port;
    EXPECT_EQ("COM1", port.getPortName());
    EXPECT_EQ(9600u, port.getDcb().BaudRate);
    EXPECT_EQ(8, port.getDcb().ByteSize);
    EXPECT_EQ(0, port.getDcb().Parity);
    EXPECT_EQ(0, port.getDcb().StopBits);
    EXPECT_EQ(28u, port.getDcb().DCBlength);
    EXPECT_FALSE(port.getIsOpen());
}

TEST(TCommPortTest, BaudRateSetWhileClosedIsUsedAtOpenAndFlowControlStaysTheDrivers)
{
    Line line;
    termios t = line.settings();
    // Hardware flow control is set on the line before the port opens, so the test can see the open
    // keep it and report it in the DCB.
    t.c_cflag |= CRTSCTS;
    ASSERT_EQ(0, ::tcsetattr(line.keeper, TCSANOW, &t));

    TCommPort port;
    port.setBaudRate(19200);
    port.setPortName(line.slave);
    port.open();
    ASSERT_TRUE(port.getIsOpen());
    const termios now = line.settings();
    EXPECT_EQ(B19200, cfgetospeed(&now));
    EXPECT_TRUE(now.c_cflag & CRTSCTS) << "flow control keeps the driver's value";
    EXPECT_TRUE(port.getDcb().fOutxCtsFlow);
    EXPECT_FALSE(now.c_lflag & (ICANON | ECHO)) << "a serial port is always binary";
    // The port's time-outs after open, in milliseconds as in the Windows record: 15 between bytes,
    // and 250 in all for a read and for a write.
    EXPECT_EQ(15u, port.getTimeouts().ReadIntervalTimeout);
    EXPECT_EQ(250u, port.getTimeouts().ReadTotalTimeoutConstant);
    EXPECT_EQ(250u, port.getTimeouts().WriteTotalTimeoutConstant);
}

TEST(TCommPortTest, SettersOnAnOpenPortApplyAtOnceAndARefusedValueIsPutBack)
{
    Line line;
    TCommPort port;
    port.setPortName(line.slave);
    port.open();
    port.setStopBits(kv::TWOSTOPBITS);
    EXPECT_TRUE(line.settings().c_cflag & CSTOPB);
    port.setBaudRate(19200);
    const termios t = line.settings();
    EXPECT_EQ(B19200, cfgetospeed(&t));

    // Each refused value raises its code and leaves the stored value as it was applied before:
    // 12345 is no standard rate, and termios has no one and a half stop bits and no more than 8
    // data bits.
    EXPECT_EQ(ECommError::BadBaudRate, codeOf([&] { port.setBaudRate(12345); }));
    EXPECT_EQ(19200u, port.getDcb().BaudRate);
    EXPECT_EQ(ECommError::BadParity, codeOf([&] { port.setParity(9); }));
    EXPECT_EQ(0, port.getDcb().Parity);
    EXPECT_EQ(ECommError::BadStopBits, codeOf([&] { port.setStopBits(kv::ONE5STOPBITS); }));
    EXPECT_EQ(kv::TWOSTOPBITS, port.getDcb().StopBits);
    EXPECT_EQ(ECommError::BadByteSize, codeOf([&] { port.setByteSize(9); }));
    EXPECT_EQ(8, port.getDcb().ByteSize);
}

TEST(TCommPortTest, ClosedAndOpenMisuseRaiseTheirCodes)
{
    TCommPort port;
    char buffer[4];
    EXPECT_EQ(ECommError::PortNotOpen, codeOf([&] { port.write("x", 1); }));
    EXPECT_EQ(ECommError::PortNotOpen, codeOf([&] { port.read(buffer, 4); }));
    EXPECT_EQ(ECommError::PortNotOpen, codeOf([&] { port.bytesAvailable(); }));
    EXPECT_NO_THROW(port.close());

    Line line;
    port.setPortName(line.slave);
    port.open();
    EXPECT_NO_THROW(port.open());
    EXPECT_EQ(ECommError::PortAlreadyOpen, codeOf([&] { port.setPortName("COM2"); }));
    EXPECT_EQ(line.slave, port.getPortName());
    // A null buffer or a zero length writes nothing and returns 0 rather than raising.
    EXPECT_EQ(0u, port.write(nullptr, 4));
    EXPECT_EQ(0u, port.write("x", 0));
    EXPECT_EQ(0u, port.bytesAvailable()) << "nothing was written for a null buffer or zero length";
}

TEST(TCommPortTest, MissingPortRaisesOpenErrorAndStaysClosed)
{
    TCommPort port;
    port.setPortName("/dev/kv-none");
    port.setBaudRate(19200);
    EXPECT_EQ(ECommError::OpenError, codeOf([&] { port.open(); }));
    EXPECT_FALSE(port.getIsOpen());
    EXPECT_EQ(19200u, port.getDcb().BaudRate) << "the stored settings survive";
}

// While one port holds the slave open, a second port object is refused the same device.
TEST(TCommPortTest, AnOpenPortCannotBeOpenedTwice)
{
    Line line;
    TCommPort first;
    first.setPortName(line.slave);
    first.open();
    TCommPort second;
    second.setPortName(line.slave);
    EXPECT_EQ(ECommError::OpenError, codeOf([&] { second.open(); }));
}

TEST(TCommPortTest, ShortReadReturnsItsCountAndLeavesAZeroBehindIt)
{
    Line line;
    TCommPort port;
    port.setPortName(line.slave);
    port.open();
    const std::string hundred(100, 'K');
    ASSERT_EQ(100, ::write(line.master, hundred.data(), 100));
    // Filled with 0xEE so that the one byte the read sets past its count can be told apart from
    // the bytes it left alone.
    std::vector<unsigned char> buffer(264, 0xEE);
    // Only 100 bytes are waiting, so the read returns those 100 rather than waiting for all 264.
    EXPECT_EQ(100u, port.read(buffer.data(), 264));
    EXPECT_EQ('K', buffer[99]);
    EXPECT_EQ(0, buffer[100]);
    EXPECT_EQ(0xEE, buffer[101]);
}

TEST(TCommPortTest, BytesWrittenArriveAndBytesAvailableCountsTheQueue)
{
    Line line;
    TCommPort port;
    port.setPortName(line.slave);
    port.open();
    EXPECT_EQ(5u, port.write("GKVI\r", 5));
    char got[8] = {};
    // The pseudo-terminal passes bytes on in the background, so each direction waits 20 ms before
    // the other end looks.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(5, ::read(line.master, got, sizeof got));
    EXPECT_STREQ("GKVI\r", got);
    ASSERT_EQ(3, ::write(line.master, "*\rC", 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(3u, port.bytesAvailable());
}

TEST(TCommPortTest, ComNamesMapThroughOneTableAndPathsStandAsTheyAre)
{
    EXPECT_EQ("/dev/ttyS0", kv::serialDevicePath("COM1"));
    EXPECT_EQ("/dev/ttyS11", kv::serialDevicePath("\\\\.\\COM12"));
    EXPECT_EQ("/dev/ttyS31", kv::serialDevicePath("com32"));
    EXPECT_EQ("/dev/ttyUSB0", kv::serialDevicePath("COM33"));
    EXPECT_EQ("/dev/ttyACM1", kv::serialDevicePath("COM66"));
    // A path is used as given, and a name the table does not know is returned unchanged.
    EXPECT_EQ("/dev/pts/7", kv::serialDevicePath("/dev/pts/7"));
    EXPECT_EQ("COMX", kv::serialDevicePath("COMX"));

    Line line;
    // Entry 200 is pointed at the pseudo-terminal so the port can open it by its COM name; the
    // table belongs to the whole process, so the entry is replaced again before the test ends.
    kv::setComPortPath(200, line.slave);
    TCommPort port;
    port.setPortName("COM200");
    EXPECT_NO_THROW(port.open());
    kv::setComPortPath(200, "");
    EXPECT_NE(line.slave, kv::serialDevicePath("COM200"));
}

} // namespace
