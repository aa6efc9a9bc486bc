// The frame: its list and tree, the clear and rename commands, the save points and the return to
// the home screen.

#include "tests/Stepplan/StepplanFixture.h"

#include "Platform/UnsavedData.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/InstrTable.h"
#include "Platform/Shell.h"
#include "Plugins/Stepplan/TseqTitleEditForm.h"
#include "tests/support/ModalScript.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>

using namespace stepplantest;

namespace {

// Returns the text of every row of the inspection-procedure list, top to bottom, so a test can
// compare the whole list at once.
std::vector<std::string> listTexts(const TAutoSeqEditFrame &frame)
{
    std::vector<std::string> texts;
    for (int i = 0; i < frame.lstIP->count(); ++i)
        texts.push_back(frame.lstIP->item(i)->text().toStdString());
    return texts;
}

// Returns the column-0 text of each top-level node of the tester tree, one per user tester; child
// sequence nodes are not included.
std::vector<std::string> testerTexts(const TAutoSeqEditFrame &frame)
{
    std::vector<std::string> texts;
    for (int i = 0; i < frame.LstUTS->topLevelItemCount(); ++i)
        texts.push_back(frame.LstUTS->topLevelItem(i)->text(0).toStdString());
    return texts;
}

// Resets the sequence to a default-constructed one, then copies each title's characters without a
// terminator, so the bytes after them keep the default contents; each title must fit its buffer.
void setTitles(Tautosequence &sequence, const char *title1, const char *title2)
{
    sequence = Tautosequence();
    std::memcpy(sequence.title1, title1, std::strlen(title1));
    std::memcpy(sequence.title2, title2, std::strlen(title2));
}

// Makes a node current in the tester tree: with the default sequence of -1 it is the tester's own
// top-level node, otherwise that tester's child at the given index.
void selectNode(TAutoSeqEditFrame &frame, int tester, int sequence = -1)
{
    QTreeWidgetItem *node = frame.LstUTS->topLevelItem(tester);
    if (sequence >= 0)
        node = node->child(sequence);
    frame.LstUTS->setCurrentItem(node);
}

// Whether painting the item put any pixel of the given colour.
bool paintsColour(TAutoSeqEditFrame &frame, int index, bool selected, QColor colour)
{
    // Colours are compared exactly, pixel by pixel, so a blended shade near the colour does not
    // count as a match.
    QImage image(600, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    frame.lstIPDrawItem(painter, index, QRect(0, 0, 600, 16), selected);
    painter.end();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// Numbers 1 to 38 convert to lower-case numerals; 0, 39 and negative numbers give an empty string,
// as the last three cases check.
TEST(RomanNumeralTest, TensAndUnitsUpTo38)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "i"}, {4, "iv"}, {5, "v"}, {9, "ix"}, {10, "x"}, {14, "xiv"}, {29, "xxix"}, {38, "xxxviii"},
        {0, ""}, {39, ""}, {-3, ""}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(text, romanNumeral(n)) << n;
}

TEST_F(StepplanTest, AnEmptyDataFolderGivesFourBoxesUnusedProceduresAndDefaultTesters)
{
    kvtest::MessageBoxScript boxes;
    // The scripted boxes are the ones an empty data folder raises while the frame loads; verify
    // after makeFrame checks that each of them was shown.
    expectEmptyFolderBoxes(boxes);
    auto frame = makeFrame();
    boxes.verify();

    // There are eighteen inspection procedures, all unused, and the first row is current.
    EXPECT_EQ(std::vector<std::string>(18, "<unused>"), listTexts(*frame));
    EXPECT_EQ(0, frame->lstIP->currentRow());
    EXPECT_EQ((std::vector<std::string>{"i. USER TESTER 1", "ii. USER TESTER 2", "iii. USER TESTER 3",
                                        "iv. USER TESTER 4", "v. USER TESTER 5"}),
              testerTexts(*frame));
    EXPECT_TRUE(frame->LstUTS->selectedItems().isEmpty());
    // Each of the five testers carries twelve sequences; the first child of the first tester and
    // the last child of the last are checked.
    ASSERT_EQ(12, frame->LstUTS->topLevelItem(0)->childCount());
    // Untitled sequences: the number, then the two empty titles around the separator.
    EXPECT_EQ("1.  - ", frame->LstUTS->topLevelItem(0)->child(0)->text(0).toStdString());
    EXPECT_EQ("12.  - ", frame->LstUTS->topLevelItem(4)->child(11)->text(0).toStdString());
    EXPECT_EQ(0, hostInfo.dataNotSaved) << "loading is not editing";
    EXPECT_FALSE(exists("Data/mit.dat")) << "loading never writes";
}

TEST_F(StepplanTest, ReturningToTheHomeFrameSavesAndShowsIt)
{
    kvtest::MessageBoxScript boxes;
    expectEmptyFolderBoxes(boxes);
    auto frame = makeFrame();
    // The frame is put under the main window and shown, so the exit button's hiding of the frame
    // and showing of the home frame can be seen through isVisible.
    frame->setParent(mainWindow.get());
    mainWindow->show();
    homeFrame->hide();
    frame->show();

    frame->BtnExit->click();

    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisible());
    // The exit writes the instruction table, the inspection sequences and the five tester files.
    EXPECT_EQ(1044u * 44, readFile("Data/mit.dat").size());
    EXPECT_TRUE(exists("Data/inspection.asq"));
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(exists("Data/usertester" + std::to_string(n) + ".asq")) << n;
    EXPECT_FALSE(exists("Data/testProc.asq")) << "the test procedures are never written here";
    // Qt deletes a widget's children along with it; detaching the frame keeps the main window from
    // deleting the frame that the unique_ptr still owns.
    frame->setParent(nullptr);
}

TEST_F(StepplanTest, ListShowsTitlesNumbersAndUnusedInSilver)
{
    writeCompleteDataFolder();
    {
        auto frame = makeFrame();
        setTitles(frame->inspectionSequences[0], "MAINS", "   LEAKAGE");
        setTitles(frame->inspectionSequences[1], "ONLY FIRST", "");
        frame->inspectionSequences[2].setUnused();
        frame->BtnBackupClick();
    }
    auto frame = makeFrame();
    const std::vector<std::string> texts = listTexts(*frame);
    // Leading blanks of a title are trimmed, so "   LEAKAGE" shows as LEAKAGE; an empty second
    // title still leaves the separator.
    EXPECT_EQ("MAINS - LEAKAGE", texts[0]);
    EXPECT_EQ("ONLY FIRST - ", texts[1]);
    EXPECT_EQ("<unused>", texts[2]);

    const QColor silver(192, 192, 192);
    const QColor black(Qt::black);
    // An unused row is drawn in silver with no black; a used row has black pixels when unselected
    // but none when selected.
    EXPECT_TRUE(paintsColour(*frame, 2, false, silver));
    EXPECT_FALSE(paintsColour(*frame, 2, false, black));
    EXPECT_TRUE(paintsColour(*frame, 0, false, black));
    EXPECT_FALSE(paintsColour(*frame, 0, true, black));
}

TEST_F(StepplanTest, ClearingAsksFirstAndMarksTheModelUnsavedUntilTheNextSavePoint)
{
    writeCompleteDataFolder();
    {
        auto frame = makeFrame();
        setTitles(frame->inspectionSequences[3], "KEEP", "ME");
        setTitles(frame->userTesters[1].sequences[4], "TESTER", "SEQ");
        frame->BtnBackupClick();
    }
    const std::string savedInspection = readFile("Data/inspection.asq");
    auto frame = makeFrame();
    const char *question = "Are you sure you want to clear this Autosequence?\nThis operation cannot be undone.";

    // Row 3 holds the KEEP - ME sequence saved above; the first answer is No, so nothing changes
    // and the unsaved flag stays 0.
    frame->lstIP->setCurrentRow(3);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(question, "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
        frame->BtnIPClear->click();
    }
    EXPECT_EQ("KEEP - ME", listTexts(*frame)[3]);
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(question, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        frame->BtnIPClear->click();
    }
    // After Yes the row turns unused and the flag rises to 1, while the file on disk keeps the
    // saved bytes.
    EXPECT_EQ("<unused>", listTexts(*frame)[3]);
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    EXPECT_EQ(savedInspection, readFile("Data/inspection.asq")) << "nothing is written until a save point";

    // A tester node or no node: nothing, not even the question.
    selectNode(*frame, 1);
    frame->BtnUTSClear->click();
    // Tester 1's fifth child, titled TESTER - SEQ above, is cleared after the same question and
    // then shows its number before <unused>.
    selectNode(*frame, 1, 4);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(question, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
        frame->BtnUTSClear->click();
    }
    EXPECT_EQ("5. <unused>", frame->LstUTS->topLevelItem(1)->child(4)->text(0).toStdString());

    // A save point writes the cleared sequences and lowers the flag back to 0.
    frame->BtnBackupClick();
    EXPECT_EQ(0, hostInfo.dataNotSaved) << "saving clears the flag";
    EXPECT_NE(savedInspection, readFile("Data/inspection.asq"));
}

TEST_F(StepplanTest, RenamingATesterStoresTheNameTrimmedInCapitalsAndSaves)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    selectNode(*frame, 0);
    kvtest::ModalScript dialogs;
    // The edit button opens the form with its label set to "Tester Name" and the current name in
    // the field; the field accepts at most 20 characters.
    dialogs.expect("TseqTitleEditForm", [](QDialog &d) {
        auto &form = static_cast<TseqTitleEditForm &>(d);
        EXPECT_EQ("Tester Name Editor", form.windowTitle().toStdString());
        EXPECT_EQ("Tester Name", form.Label1->text().toStdString());
        EXPECT_EQ("USER TESTER 1", form.sequenceTitle->text().toStdString());
        EXPECT_EQ(20, form.sequenceTitle->maxLength());
        form.sequenceTitle->setText("  bench a  ");
        // Button2 is OK: "  bench a  " is stored as BENCH A, trimmed and upper-cased, and the tree
        // node shows it after its numeral.
        form.Button2->click();
    });

    frame->BtnUTSEdit->click();

    EXPECT_EQ("BENCH A", frame->userTesters[0].name);
    EXPECT_EQ("i. BENCH A", frame->LstUTS->topLevelItem(0)->text(0).toStdString());
    // The name is saved at once into tester 1's file, in title2 followed by a NUL, and the flag
    // stays 0.
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("Data/usertester1.asq")));
    EXPECT_EQ(0, std::memcmp(file.title2, "BENCH A\0", 8));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

// A tester name the analyzer never wrote comes as 0xFF bytes: it shows as an unnamed tester's, the
// rename dialog shows it empty, and the file keeps those bytes until the user names the tester.
TEST_F(StepplanTest, ANameTheAnalyzerNeverWroteShowsAsUnnamedAndKeepsItsBytes)
{
    writeCompleteDataFolder();
    TautosequenceFile file;
    ASSERT_EQ(0, file.read(path("Data/usertester2.asq")));
    // title2 is zeroed and then its first 20 bytes are set to 0xFF; the raw file is read back so
    // it can be compared after the renames.
    std::memset(file.title2, 0, sizeof file.title2);
    std::memset(file.title2, 0xFF, 20);
    ASSERT_EQ(0, file.write(path("Data/usertester2.asq")));
    const std::string unwritten = readFile("Data/usertester2.asq");
    auto frame = makeFrame();
    EXPECT_EQ("ii. USER TESTER 2", testerTexts(*frame)[1]);

    kvtest::ModalScript dialogs;
    dialogs.expect("TseqTitleEditForm", [](QDialog &d) {
        auto &form = static_cast<TseqTitleEditForm &>(d);
        // Such a name reaches the form as an empty field, and Cancel leaves it untouched.
        EXPECT_EQ("", form.sequenceTitle->text().toStdString());
        form.Button1->click();
    });
    selectNode(*frame, 1);
    frame->BtnUTSEdit->click();
    // Another tester's new name writes the tester files.
    dialogs.expect("TseqTitleEditForm", [](QDialog &d) {
        auto &form = static_cast<TseqTitleEditForm &>(d);
        form.sequenceTitle->setText("bench a");
        form.Button2->click();
    });
    selectNode(*frame, 0);
    frame->BtnUTSEdit->click();
    dialogs.verify();

    // Renaming tester 1 writes the tester files, yet tester 2's file stays byte for byte as it
    // was, and no tree text carries a 0xFF character.
    ASSERT_EQ("BENCH A", readFile("Data/usertester1.asq").substr(64, 7)) << "the tester files were written";
    EXPECT_EQ(unwritten, readFile("Data/usertester2.asq"));
    for (const std::string &text : testerTexts(*frame))
        EXPECT_FALSE(QString::fromStdString(text).contains(QChar(0xFF))) << text;
    EXPECT_EQ("ii. USER TESTER 2", testerTexts(*frame)[1]);
}

TEST_F(StepplanTest, CancelKeepsTheNameButTheEditButtonStillSaves)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    // The file is removed first, so its reappearance shows that the edit button saved even though
    // the dialog was cancelled.
    std::remove(path("Data/usertester4.asq").c_str());
    selectNode(*frame, 3);
    kvtest::ModalScript dialogs;
    dialogs.expect("TseqTitleEditForm", [](QDialog &d) {
        auto &form = static_cast<TseqTitleEditForm &>(d);
        form.sequenceTitle->setText("other");
        form.Button1->click();
    });
    frame->BtnUTSEdit->click();

    // Cancel keeps the old name even though the field was changed.
    EXPECT_EQ("USER TESTER 4", frame->userTesters[3].name);
    EXPECT_TRUE(exists("Data/usertester4.asq"));
}

TEST_F(StepplanTest, ADoubleClickRenamesWithTheFormsOwnLabelAndAnEmptyNameFallsBackToTheDefault)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    selectNode(*frame, 1);
    // The node is folded first, so the check after the double click can see that its state did not
    // change.
    frame->LstUTS->topLevelItem(1)->setExpanded(false);
    kvtest::ModalScript dialogs;
    dialogs.expect("TseqTitleEditForm", [](QDialog &d) {
        auto &form = static_cast<TseqTitleEditForm &>(d);
        // Through the double click the form keeps its own label, with the colon, unlike the label
        // the edit button sets.
        EXPECT_EQ("Tester Name:", form.Label1->text().toStdString());
        form.sequenceTitle->clear();
        form.Button2->click();
    });

    frame->LstUTSDblClick();

    // An emptied name falls back to that tester's default name.
    EXPECT_EQ("ii. USER TESTER 2", frame->LstUTS->topLevelItem(1)->text(0).toStdString());
    EXPECT_EQ("USER TESTER 2", frame->userTesters[1].name);
    EXPECT_FALSE(frame->LstUTS->topLevelItem(1)->isExpanded()) << "a double click never folds or unfolds";
}

TEST_F(StepplanTest, EditWithNothingSelectedOnlyRefreshesAndSaves)
{
    kvtest::MessageBoxScript boxes;
    expectEmptyFolderBoxes(boxes);
    auto frame = makeFrame();
    boxes.verify();
    // With no tree node selected no dialog opens, and the click still writes the data files.
    frame->BtnUTSEdit->click();
    EXPECT_TRUE(exists("Data/mit.dat"));
    EXPECT_TRUE(exists("Data/usertester5.asq"));
}

TEST(TesterNameEditorTest, FormLayoutAndLimits)
{
    // The form is built with no parent and ABC as the starting name.
    TseqTitleEditForm form(nullptr, "ABC");
    EXPECT_EQ("Tester Name Editor", form.windowTitle().toStdString());
    EXPECT_EQ("Tester Name:", form.Label1->text().toStdString());
    EXPECT_EQ("Cancel", form.Button1->text().toStdString());
    EXPECT_EQ("OK", form.Button2->text().toStdString());
    EXPECT_EQ("ABC", form.sequenceTitle->text().toStdString());
    EXPECT_EQ(QSize(239, 99), form.size());
    EXPECT_FALSE(form.Button1->isDefault() || form.Button2->isDefault());
    form.sequenceTitle->clear();
    // insert obeys the 20-character limit, so of the 24 characters only the first 20 are kept.
    form.sequenceTitle->insert("123456789012345678901234");
    EXPECT_EQ("12345678901234567890", form.sequenceTitle->text().toStdString());
}

TEST_F(StepplanTest, TheInstructionTableButtonSavesBeforeAndTheTableAfter)
{
    writeCompleteDataFolder();
    installDefinitions();
    writeFile("Data/catdes.dat", "A, Safety\r\n");
    auto frame = makeFrame();
    // The title is changed in memory only; the dialog callback reads the inspection file to show
    // that the button saved it before the editor opened.
    std::memcpy(frame->inspectionSequences[0].title1, "BEFORE            ", 18);
    kvtest::ModalScript dialogs;
    dialogs.expect("TinstructionEditorForm", [this, &frame](QDialog &d) {
        TautosequenceFile inspection;
        EXPECT_EQ(0, inspection.read(path("Data/inspection.asq")));
        EXPECT_EQ(0, std::memcmp(inspection.records[0].title1, "BEFORE", 6)) << "saved before the editor opens";
        // The table is changed while the editor is open and the dialog ends with OK; mit.dat, read
        // afterwards, holds Added, so the table is saved again after the editor closes and the
        // flag is left at 0.
        frame->instrTable[4].set('A', 'K', "Added");
        d.done(kv::mrOk);
    });
    frame->BtnInstEd->click();
    std::vector<TInstr> table;
    ASSERT_EQ(0, readInstructionFile(table, path("Data/mit.dat")));
    EXPECT_EQ("Added", std::string(table[4].text));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(StepplanTest, HelpOpensTheFramesTopic)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    std::vector<kv::ShellCall> calls;
    // The hook records each shell call and returns true; the previous hook is put back before any
    // assertion, so an early return from a failing ASSERT cannot leave it installed.
    kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    frame->BtnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    // There is exactly one call, which opens the help file in the data path at this frame's topic.
    EXPECT_EQ(path("STEPPLAN.CHM"), calls[0].target);
    EXPECT_EQ("stepplan.html", calls[0].topic);
}

TEST_F(StepplanTest, APressOnANodesTextKeepsItFromFoldingUntilTheDoubleClickTimePasses)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    // The frame is sized and shown so the tree has real geometry and visualItemRect gives the
    // centre of the node's text.
    frame->resize(792, 546);
    frame->show();
    QTreeWidgetItem *tester = frame->LstUTS->topLevelItem(0);
    const QPoint onText = frame->LstUTS->visualItemRect(tester).center();
    // A press on the text starts the timer; while the timer runs, LstUTSExpanding refuses the
    // tester, so setExpanded(true) leaves it folded.
    frame->LstUTSMouseDown(onText);
    EXPECT_TRUE(frame->LstUTSTimer->isActive());
    EXPECT_FALSE(frame->LstUTSExpanding(tester));
    tester->setExpanded(true);
    EXPECT_FALSE(tester->isExpanded()) << "a press on the text does not unfold";
    // Firing the timer by hand stops it, and after that the node unfolds.
    frame->LstUTSTimerTimer();
    EXPECT_FALSE(frame->LstUTSTimer->isActive());
    tester->setExpanded(true);
    EXPECT_TRUE(tester->isExpanded()) << "the node's button still unfolds it";
}

TEST_F(StepplanTest, AnotherPlugInsUnsavedClaimSurvivesLoadingEditingAndSaving)
{
    writeCompleteDataFolder();
    // The other plug-in's claim and this frame's claim share the one count in
    // hostInfo.dataNotSaved.
    kv::UnsavedData otherPlugIn(&hostInfo);
    otherPlugIn.raise();
    auto frame = makeFrame();
    frame->refreshFrame();
    // This frame's own claim goes up with an edit and down with the save.
    std::memcpy(frame->inspectionSequences[0].title1, "EDITED", 6);
    // The frame's edit raises its own claim and the save lowers only that one, so the count stays
    // at 1 until the other plug-in lowers its claim.
    frame->updateUnsavedFlag();
    frame->BtnBackupClick();
    EXPECT_EQ(1, hostInfo.dataNotSaved) << "this frame saved; the other plug-in did not";

    otherPlugIn.lower();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(StepplanTest, EveryShowingReloadsInTheHostsOrderAndSelectsTheFirstProcedure)
{
    kvtest::MessageBoxScript boxes;
    expectEmptyFolderBoxes(boxes);
    auto frame = makeFrame();
    boxes.verify();
    // A different row and a tester node are selected, so the reload can be seen resetting both.
    frame->lstIP->setCurrentRow(5);
    selectNode(*frame, 2);

    kvtest::MessageBoxScript reload;
    // The host's showing reloads in its own order: the test procedures come second.
    for (LoadBox box : {LoadBox::InstructionList, LoadBox::TestProcedures, LoadBox::InspectionProcedures,
                        LoadBox::UserTesters})
        expectLoadBox(reload, box);
    // refreshFrame is expected to show the empty folder's load boxes again in the listed order,
    // then make row 0 current and clear the tree selection.
    frame->refreshFrame();
    reload.verify();
    EXPECT_EQ(0, frame->lstIP->currentRow());
    EXPECT_TRUE(frame->LstUTS->selectedItems().isEmpty());
}

namespace {

// An unreadable ".in" file stops the sequence editor from opening: its own box, then the report of
// the error that ended the handler, with the stop icon.
TEST_F(StepplanTest, AnUnreadableDefinitionFileIsReportedWithTheErrorIcon)
{
    writeCompleteDataFolder();
    auto frame = makeFrame();
    // A first line with no " - " description is rejected as a definition, as in the
    // ReadOpCodeDefinition cases.
    writeFile("Data/B.in", "B\nN 3\n");
    // Row 0 is made current so the edit button has a sequence to open.
    frame->lstIP->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("An unexpected error occured while processing " + path("Data/B.in") +
                     ".\nThe file is corrupt.  Please contact your product's distributor immediately.",
                 "ERROR", kv::MB_ICONSTOP);
    // Two boxes are expected in order: the corrupt-file error for B.in, then the report under the
    // KV480pc title, both with the stop icon.
    boxes.expect("Unreadable instruction definition file " + path("Data/B.in"), "KV480pc", kv::MB_ICONSTOP);
    frame->BtnIPEdit->click();
}

} // namespace
