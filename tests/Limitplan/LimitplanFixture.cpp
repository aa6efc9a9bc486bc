/*
 * Helpers behind the Limitplan tests: scripts that answer the connection settings dialog,
 * conversion between table sets and the bytes of "Data/limits.dat", and making and showing the
 * frame. Tables go into the file through encodeLimitTables and come back through
 * decodeLimitTables. A test can therefore write tables, let the frame work on the file, and
 * compare what the frame left behind.
 */
#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "Plugins/Limitplan/LimitsFile.h"

#include "INSTR/Communicationsselector.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace limitplantest {

void Simulator::expectSettings(kvtest::ModalScript &dialogs, bool cancel) const
{
    // The answer is picked here and captured by value, because the lambda only runs later, once
    // the dialog is open.
    const kvtest::ModalScript::Action answer = cancel ? SimulatedLink::cancel() : connect();
    dialogs.expect("TcomSelectFrm", [answer](QDialog &d) {
        EXPECT_FALSE(static_cast<TcomSelectFrm &>(d).pnlWarning->isVisible());
        answer(d);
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
        // Connect is pressed with the second octet empty. The dialog has to stay open, and Cancel
        // then closes it so that the modal loop ends.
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
    // There is no parent widget. The frame gets the fixture's host records, which is why tests can
    // read hostInfo.dataNotSaved after frame actions.
    return std::make_unique<TLimitplanFrame>(nullptr, &hostInfo, &hostPaths);
}

LimitTables LimitplanTest::fileTables() const
{
    const std::string bytes = readFile("Data/limits.dat");
    // This is EXPECT, not ASSERT, so the test goes on and the bytes are still decoded and returned
    // when the size is wrong.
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
