#include "tests/support/TesterFixture.h"

#include "Communications/VSIcommClass.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/Progress.h"
#include "Platform/SerialPort.h"
#include "tools/kv480sim/PtyServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace kvtest {
namespace {

// "Data\\defira.asq" as a path below the program directory.
std::string programRelative(std::string windowsPath)
{
    std::replace(windowsPath.begin(), windowsPath.end(), '\\', '/');
    return windowsPath;
}

} // namespace

std::string text(const std::vector<std::uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::string countingImage(std::size_t size)
{
    std::string image(size, '\0');
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = char(i * 13 % 251);
    return image;
}

std::string recordBytes(const TTesterAutoseqFrame &frame)
{
    std::string bytes;
    for (const TesterRecord &r : frame.records)
        bytes.append(r.begin(), r.end());
    return bytes;
}

TesterFrameTest::TesterFrameTest(TesterInstrument instrument)
    : instrument(std::move(instrument))
{
}

TesterFrameTest::~TesterFrameTest() = default;

void TesterFrameTest::writeAutoSeqFile(const std::string &bytes) const
{
    writeFile(programRelative(instrument.autoSeqFile), bytes);
}

void TesterFrameTest::writeTableFile(const std::string &bytes) const
{
    writeFile(programRelative(instrument.tableFile), bytes);
}

TesterTransfers::TesterTransfers(VSIcommClass &holder)
{
    EXPECT_NE(nullptr, holder.acquire(VSIcommClass::Serial)) << "a holder in use, to see whether it is released";
}

TesterTransfers::~TesterTransfers()
{
    if (pty) {
        pty->stop();
        kv::setComPortPath(PtyComPort, "");
    }
}

void TesterTransfers::overPty()
{
    pty = std::make_unique<kvsim::PtyServer>(analyzer);
    ASSERT_TRUE(pty->start()) << pty->error();
    kv::setComPortPath(PtyComPort, pty->slavePath());
}

void TesterTransfers::expectSettings(ModalScript &dialogs)
{
    const QStringList octets = QString::fromStdString(simulator.address()).split('.');
    const bool overSerial = pty != nullptr;
    dialogs.expect("TcomSelectFrm", [octets, overSerial](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        if (overSerial) {
            settings.radSerial->click();
            const int at = settings.serialPortSelector->findData("COM" + QString::number(PtyComPort));
            ASSERT_GE(at, 0) << "the simulator's port is offered";
            settings.serialPortSelector->setCurrentIndex(at);
        } else {
            settings.radEthernet->click();
            QLineEdit *edits[] = {settings.IP1, settings.IP2, settings.IP3, settings.IP4};
            for (int i = 0; i < 4; ++i)
                edits[i]->setText(octets[i]);
        }
        settings.btnConnect->click();
    });
}

void TesterTransfers::expectTransfer(ModalScript &dialogs, std::function<void(TfrmProgress &)> during, bool progress)
{
    expectSettings(dialogs);
    if (!progress)
        return;
    dialogs.expect("TfrmProgress", [during](QDialog &d) {
        if (!during)
            return;
        auto &dialog = static_cast<TfrmProgress &>(d);
        auto *timer = new QTimer(&dialog);
        QObject::connect(timer, &QTimer::timeout, &dialog, [&dialog, during] { during(dialog); });
        timer->start(1);
    });
}

} // namespace kvtest
