// The link settings builders: one form per link type.

#include "Communications/TcommSettings.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The link fields of a transfer request, as the builders read them.
struct Request {
    // The tests below use 0 for USB, 1 for Ethernet and 2 for serial, so a default request is a
    // USB one.
    uint8_t linkType = 0;
    uint32_t comPort = 0;
    // One word per address octet, first octet first.
    uint32_t ipAddress[4] = {0, 0, 0, 0};
    uint32_t tcpPort = 0;
};

TEST(TcommSettingsTest, UsbCarriesTheFtdiVendorId)
{
    Request request;
    const TcommSettings settings = uploadCommSettings(request);
    EXPECT_EQ(0x0403u, settings.usb.vendorId);
}

TEST(TcommSettingsTest, EthernetAlwaysUsesTheAnalyzerPortAndTheLinksOwnTimeOut)
{
    Request request;
    request.linkType = 1;
    // The request's own TCP port is ignored: the builder always sets 60601 and leaves the time-out
    // at 0.
    request.tcpPort = 1234;
    request.ipAddress[0] = 192;
    request.ipAddress[1] = 168;
    request.ipAddress[2] = 0x101;  // only the low byte of each octet is taken
    request.ipAddress[3] = 7;
    const TcommSettings settings = downloadCommSettings(request);
    EXPECT_EQ(60601u, settings.ethernet.port);
    EXPECT_EQ(192, settings.ethernet.address[0]);
    EXPECT_EQ(168, settings.ethernet.address[1]);
    EXPECT_EQ(1, settings.ethernet.address[2]);
    EXPECT_EQ(7, settings.ethernet.address[3]);
    EXPECT_EQ(0u, settings.ethernet.timeout);
}

TEST(TcommSettingsTest, SerialIsComNAt19200With8DataBitsNoParityOneStopBit)
{
    Request request;
    request.linkType = 2;
    // The port number becomes the name COMn, while rate and framing are the same for every
    // request.
    request.comPort = 12;
    const TcommSettings settings = uploadCommSettings(request);
    EXPECT_STREQ("COM12", settings.serial.portName);
    EXPECT_EQ(19200u, settings.serial.baudRate);
    EXPECT_EQ(8, settings.serial.byteSize);
    EXPECT_EQ(0, settings.serial.parity);
    EXPECT_EQ(0, settings.serial.stopBits);
}

TEST(TcommSettingsTest, UnknownLinkTypeLeavesTheRecordUntouched)
{
    TcommSettings settings;
    // Every byte, padding included, is set to 0xA5 first, so any write by the builder would show.
    std::memset(&settings, 0xA5, sizeof settings);
    const uint32_t ip[4] = {1, 2, 3, 4};
    buildCommSettings(settings, 5, 3, ip);
    for (size_t i = 0; i < sizeof settings; ++i)
        ASSERT_EQ(0xA5, reinterpret_cast<const unsigned char *>(&settings)[i]);
}

} // namespace
