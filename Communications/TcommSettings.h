#pragma once
// The link settings of one transfer, built by the worker from its request and handed to the link
// module: one form per link type.
//
// Request link types: 0 USB, 1 Ethernet, 2 serial port. The builders read the request's linkType,
// comPort and ipAddress fields; any request type with those fields will do.

#include <cstdint>

struct TcommSettings {
    struct Usb {
        uint32_t productId;  // not read by the link: it finds the analyzer by its descriptions
        uint32_t vendorId;   // 0x0403
    };
    struct Ethernet {
        uint32_t port;        // always 60601
        uint8_t address[4];   // IPv4 octets in order
        uint32_t timeout;     // connect time-out in ms; 0 makes the link use its own
    };
    struct Serial {
        char portName[16];  // "COM%d", NUL-terminated (or a device path)
        uint8_t parity;     // 0 none, 1 odd, 2 even, 3 mark, 4 space
        uint8_t stopBits;   // 0 one, 1 one and a half, 2 two
        uint8_t byteSize;
        uint32_t baudRate;
    };
    union {
        Usb usb;
        Ethernet ethernet;
        Serial serial;
    };
};

inline constexpr uint32_t analyzerTcpPort = 60601;
inline constexpr uint32_t analyzerVendorId = 0x0403;
inline constexpr uint32_t analyzerProductId = 0x6001;
inline constexpr uint32_t analyzerBaudRate = 19200;

// The settings for a link type. For a link type outside 0 to 2 the record is left as it was.
void buildCommSettings(TcommSettings &settings, uint8_t linkType, uint32_t comPort, const uint32_t ipAddress[4]);

TcommSettings usbCommSettings();
TcommSettings ethernetCommSettings(const uint32_t ipAddress[4]);
TcommSettings serialCommSettings(uint32_t comPort);

// The builders of the upload and download units.
template <typename Request> TcommSettings uploadCommSettings(const Request &request)
{
    TcommSettings settings{};
    buildCommSettings(settings, request.linkType, request.comPort, request.ipAddress);
    return settings;
}

template <typename Request> TcommSettings downloadCommSettings(const Request &request)
{
    TcommSettings settings{};
    buildCommSettings(settings, request.linkType, request.comPort, request.ipAddress);
    return settings;
}
