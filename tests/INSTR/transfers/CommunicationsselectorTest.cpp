#include "INSTR/Communicationsselector.h"
#include "INSTR/LinkKinds.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TuploadCommStruct.h"
#include "INSTR/UploadThread.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/SerialPort.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowFrame.h"
#include "tests/INSTR/transfers/TransferFixture.h"
#include "tests/support/PtyPorts.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Usability.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class NullRequest : public TcommStruct {
public:
    void apply() override {}
};

class TcomSelectFrmTest : public kvtest::TempDirTest {
protected:
    void writeComm(const std::string &lines) { writeFile("KV480pc.ini", "[COMM]\r\n" + lines); }
    kv::TIniFile ini() const { return kv::TIniFile(path("KV480pc.ini")); }

    static std::vector<std::string> items(const QComboBox &box)
    {
        std::vector<std::string> out;
        for (int i = 0; i < box.count(); ++i)
            out.push_back(box.itemText(i).toStdString());
        return out;
    }

    // Shows the dialog for real and runs the action once its modal loop is running.
    static int showWith(TcomSelectFrm &dialog, const std::function<void(TcomSelectFrm &)> &action)
    {
        kvtest::ModalScript script;
        script.expect("TcomSelectFrm", [&](QDialog &) { action(dialog); });
        return kv::showModal(dialog);
    }

    static void type(QWidget *target, const QString &text)
    {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A,
                            Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
};

TEST_F(TcomSelectFrmTest, WithoutCommSectionOpensOnUsbWithTheDefaultAddressAndTheFirstFreePort)
{
    kvtest::PtyPorts ports;
    const std::string com2 = ports.add(2);
    const std::string com7 = ports.add(7);
    TcomSelectFrm dialog(nullptr, false);
    EXPECT_TRUE(dialog.radUSB->isChecked());
    EXPECT_FALSE(dialog.radEthernet->isChecked());
    EXPECT_FALSE(dialog.radSerial->isChecked());
    EXPECT_TRUE(dialog.radSerial->isEnabled());
    for (QWidget *w : {static_cast<QWidget *>(dialog.IP1), static_cast<QWidget *>(dialog.IP4),
                       static_cast<QWidget *>(dialog.lblEthernet), static_cast<QWidget *>(dialog.dot2),
                       static_cast<QWidget *>(dialog.serialPortSelector),
                       static_cast<QWidget *>(dialog.lblSerialPort)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ("127", dialog.IP1->text().toStdString());
    EXPECT_EQ("0", dialog.IP2->text().toStdString());
    EXPECT_EQ("0", dialog.IP3->text().toStdString());
    EXPECT_EQ("1", dialog.IP4->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"COM2 (" + com2 + ")", "COM7 (" + com7 + ")"}),
              items(*dialog.serialPortSelector));
    EXPECT_EQ("COM2", dialog.selectedPortName());
    EXPECT_EQ("Select Connection Type", dialog.lblTitle->text().toStdString());
}

TEST_F(TcomSelectFrmTest, RemembersTheSerialPortOnlyWhenItIsStillFree)
{
    struct Case {
        std::vector<int> free;
        std::string selected;
    };
    for (const Case &c : {Case{{1, 3, 5}, "COM5"}, Case{{1, 3}, "COM1"}}) {
        kvtest::PtyPorts ports(c.free);
        writeComm("DEFAULTCOMMMETHOD=3\r\nDEFAULTSERIAL=5\r\n");
        TcomSelectFrm dialog(nullptr, false);
        EXPECT_TRUE(dialog.radSerial->isChecked());
        EXPECT_TRUE(dialog.serialPortSelector->isEnabled());
        EXPECT_FALSE(dialog.IP1->isEnabled());
        EXPECT_EQ(c.selected, dialog.selectedPortName());
    }
}

// Each item names the device its port stands for; the caller and the settings file still get the
// port's name and number, and the next dialog comes back to the same item.
TEST_F(TcomSelectFrmTest, EachPortItemNamesItsDeviceAndTheChoiceStaysThePortNumber)
{
    kvtest::PtyPorts ports;
    const std::vector<int> numbers = {1, 33, 65, 200};
    std::vector<std::string> expected;
    for (int n : numbers)
        expected.push_back("COM" + std::to_string(n) + " (" + ports.add(n) + ")");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string name = "COM" + std::to_string(numbers[i]);
        NullRequest request;
        {
            TcomSelectFrm dialog(nullptr, false);
            ASSERT_EQ(expected, items(*dialog.serialPortSelector));
            const int result = showWith(dialog, [i](TcomSelectFrm &d) {
                d.radSerial->click();
                d.serialPortSelector->setCurrentIndex(int(i));
                d.btnConnect->click();
            });
            EXPECT_EQ(kv::mrOk, result);
            EXPECT_EQ(name, dialog.selectedPortName());
            EXPECT_TRUE(dialog.hasLinkChoice());
            dialog.copyLinkChoice(request, 60601);
        }
        EXPECT_EQ(LinkSerial, request.linkType);
        EXPECT_EQ(std::uint32_t(numbers[i]), request.comPort) << name;
        EXPECT_EQ(3, ini().ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
        EXPECT_EQ(numbers[i], ini().ReadInteger("COMM", "DEFAULTSERIAL", 0)) << name;

        TcomSelectFrm next(nullptr, false);
        EXPECT_TRUE(next.radSerial->isChecked());
        EXPECT_EQ(int(i), next.serialPortSelector->currentIndex()) << name;
        EXPECT_EQ(expected[i], next.serialPortSelector->currentText().toStdString());
    }
}

// An adapter found under a long name (a link by its serial number) widens the list and the form
// until the whole item shows.
TEST_F(TcomSelectFrmTest, TheListGrowsToItsLongestItem)
{
    kvtest::PtyPorts ports;
    const std::string slave = ports.add(40);
    const std::string longName = path("serial-by-id-usb-Veltano_Systems_KV480_Vero_A1B2C3D4E5-if00-port0");
    ASSERT_EQ(0, ::symlink(slave.c_str(), longName.c_str()));
    ports.map(34, longName);
    for (const bool warning : {true, false}) {
        TcomSelectFrm dialog(nullptr, warning);
        dialog.radSerial->click();
        ASSERT_EQ(2, dialog.serialPortSelector->count());
        EXPECT_EQ("COM34 (" + longName + ")", dialog.serialPortSelector->itemText(0).toStdString());
        EXPECT_GT(dialog.width(), 281);
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(dialog)) << "warning " << warning;
    }
}

TEST_F(TcomSelectFrmTest, NoFreePortDisablesTheSerialChoiceAndFallsBackToUsb)
{
    kvtest::PtyPorts ports;
    writeComm("DEFAULTCOMMMETHOD=3\r\nDEFAULTSERIAL=4\r\n");
    TcomSelectFrm dialog(nullptr, false);
    EXPECT_FALSE(dialog.radSerial->isEnabled());
    EXPECT_FALSE(dialog.radSerial->isChecked());
    EXPECT_FALSE(dialog.lblSerialPort->isEnabled());
    EXPECT_FALSE(dialog.serialPortSelector->isEnabled());
    EXPECT_EQ((std::vector<std::string>{"<No Free Ports>"}), items(*dialog.serialPortSelector));
    EXPECT_EQ("<No Free Ports>", dialog.selectedPortName());
    EXPECT_TRUE(dialog.radUSB->isChecked());
}

TEST_F(TcomSelectFrmTest, ChoosingEthernetIsWrittenAndTheNextDialogOpensWithIt)
{
    kvtest::PtyPorts ports({1});
    {
        TcomSelectFrm dialog(nullptr, true);
        const int result = showWith(dialog, [](TcomSelectFrm &d) {
            d.radEthernet->click();
            d.IP1->setText("127");
            d.IP2->setText("0");
            d.IP3->setText("0");
            d.IP4->setText("1");
            d.btnConnect->click();
        });
        EXPECT_EQ(kv::mrOk, result);
    }
    EXPECT_EQ(2, ini().ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
    EXPECT_EQ("127", ini().ReadString("COMM", "IP1", ""));
    EXPECT_EQ("0", ini().ReadString("COMM", "IP2", ""));
    EXPECT_EQ("0", ini().ReadString("COMM", "IP3", ""));
    EXPECT_EQ("1", ini().ReadString("COMM", "IP4", ""));
    EXPECT_FALSE(ini().ValueExists("COMM", "DEFAULTSERIAL"));

    TcomSelectFrm next(nullptr, false);
    EXPECT_TRUE(next.radEthernet->isChecked());
    EXPECT_TRUE(next.IP1->isEnabled());
    EXPECT_FALSE(next.serialPortSelector->isEnabled());
    EXPECT_EQ("127.0.0.1", (next.IP1->text() + "." + next.IP2->text() + "." + next.IP3->text() + "." +
                            next.IP4->text()).toStdString());
}

TEST_F(TcomSelectFrmTest, CancelWritesTheChoiceAsItStands)
{
    kvtest::PtyPorts ports;
    TcomSelectFrm dialog(nullptr, false);
    const int result = showWith(dialog, [](TcomSelectFrm &d) {
        d.radEthernet->click();
        d.IP1->setText("10");
        d.IP4->setText("");
        d.btnCancel->click();
    });
    EXPECT_EQ(kv::mrCancel, result);
    EXPECT_EQ(2, ini().ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
    EXPECT_EQ("10", ini().ReadString("COMM", "IP1", "?"));
    EXPECT_EQ("", ini().ReadString("COMM", "IP4", "?"));
}

TEST_F(TcomSelectFrmTest, ClosingTheWindowIsCancelAndStillWritesTheChoice)
{
    kvtest::PtyPorts ports({12});
    TcomSelectFrm dialog(nullptr, false);
    const int result = showWith(dialog, [](TcomSelectFrm &d) {
        d.radSerial->click();
        d.close();
    });
    EXPECT_EQ(kv::mrCancel, result);
    EXPECT_EQ(3, ini().ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
    EXPECT_EQ(12, ini().ReadInteger("COMM", "DEFAULTSERIAL", 0));
}

TEST_F(TcomSelectFrmTest, AnOctetAbove255IsRefusedAndTheFocusLandsOnIt)
{
    kvtest::PtyPorts ports;
    struct Case {
        const char *octets[4];
        int refused; // index of the refused edit, -1 when Connect passes
    };
    for (const Case &c : {Case{{"192", "168", "256", "1"}, 2}, Case{{"255", "255", "255", "255"}, -1},
                          Case{{"999", "0", "0", "1"}, 0}}) {
        writeComm("DEFAULTCOMMMETHOD=2\r\n");
        TcomSelectFrm dialog(nullptr, false);
        kvtest::MessageBoxScript boxes;
        if (c.refused >= 0)
            boxes.expect("Invalid IP Address!", "Error", kv::MB_ICONSTOP);
        bool stayedOpen = false;
        QWidget *focused = nullptr;
        const int result = showWith(dialog, [&](TcomSelectFrm &d) {
            QLineEdit *edits[] = {d.IP1, d.IP2, d.IP3, d.IP4};
            for (int i = 0; i < 4; ++i)
                edits[i]->setText(c.octets[i]);
            d.btnConnect->click();
            stayedOpen = d.isVisible();
            focused = d.focusWidget();
            if (stayedOpen)
                d.btnCancel->click();
        });
        QLineEdit *edits[] = {dialog.IP1, dialog.IP2, dialog.IP3, dialog.IP4};
        if (c.refused >= 0) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(edits[c.refused], focused);
            EXPECT_EQ(kv::mrCancel, result);
        } else {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(kv::mrOk, result);
        }
    }
}

TEST_F(TcomSelectFrmTest, AnEmptyOctetShowsTheConversionErrorAndKeepsTheDialogOpen)
{
    kvtest::PtyPorts ports;
    writeComm("DEFAULTCOMMMETHOD=2\r\n");
    TcomSelectFrm dialog(nullptr, false);
    kvtest::MessageBoxScript boxes;
    boxes.expect("'' is not a valid integer value", "KV480pc", kv::MB_ICONSTOP);
    bool stayedOpen = false;
    showWith(dialog, [&](TcomSelectFrm &d) {
        d.IP3->setText("");
        d.btnConnect->click();
        stayedOpen = d.isVisible();
        d.btnCancel->click();
    });
    EXPECT_TRUE(stayedOpen);
}

TEST_F(TcomSelectFrmTest, TheThirdDigitMovesTheFocusOnAndALetterIsDiscarded)
{
    kvtest::PtyPorts ports;
    writeComm("DEFAULTCOMMMETHOD=2\r\nIP1=\r\n");
    TcomSelectFrm dialog(nullptr, false);
    QWidget *afterTwo = nullptr;
    QWidget *afterThree = nullptr;
    QString afterLetter;
    showWith(dialog, [&](TcomSelectFrm &d) {
        d.IP1->setFocus();
        type(d.IP1, "19");
        afterTwo = d.focusWidget();
        type(d.IP1, "x");
        afterLetter = d.IP1->text();
        type(d.IP1, "2");
        afterThree = d.focusWidget();
        d.btnCancel->click();
    });
    EXPECT_EQ(dialog.IP1, afterTwo);
    EXPECT_EQ("19", afterLetter.toStdString());
    EXPECT_EQ("192", dialog.IP1->text().toStdString());
    EXPECT_EQ(dialog.IP2, afterThree);
}

TEST_F(TcomSelectFrmTest, FillingTheEditsBeforeShowingMovesNoFocus)
{
    kvtest::PtyPorts ports;
    writeComm("DEFAULTCOMMMETHOD=2\r\nIP1=192\r\nIP2=168\r\n");
    TcomSelectFrm dialog(nullptr, false);
    EXPECT_EQ(nullptr, dialog.focusWidget());
}

TEST_F(TcomSelectFrmTest, TheUploadVariantShowsTheWarningPanel)
{
    kvtest::PtyPorts ports;
    TcomSelectFrm upload(nullptr, true);
    // The given heights are outer heights: the title bar above the form counts.
    EXPECT_EQ(430, upload.height() + kv::titleBarHeight(upload));
    EXPECT_FALSE(upload.pnlWarning->isHidden());
    EXPECT_EQ(176, upload.pnlWarning->y());
    EXPECT_EQ(326, upload.btnConnect->y());
    EXPECT_EQ(326, upload.btnCancel->y());
    EXPECT_EQ("WARNING:", upload.Label1->text().toStdString());
    EXPECT_EQ("test results in the Analyzer's memory", upload.Label6->text().toStdString());

    TcomSelectFrm download(nullptr, false);
    EXPECT_EQ(280, download.height() + kv::titleBarHeight(download));
    EXPECT_TRUE(download.pnlWarning->isHidden());
    EXPECT_EQ(176, download.btnConnect->y());

    // The buttons stand as far below the panel as they stand below the port list without it, and the
    // panel holds its lines.
    const int margin = download.btnConnect->y() - (download.serialPortSelector->geometry().bottom() + 1);
    EXPECT_GT(margin, 0);
    EXPECT_EQ(margin, upload.btnConnect->y() - (upload.pnlWarning->geometry().bottom() + 1));
    for (const QLabel *line : {upload.Label1, upload.Label2, upload.Label3, upload.Label4, upload.Label5,
                               upload.Label6, upload.Label7})
        EXPECT_TRUE(QRect(QPoint(), upload.pnlWarning->size()).contains(line->geometry()))
            << line->text().toStdString();
}

TEST_F(TcomSelectFrmTest, BothVariantsShowEveryTextWhole)
{
    kvtest::PtyPorts ports({3, 12});
    for (const bool warning : {true, false}) {
        TcomSelectFrm dialog(nullptr, warning);
        dialog.radEthernet->click();
        EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(dialog)) << "warning " << warning;
    }
}

TEST_F(TcomSelectFrmTest, TheChoiceIsCopiedIntoTheRequest)
{
    kvtest::PtyPorts ports({3, 12});
    TcomSelectFrm dialog(nullptr, false);

    NullRequest usb;
    dialog.radUSB->setChecked(true);
    dialog.copyLinkChoice(usb, 60601);
    EXPECT_EQ(LinkUSB, usb.linkType);
    EXPECT_EQ(0u, usb.tcpPort);

    NullRequest ethernet;
    dialog.radEthernet->setChecked(true);
    dialog.IP1->setText("10");
    dialog.IP2->setText("1");
    dialog.IP3->setText("22");
    dialog.IP4->setText("255");
    dialog.copyLinkChoice(ethernet, 60601);
    EXPECT_EQ(LinkEthernet, ethernet.linkType);
    EXPECT_EQ((std::vector<std::uint32_t>{10, 1, 22, 255}),
              std::vector<std::uint32_t>(ethernet.ipAddress, ethernet.ipAddress + 4));
    EXPECT_EQ(60601u, ethernet.tcpPort);

    NullRequest serial;
    dialog.radSerial->setChecked(true);
    dialog.serialPortSelector->setCurrentIndex(1);
    dialog.copyLinkChoice(serial, 60601);
    EXPECT_EQ(LinkSerial, serial.linkType);
    EXPECT_EQ(12u, serial.comPort);
}

// The item that names the simulated analyzer's terminal is chosen as a user would; the transfer
// opens the same device through the port's number.
TEST_F(TcomSelectFrmTest, AnUploadOverTheChosenSerialItemReachesTheAnalyzer)
{
    using namespace transfertest;
    kvtest::PtyPorts ports({3});
    Simulator sim(Carrier::Pty);
    Tables tables = sampleTables(4);
    TuploadCommStruct request(&tables.instructions, &tables.procedures, &tables.testers, &tables.inspection);
    request.direction = 0;
    request.transferFlags = 1;
    {
        TcomSelectFrm dialog(nullptr, true);
        const std::string item = "COM" + std::to_string(SimulatorComPort) + " (" +
                                 kv::serialDevicePath("COM" + std::to_string(SimulatorComPort)) + ")";
        const int at = dialog.serialPortSelector->findText(QString::fromStdString(item));
        ASSERT_GE(at, 0) << "the analyzer's terminal is offered as " << item;
        ASSERT_EQ(kv::mrOk, showWith(dialog, [at](TcomSelectFrm &d) {
                      d.radSerial->click();
                      d.serialPortSelector->setCurrentIndex(at);
                      d.btnConnect->click();
                  }));
        dialog.copyLinkChoice(request, 60601);
    }
    EXPECT_EQ(std::uint32_t(SimulatorComPort), request.comPort);

    Host host;
    const Outcome outcome = runTransfer<TuploadThread>(request, host);

    EXPECT_EQ(kv::mrOk, outcome.result);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "PUIN"}), sim.analyzer.commandLog());
}

TEST(LinkKindsTest, TheFourNumberingsOfEachLink)
{
    struct Row {
        std::uint8_t linkType;
        int commMethod;
        std::uint8_t moduleMode;
        int holderKind;
    };
    for (const Row &r : {Row{0, 1, 2, 1}, Row{1, 2, 3, 3}, Row{2, 3, 1, 2}}) {
        const auto kind = linkKindOfType(r.linkType);
        ASSERT_TRUE(kind.has_value());
        EXPECT_EQ(r.commMethod, kind->commMethod);
        EXPECT_EQ(r.moduleMode, kind->moduleMode);
        EXPECT_EQ(r.holderKind, kind->holderKind);
        EXPECT_EQ(r.linkType, linkKindOfCommMethod(r.commMethod)->linkType);
    }
    EXPECT_FALSE(linkKindOfType(3).has_value());
    EXPECT_FALSE(linkKindOfCommMethod(0).has_value());
}

TEST(ListFreeComPortsTest, ListsTheOpenablePortsInOrderAndSkipsAHeldOne)
{
    kvtest::PtyPorts ports({9, 2, 256, 4});
    const kv::SerialHandle held = kv::openSerialPort("COM4");
    ASSERT_NE(kv::INVALID_SERIAL_HANDLE, held);
    const std::unique_ptr<int[]> list = listFreeComPorts();
    kv::closeSerialPort(held);
    ASSERT_TRUE(list);
    EXPECT_EQ((std::vector<int>{2, 9, 256, 0}), std::vector<int>(list.get(), list.get() + 4));
}

} // namespace
