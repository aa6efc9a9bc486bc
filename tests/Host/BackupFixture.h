#pragma once
// What the backup and restore tests share: a program directory with the shipped backup list and two
// data files, and the dialog's Restore as a user runs it.

#include "Host/TBackupRestoreForm.h"
#include "Platform/MessageBox.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"

#include <QListWidget>
#include <QPushButton>
#include <string>

namespace hosttest {

// A program directory with the backup list the program ships, "current mit" in Data/mit.dat and
// "current eq" in Data/eq.dat.
class BackupFolderTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        writeFile("Data/backuplist.txt", shippedBackupList());
        writeFile("Data/mit.dat", "current mit");
        writeFile("Data/eq.dat", "current eq");
    }
};

// The dialog's Restore on the one registered backup, answered Yes; then the box the restore ends with.
inline void restoreThroughTheDialog(const std::string &text = "KV480pc data was successfully restored.",
                                    const std::string &caption = "Data restored",
                                    unsigned icon = kv::MB_ICONINFORMATION)
{
    TBackupRestoreForm form;
    ASSERT_EQ(1, form.ListBoxFiles->count());
    form.ListBoxFiles->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("Restore will overwrite current data.\nAre you sure you want to continue?", "Data will be overwritten",
                 kv::MB_ICONWARNING, kv::IDYES)
        .expect(text, caption, icon);
    form.BtnRestore->click();
}

} // namespace hosttest
