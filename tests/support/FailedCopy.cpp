#include "tests/support/FailedCopy.h"

#include "tests/support/FoundFiles.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/UnkeepableFile.h"
#include "tests/support/UnwritableFiles.h"

#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <gtest/gtest.h>

namespace kvtest {
namespace {

void expectBoxes(MessageBoxScript &script, const std::vector<ExpectedBox> &boxes)
{
    for (const ExpectedBox &box : boxes)
        script.expect(box.text, box.caption, box.icon, box.answer);
}

// The names beside the file that start with its name and ".bad".
std::vector<std::string> copiesOf(const std::string &file)
{
    const QFileInfo info(QString::fromStdString(file));
    std::vector<std::string> names;
    for (const QString &name :
         info.dir().entryList({info.fileName() + ".bad*"}, QDir::AllEntries | QDir::Hidden | QDir::System))
        names.push_back(name.toStdString());
    return names;
}

void lay(const std::string &file, const std::string &bytes)
{
    const QFileInfo info(QString::fromStdString(file));
    for (const std::string &copy : copiesOf(file))
        info.dir().remove(QString::fromStdString(copy));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void expectAFailedCopyStopsTheSave(const SaveOverDamagedFile &row)
{
    SCOPED_TRACE(row.name);
    lay(row.file, row.damaged);
    row.load();
    row.change();
    {
        const UnkeepableFile unkeepable(row.file);
        if (!unkeepable.holds())
            GTEST_SKIP() << "no other file system to keep " << row.file << " from";
        MessageBoxScript boxes;
        expectBoxes(boxes, row.failedSaveBoxes);
        row.save();
    }
    EXPECT_EQ("", firstDifference(row.damaged, fileBytes(row.file))) << "the file as it loaded";
    EXPECT_EQ(std::vector<std::string>(), copiesOf(row.file)) << "no copy";
    if (row.unsaved) {
        EXPECT_TRUE(row.unsaved()) << "the change is still to be saved";
    }

    row.save();
    EXPECT_EQ("", firstDifference(row.damaged, fileBytes(row.file + ".bad"))) << "kept beside it by the next save";
    EXPECT_NE("", firstDifference(row.damaged, fileBytes(row.file))) << "and replaced by the save";
    if (row.unsaved) {
        EXPECT_FALSE(row.unsaved());
    }
}

void expectRefusedSavesLeaveNoCopy(const SaveOverDamagedFile &row)
{
    SCOPED_TRACE(row.name);
    lay(row.file, row.damaged);
    row.load();
    {
        const UnwritableFiles unwritable({row.file});
        ASSERT_TRUE(unwritable.hold());
        for (int refused = 1; refused <= 2; ++refused) {
            SCOPED_TRACE("refused save " + std::to_string(refused));
            row.change();
            MessageBoxScript boxes;
            expectBoxes(boxes, row.failedSaveBoxes);
            row.save();
            boxes.verify();
            EXPECT_EQ(std::vector<std::string>(), copiesOf(row.file)) << "no copy left by a refused save";
        }
    }
    EXPECT_EQ("", firstDifference(row.damaged, fileBytes(row.file))) << "the file as it loaded";
    if (row.unsaved) {
        EXPECT_TRUE(row.unsaved()) << "the change is still to be saved";
    }

    row.save();
    const QFileInfo info(QString::fromStdString(row.file));
    EXPECT_EQ(std::vector<std::string>{info.fileName().toStdString() + ".bad"}, copiesOf(row.file));
    EXPECT_EQ("", firstDifference(row.damaged, fileBytes(row.file + ".bad"))) << "kept beside it by the next save";
    EXPECT_NE("", firstDifference(row.damaged, fileBytes(row.file))) << "and replaced by the save";
    if (row.unsaved) {
        EXPECT_FALSE(row.unsaved());
    }
}

} // namespace

void expectRefusedSavesLeaveNoCopy(const std::vector<SaveOverDamagedFile> &rows)
{
    for (const SaveOverDamagedFile &row : rows)
        expectRefusedSavesLeaveNoCopy(row);
}

void expectFailedCopiesStopTheirSaves(const std::vector<SaveOverDamagedFile> &rows)
{
    for (const SaveOverDamagedFile &row : rows)
        expectAFailedCopyStopsTheSave(row);
}

} // namespace kvtest
