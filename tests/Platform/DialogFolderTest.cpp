#include "Platform/DialogFolder.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class DialogFolderTest : public kvtest::TempDirTest {};

TEST_F(DialogFolderTest, ADialogStartsInAFolderTheUserKnowsNeverAtTheRoot)
{
    writeFile("reports/old.txt", "x");
    const QString home = QDir::homePath();
    const QString reports = QString::fromStdString(path("reports"));
    struct Case {
        QString wanted, folder, startPath;
    };
    const Case cases[] = {
        {"", home, home},
        {"/", home, home},
        {"//", home, home},
        {"/old.txt", home, home},
        {"/no/such/folder", home, home},
        {"/no/such/folder/file.mup", home, home},
        {reports, reports, reports},
        {reports + "/", reports, reports},
        {reports + "/old.txt", reports, reports + "/old.txt"},
        {reports + "/new.mup", reports, reports + "/new.mup"},
        {reports + "/missing", reports, reports + "/missing"},
        {reports + "/missing/", home, home},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wanted.toStdString());
        EXPECT_EQ(c.folder, kv::dialogStartFolder(c.wanted));
        EXPECT_EQ(c.startPath, kv::dialogStartPath(c.wanted));
    }
}

} // namespace
