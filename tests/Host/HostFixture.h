#pragma once
// A test with a fresh program directory (also the current directory) and, on demand, the real main
// window of kv480pc built in it.

#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Platform/Process.h"
#include "tests/support/ModalScript.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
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

// Nothing is left of the folders a backup or restore puts its files together in.
inline void expectNoScratchFolders(const std::string &programDir)
{
    for (const char *folder : {"", "Data"})
        EXPECT_TRUE(QDir(QString::fromStdString(programDir + folder))
                        .entryList({".restore-*", ".backup-*"}, QDir::AllEntries | QDir::Hidden)
                        .isEmpty())
            << programDir + folder;
}

// Puts a program "7za" into programDir, where it is found before the real archiver: a shell script
// that runs body for the archiver command `command` ("a", "x") and hands every other command to the
// real archiver, which body can call as "$real".
inline void wrapArchiver(const std::string &programDir, const std::string &command, const std::string &body)
{
    const std::string real = kv::findProgram("7za");
    ASSERT_FALSE(real.empty());
    ASSERT_NE(programDir + "7za", real) << "wrapped once";
    QFile script(QString::fromStdString(programDir + "7za"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(("#!/bin/sh\nreal='" + real + "'\nif [ \"$1\" != " + command + " ]; then exec \"$real\" \"$@\"; fi\n"
                  + body + "\n")
                     .c_str());
    script.close();
    ASSERT_TRUE(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

} // namespace hosttest
