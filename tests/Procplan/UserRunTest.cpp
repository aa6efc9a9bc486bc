// A user's run from start to end, against the simulator program as a person starts it
// (kv480sim --listen ADDRESS:60601 --dump-dir DIR): edit procedure 3 (title, port 3 at 19200 baud,
// five steps), upload over Ethernet, find it in the third block of the dumped TSP.bin, clear it,
// download it back, and print it to a PDF file.

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "INSTR/Communicationsselector.h"
#include "Platform/Printer.h"
#include "Plugins/Procplan/TProcplanFrame.h"
#include "Plugins/Procplan/TsequenceEditor.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginHostFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cstring>
#include <unistd.h>

namespace {

// Each test gets its own simulator child process, which is started in SetUp and stopped in
// TearDown, and its own address, kept in address for the settings dialog.
class UserRunTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        installPlugin("Procplan");
        installShippedData({"*.in"});
        const QDir fixture(QString::fromStdString(kvtest::fixturePath("editor/Data")));
        for (const QString &file : {"mit.dat", "catdes.dat", "inspection.asq", "testProc.asq"})
            ASSERT_TRUE(QFile::copy(fixture.filePath(file), QString::fromStdString(path("Data/")) + file));
        // All five tester files, including tester 1, are copies of the same fixture file.
        for (int n = 1; n <= 5; ++n)
            ASSERT_TRUE(QFile::copy(fixture.filePath("usertester1.asq"),
                                    QString::fromStdString(path("Data/usertester" + std::to_string(n) + ".asq"))));
        // The third octet comes from the process id modulo 250, so it runs 0 to 249; for example,
        // pid 1234 gives 234. Test processes running side by side then most likely listen on
        // different loopback addresses.
        address = "127.11." + std::to_string(unsigned(::getpid()) % 250) + ".1";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("sim-dumps"))));
        simulator.start(KV480SIM_PROGRAM, {"--listen", QString::fromStdString(address + ":60601"), "--dump-dir",
                                           QString::fromStdString(path("sim-dumps"))});
        QByteArray output;
        // Standard output is read until the simulator reports that it is listening. The loop also
        // stops when five seconds pass with no new output, so a simulator that never starts cannot
        // hang the test.
        while (!output.contains("listening on") && simulator.waitForReadyRead(5000))
            output += simulator.readAllStandardOutput();
        // On failure, the simulator's standard error is printed to show why it did not start.
        ASSERT_TRUE(output.contains("listening on")) << simulator.readAllStandardError().toStdString();
    }

    void TearDown() override
    {
        // The simulator is stopped and waited for before the base TearDown runs. Waiting at most
        // five seconds keeps a stuck process from blocking teardown.
        simulator.terminate();
        simulator.waitForFinished(5000);
        PluginHostTest::TearDown();
    }

    kvtest::ModalScript::Action ethernet() const
    {
        const QStringList octets = QString::fromStdString(address).split('.');
        // The octets are captured by value because the action runs later, when the settings dialog
        // opens, after this function has returned.
        return [octets](QDialog &d) {
            auto &settings = static_cast<TcomSelectFrm &>(d);
            settings.radEthernet->click();
            // The address is always built with four dot-separated parts, so the loop finds an
            // octet for each of the four edits.
            QLineEdit *edits[] = {settings.IP1, settings.IP2, settings.IP3, settings.IP4};
            for (int i = 0; i < 4; ++i)
                edits[i]->setText(octets[i]);
            settings.btnConnect->click();
        };
    }

    // Every upload and download opens the connection settings dialog first and the progress dialog
    // second. The script answers them in that order, and both must close with mrOk.
    void transfer(QPushButton *button)
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TcomSelectFrm", ethernet());
        dialogs.expect("TfrmProgress");
        button->click();
        dialogs.verify();
        EXPECT_EQ((std::vector<int>{kv::mrOk, kv::mrOk}), dialogs.results());
    }

    QProcess simulator;
    std::string address;
};

} // namespace

TEST_F(UserRunTest, EditUploadClearDownloadAndPrintProcedureThree)
{
    startHost();
    auto *frame = static_cast<TProcplanFrame *>(showPlugin("Test Procedure\nEditor"));
    ASSERT_NE(nullptr, frame);

    // Row 2 is the third procedure, the one the whole run edits.
    frame->lstTP->setCurrentRow(2);
    {
        kvtest::ModalScript dialogs;
        // The action runs once the editor opens modally, which happens on the Edit click below the
        // script.
        dialogs.expect("TsequenceEditor", [](QDialog &d) {
            auto &editor = static_cast<TsequenceEditor &>(d);
            editor.title1txt->setText("Earth bond");
            // The existing steps are cleared first, so the procedure ends up with exactly the five
            // steps added below.
            editor.btnClear->click();
            editor.testerPortlst->setCurrentIndex(3);
            // setCurrentIndex does not emit activated, which Qt sends only for user choices. The
            // signal is emitted by hand so the editor reacts as if a person had picked the entry.
            emit editor.testerPortlst->activated(3);
            editor.baudRatelst->setCurrentIndex(3);
            emit editor.baudRatelst->activated(3);
            // Rows 0, 2, 2, 4 and 1 are added in that order. Repeating row 2 checks that a step
            // may appear twice.
            for (int row : {0, 2, 2, 4, 1}) {
                editor.instList->selectRow(row);
                editor.btnAdd->click();
            }
            editor.btnOk->click();
        });
        frame->BtnTPEdit->click();
    }
    // The title was typed in mixed case but is listed in upper case, and the dump below holds it
    // the same way.
    EXPECT_EQ("EARTH BOND", frame->lstTP->item(2)->text().toStdString());

    transfer(frame->BtnUpload);
    QFile dump(QString::fromStdString(path("sim-dumps/TSP.bin")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const QByteArray image = dump.readAll();
    ASSERT_EQ(132000, image.size());
    // Blocks are 264 bytes long, so the third block starts at byte 2 * 264 = 528.
    const QByteArray third = image.mid(2 * 264, 264);
    // The title field is 42 bytes: 10 characters of title, 31 spaces of padding and a final NUL.
    EXPECT_EQ(QByteArray("EARTH BOND") + QByteArray(31, ' ') + QByteArray(1, '\0'), third.left(42));
    // Each stored step is its selected row plus one; rows 0, 2, 2, 4, 1 become 1, 3, 3, 5, 2. The
    // 0 and 0xFFFF after the steps must follow them.
    const std::uint16_t steps[] = {1, 3, 3, 5, 2, 0, 0xFFFF};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(steps[i], std::uint16_t(std::uint8_t(third[42 + 2 * i]) | std::uint8_t(third[43 + 2 * i]) << 8))
            << i;
    // Byte 234 of the block holds the port and baud value that the editor's two combo choices
    // produced.
    EXPECT_EQ(27, third[234]);

    {
        // Yes is answered to the confirmation box, so the clear goes ahead.
        kvtest::MessageBoxScript boxes;
        boxes.expect("Are you sure you want to clear this Test Procedure?\nThis operation cannot be undone.",
                     "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        frame->BtnTPClear->click();
    }
    EXPECT_EQ("<unused>", frame->lstTP->item(2)->text().toStdString());

    // Downloading brings the procedure back from the simulator's memory, so the title and
    // port/baud value return. The host is left with nothing marked unsaved.
    transfer(frame->BtnDownload);
    EXPECT_EQ("EARTH BOND", frame->lstTP->item(2)->text().toStdString());
    EXPECT_EQ(27, frame->testProcedures[2].portBaud);
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    const std::string pdf = path("procedure3.pdf");
    // Printing is redirected to a printer that writes the PDF file. The previous printer is kept
    // and put back after the print.
    std::unique_ptr<kv::Printer> previous = kv::setCurrentPrinter(kv::makeQtPrinter(pdf));
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TsequenceEditor", [](QDialog &d) {
            static_cast<TsequenceEditor &>(d).btnPrint->click();
            // Closing with reject leaves the procedure unchanged after printing.
            d.reject();
        });
        frame->lstTP->setCurrentRow(2);
        // Double-clicking the list opens the editor for the current row, the same as pressing
        // Edit.
        frame->lstTPDblClick();
    }
    kv::setCurrentPrinter(std::move(previous));
    // rfind with start 0 only matches at the very beginning, so this checks that the file starts
    // with the PDF signature.
    EXPECT_EQ(0u, readFile("procedure3.pdf").rfind("%PDF", 0));

    // Exit leaves the plug-in and the host's home frame shows again.
    frame->BtnExit->click();
    EXPECT_TRUE(window->frmHome->isVisible());
}
