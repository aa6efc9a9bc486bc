#pragma once
// A test with a fresh program directory (also the current directory) and, on demand, the real main
// window of kv480pc built in it.

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TempDirTest.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <memory>
#include <string>

namespace hosttest {

class HostTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        hostInfo.dataNotSaved = 0;
        hostInfo.errorFlag = 0;
    }

    void TearDown() override
    {
        window.reset();
        TempDirTest::TearDown();
    }

    TMainWindow &makeWindow()
    {
        window = std::make_unique<TMainWindow>();
        return *window;
    }

    std::unique_ptr<TMainWindow> window;
};

// The action for a file dialog: choose file and press OK.
inline kvtest::ModalScript::Action chooseFile(const std::string &file)
{
    return [file](QDialog &d) {
        // Typed into the file name box, as a user would; selectFile() keeps an earlier name.
        const QFileInfo info(QString::fromStdString(file));
        static_cast<QFileDialog &>(d).setDirectory(info.absolutePath());
        kvtest::child<QLineEdit>(d, "fileNameEdit")->setText(info.fileName());
        d.done(kv::mrOk);
    };
}

// The backup list the program ships, read from the built program directory.
inline std::string shippedBackupList()
{
    QFile list(QString::fromStdString(kvtest::programDirPath("Data/backuplist.txt")));
    EXPECT_TRUE(list.open(QIODevice::ReadOnly)) << "the shipped backup list";
    return list.readAll().toStdString();
}

} // namespace hosttest
