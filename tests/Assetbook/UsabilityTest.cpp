// The frame with all ten columns, the options dialog, the editor and the import's duplicate and
// progress dialogs on the screenshot fixture, as a
// user sees them: nothing cut off, nothing outside its parent.

#include "tests/Assetbook/AssetbookFixture.h"

#include "Plugins/Assetbook/TEquipRecImportDup.h"
#include "Plugins/Assetbook/TImportProgress.h"
#include "Plugins/Assetbook/TfrmEqRecEditor.h"
#include "Plugins/Assetbook/TfrmOptions.h"
#include "tests/support/Usability.h"

#include <QFile>
#include <QTableView>
#include <gtest/gtest.h>

using namespace assetbooktest;

TEST_F(AssetbookTest, FormsOnTheScreenshotDataAreUsable)
{
    for (const char *file : {"Data/eq.dat", "Data/eqinfo.dat", "Assetbook.ini"})
        ASSERT_TRUE(QFile::copy(QString::fromStdString(kvtest::fixturePath(std::string("Host/screenshots/") + file)),
                                QString::fromStdString(path(file))));
    writeTestProcs({{1, "Annual check of infusion pumps"}, {2, "Defibrillator safety"}, {3, "Monitor visual check"}});
    auto frame = makeFrame();
    ASSERT_EQ(10, frame->tblEqRec->model()->columnCount());
    for (const std::string &problem : kvtest::usabilityProblems(*frame))
        ADD_FAILURE() << problem;

    TfrmOptions options(frame.get());
    for (const std::string &problem : kvtest::usabilityProblems(options))
        ADD_FAILURE() << problem;

    frame->setCurrentGridRow(3);
    TfrmEqRecEditor editor(frame.get(), *frame, frame->records, frame->testProcTitles, frame->rowIndex);
    editor.gotoRecord(2);
    for (const std::string &problem : kvtest::usabilityProblems(editor))
        ADD_FAILURE() << problem;

    std::string deviceId = "PUMP-0042";
    int skip = 0;
    TEquipRecImportDup duplicate(frame.get(), deviceId, skip);
    for (const std::string &problem : kvtest::usabilityProblems(duplicate))
        ADD_FAILURE() << problem;
    TImportProgress progress(frame.get(), 30);
    progress.stepIt();
    for (const std::string &problem : kvtest::usabilityProblems(progress))
        ADD_FAILURE() << "running: " << problem;
    progress.showFinished("No equipment records were found in the file.\nThe equipment list was not changed.");
    for (const std::string &problem : kvtest::usabilityProblems(progress))
        ADD_FAILURE() << "finished: " << problem;
}
