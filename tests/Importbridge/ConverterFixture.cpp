#include "tests/Importbridge/ConverterFixture.h"

#include "Host/Backup.h"
#include "INSTR/AutosequenceFiles.h"
#include "INSTR/InstrTable.h"
#include "Plugins/Importbridge/ReroduviSearch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

namespace importbridgetest {

void Simulator::expectSettings(kvtest::ModalScript &dialogs, bool cancel) const
{
    dialogs.expect("TcomSelectFrm", cancel ? SimulatedLink::cancel() : ethernet());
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
    simulator = std::make_unique<Simulator>(simulatorMemory);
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
