/*
 * Couples a LoopbackAnalyzer to the communication settings dialog. With Carrier::Pty, the
 * constructor also starts a pseudo-terminal server on the same analyzer and maps the COM port to
 * its slave; the destructor stops the server and clears that mapping. The Action factories return
 * closures that fill in and confirm the dialog, typing the address's octets for Ethernet or
 * picking the COM port for serial.
 */
#include "tests/support/SimulatedLink.h"

#include "Platform/SerialPort.h"
#include "tools/kv480sim/PtyServer.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <gtest/gtest.h>

namespace kvtest {

SimulatedLink::SimulatedLink(int comPort, Carrier carrier, kvsim::Memory memory)
    : comPort(comPort)
    , simulator(memory)
{
    if (carrier == Carrier::Pty)
        overPty();
}

SimulatedLink::~SimulatedLink()
{
    // Without a pseudo-terminal no port was mapped, so there is nothing to undo.
    if (!pty)
        return;
    pty->stop();
    kv::setComPortPath(comPort, "");
}

void SimulatedLink::overPty()
{
    // The server shares the analyzer, so commands sent over the port land in the same command log
    // as TCP ones.
    pty = std::make_unique<kvsim::PtyServer>(analyzer);
    // A failed start ends overPty before the port is mapped, with the server's error in the
    // message.
    ASSERT_TRUE(pty->start()) << pty->error();
    kv::setComPortPath(comPort, pty->slavePath());
}

ModalScript::Action SimulatedLink::ethernet(const std::string &address) const
{
    const QStringList octets = QString::fromStdString(address.empty() ? simulator.address() : address).split('.');
    return [octets](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Communication Settings");
        EXPECT_EQ(octets.size(), 4) << "a dotted address of four octets";
        child<QRadioButton>(d, "radEthernet")->click();
        // A wrong octet count fails the test but does not stop it; at most four fields are typed.
        for (int i = 0; i < 4 && i < octets.size(); ++i)
            child<QLineEdit>(d, ("IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
        child<QPushButton>(d, "btnConnect")->click();
    };
}

ModalScript::Action SimulatedLink::serial() const
{
    const QString port = QString("COM%1").arg(comPort);
    return [port](QDialog &d) {
        child<QRadioButton>(d, "radSerial")->click();
        auto *ports = child<QComboBox>(d, "serialPortSelector");
        // The match is on item data, not the visible text: for comPort 78 that is "COM78". A miss
        // returns from the closure before Connect is pressed.
        const int at = ports->findData(port);
        ASSERT_GE(at, 0) << "the simulator's port is offered";
        ports->setCurrentIndex(at);
        child<QPushButton>(d, "btnConnect")->click();
    };
}

ModalScript::Action SimulatedLink::connect() const
{
    return pty ? serial() : ethernet();
}

ModalScript::Action SimulatedLink::cancel()
{
    return [](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), "Communication Settings");
        child<QPushButton>(d, "btnCancel")->click();
    };
}

} // namespace kvtest
