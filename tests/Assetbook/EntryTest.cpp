// The built module Plugins/Assetbook.so: its seven exports, loaded with dlopen as the host does, and
// the plug-in inside the real host program: button, frame, unsaved-data question, return home.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/PluginExports.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "tests/support/ModalScript.h"
#include "tests/support/PluginModule.h"
#include "tests/support/RecordingPrinter.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/TcpServer.h"
#include "tests/support/Usability.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <cstring>
#include <unistd.h>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

using namespace assetbooktest;

namespace {

// The built module's path in the program's directory, which is what each Hosted test copies.
std::string builtModule()
{
    return kvtest::programDirPath("Plugins/Assetbook.so");
}

// Finds the plug-in's button on the host's home frame by its two-line caption. It returns nullptr
// when no button has that text.
QPushButton *pluginButton(TMainWindow &window)
{
    for (QPushButton *button : window.frmHome->findChildren<QPushButton *>())
        if (button->text() == "Equipment Record\nEditor")
            return button;
    return nullptr;
}

// Each test gets a copy of the built module in its own Plugins folder before a TMainWindow is
// made. The host's unsaved flag is reset to 0, so that a value left by an earlier test does not
// count.
class Hosted : public AssetbookTest {
protected:
    void SetUp() override
    {
        AssetbookTest::SetUp();
        // mkpath also succeeds when the folder already exists. QFile::copy fails if the target is
        // already there.
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Plugins"))));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(builtModule()),
                                QString::fromStdString(path("Plugins/Assetbook.so"))));
        ::hostInfo.dataNotSaved = 0;
    }
};

} // namespace

TEST_F(AssetbookTest, TheModuleExportsTheSevenEntriesAndBuildsItsFrame)
{
    // An empty error means the module loaded, and the host's paths and info are handed to its
    // entries for the checks that follow.
    kvtest::PluginModule module("Assetbook");
    ASSERT_EQ("", module.error());
    kvtest::expectPluginEntries(module, "Assetbook", "Equipment Record\nEditor", hostInfo, hostPaths);
    {
        // No list and no procedures have been written, so building the frame raises two stop
        // boxes, in this order: an unknown load error, then a procedure error.
        kvtest::MessageBoxScript boxes;
        boxes.expect(UnknownLoadText, "Unknown", kv::MB_ICONSTOP);
        boxes.expect(CorruptProcText, "Test Procedure Error", kv::MB_ICONSTOP);
        // Letting frame go out of scope at the block's end unloads the frame. This lets the next
        // check see what unloading wrote.
        std::unique_ptr<Tkv480Frame> frame(module.getMainForm());
        ASSERT_NE(nullptr, frame);
        EXPECT_EQ(QSize(792, 536), frame->size());
    }
    EXPECT_FALSE(exists("Data/eq.dat")) << "unloading an unchanged first-start list writes nothing";
    // pshutdown returns 0 once the frame is gone.
    EXPECT_EQ(0, module.pshutdown());
}

TEST_F(Hosted, TheHostShowsTheFrameAsksBeforeDroppingEditsAndReturnSaves)
{
    writeTestProcs({{1, "Annual check"}});
    writeList({record({"A-100", "Pump"}, 1)});
    auto window = std::make_unique<TMainWindow>();
    QPushButton *button = pluginButton(*window);
    ASSERT_NE(nullptr, button);
    // The frame exists before its button is clicked. The QPointer turns null when the frame is
    // deleted, which the test checks after the window finally closes.
    QPointer<Tkv480Frame> frame = window->findChild<Tkv480Frame *>("AssetbookFrame");
    ASSERT_NE(nullptr, frame);
    window->show();
    button->click();
    EXPECT_TRUE(frame->isVisible());
    auto *grid = kvtest::child<QTableView>(*frame, "tblEqRec");
    // Grid column 6 shows the title looked up from the record's procedure number.
    EXPECT_EQ("Annual check", grid->model()->index(0, 6).data().toString().toStdString());
    EXPECT_TRUE(kvtest::usabilityProblems(*frame).empty());

    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmEqRecEditor", [](QDialog &d) {
            kvtest::child<QLineEdit>(d, "txtControlNum")->setText("B-200");
            kvtest::child<QPushButton>(d, "btnOk")->click();
        });
        // The scripted editor gives the new record the control number B-200, so the host's flag
        // rises to 1.
        kvtest::child<QPushButton>(*frame, "btnAdd")->click();
    }
    EXPECT_EQ(1, ::hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript question;
        // IDNO answers the unsaved-data question, so the window must stay open.
        question.expect("There is data that has not been saved.\nAre you sure you want to close the program?",
                        "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        window->close();
    }
    ASSERT_TRUE(window->isVisible());
    // Return saves the list, hides the frame, shows home and lowers the flag. Each eq.dat line is
    // a quoted control number, a comma, the procedure number and CRLF.
    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->frmHome->isVisible());
    EXPECT_EQ(0, ::hostInfo.dataNotSaved);
    EXPECT_EQ("\"A-100\",1\r\n\"B-200\",1\r\n", readFile("Data/eq.dat"));

    // With nothing unsaved, close gets no question, and the window's closing deletes the frame.
    window->close();
    EXPECT_FALSE(window->isVisible()) << "nothing unsaved: no question";
    EXPECT_EQ(nullptr, frame);
    window.reset();
}

TEST_F(Hosted, ImportPrintAndUploadFromTheHostedFrame)
{
    writeTestProcs({{1, "Annual check"}});
    writeList({record({"A-100", "Pump"}, 1)});
    // A semicolon-separated file whose first row is a header, hence start row 2 and quotes on.
    writeFile("list.csv", "\"ID\";\"Name\"\r\n\"B-200\";\"Monitor\"\r\n\"C-300\";\"Scale\"\r\n");
    auto window = std::make_unique<TMainWindow>();
    window->show();
    pluginButton(*window)->click();
    Tkv480Frame *frame = window->findChild<Tkv480Frame *>("AssetbookFrame");
    ASSERT_NE(nullptr, frame);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TEquipRecImportOptions", [this](QDialog &d) {
            kvtest::child<QLineEdit>(d, "EditFilename")->setText(QString::fromStdString(path("list.csv")));
            kvtest::child<QComboBox>(d, "ComboBoxDelimiter")->setCurrentIndex(4);
            kvtest::child<QSpinBox>(d, "SpinEditStartRow")->setValue(2);
            kvtest::child<QCheckBox>(d, "CheckBoxQuotes")->setChecked(true);
            kvtest::child<QPushButton>(d, "BtnContinue")->click();
        });
        dialogs.expect("TEquipRecImport", [](QDialog &d) {
            // These combo choices map the file's columns onto the control number and the
            // description.
            kvtest::child<QComboBox>(d, "cbDeviceID")->setCurrentIndex(1);
            kvtest::child<QComboBox>(d, "cbDesc")->setCurrentIndex(2);
            kvtest::child<QPushButton>(d, "BtnImport")->click();
        });
        dialogs.expect("TImportProgress", [](QDialog &d) { kvtest::child<QPushButton>(d, "BtnOK")->click(); });
        kvtest::child<QPushButton>(*frame, "btnImport")->click();
    }
    auto *grid = kvtest::child<QTableView>(*frame, "tblEqRec");
    // The import leaves two rows, with Monitor first, and it counts as unsaved until Return.
    ASSERT_EQ(2, grid->model()->rowCount());
    EXPECT_EQ("Monitor", grid->model()->index(0, 2).data().toString().toStdString());
    EXPECT_EQ(1, ::hostInfo.dataNotSaved) << "an import is unsaved until Return";

    {
        // The installed printer records the printed texts, so the report can be checked for a
        // record that came from the import.
        auto installed = kvtest::RecordingPrinter::install();
        kvtest::ModalScript dialogs;
        dialogs.expect("TEquipRecPrint", [](QDialog &d) { kvtest::child<QPushButton>(d, "btnOK")->click(); });
        kvtest::child<QPushButton>(*frame, "btnPrint")->click();
        const std::vector<std::string> texts = installed->printer().allTexts();
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), "C-300"));
    }

    kvsim::Analyzer analyzer;
    const std::string address = "127.22." + std::to_string(unsigned(::getpid()) % 250) + ".1";
    kvsim::TcpServer server(analyzer, address, 60601);
    ASSERT_TRUE(server.start()) << server.error();
    const QStringList octets = QString::fromStdString(address).split('.');
    {
        kvtest::ModalScript dialogs;
        // The address is split into four octets, one for each of the IP1 to IP4 fields.
        dialogs.expect("TcomSelectFrm", [octets](QDialog &d) {
            kvtest::child<QRadioButton>(d, "radEthernet")->click();
            for (int i = 0; i < 4; ++i)
                kvtest::child<QLineEdit>(d, ("IP" + std::to_string(i + 1)).c_str())->setText(octets[i]);
            kvtest::child<QPushButton>(d, "btnConnect")->click();
        });
        // The progress dialog is only expected to appear. No action is scripted for it.
        dialogs.expect("TfrmProgress");
        kvtest::child<QPushButton>(*frame, "BtnUpload")->click();
    }
    // The upload sends exactly one command, and the first record's control number opens the image
    // the analyzer received.
    EXPECT_EQ(std::vector<std::string>{"PEQR"}, analyzer.commandLog());
    EXPECT_EQ(0, std::memcmp(analyzer.image("EQR").data(), "B-200", 5));
    analyzer.stop();
    server.stop();

    // Return saves the imported list and lowers the flag before the window closes.
    kvtest::child<QPushButton>(*frame, "BtnExit")->click();
    EXPECT_EQ(0, ::hostInfo.dataNotSaved);
    window->close();
    window.reset();
}
