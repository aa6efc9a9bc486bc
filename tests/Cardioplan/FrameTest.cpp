// The ECG sequence frame: the data file at construction, at every showing and at Return, the
// sequence list, adding with the duplicate question, removing, moving, deleting, retitling, help and
// the host's unsaved-data flag.

#include "tests/Cardioplan/CardioplanFixture.h"

#include "Platform/Paths.h"
#include "Platform/Shell.h"
#include "Plugins/Cardioplan/TfrmDuplicateWave.h"
#include "Plugins/Cardioplan/TfrmTitleEdit.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace cardioplantest;

namespace {

const char *const SequenceFull = "The autosequence already has the maximum number\n"
                                 "of waveforms.  The selected waveform cannot be added.";
const char *const DeleteQuestion = "Are you sure you want to delete this sequence?\r\r"
                                   "This operation cannot be undone.";
constexpr std::uint16_t F = 0xFFFF;

// Answers the duplicate question; ticks "Don't Show This Dialog Again" when asked to.
kvtest::ModalScript::Action answer(bool yes, bool hide = false)
{
    return [yes, hide](QDialog &d) {
        auto &question = dynamic_cast<TfrmDuplicateWave &>(d);
        if (hide)
            question.chkHide->click();
        (yes ? question.e : question.btnNo)->click();
    };
}

TEST_F(FrameTest, FirstStartWithoutADataFile)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
    build();
    boxes.verify();
    ASSERT_EQ(frame->sequenceSelector->count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(item(i), "0" + std::to_string(i + 1) + " - (unused) - ");
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 0);
    EXPECT_TRUE(steps().empty());
    ASSERT_EQ(frame->waveformList->count(), 40);
    EXPECT_EQ(frame->waveformList->item(3)->text(), "Havertriangle Pulse, 10 msec, 60 BPM");
    EXPECT_EQ(hostInfo.dataNotSaved, 0);

    // Every showing reads the file again.
    boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
    frame->refreshFrame();
    boxes.verify();

    // The missing file is written at the first Return, and the frame goes home.
    frame->btnExit->click();
    _ECG_AUTO expected;
    setEcgAutoDefault(&expected);
    EXPECT_EQ(readFile("Data/ecgas.dat"), ecgFile(std::vector<_ECG_AUTO>(6, expected)));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisible());
}

TEST_F(FrameTest, TheFileFillsTheSelectorAndTheList)
{
    installFile(sampleRecords());
    build();
    EXPECT_EQ(item(0), "01 - DEFIB CHECK - ");
    EXPECT_EQ(item(1), "02 - ARRHYTHMIAS - WARD 4");
    EXPECT_EQ(steps(), (std::vector<std::string>{"ECG, 60 BPM - x 1.0", "ECG, 60 BPM - x 2.0"}));
    frame->sequenceSelector->setCurrentIndex(1);
    EXPECT_EQ(steps(), (std::vector<std::string>{"Premature Ventricular Contraction (PVC) - x 1.0",
                                                 "R-on-T PVC (RonT) - x 1.0", "Multifocal PVC (mfPVC) - x 1.0"}));
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(FrameTest, AddTakesWaveformAndScaleUpToTwentyFourSteps)
{
    installFile(sampleRecords());
    build();
    frame->sequenceSelector->setCurrentIndex(2);
    add(17, 1);
    EXPECT_EQ(codesOf(2, 3), (Codes{58, 0, F}));
    EXPECT_EQ(steps(), (std::vector<std::string>{"ECG, 60 BPM - x 2.0"}));
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    add(0, 2);
    EXPECT_EQ(codesOf(2, 3), (Codes{58, 81, 0}));
    for (int i = 2; i < 24; ++i)
        add(i, 0); // 22 different waveforms: no question
    EXPECT_EQ(frame->autoSequenceList->count(), 24);
    EXPECT_EQ(ecgAutos()[2].waveCodes[23], 24);
    EXPECT_EQ(ecgAutos()[2].waveCodes[24], F) << "no end mark behind the 24th";

    kvtest::MessageBoxScript boxes;
    boxes.expect(SequenceFull, "Warning", kv::MB_ICONWARNING);
    add(30, 0);
    boxes.verify();
    EXPECT_EQ(frame->autoSequenceList->count(), 24);
}

TEST_F(FrameTest, TheDuplicateQuestionComesOncePerCopy)
{
    installFile({ecgRecord("THREE", {18, 19, 18, 18, 0}), ecgRecord("", {}), ecgRecord("", {}), ecgRecord("", {}),
                 ecgRecord("", {}), ecgRecord("", {})});
    build();
    const std::string before = table();
    for (int noAt = 0; noAt < 3; ++noAt) {
        SCOPED_TRACE(noAt);
        kvtest::ModalScript dialogs;
        for (int i = 0; i < noAt; ++i)
            dialogs.expect("TfrmDuplicateWave", answer(true));
        dialogs.expect("TfrmDuplicateWave", answer(false));
        add(17);
        dialogs.verify();
        EXPECT_EQ(table(), before) << "a No adds nothing";
        EXPECT_EQ(hostInfo.dataNotSaved, 0);
    }
    kvtest::ModalScript dialogs;
    for (int i = 0; i < 3; ++i)
        dialogs.expect("TfrmDuplicateWave", answer(true));
    add(17);
    dialogs.verify();
    EXPECT_EQ(codesOf(0, 6), (Codes{18, 19, 18, 18, 18, 0}));
    EXPECT_FALSE(exists("cardioplan.ini")) << "the setting is written only when the box is ticked";
}

TEST_F(FrameTest, DontShowWritesTheSettingWhateverTheAnswer)
{
    installFile(sampleRecords());
    build();
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TfrmDuplicateWave", answer(false, true));
        add(17);
    }
    EXPECT_EQ(codesOf(0, 3), (Codes{18, 58, 0})) << "No, with the box ticked";
    EXPECT_NE(readFile("cardioplan.ini").find("SHOWREPEATFORM=0"), std::string::npos);

    // From now on duplicates go in without a question.
    add(17);
    add(17);
    EXPECT_EQ(codesOf(0, 5), (Codes{18, 58, 18, 18, 0}));

    // Switched off at the first of three copies, the question does not come again.
    writeFile("cardioplan.ini", "[DISPLAY]\r\nSHOWREPEATFORM=1\r\n");
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmDuplicateWave", answer(true, true));
    add(17);
    EXPECT_EQ(codesOf(0, 6), (Codes{18, 58, 18, 18, 18, 0}));
    EXPECT_NE(readFile("cardioplan.ini").find("SHOWREPEATFORM=0"), std::string::npos);
}

TEST_F(FrameTest, DropsFromTheWaveformListAddOthersChangeNothing)
{
    installFile(sampleRecords());
    build();
    frame->waveformList->setCurrentRow(20);
    EXPECT_TRUE(frame->autoSequenceListDragOver(frame->waveformList));
    EXPECT_TRUE(frame->autoSequenceListDragOver(frame->autoSequenceList));
    EXPECT_FALSE(frame->autoSequenceListDragOver(frame->btnAdd));
    const std::string before = table();
    frame->autoSequenceListDragDrop(frame->autoSequenceList);
    EXPECT_EQ(table(), before) << "no reordering by dragging";
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    frame->autoSequenceListDragDrop(frame->waveformList);
    EXPECT_EQ(codesOf(0, 4), (Codes{18, 58, 21, 0}));
}

TEST_F(FrameTest, ACodeWithoutANameIsReportedAndLogged)
{
    installFile(sampleRecords());
    build();
    // With no scale chosen the code leaves 1 to 120.
    frame->scaleButtons->setExclusive(false);
    frame->scaleButtons->button(0)->setChecked(false);
    frame->waveformList->setCurrentRow(0);
    kvtest::MessageBoxScript boxes;
    boxes.expect("An unspecified error occurred while trying\nto add the selected waveform.", "Error",
                 kv::MB_ICONSTOP);
    const std::string before = table();
    frame->btnAdd->click();
    boxes.verify();
    EXPECT_EQ(table(), before);
    const std::string log = readFile("ecgerr.log");
    EXPECT_NE(log.find(" - ECGwaveName() returned 9 with waveform number 65497.\r\n"), std::string::npos) << log;
}

TEST_F(FrameTest, RemoveKeepsTheEndMarks)
{
    installFile({ecgRecord("ONE", {18, 0}), ecgRecord("FULL", [] {
                     Codes c;
                     for (int i = 1; i <= 24; ++i)
                         c.push_back(std::uint16_t(i));
                     return c;
                 }()),
                 ecgRecord("", {}), ecgRecord("", {}), ecgRecord("", {}), ecgRecord("", {})});
    build();
    frame->btnRemove->click(); // nothing chosen
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    chooseStep(0);
    frame->btnRemove->click();
    EXPECT_EQ(codesOf(0, 2), (Codes{0, F}));
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(hostInfo.dataNotSaved, 1);

    frame->sequenceSelector->setCurrentIndex(1);
    chooseStep(22);
    frame->btnRemove->click();
    EXPECT_EQ(ecgAutos()[1].waveCodes[22], 24);
    EXPECT_EQ(ecgAutos()[1].waveCodes[23], 0);
    EXPECT_EQ(frame->autoSequenceList->count(), 23);
    EXPECT_EQ(frame->autoSequenceList->currentRow(), 21);
}

TEST_F(FrameTest, MoveButtons)
{
    struct Case {
        const char *button;
        int chosen; // -1: none
        Codes after;
        int chosenAfter;
        bool unsaved;
    };
    const Case cases[] = {
        {"btnTop", 2, {3, 1, 2, 4, 0}, 0, true},
        {"btnTop", 0, {1, 2, 3, 4, 0}, 0, true},
        {"btnTop", -1, {1, 2, 3, 4, 0}, -1, true},
        {"btnUp", 2, {1, 3, 2, 4, 0}, 1, true},
        {"btnUp", 0, {1, 2, 3, 4, 0}, 0, false},
        {"btnDown", 1, {1, 3, 2, 4, 0}, 2, true},
        {"btnDown", 3, {1, 2, 3, 4, 0}, 3, false},
        {"btnDown", -1, {1, 2, 3, 4, 0}, -1, false},
        {"btnBottom", 1, {1, 3, 4, 2, 0}, 3, true},
        {"btnBottom", 3, {1, 2, 3, 4, 0}, 3, true},
        {"btnBottom", -1, {1, 2, 3, 4, 0}, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.chosen));
        installFile({ecgRecord("MOVES", {1, 2, 3, 4, 0}), ecgRecord("", {}), ecgRecord("", {}), ecgRecord("", {}),
                     ecgRecord("", {}), ecgRecord("", {})});
        build();
        chooseStep(c.chosen);
        frame->findChild<QPushButton *>(c.button)->click();
        EXPECT_EQ(codesOf(0, 5), c.after);
        EXPECT_EQ(frame->autoSequenceList->currentRow(), c.chosenAfter);
        EXPECT_EQ(steps().size(), 4u);
        EXPECT_EQ(hostInfo.dataNotSaved, c.unsaved ? 1 : 0);
        frame.reset();
    }
}

TEST_F(FrameTest, RecordsEndedByFillersAreEditedAtTheRightSlots)
{
    installFile({ecgRecord("FILLER FIRST", {F, 18, 19, 0}), ecgRecord("FILLER SECOND", {18, F, 58, 0}),
                 ecgRecord("", {}), ecgRecord("", {}), ecgRecord("", {}), ecgRecord("", {})});
    build();
    EXPECT_TRUE(steps().empty()) << "a record starting with 0xFFFF has an empty list";
    add(20);
    EXPECT_EQ(codesOf(0, 3), (Codes{21, 0, 19}));
    EXPECT_EQ(steps(), (std::vector<std::string>{"ECG, 150 BPM - x 1.0"}));

    frame->sequenceSelector->setCurrentIndex(1);
    EXPECT_EQ(steps(), (std::vector<std::string>{"ECG, 60 BPM - x 1.0"}));
    add(17, 1); // 58 is behind the filler: no question
    EXPECT_EQ(codesOf(1, 4), (Codes{18, 58, 0, 0}));
    chooseStep(1);
    frame->btnTop->click();
    EXPECT_EQ(codesOf(1, 3), (Codes{58, 18, 0}));
    chooseStep(0);
    frame->btnRemove->click();
    EXPECT_EQ(codesOf(1, 3), (Codes{18, 0, F}));
    chooseStep(0);
    frame->btnBottom->click();
    EXPECT_EQ(codesOf(1, 3), (Codes{18, 0, F}));
}

TEST_F(FrameTest, DeleteAsksAndResetsTheSequence)
{
    installFile(sampleRecords());
    build();
    frame->sequenceSelector->setCurrentIndex(1);
    kvtest::MessageBoxScript boxes;
    boxes.expect(DeleteQuestion, "Confirm Delete", kv::MB_ICONQUESTION, kv::IDNO);
    frame->btnDelete->click();
    boxes.verify();
    EXPECT_EQ(item(1), "02 - ARRHYTHMIAS - WARD 4");
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    EXPECT_NE(boxes.shown().at(0).flags & kv::MB_TASKMODAL, 0u);

    boxes.expect(DeleteQuestion, "Confirm Delete", kv::MB_ICONQUESTION, kv::IDYES);
    frame->btnDelete->click();
    EXPECT_EQ(item(1), "02 - (unused) - ");
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 1);
    EXPECT_TRUE(steps().empty());
    _ECG_AUTO expected;
    setEcgAutoDefault(&expected);
    EXPECT_EQ(table().substr(88, 88), std::string(reinterpret_cast<const char *>(&expected), 88));
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
}

TEST_F(FrameTest, ANewTitleIsStoredInUpperCaseAndListed)
{
    installFile(sampleRecords());
    build();
    frame->sequenceSelector->setCurrentIndex(1);
    kvtest::ModalScript dialogs;
    dialogs.expect("TfrmTitleEdit", [](QDialog &d) {
        auto &editor = dynamic_cast<TfrmTitleEdit &>(d);
        EXPECT_EQ(editor.line1Title->text(), "ARRHYTHMIAS");
        EXPECT_EQ(editor.line2Title->text(), "WARD 4");
        editor.line1Title->setText("pacer test");
        editor.line2Title->setText("");
        editor.btnOK->click();
    });
    frame->btnAutoSeqTitle->click();
    EXPECT_EQ(item(1), "02 - PACER TEST - ");
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 1);
    EXPECT_EQ(table().substr(88, 38), std::string("PACER TEST        \0", 19) + std::string(18, ' ') + '\0');
    EXPECT_EQ(hostInfo.dataNotSaved, 1);

    // Cancel changes nothing.
    frame->btnExit->click();
    const std::string before = table();
    dialogs.expect("TfrmTitleEdit", [](QDialog &d) {
        dynamic_cast<TfrmTitleEdit &>(d).line1Title->setText("other");
        dynamic_cast<TfrmTitleEdit &>(d).btnCancel->click();
    });
    frame->btnAutoSeqTitle->click();
    EXPECT_EQ(table(), before);
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(FrameTest, EditsRaiseTheFlagAndReturnSavesAndLowersIt)
{
    installFile(sampleRecords());
    build();
    add(5);
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    frame->btnExit->click();
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
    EXPECT_EQ(readFile("Data/ecgas.dat").substr(4), table());
    EXPECT_EQ(codesOf(0, 4), (Codes{18, 58, 6, 0}));
    EXPECT_TRUE(homeFrame->isVisible());

    // The host shows the frame again: the file is read anew.
    frame->show();
    ecgAutos()[0].waveCodes[0] = 99;
    frame->refreshFrame();
    EXPECT_EQ(codesOf(0, 4), (Codes{18, 58, 6, 0}));
}

TEST_F(FrameTest, AFailedSaveSaysSoKeepsTheFlagAndStillGoesHome)
{
    std::string blocked = "blocker\\ecgas.dat";
    if (::geteuid() != 0) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("locked"))));
        writeFile("locked/ecgas.dat", ecgFile(sampleRecords()));
        ASSERT_EQ(::chmod(path("locked").c_str(), 0555), 0);
        blocked = "locked\\ecgas.dat";
    } else {
        writeFile("blocker", "a file where a folder should be");
    }
    writeFile("cardioplan.ini", "[FILE]\r\nDATAFILE=" + blocked + "\r\n");
    {
        kvtest::MessageBoxScript boxes;
        if (::geteuid() == 0)
            boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
        build();
    }
    add(7);
    kvtest::MessageBoxScript boxes;
    boxes.expect(SaveFailed, FileCaption, kv::MB_ICONSTOP);
    frame->btnExit->click();
    boxes.verify();
    ::chmod(path("locked").c_str(), 0755);
    EXPECT_EQ(hostInfo.dataNotSaved, 1) << "the host asks before it closes";
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisible());
}

TEST_F(FrameTest, AnUnreadableFileIsKeptUntilSomethingChanged)
{
    const std::string bad = ecgFile(sampleRecords(), 2);
    writeFile("Data/ecgas.dat", bad);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
        build();
    }
    EXPECT_EQ(item(0), "01 - (unused) - ") << "the file's records are not taken";
    frame->btnExit->click();
    EXPECT_EQ(readFile("Data/ecgas.dat"), bad);

    frame->show();
    add(3);
    frame->btnExit->click();
    EXPECT_EQ(readFile("Data/ecgas.dat").size(), 532u);
    EXPECT_EQ(readFile("Data/ecgas.dat").substr(4), table());
    EXPECT_EQ(codesOf(0, 2), (Codes{4, 0}));
}

TEST_F(FrameTest, AFileThatCannotBeOpenedIsNotTakenForAMissingOne)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root opens every file";
    const std::string good = ecgFile(sampleRecords());
    writeFile("Data/ecgas.dat", good);
    ASSERT_EQ(::chmod(path("Data/ecgas.dat").c_str(), 0), 0);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(RestoreFailed, FileCaption, kv::MB_ICONSTOP);
        build();
    }
    frame->btnExit->click();
    ::chmod(path("Data/ecgas.dat").c_str(), 0644);
    EXPECT_EQ(readFile("Data/ecgas.dat"), good);
}

TEST_F(FrameTest, HelpOpensTheHelpFileBesideTheProgram)
{
    installFile(sampleRecords());
    build();
    std::vector<kv::ShellCall> calls;
    const kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    frame->btnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, kv::programDir() + "CARDIOPLAN.CHM");
    EXPECT_EQ(calls[0].showCommand, kv::SW_RESTORE);
}

TEST_F(FrameTest, AMissingHelpFileIsNamed)
{
    installFile(sampleRecords());
    build();
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help page \"" + kv::programDir() + "Help/CARDIOPLAN/index.html\".\nThe file does not exist.",
                 "Help", kv::MB_ICONEXCLAMATION);
    frame->btnHelp->click();
}

} // namespace
