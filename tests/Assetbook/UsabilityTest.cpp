// The frame with all ten columns, the options dialog and the editor on the screenshot fixture, as a
// user sees them: nothing cut off, nothing outside its parent.

#include "tests/Assetbook/AssetbookFixture.h"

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
}
