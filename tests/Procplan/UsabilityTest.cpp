// The frame and the editor as the screenshots show them, on the editor fixture data: no clipped
// text, nothing outside its parent, no overlaps.

#include "tests/Procplan/ProcplanFixture.h"

#include "Plugins/Procplan/TsequenceEditor.h"
#include "tests/support/Usability.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>

using namespace procplantest;

namespace {

class UsabilityTest : public ProcplanTest {
protected:
    // Each fixture file is copied into the test's own Data folder before any test body builds a
    // frame. QFile::copy does not overwrite an existing file, so every destination must be absent.
    // The ASSERT inside the loop ends SetUp at the first copy that fails.
    void SetUp() override
    {
        ProcplanTest::SetUp();
        installDefinitions();
        const QDir fixture(QString::fromStdString(kvtest::fixturePath("editor/Data")));
        for (const QString &file : {"mit.dat", "catdes.dat", "inspection.asq", "usertester1.asq", "testProc.asq"})
            ASSERT_TRUE(QFile::copy(fixture.filePath(file), QString::fromStdString(path("Data/")) + file));
        // Testers 2 to 5 as an upload would find them.
        for (int n = 2; n <= 5; ++n)
            ASSERT_TRUE(QFile::copy(fixture.filePath("usertester1.asq"),
                                    QString::fromStdString(path("Data/usertester" + std::to_string(n) + ".asq"))));
    }
};

} // namespace

TEST_F(UsabilityTest, TheFrameWithUsedAndUnusedProcedures)
{
    auto frame = makeFrame();
    EXPECT_EQ("Annual check of infusion pumps", frame->lstTP->item(0)->text().toStdString());
    // Row 3 is the fourth procedure, which the fixture data leaves unused, so the list must show
    // the placeholder text for it.
    EXPECT_EQ("<unused>", frame->lstTP->item(3)->text().toStdString());
    // Comparing against an empty vector makes a failure print every problem the checker reports,
    // not just a count.
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(*frame));
}

TEST_F(UsabilityTest, TheEditorWithStepsPortAndBaud)
{
    auto frame = makeFrame();
    // The value is set before the editor is built, so both combo boxes start from it. The two
    // expectations below pin what the editor shows for 27: port 3 and 19200 baud.
    frame->testProcedures[0].portBaud = 27;
    // The editor gets no parent widget and a callback that does nothing. It works directly on the
    // frame's first procedure and instrument table.
    TsequenceEditor editor(nullptr, &hostInfo, &frame->instrTable, &frame->testProcedures[0], [] {}, true);
    EXPECT_EQ("3", editor.testerPortlst->currentText().toStdString());
    EXPECT_EQ("19200 baud", editor.baudRatelst->currentText().toStdString());
    EXPECT_EQ(std::vector<std::string>{}, kvtest::usabilityProblems(editor));
}
