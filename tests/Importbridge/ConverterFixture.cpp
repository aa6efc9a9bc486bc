#include "tests/Importbridge/ConverterFixture.h"

#include "Host/Backup.h"
#include "INSTR/AutosequenceFiles.h"
#include "INSTR/Communicationsselector.h"
#include "INSTR/InstrTable.h"
#include "Plugins/Importbridge/ReroduviSearch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <unistd.h>

namespace importbridgetest {

namespace {

std::string uniqueLoopback()
{
    static unsigned next = 0;
    return "127.25." + std::to_string(unsigned(::getpid()) % 250) + "." + std::to_string(++next % 250 + 1);
}

} // namespace

Simulator::Simulator() : address(uniqueLoopback())
{
    tcp_ = std::make_unique<kvsim::TcpServer>(analyzer, address, 60601);
    if (!tcp_->start())
        ADD_FAILURE() << "simulator cannot listen on " << address << ": " << tcp_->error();
}

Simulator::~Simulator()
{
    analyzer.stop();
    tcp_->stop();
}

void Simulator::expectSettings(kvtest::ModalScript &dialogs, bool cancel) const
{
    const QStringList octets = QString::fromStdString(address).split('.');
    dialogs.expect("TcomSelectFrm", [octets, cancel](QDialog &d) {
        auto &settings = static_cast<TcomSelectFrm &>(d);
        EXPECT_EQ("Communication Settings", settings.windowTitle().toStdString());
        if (cancel) {
            settings.btnCancel->click();
            return;
        }
        settings.radEthernet->click();
        QLineEdit *edits[4] = {settings.IP1, settings.IP2, settings.IP3, settings.IP4};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(octets[i]);
        settings.btnConnect->click();
    });
}

void ConverterTest::SetUp()
{
    ImportbridgeTest::SetUp();
    mainWindow = std::make_unique<QWidget>();
    mainWindow->resize(792, 570);
    homeFrame = new Tkv480Frame(mainWindow.get());
    homeFrame->setObjectName("frmHome");
    hostInfo.homeFrame = homeFrame;
    hostInfo.mainWindow = mainWindow.get();
    hostInfo.commHolder = &holder;
    hostInfo.defaultPort = 60601;
    hostInfo.backupFunc = createBackup;
    searchRoots({});
    simulator = std::make_unique<Simulator>();
}

void ConverterTest::TearDown()
{
    frame.reset();
    simulator.reset();
    mainWindow.reset();
    reroduvi::setFixedDriveRoots({});
    ImportbridgeTest::TearDown();
}

TReroduviForm &ConverterTest::showWindow()
{
    if (!frame) {
        frame = std::make_unique<TImportbridgeFrame>(mainWindow.get(), &hostInfo, &hostPaths);
        frame->show();
    }
    frame->refreshFrame();
    return *frame->converterWindow();
}

void ConverterTest::installAccount(const std::string &root, const std::string &account) const
{
    copyFixture("Reroduvi32/DN0000", root + "/Reroduvi32/" + account);
}

void ConverterTest::searchRoots(const std::vector<std::string> &roots) const
{
    std::vector<std::string> paths;
    for (const std::string &root : roots)
        paths.push_back(path(root) + "/");
    reroduvi::setFixedDriveRoots([paths] { return paths; });
}

void ConverterTest::installDataFiles() const
{
    std::vector<TInstr> table(1044);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = entry(i < 600 ? 'A' : 'Z', ("OLD " + std::to_string(i)).c_str());
    table[2] = entry('Z', "OLD Z");
    ASSERT_EQ(0, writeInstructionFile(table, path("Data/mit.dat")));
    writeFile("Data/catdes.dat", "A, Alpha\r\nZ, Old\r\n");
    writeFile("Data/eq.dat", "\"OLD-1\",4\r\n");
    TEST_PROCEDURE procedures;
    TautosequenceFile file;
    buildTestProcFile(procedures, file);
    ASSERT_EQ(0, file.write(path("Data/testProc.asq")));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kvtest::programDirPath("Data/backuplist.txt")),
                            QString::fromStdString(path("Data/backuplist.txt"))));
}

void ConverterTest::installRunSources() const
{
    installDataFiles();
    installAccount("root");
    searchRoots({"root"});
}

void ConverterTest::pressImport()
{
    frame->converterWindow()->BtnImport->click();
    QApplication::processEvents();
}

} // namespace importbridgetest
