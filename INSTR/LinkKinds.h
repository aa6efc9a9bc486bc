#pragma once
// The system numbers the three link kinds four ways, one per place that stores a choice: the
// transfer request (and the settings dialog's result), the [COMM] section of "KV480pc.ini", the link
// module's mode and the connection holder's channel kind. This table is the one crossing between
// them, so that no caller converts by hand.

#include <array>
#include <cstdint>
#include <optional>

struct LinkKind {
    std::uint8_t linkType;   // request `linkType`: 0 USB, 1 Ethernet, 2 serial port
    int commMethod;          // [COMM] DEFAULTCOMMMETHOD: 1, 2, 3
    std::uint8_t moduleMode; // link module mode: 2, 3, 1
    int holderKind;          // connection holder kind: 1, 3, 2
};

inline constexpr std::uint8_t LinkUSB = 0;
inline constexpr std::uint8_t LinkEthernet = 1;
inline constexpr std::uint8_t LinkSerial = 2;

inline constexpr std::array<LinkKind, 3> LinkKinds{{
    {LinkUSB, 1, 2, 1},
    {LinkEthernet, 2, 3, 3},
    {LinkSerial, 3, 1, 2},
}};

// The row of a request's link type; none for a type outside 0 to 2.
inline constexpr std::optional<LinkKind> linkKindOfType(std::uint8_t linkType)
{
    if (linkType < LinkKinds.size())
        return LinkKinds[linkType];
    return std::nullopt;
}

// The row of a [COMM] DEFAULTCOMMMETHOD value; none for a value outside 1 to 3.
inline constexpr std::optional<LinkKind> linkKindOfCommMethod(int commMethod)
{
    for (const LinkKind &kind : LinkKinds)
        if (kind.commMethod == commMethod)
            return kind;
    return std::nullopt;
}
