#pragma once
// What the transfer thread tests share: a simulated analyzer reachable over loopback TCP, a
// pseudo-terminal or the simulated USB device; sample tables; and one transfer run the way a
// plug-in frame runs it (request, progress dialog, worker created suspended, modal loop, apply on
// the GUI thread, then the worker, the dialog and the request released in that order).

#include "Communications/VSIcommClass.h"
#include "INSTR/AutosequenceSets.h"
#include "INSTR/Progress.h"
#include "INSTR/TInstr.h"
#include "INSTR/TcommStruct.h"
#include "Platform/GuiThread.h"
#include "Platform/HostRecords.h"
#include "Platform/Modal.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/SimulatedUsb.h"
#include "tools/kv480sim/TcpServer.h"
#include "tools/kv480sim/UnansweringListener.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace transfertest {

enum class Carrier { Tcp, Pty, Usb };

// The serial port number a request names for the pseudo-terminal carrier.
constexpr int SimulatorComPort = 77;

class Simulator {
public:
    explicit Simulator(Carrier carrier);
    ~Simulator();
    Simulator(const Simulator &) = delete;
    Simulator &operator=(const Simulator &) = delete;

    // Points the request's link fields at this analyzer.
    void aim(TcommStruct &request) const;

    kvsim::Analyzer analyzer;
    Carrier carrier;
    std::shared_ptr<kvsim::SimulatedUsb> usb; // the USB bus while the carrier is USB

private:
    std::string address_;
    std::unique_ptr<kvsim::TcpServer> tcp_;
    std::unique_ptr<kvsim::PtyServer> pty_;
    std::shared_ptr<kv::ftdi::Backend> previousBackend_;
};

// A loopback address no other test of this process has used, so every analyzer keeps port 60601.
std::string uniqueLoopback();

// Points the request's link fields at an analyzer on Ethernet at address ("127.6.1.2").
void aimAtAddress(TcommStruct &request, const std::string &address);

struct Tables {
    std::vector<TInstr> instructions;
    TEST_PROCEDURE procedures;
    USER_AUTO testers;
    INSP_AUTO inspection;
};
// Tables whose content depends on seed, so that two samples differ in every part.
Tables sampleTables(int seed);

// The host record a plug-in receives, with a connection holder of its own.
struct Host {
    Host();
    VSIcommClass holder;
    _hostInfoStruct info{};
};

struct Outcome {
    int result = 0;
    bool applied = false;
    std::vector<int> progress;  // every value the bar took, in order
    std::string lastStatus;
    bool cancelFlag = false;
    bool updatesOnGuiThread = true;
    long long millisecondsShown = 0;
    std::chrono::steady_clock::time_point closedAt; // when the modal loop returned
};

// Runs one transfer with a worker of type Thread; whileShown runs once the dialog's loop runs.
template <typename Thread>
Outcome runTransfer(TcommStruct &request, Host &host, const std::function<void(TfrmProgress &)> &whileShown = {},
                    const std::function<void(TfrmProgress &)> &beforeShowing = {})
{
    Outcome outcome;
    TfrmProgress dialog(nullptr, &request);
    QObject::connect(dialog.transferProgress, &QProgressBar::valueChanged, [&outcome](int value) {
        outcome.progress.push_back(value);
        outcome.updatesOnGuiThread = outcome.updatesOnGuiThread && kv::isGuiThread();
    });
    Thread thread(true, &dialog, &host.info);
    request.worker = &thread;
    if (beforeShowing)
        beforeShowing(dialog);
    kvtest::ModalScript script;
    script.expect("TfrmProgress", [&](QDialog &) {
        if (whileShown)
            whileShown(dialog);
    });
    QElapsedTimer clock;
    clock.start();
    outcome.result = kv::showModal(dialog);
    outcome.millisecondsShown = clock.elapsed();
    outcome.closedAt = std::chrono::steady_clock::now();
    outcome.applied = dialog.applyCompletedTransfer();
    outcome.lastStatus = dialog.lblOperation->text().toStdString();
    outcome.cancelFlag = dialog.isCancelled();
    return outcome;
}

// Runs one transfer with a worker of type Thread against an address that never answers a connect,
// pressing Cancel 300 ms after the dialog is shown; also gives how long after the press the dialog
// closed. No message box may come, then or when the connect times out later.
template <typename Thread>
Outcome runCancelledWhileConnecting(TcommStruct &request, Host &host, std::chrono::nanoseconds &closedAfterPress)
{
    kvsim::UnansweringListener nobody(uniqueLoopback());
    if (!nobody.start())
        ADD_FAILURE() << nobody.error();
    aimAtAddress(request, nobody.address());
    kvtest::MessageBoxScript boxes; // none expected
    std::chrono::steady_clock::time_point pressedAt;
    const Outcome outcome = runTransfer<Thread>(request, host, [&](TfrmProgress &dialog) {
        QTimer::singleShot(300, &dialog, [&dialog, &pressedAt] {
            pressedAt = std::chrono::steady_clock::now();
            dialog.btnCancel->click();
        });
    });
    closedAfterPress = outcome.closedAt - pressedAt;
    return outcome;
}

// Serves the GUI's events until done() or the time runs out; false on time-out.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

} // namespace transfertest
