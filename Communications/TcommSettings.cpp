/*
 * Fills a zeroed settings record with the fixed values of one link type. buildCommSettings picks
 * the builder from the request's link type.
 */
#include "Communications/TcommSettings.h"

#include <cstdio>
#include <cstring>

TcommSettings usbCommSettings()
{
    TcommSettings settings{};
    settings.usb.productId = analyzerProductId;
    settings.usb.vendorId = analyzerVendorId;
    return settings;
}

TcommSettings ethernetCommSettings(const uint32_t ipAddress[4])
{
    TcommSettings settings{};
    settings.ethernet.port = analyzerTcpPort;
    for (int i = 0; i < 4; ++i)
        settings.ethernet.address[i] = static_cast<uint8_t>(ipAddress[i] & 0xFF);
    // A zero time-out makes the link use its own.
    settings.ethernet.timeout = 0;
    return settings;
}

TcommSettings serialCommSettings(uint32_t comPort)
{
    TcommSettings settings{};
    // A comPort of 3 gives "COM3"; snprintf cuts the name to fit the 16-byte field.
    std::snprintf(settings.serial.portName, sizeof settings.serial.portName, "COM%u", comPort);
    settings.serial.parity = 0;
    settings.serial.stopBits = 0;
    settings.serial.byteSize = 8;
    settings.serial.baudRate = analyzerBaudRate;
    return settings;
}

void buildCommSettings(TcommSettings &settings, uint8_t linkType, uint32_t comPort, const uint32_t ipAddress[4])
{
    switch (linkType) {
    case 0: settings = usbCommSettings(); break;
    case 1: settings = ethernetCommSettings(ipAddress); break;
    case 2: settings = serialCommSettings(comPort); break;
    default: break;
    }
}
