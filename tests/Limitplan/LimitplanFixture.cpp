#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "Platform/SerialPort.h"
#include "Plugins/Limitplan/LimitsFile.h"

#include "INSTR/Communicationsselector.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

namespace limitplantest {

namespace {

std::string uniqueLoopback()
{
    static unsigned next = 0;
    return "127.19." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++next % 250 + 1);
}

} // namespace

Simulator::Simulator(Carrier kind) : carrier(kind)
{
    if (carrier == Carrier::Tcp) {
        address_ = uniqueLoopback();
        tcp_ = std::make_unique<kvsim::TcpServer>(analyzer, address_, 60601);
        if (!tcp_->start())
            ADD_FAILURE() << "simulator cannot listen on " << address_ << ": " << tcp_->error();
    } else {
        pty_ = std::make_unique<kvsim::PtyServer>(analyzer);
        if (!pty_->start())
            ADD_FAILURE() << "simulator has no pseudo-terminal: " << pty_->error();
        kv::setComPortPath(SimulatorComPort, pty_->slavePath());
    }
}

Simulator::~Simulator()
{
    analyzer.stop();
    if (tcp_)
        tcp_->stop();
    if (pty_) {
        pty_->stop();
        kv::setComPortPath(SimulatorComPort, "");
    }
}

void Simulator::expectSettings(kvtest::ModalScript &dialogs, bool cancel) const
{
    const QStringList octets = QString::fromStdString(address_).split('.');
    const Carrier kind = carrier;
    dialogs.expect("TcomSelectFrm", [octets, kind, cancel](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        EXPECT_EQ("Communication Settings", settings.windowTitle().toStdString());
        EXPECT_FALSE(settings.pnlWarning->isVisible());
        if (cancel) {
            settings.btnCancel->click();
            return;
        }
        if (kind == Carrier::Tcp) {
            settings.radEthernet->click();
            settings.IP1->setText(octets[0]);
            settings.IP2->setText(octets[1]);
            settings.IP3->setText(octets[2]);
            settings.IP4->setText(octets[3]);
        } else {
            settings.radSerial->click();
            const QString port = QString("COM%1").arg(SimulatorComPort);
            const int at = settings.serialPortSelector->findData(port);
            ASSERT_GE(at, 0) << "the simulator's port is offered";
            settings.serialPortSelector->setCurrentIndex(at);
        }
        settings.btnConnect->click();
    });
}

void Simulator::expectSettingsWithEmptyOctet(kvtest::ModalScript &dialogs)
{
    dialogs.expect("TcomSelectFrm", [](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        settings.radEthernet->click();
        settings.IP1->setText("127");
        settings.IP2->setText("");
        settings.IP3->setText("0");
        settings.IP4->setText("1");
        settings.btnConnect->click();
        EXPECT_TRUE(settings.isVisible());
        settings.btnCancel->click();
    });
}

LimitTables tablesOfBytes(const std::string &bytes)
{
    LimitTables tables{};
    decodeLimitTables(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size(), tables);
    return tables;
}

std::unique_ptr<TLimitplanFrame> LimitplanTest::makeFrame()
{
    return std::make_unique<TLimitplanFrame>(nullptr, &hostInfo, &hostPaths);
}

LimitTables LimitplanTest::fileTables() const
{
    const std::string bytes = readFile("Data/limits.dat");
    EXPECT_EQ(220u, bytes.size());
    return tablesOfBytes(bytes);
}

void LimitplanTest::writeTables(const LimitTables &tables) const
{
    const LimitTablesImage image = encodeLimitTables(tables);
    writeFile("Data/limits.dat", std::string(image.begin(), image.end()));
}

TSafetyLimitsEdit *LimitplanTest::box(TLimitplanFrame &frame, const char *name) const
{
    return kvtest::child<TSafetyLimitsEdit>(frame, name);
}

void LimitplanTest::showActive(QWidget &frame)
{
    frame.show();
    frame.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&frame));
}

} // namespace limitplantest
