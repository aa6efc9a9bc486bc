// The frame's transfers: the settings step, the upload of the current tables and the download that
// replaces them.

#include "Plugins/Limitplan/TLimitplanFrame.h"

#include "INSTR/Communicationsselector.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "PluginComponents/TpluginfrmProgress.h"
#include "Plugins/Limitplan/LimitTransfers.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <charconv>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void internalError()
{
    kv::messageBox("An internal error occurred that prevented the download operation.\nPlease try to download "
                   "again.\n\nIf this error persists, please contact the system vendor.",
                   "Error", kv::MB_OK | kv::MB_ICONSTOP);
}

// A whole decimal number, all of the text; anything else (an empty field among them) throws.
std::uint32_t strictNumber(const std::string &text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return value;
}

} // namespace

bool TLimitplanFrame::getCommSettings()
{
    try {
        TcomSelectFrm settings(nullptr);
        settings.setWindowTitle("Communication Settings");
        if (kv::showModal(settings) != kv::mrOk)
            return false;
        if (settings.radUSB->isChecked()) {
            linkType = 0;
        } else if (settings.radEthernet->isChecked()) {
            const QLineEdit *octets[4] = {settings.IP1, settings.IP2, settings.IP3, settings.IP4};
            std::uint32_t address[4];
            for (int i = 0; i < 4; ++i)
                address[i] = strictNumber(kv::toAnsi(octets[i]->text()));
            linkType = 1;
            std::copy(address, address + 4, ipAddress);
            tcpPort = 60601;
        } else {
            // "COM" and the number of the chosen port.
            const std::string port = settings.selectedPortName();
            comPort = strictNumber(port.size() > 3 ? port.substr(3) : std::string());
            linkType = 2;
        }
        return true;
    } catch (...) {
        internalError();
        return false;
    }
}

namespace {

void copyLinkChoice(const TLimitplanFrame &frame, TcommStruct &request)
{
    request.linkType = frame.linkType;
    std::copy(frame.ipAddress, frame.ipAddress + 4, request.ipAddress);
    request.tcpPort = frame.tcpPort;
    request.comPort = frame.comPort;
}

} // namespace

void TLimitplanFrame::btnUploadClick()
{
    saveAllPages();
    if (!getCommSettings())
        return;
    try {
        limitplan::TuploadCommStruct request(currentTables);
        copyLinkChoice(*this, request);
        TpluginfrmProgress progress(nullptr, &request);
        limitplan::TuploadThread thread(&progress, hostInfo_);
        request.worker = &thread;
        kv::showModal(progress);
        progress.applyCompletedTransfer();
    } catch (...) {
        internalError();
    }
}

void TLimitplanFrame::btnDownloadClick()
{
    if (kv::messageBox("Downloaded safety limits will replace existing values.\nAre you sure you want to download?",
                       "Download Safety Limits?", kv::MB_YESNO | kv::MB_ICONEXCLAMATION) != kv::IDYES)
        return;
    saveAllPages();
    if (!getCommSettings())
        return;
    try {
        // The block lands in a copy, which the current tables take only after a completed transfer.
        LimitTables received = currentTables;
        bool completed = false;
        {
            limitplan::TdownloadCommStruct request(&received);
            copyLinkChoice(*this, request);
            TpluginfrmProgress progress(nullptr, &request);
            limitplan::TdownloadThread thread(&progress, hostInfo_);
            request.worker = &thread;
            const int result = kv::showModal(progress);
            completed = progress.applyCompletedTransfer() && result == kv::mrOk;
        }
        if (completed)
            takeDownloadedTables(received);
    } catch (...) {
        internalError();
    }
}

void TLimitplanFrame::takeDownloadedTables(const LimitTables &received)
{
    currentTables = received;
    showTables(currentTables);
    // Written at the next Return; until then closing the program asks.
    unsaved_.raise();
}
