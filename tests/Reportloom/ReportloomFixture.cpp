#include "tests/Reportloom/ReportloomFixture.h"

#include "INSTR/Communicationsselector.h"
#include "Platform/SerialPort.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace reportloomtest {

namespace {

constexpr int SimulatorComPort = 61;

std::string uniqueLoopback()
{
    static std::mutex mutex;
    static unsigned next = 0;
    std::lock_guard lock(mutex);
    const unsigned n = next++;
    return "127.14." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(n % 250 + 1);
}

std::vector<std::uint8_t> bytesOf(const std::string &text)
{
    return {text.begin(), text.end()};
}

} // namespace

std::string fixtureBytes(const std::string &name)
{
    std::ifstream in(kvtest::fixturePath("Reportloom/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<TEST_REC> fixtureRecords(const std::string &file)
{
    const std::string bytes = fixtureBytes(file);
    std::vector<TEST_REC> records(bytes.size() / sizeof(TEST_REC));
    std::memcpy(records.data(), bytes.data(), records.size() * sizeof(TEST_REC));
    return records;
}

std::vector<PR_DATA> fixtureItems()
{
    const std::string bytes = fixtureBytes("pdi-7.bin");
    std::vector<PR_DATA> items(bytes.size() / sizeof(PR_DATA));
    std::memcpy(items.data(), bytes.data(), items.size() * sizeof(PR_DATA));
    return items;
}

KVI identificationWith(int records, int items)
{
    KVI kvi{};
    std::strcpy(kvi.analyzerId, "KV480");
    std::strcpy(kvi.serialNumber, "SN12345");
    std::strcpy(kvi.firmwareVersion, "2.10");
    kvi.recordCount = static_cast<std::uint16_t>(records);
    kvi.itemCount = static_cast<std::uint16_t>(items);
    return kvi;
}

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

void Simulator::loadFixtures(int records, int items)
{
    analyzer.setImage("REC", bytesOf(fixtureBytes("rec-3.bin")));
    analyzer.setImage("PDI", bytesOf(fixtureBytes("pdi-7.bin")));
    analyzer.setImage("UIN", bytesOf(fixtureBytes("uin.bin")));
    analyzer.setImage("PRI", bytesOf(fixtureBytes("pri.bin")));
    kvsim::Identification identification;
    identification.id = "KV480";
    identification.serial = "SN12345";
    identification.firmware = "2.10";
    identification.records = static_cast<std::uint16_t>(records);
    identification.items = static_cast<std::uint16_t>(items);
    analyzer.setIdentification(identification);
}

void Simulator::expectSettings(kvtest::ModalScript &dialogs, bool cancel) const
{
    const QStringList octets = QString::fromStdString(address_).split('.');
    const Carrier kind = carrier;
    dialogs.expect("TcomSelectFrm", [octets, kind, cancel](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        EXPECT_EQ("Communication Settings", settings.windowTitle().toStdString());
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

std::unique_ptr<TReportloomFrame> ReportloomTest::makeFrame()
{
    return std::make_unique<TReportloomFrame>(nullptr, &hostInfo, &hostPaths);
}

} // namespace reportloomtest
