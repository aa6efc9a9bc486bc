#pragma once
// The link check that opens every import: the user picks the link in "Communication Settings", then
// the analyzer must answer GKVI on a link opened and closed here, on the GUI thread (the window keeps
// painting while the check waits). The choice is kept and copied into every transfer of the run.
//
// Boxes: task-modal, error icon, no owner; one per failure (the handshake's table in ReroduviLink.cpp).
// A serial choice without a port number ("<No Free Ports>") opens no link:
// "Could not initialize connection.\nOperation Canceled.".

#include "INSTR/TcommStruct.h"

#include <cstdint>

class TDataCommClass;

struct LinkChoice {
    std::uint8_t linkType = 0; // 0 USB, 1 Ethernet, 2 serial port
    std::uint32_t ipAddress[4] = {0, 0, 0, 0};
    std::uint32_t tcpPort = 0;
    std::uint32_t comPort = 0;

    // Copies the link into a request: the type; for Ethernet the address and port, for serial the port.
    void copyTo(TcommStruct &request) const;
};

// Shows the settings dialog and checks the link; true when the analyzer answered. The choice is
// stored in choice once the dialog has given one.
bool checkLink(LinkChoice &choice);

// Opens the link and exchanges GKVI: 0, or -1 after its box.
int linkHandshake(TDataCommClass &dataComm);

inline constexpr char InternalErrorText[] =
    "An internal error occurred that prevented the download operation.\nPlease try to download again.\n\n"
    "If this error persists, please contact the system vendor.";
