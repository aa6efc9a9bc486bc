#include "INSTR/TcommStruct.h"
#include "Platform/Modal.h"
#include "Platform/SerialPort.h"
#include "Platform/TIniFile.h"
#include "Platform/TThread.h"
#include "Platform/WindowFrame.h"
#include "PluginComponents/TSafetycomSelectFrm.h"
#include "PluginComponents/TSafetyfrmProgress.h"
#include "PluginComponents/TpluginfrmProgress.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PtyPorts.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Usability.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class Request : public TcommStruct {
public:
    void apply() override { ++applied; }
    int applied = 0;
};

// Completes at once, the way a plug-in's worker ends a transfer that went through.
class QuickWorker : public kv::TThread {
public:
    QuickWorker(TfrmProgress &dialog, TcommStruct &request) : dialog_(dialog), request_(request) {}
    ~QuickWorker() override { WaitFor(); }

protected:
    void Execute() override
    {
        dialog_.postOperation("Completed!");
        request_.markCompleted();
        dialog_.postModalResult(kv::mrOk);
    }

private:
    TfrmProgress &dialog_;
    TcommStruct &request_;
};

template <typename Dialog> int runWithDirection(std::uint8_t direction, Request &request, bool &started)
{
    request.direction = direction;
    Dialog dialog(nullptr, &request);
    QuickWorker worker(dialog, request);
    request.worker = &worker;
    kvtest::ModalScript script;
    script.expect(std::is_same_v<Dialog, TSafetyfrmProgress> ? "TSafetyfrmProgress" : "TfrmProgress");
    const int result = kv::showModal(dialog);
    dialog.applyCompletedTransfer();
    started = worker.Started();
    return result;
}

TEST(PluginDialogsTest, TheCopiesStartTheWorkerWhateverTheDirection)
{
    for (std::uint8_t direction : {std::uint8_t(0), std::uint8_t(1), std::uint8_t(7)}) {
        Request safety;
        bool started = false;
        EXPECT_EQ(kv::mrOk, runWithDirection<TSafetyfrmProgress>(direction, safety, started));
        EXPECT_TRUE(started);
        EXPECT_EQ(1, safety.applied);

        Request plugin;
        EXPECT_EQ(kv::mrOk, runWithDirection<TpluginfrmProgress>(direction, plugin, started));
        EXPECT_TRUE(started);
        EXPECT_EQ(1, plugin.applied);
    }
}

TEST(PluginDialogsTest, TheInstrumentLinksOwnDialogStillRefusesAnUnknownDirection)
{
    Request request;
    bool started = true;
    EXPECT_EQ(kv::mrCancel, runWithDirection<TfrmProgress>(7, request, started));
    EXPECT_FALSE(started);
}

TEST(PluginDialogsTest, EachCopyRefusesANullRequestWithItsOwnText)
{
    struct Case {
        std::function<void()> make;
        const char *text;
    };
    for (const Case &c :
         {Case{[] { TSafetyfrmProgress d(nullptr, nullptr); },
               "Invalid parameters passed to TfrmProgress(TComponent, TcommStruct *)"},
          Case{[] { TpluginfrmProgress d(nullptr, nullptr); },
               "Invalid parameters passed to TfrmProgress(TComponent, void *, void *"}}) {
        try {
            c.make();
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_STREQ(c.text, e.what());
        }
    }
}

// The machine's serial ports are kept out of the way: this test is about the dialog's variant.
class SafetyComSelectTest : public kvtest::TempDirTest {
protected:
    kvtest::PtyPorts ports;
};

TEST_F(SafetyComSelectTest, ShowsNoWarningAndKeepsTheSharedChoice)
{
    writeFile("KV480pc.ini", "[COMM]\r\nDEFAULTCOMMMETHOD=2\r\nIP1=10\r\nIP2=0\r\nIP3=0\r\nIP4=9\r\n");
    TSafetycomSelectFrm dialog(nullptr);
    EXPECT_EQ(280, dialog.height() + kv::titleBarHeight(dialog)) << "an outer height, title bar included";
    EXPECT_TRUE(dialog.pnlWarning->isHidden());
    EXPECT_TRUE(dialog.radEthernet->isChecked());
    EXPECT_EQ("9", dialog.IP4->text().toStdString());

    kvtest::ModalScript script;
    script.expect("TSafetycomSelectFrm", [&](QDialog &) {
        dialog.radUSB->click();
        dialog.btnConnect->click();
    });
    EXPECT_EQ(kv::mrOk, kv::showModal(dialog));
    EXPECT_EQ(1, kv::TIniFile(path("KV480pc.ini")).ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
}

TEST_F(SafetyComSelectTest, OffersEachPortWithItsDeviceAndRemembersTheChosenNumber)
{
    const std::string com5 = ports.add(5);
    const std::string com9 = ports.add(9);
    {
        TSafetycomSelectFrm dialog(nullptr);
        EXPECT_EQ("COM5 (" + com5 + ")", dialog.serialPortSelector->itemText(0).toStdString());
        EXPECT_EQ("COM9 (" + com9 + ")", dialog.serialPortSelector->itemText(1).toStdString());
        kvtest::ModalScript script;
        script.expect("TSafetycomSelectFrm", [&](QDialog &) {
            dialog.radSerial->click();
            dialog.serialPortSelector->setCurrentIndex(1);
            dialog.btnConnect->click();
        });
        EXPECT_EQ(kv::mrOk, kv::showModal(dialog));
        EXPECT_EQ("COM9", dialog.selectedPortName());
    }
    const kv::TIniFile ini(path("KV480pc.ini"));
    EXPECT_EQ(3, ini.ReadInteger("COMM", "DEFAULTCOMMMETHOD", 0));
    EXPECT_EQ(9, ini.ReadInteger("COMM", "DEFAULTSERIAL", 0));

    TSafetycomSelectFrm next(nullptr);
    EXPECT_TRUE(next.radSerial->isChecked());
    EXPECT_EQ("COM9 (" + com9 + ")", next.serialPortSelector->currentText().toStdString());
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(next));
}

} // namespace
