#include "Plugins/Importbridge/ReroduviLink.h"

#include "Communications/TDataCommClass.h"
#include "Communications/TcommSettings.h"
#include "Communications/VSIcommClass.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/LinkKinds.h"
#include "INSTR/TransferThread.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr const char *InitializeFailedText = "Could not initialize connection.\nOperation Canceled.";
constexpr const char *TimeoutText = "Timeout Error.\nOperation Canceled.";

void linkBox(const char *text, const char *caption)
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
}

// The check's link module: while it waits for the analyzer on the GUI thread, the windows keep
// painting. User input waits until the check is over.
class TlinkCheckModule : public TgenericCommmunicationsModule {
public:
    using TgenericCommmunicationsModule::TgenericCommmunicationsModule;
    bool isCancelled() override
    {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return false;
    }
};

std::uint32_t octet(const QLineEdit *edit)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok, 10);
    if (!ok)
        throw std::invalid_argument("not a number");
    return static_cast<std::uint32_t>(value);
}

// The choice the dialog ended with; false for a serial entry without a port number.
bool readChoice(const TcomSelectFrm &dialog, LinkChoice &choice)
{
    if (dialog.radUSB->isChecked()) {
        choice.linkType = LinkUSB;
        return true;
    }
    if (dialog.radEthernet->isChecked()) {
        const QLineEdit *edits[4] = {dialog.IP1, dialog.IP2, dialog.IP3, dialog.IP4};
        std::uint32_t address[4];
        for (int i = 0; i < 4; ++i)
            address[i] = octet(edits[i]);
        choice.linkType = LinkEthernet;
        std::copy(address, address + 4, choice.ipAddress);
        choice.tcpPort = analyzerTcpPort;
        return true;
    }
    const std::string entry = dialog.selectedPortName();
    char c1 = 0, c2 = 0, c3 = 0;
    int number = 0;
    if (std::sscanf(entry.c_str(), "%c%c%c%d", &c1, &c2, &c3, &number) != 4 || number < 1)
        return false;
    choice.linkType = LinkSerial;
    choice.comPort = static_cast<std::uint32_t>(number);
    return true;
}

} // namespace

void LinkChoice::copyTo(TcommStruct &request) const
{
    request.linkType = linkType;
    if (linkType == LinkEthernet) {
        std::copy(ipAddress, ipAddress + 4, request.ipAddress);
        request.tcpPort = tcpPort;
    } else if (linkType == LinkSerial) {
        request.comPort = comPort;
    }
}

int linkHandshake(TDataCommClass &dataComm)
{
    try {
        if (dataComm.initialize() != 0) {
            linkBox(InitializeFailedText, "Error");
            return -1;
        }
    } catch (const TcommTimeoutException &) {
        linkBox(TimeoutText, "Error");
        return -1;
    }
    TtransferBox box;
    try {
        std::uint8_t block[264] = {};
        if (dataComm.getData("GKVI\r", 5, block, 1) == 0)
            return 0;
        box = {"Could not establish communications with analyzer.\nOperation Canceled.", "Error"};
    } catch (...) {
        box = linkFailureBox(std::current_exception(), "Handshake Command");
    }
    try {
        dataComm.close();
    } catch (...) {
        // The link is being given up; the box says what went wrong.
    }
    linkBox(box.text.c_str(), box.caption.c_str());
    return -1;
}

bool checkLink(LinkChoice &choice)
{
    try {
        TcomSelectFrm dialog(nullptr);
        dialog.setWindowTitle("Communication Settings");
        if (kv::showModal(dialog) == kv::mrCancel)
            return false;
        LinkChoice chosen = choice;
        if (!readChoice(dialog, chosen)) {
            linkBox(InitializeFailedText, "Error");
            return false;
        }
        choice = chosen;
        const LinkKind kind = *linkKindOfType(choice.linkType);
        TcommSettings settings{};
        buildCommSettings(settings, choice.linkType, choice.comPort, choice.ipAddress);
        VSIcommClass holder;
        TlinkCheckModule module(&holder, kind.moduleMode, 2000, 264, &settings, false);
        TDataCommClass dataComm(&holder, kind.moduleMode, 2000, 264, &settings, &module, false);
        return linkHandshake(dataComm) == 0;
    } catch (...) {
        kv::messageBox(InternalErrorText, "Error", kv::MB_OK | kv::MB_ICONSTOP);
        return false;
    }
}
