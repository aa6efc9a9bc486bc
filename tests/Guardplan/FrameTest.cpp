// The safety autosequence frame: the data file at construction and on every save, the sequence list,
// the standard selectors, the title, printing and the two transfers against the simulated analyzer.

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Platform/Paths.h"
#include "Platform/SerialPort.h"
#include "Platform/Shell.h"
#include "Plugins/Guardplan/SafetyAutoFile.h"
#include "Plugins/Guardplan/TFrmSafetyTitleEditor.h"
#include "Plugins/Guardplan/TRadioGroup.h"
#include "Plugins/Guardplan/TSafetyAutoFrame.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"
#include "PluginComponents/TPrintSequence.h"
#include "PluginComponents/TSafetyfrmProgress.h"
#include "tests/support/FailedCopy.h"
#include "tests/support/FoundFiles.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"
#include "tests/support/SimulatedLink.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Usability.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

const char *const RestoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
const char *const SaveFailed = "An error occurred while saving the data.\nThe file could not be written.";
const char *const ExitQuestion = "Modifications have been made to the data that have not\n"
                                 "been saved.  Are you sure you want to close the editor?";
constexpr int ComPort = 78;

class FrameTest : public kvtest::TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(path("Data"))));
        mainWindow = std::make_unique<QWidget>();
        homeFrame = new Tkv480Frame(mainWindow.get());
        hostInfo.homeFrame = homeFrame;
        hostInfo.mainWindow = mainWindow.get();
        hostInfo.commHolder = &holder;
        hostInfo.defaultPort = kvDefaultPort;
        mainWindow->show();
    }
    void TearDown() override
    {
        frame.reset();
        mainWindow.reset();
        TempDirTest::TearDown();
    }

    std::string fixture(const std::string &name) const
    {
        std::ifstream in(kvtest::fixturePath("Guardplan/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void installGoodFile() const { writeFile("Data/safetyas.dat", fixture("safetyas-good.dat")); }
    // The frame, with the boxes its construction shows expected by the caller.
    TSafetyAutoFrame &build()
    {
        frame = std::make_unique<TSafetyAutoFrame>(mainWindow.get(), &hostInfo, &hostPaths);
        frame->show();
        return *frame;
    }
    std::string records() const
    {
        return std::string(reinterpret_cast<const char *>(safetyAutos().data()), 6336);
    }
    std::string item(int i) const { return frame->sequenceSelector->itemText(i).toStdString(); }
    template <typename T> T *control(const char *name) const
    {
        T *w = frame->findChild<T *>(name);
        if (!w)
            throw std::runtime_error(std::string("no control ") + name);
        return w;
    }
    void pressKey(QWidget *w, Qt::Key key)
    {
        w->setFocus();
        QTest::keyClick(w, key);
    }

    VSIcommClass holder;
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    std::unique_ptr<QWidget> mainWindow;
    Tkv480Frame *homeFrame = nullptr;
    std::unique_ptr<TSafetyAutoFrame> frame;
};

TEST_F(FrameTest, WithoutADataFileTheDefaultsAreListedAndWrittenAtTheFirstExit)
{
    kvtest::MessageBoxScript boxes;
    boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP);
    build();
    boxes.verify();
    ASSERT_EQ(frame->sequenceSelector->count(), 24);
    EXPECT_EQ(item(0), "01 - (unused) - ");
    EXPECT_EQ(item(23), "24 - (unused) - ");
    _SAFETY_AUTO expected;
    setSafetyAutoDefault(&expected);
    EXPECT_EQ(std::memcmp(&safetyAutos()[5], &expected, sizeof expected), 0);
    EXPECT_EQ(hostInfo.dataNotSaved, 0);

    // Every showing reads the file again.
    boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP);
    frame->refreshFrame();
    boxes.verify();

    frame->btnExit->click();
    EXPECT_EQ(readFile("Data/safetyas.dat").size(), 6340u);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(homeFrame->isVisible());
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(FrameTest, AFileThatCannotBeReadIsNotWrittenOverUntilSomethingChanged)
{
    const std::string bad = fixture("safetyas-version2.dat");
    writeFile("Data/safetyas.dat", bad);
    kvtest::MessageBoxScript boxes;
    boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP);
    build();
    EXPECT_EQ(item(0), "01 - (unused) - ") << "the file's records are not shown";
    frame->btnExit->click();
    EXPECT_EQ(readFile("Data/safetyas.dat"), bad);
    EXPECT_TRUE(homeFrame->isVisible());

    frame->show();
    control<QRadioButton>("rad_0LimUser")->click();
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
    frame->btnExit->click();
    EXPECT_EQ(readFile("Data/safetyas.dat").size(), 6340u);
    EXPECT_EQ(safetyAutos()[0].userLimits, 1);
}

// Files of another version, or one record short or long, are not the editor's to read; the save of
// a change keeps each beside itself, byte for byte, before replacing it.
TEST_F(FrameTest, TheSaveOfAChangeKeepsAFileThatCouldNotBeReadBesideIt)
{
    for (const kvtest::FoundFile &file :
         kvtest::refusedRecordFiles(fixture("safetyas-good.dat"), fixture("safetyas-version2.dat"))) {
        SCOPED_TRACE(file.name);
        QFile::remove(QString::fromStdString(path("Data/safetyas.dat.bad")));
        writeFile("Data/safetyas.dat", file.bytes);
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP);
            build();
        }
        frame->btnExit->click();
        EXPECT_EQ(file.bytes, readFile("Data/safetyas.dat")) << "unchanged, not written";
        EXPECT_FALSE(exists("Data/safetyas.dat.bad"));

        frame->show();
        control<QRadioButton>("rad_0LimUser")->click();
        frame->btnExit->click();
        EXPECT_EQ(file.bytes, readFile("Data/safetyas.dat.bad")) << "kept beside it";
        EXPECT_EQ(6340u, readFile("Data/safetyas.dat").size());
        EXPECT_EQ(hostInfo.dataNotSaved, 0);
        frame.reset();
    }
}

// Each file the editor could not read, saved by Return after a change.
class DamagedFileSaves : public FrameTest {
protected:
    std::vector<kvtest::SaveOverDamagedFile> savePoints()
    {
        std::vector<kvtest::SaveOverDamagedFile> rows;
        for (const kvtest::FoundFile &file :
             kvtest::refusedRecordFiles(fixture("safetyas-good.dat"), fixture("safetyas-version2.dat"))) {
            rows.push_back({file.name, path("Data/safetyas.dat"), file.bytes,
                            [this] {
                                frame.reset();
                                kvtest::MessageBoxScript boxes;
                                boxes.expect(RestoreFailed, "Error", kv::MB_ICONSTOP);
                                build();
                            },
                            [this] { control<QRadioButton>("rad_0LimUser")->click(); },
                            [this] { frame->btnExit->click(); },
                            {{SaveFailed, "Error", kv::MB_ICONSTOP},
                             {ExitQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDNO}},
                            [this] { return hostInfo.dataNotSaved == 1; }});
        }
        return rows;
    }
};

TEST_F(DamagedFileSaves, ACopyThatCannotBeMadeStopsTheSave)
{
    kvtest::expectFailedCopiesStopTheirSaves(savePoints());
}

TEST_F(DamagedFileSaves, RefusedSavesLeaveNoCopy)
{
    kvtest::expectRefusedSavesLeaveNoCopy(savePoints());
}

TEST_F(FrameTest, AFailedSaveSaysSoKeepsTheClaimAndExitAsks)
{
    installGoodFile();
    build();
    // The folder gives way to a file of the same name: the data file cannot be written there.
    QDir(QString::fromStdString(path("Data"))).removeRecursively();
    writeFile("Data", "not a folder");
    kvtest::MessageBoxScript boxes;
    boxes.expect(SaveFailed, "Error", kv::MB_ICONSTOP);
    boxes.expect(ExitQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDNO);
    frame->btnExit->click();
    boxes.verify();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(hostInfo.dataNotSaved, 1);

    boxes.expect(SaveFailed, "Error", kv::MB_ICONSTOP);
    boxes.expect(ExitQuestion, "Confirm", kv::MB_ICONQUESTION, kv::IDYES);
    frame->btnExit->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(FrameTest, ChangingTheSequenceWithTheKeyboardKeepsThePage)
{
    installGoodFile();
    build();
    EXPECT_EQ(item(0), "01 - INFUSION PUMP - WARD 4");
    EXPECT_EQ(frame->currentStandard, VDE0751);
    EXPECT_TRUE(frame->pages->panel(VDE0751)->isVisible());
    control<QRadioButton>("rad_2LimUser")->click();
    pressKey(frame->sequenceSelector, Qt::Key_Down);
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 1);
    EXPECT_EQ(safetyAutos()[0].userLimits, 1) << "the page was stored into the record it showed";
    EXPECT_EQ(frame->currentStandard, IEC60601);
    pressKey(frame->sequenceSelector, Qt::Key_Down);
    EXPECT_EQ(frame->currentStandard, AAMIBAT);
    EXPECT_TRUE(control<QRadioButton>("rad_5LimUser")->isChecked());
}

TEST_F(FrameTest, ChoosingAStandardResetsThePageAndEverySelectorFollows)
{
    installGoodFile();
    build();
    QComboBox *selector = frame->pages->selector(VDE0751);
    pressKey(selector, Qt::Key_Down); // IEC62353
    EXPECT_EQ(frame->currentStandard, IEC62353);
    EXPECT_TRUE(frame->pages->panel(IEC62353)->isVisible());
    EXPECT_FALSE(frame->pages->panel(VDE0751)->isVisible());
    for (int p = 0; p < SafetyStandardCount; ++p)
        EXPECT_EQ(frame->pages->selector(p)->currentIndex(), IEC62353) << p;
    EXPECT_EQ(control<QLineEdit>("name_3g1")->text(), "");
    EXPECT_FALSE(control<QCheckBox>("chk_3Leak")->isChecked());
    EXPECT_EQ(hostInfo.dataNotSaved, 1);

    // The record takes the new standard at the next store.
    frame->btnBackupClick();
    EXPECT_EQ(safetyAutos()[0].standard, IEC62353);
    EXPECT_EQ(readFile("Data/safetyas.dat").substr(4 + 42, 2), std::string("\x03\0", 2));
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(FrameTest, ARecordOfAnUnknownStandardShowsOnTheIec60601Page)
{
    std::string file = fixture("safetyas-good.dat");
    file[4 + 264 * 3 + 42] = '\x09';
    writeFile("Data/safetyas.dat", file);
    build();
    frame->sequenceSelector->setCurrentIndex(3);
    frame->sequenceSelectorChange();
    EXPECT_EQ(frame->currentStandard, IEC60601);
    EXPECT_TRUE(frame->pages->panel(IEC60601)->isVisible());
    frame->btnBackupClick();
    EXPECT_EQ(safetyAutos()[3].standard, IEC60601);
}

TEST_F(FrameTest, ANewTitleShowsInTheListAndMarksTheDataUnsaved)
{
    installGoodFile();
    build();
    frame->sequenceSelector->setCurrentIndex(4);
    frame->sequenceSelectorChange();
    kvtest::ModalScript dialogs;
    dialogs.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        auto &editor = dynamic_cast<TFrmSafetyTitleEditor &>(d);
        editor.line1Title->setText("ventilator");
        editor.line2Title->setText("icu");
        editor.btnOK->click();
    });
    frame->btnAutoSeqTitle->click();
    EXPECT_EQ(item(4), "05 - VENTILATOR - ICU");
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 4);
    EXPECT_EQ(hostInfo.dataNotSaved, 1);
}

// A sequence the analyzer never wrote is 0xFF throughout: its title lines show empty in the list and
// in the title editor, and the file keeps those bytes.
TEST_F(FrameTest, TitlesTheAnalyzerNeverWroteShowEmptyAndKeepTheirBytes)
{
    std::string file = fixture("safetyas-good.dat");
    file.replace(4 + 2 * 264, 264, std::string(264, '\xFF'));
    std::memset(file.data() + 4 + 3 * 264 + 21, 0xFF, 20); // only line 2 of the fourth
    writeFile("Data/safetyas.dat", file);
    build();
    EXPECT_EQ(item(2), "03 -  - ");
    EXPECT_EQ(item(3).substr(item(3).size() - 3), " - ");
    for (int i = 0; i < 24; ++i)
        EXPECT_FALSE(frame->sequenceSelector->itemText(i).contains(QChar(0xFF))) << i;

    frame->sequenceSelector->setCurrentIndex(2);
    kvtest::ModalScript dialogs;
    dialogs.expect("TFrmSafetyTitleEditor", [](QDialog &d) {
        auto &editor = dynamic_cast<TFrmSafetyTitleEditor &>(d);
        EXPECT_EQ(editor.line1Title->text() + editor.line2Title->text(), "") << "both lines empty";
        editor.btnCancel->click();
    });
    frame->btnAutoSeqTitle->click();
    dialogs.verify();

    // Saving stores the page of the first sequence into it and leaves the others as read.
    frame->sequenceSelector->setCurrentIndex(0);
    frame->sequenceSelectorChange();
    frame->btnBackupClick();
    EXPECT_EQ(readFile("Data/safetyas.dat").substr(4 + 264), file.substr(4 + 264));
}

// Applied part names the analyzer never wrote show empty also where the edit showed the names of the
// sequence before: looking at a sequence does not store the emptied edit into its names.
TEST_F(FrameTest, PartNamesNeverWrittenKeepTheirBytesWhenTheirSequenceIsShownAfterAnother)
{
    std::string file = fixture("safetyas-good.dat");
    _SAFETY_AUTO named;
    std::memcpy(&named, file.data() + 4, sizeof named);
    named.standard = IEC60601;
    for (int k = 0; k < SafetyAppliedPartCount; ++k)
        std::snprintf(named.appliedPartNames[k], SafetyNameSize, "PART%-3d", k + 1);
    _SAFETY_AUTO unwritten = named;
    for (char(&name)[SafetyNameSize] : unwritten.appliedPartNames)
        std::memset(name, 0xFF, sizeof name);
    file.replace(4, sizeof named, reinterpret_cast<const char *>(&named), sizeof named);
    file.replace(4 + 264, sizeof unwritten, reinterpret_cast<const char *>(&unwritten), sizeof unwritten);
    writeFile("Data/safetyas.dat", file);
    build();
    ASSERT_EQ("PART1", control<QLineEdit>("name_0AP1")->text().toStdString());

    frame->sequenceSelector->setCurrentIndex(1);
    frame->sequenceSelectorChange();
    for (int k = 1; k <= SafetyAppliedPartCount; ++k)
        EXPECT_EQ("", control<QLineEdit>(("name_0AP" + std::to_string(k)).c_str())->text().toStdString()) << k;
    frame->sequenceSelector->setCurrentIndex(0);
    frame->sequenceSelectorChange();
    frame->btnBackupClick();

    _SAFETY_AUTO saved;
    std::memcpy(&saved, readFile("Data/safetyas.dat").data() + 4 + 264, sizeof saved);
    for (int k = 0; k < SafetyAppliedPartCount; ++k)
        EXPECT_EQ(std::string(SafetyNameSize - 1, '\xFF'), std::string(saved.appliedPartNames[k], SafetyNameSize - 1))
            << k;
}

TEST_F(FrameTest, PrintingTheCurrentOrAllSequences)
{
    installGoodFile();
    build();
    {
        auto installed = kvtest::RecordingPrinter::install();
        kvtest::ModalScript dialogs;
        dialogs.expect("TPrintSequence", [](QDialog &d) {
            auto &form = dynamic_cast<TPrintSequence &>(d);
            form.btnOK->click();
        });
        frame->btnPrint->click();
        ASSERT_EQ(installed->printer().pages().size(), 1u);
        EXPECT_EQ(installed->printer().pages()[0].texts.at(7).text, "WARD 4              ");
    }
    {
        auto installed = kvtest::RecordingPrinter::install(400, 6600);
        kvtest::ModalScript dialogs;
        dialogs.expect("TPrintSequence", [](QDialog &d) {
            auto &form = dynamic_cast<TPrintSequence &>(d);
            form.radAll->click();
            form.btnOK->click();
        });
        kvtest::MessageBoxScript boxes;
        boxes.expect("Error Printing Autosequences.  Printing Cancelled", "Error", kv::MB_ICONSTOP);
        frame->btnPrint->click();
        EXPECT_EQ(installed->printer().jobsAborted(), 1);
    }
}

TEST_F(FrameTest, TheFrameAndThePrintChoiceAreUsable)
{
    installGoodFile();
    build();
    frame->resize(792, 546);
    std::string problems;
    for (const std::string &p : kvtest::usabilityProblems(*frame))
        problems += p + "\n";
    EXPECT_EQ(problems, "");
    int choice = 0;
    TPrintSequence form(nullptr, &choice);
    for (const std::string &p : kvtest::usabilityProblems(form))
        problems += p + "\n";
    EXPECT_EQ(problems, "");
}

TEST_F(FrameTest, HelpOpensTheHelpFileBesideTheProgram)
{
    installGoodFile();
    build();
    std::vector<kv::ShellCall> calls;
    const kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    frame->btnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, kv::programDir() + "GUARDPLAN.CHM");
    EXPECT_EQ(calls[0].showCommand, kv::SW_RESTORE);
}

// The simulated analyzer on a loopback address of its own, or on a pseudo-terminal as COM78.
class SimulatorFrameTest : public FrameTest {
protected:
    std::string sim(const std::string &image) const
    {
        const std::vector<uint8_t> bytes = analyzer.image(image);
        return std::string(bytes.begin(), bytes.end());
    }

    kvtest::SimulatedLink link{ComPort};
    kvsim::Analyzer &analyzer = link.analyzer;
};

TEST_F(SimulatorFrameTest, UploadSendsTheRecordsAndDownloadBringsThemBack)
{
    installGoodFile();
    build();
    control<QRadioButton>("rad_2LimUser")->click();
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TSafetycomSelectFrm", link.ethernet());
        dialogs.expect("TSafetyfrmProgress");
        frame->btnUpload->click();
    }
    EXPECT_EQ(analyzer.commandLog(), (std::vector<std::string>{"GKVI", "PSAF"}));
    EXPECT_EQ(sim("SAF"), records()) << "24 blocks, block n record n";
    EXPECT_EQ(safetyAutos()[0].userLimits, 1) << "the page was stored first";

    // The analyzer's third sequence gets a new title; a download lists it, shows record 1 and saves.
    std::string changed = sim("SAF");
    std::memcpy(changed.data() + 2 * 264, "DEFIBRILLATOR       ", 20);
    analyzer.setImage("SAF", std::vector<uint8_t>(changed.begin(), changed.end()));
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TSafetycomSelectFrm", link.ethernet());
        dialogs.expect("TSafetyfrmProgress");
        frame->btnDownload->click();
    }
    EXPECT_EQ(item(2), "03 - DEFIBRILLATOR - ");
    EXPECT_EQ(frame->sequenceSelector->currentIndex(), 0);
    EXPECT_EQ(readFile("Data/safetyas.dat").substr(4), records());
    EXPECT_EQ(records().substr(2 * 264, 13), "DEFIBRILLATOR");
    EXPECT_EQ(hostInfo.dataNotSaved, 0);
}

TEST_F(SimulatorFrameTest, AFreshAnalyzerDownloadsWithoutAnyReadOutOfBounds)
{
    installGoodFile();
    build();
    kvtest::ModalScript dialogs;
    dialogs.expect("TSafetycomSelectFrm", link.ethernet());
    dialogs.expect("TSafetyfrmProgress");
    frame->btnDownload->click();
    // All 0xFF: unknown standards shown on IEC 60601's page, titles without NUL cut to 20.
    EXPECT_EQ(item(0).substr(0, 5), "01 - ");
    EXPECT_EQ(frame->currentStandard, IEC60601);
    EXPECT_EQ(readFile("Data/safetyas.dat").size(), 6340u);
    auto installed = kvtest::RecordingPrinter::install();
    dialogs.expect("TPrintSequence", [](QDialog &d) {
        dynamic_cast<TPrintSequence &>(d).radAll->click();
        dynamic_cast<TPrintSequence &>(d).btnOK->click();
    });
    frame->btnPrint->click();
    EXPECT_EQ(installed->printer().pages().size(), 24u);
}

TEST_F(SimulatorFrameTest, AFailedOrRefusedDownloadLeavesEverythingAsItWas)
{
    installGoodFile();
    build();
    const std::string before = records();
    const std::string file = readFile("Data/safetyas.dat");
    kvsim::Faults faults;
    faults.silentAfterBlocks = 10;
    analyzer.setFaults(faults);
    {
        kvtest::ModalScript dialogs;
        dialogs.expect("TSafetycomSelectFrm", link.ethernet());
        dialogs.expect("TSafetyfrmProgress");
        kvtest::MessageBoxScript boxes;
        boxes.expect("Timeout Error.\nOperation Canceled.", "Error", kv::MB_ICONSTOP);
        frame->btnDownload->click();
        boxes.verify();
        EXPECT_NE(boxes.shown().at(0).flags & kv::MB_SYSTEMMODAL, 0u);
    }
    EXPECT_EQ(records(), before);
    EXPECT_EQ(item(0), "01 - INFUSION PUMP - WARD 4");
    EXPECT_EQ(readFile("Data/safetyas.dat"), file);

    // An address octet that is no number: the settings dialog refuses it, and the user gives up.
    {
        kvtest::MessageBoxScript boxes;
        kvtest::ModalScript dialogs;
        dialogs.expect("TSafetycomSelectFrm", [this, &boxes](QDialog &d) {
            boxes.expect("'' is not a valid integer value", "KV480pc", kv::MB_ICONSTOP);
            link.ethernet("127..0.1")(d);
            EXPECT_TRUE(d.isVisible());
            kvtest::child<QPushButton>(d, "btnCancel")->click();
        });
        frame->btnUpload->click();
    }
    EXPECT_EQ(analyzer.commandLog().size(), 2u) << "only the failed download reached the analyzer";
}

TEST_F(SimulatorFrameTest, UploadOverAPseudoTerminal)
{
    link.overPty();
    installGoodFile();
    build();
    kvtest::ModalScript dialogs;
    dialogs.expect("TSafetycomSelectFrm", link.serial());
    dialogs.expect("TSafetyfrmProgress");
    frame->btnUpload->click();
    EXPECT_EQ(sim("SAF"), records());
}

// Every way the link can fail, over TCP, the pseudo-terminal and USB: the boxes in order (the transfer's
// own step boxes system-modal), nothing after the failing command, records, list and file unchanged.
TEST_F(SimulatorFrameTest, EachLinkFailureShowsItsTextAndChangesNothing)
{
    link.overPty();
    installGoodFile();
    build();
    const std::string recordsBefore = records();
    const std::string fileBefore = readFile("Data/safetyas.dat");
    const std::string listBefore = item(0);
    ASSERT_NE(nullptr, holder.acquire(VSIcommClass::Serial)) << "the host's link in use, to see it kept";

    struct Box {
        std::string text;
        std::string caption;
        bool stepBox;             // one of the transfer's own boxes, which must be system-modal
        bool mayBeMissing = false; // the link's own report of a broken line comes only when it sees one
    };
    enum class Link { Ethernet, Refused, Serial, MissingSerial, Usb };
    struct Case {
        const char *what;
        bool upload;
        Link link;
        std::function<void(kvsim::Faults &)> fault;
        bool cancelWhileGetting;
        std::vector<Box> boxes;
        std::vector<std::string> commands;
    };
    const Box notEstablished{"Could not establish communications with analyzer.\nOperation Canceled.", "Error", true};
    const Box timedOut{"Timeout Error.\nOperation Canceled.", "Error", true};
    const Box notInitialized{"Could not initialize connection.\nOperation Canceled.", "Exception", true};
    const std::vector<Case> cases = {
        {"the go-ahead of PSAF refused", true, Link::Ethernet, [](kvsim::Faults &f) { f.replies[0] = "XX"; }, false,
         {notEstablished}, {"GKVI", "PSAF"}},
        {"a block of PSAF answered with the end mark", true, Link::Serial,
         [](kvsim::Faults &f) { f.replies[5] = "*\r"; }, false, {notEstablished}, {"GKVI", "PSAF"}},
        {"a block reply without its carriage return", true, Link::Ethernet,
         [](kvsim::Faults &f) { f.replies[1] = "CX"; }, false, {notEstablished}, {"GKVI", "PSAF"}},
        {"the line dropped at the handshake", false, Link::Ethernet, [](kvsim::Faults &f) { f.dropAfterBlocks = 0; },
         false,
         {{"An unexpected disconnection has occurred.\rOperation Canceled", "Ethernet Disconnection Error", false,
           true},
          timedOut},
         {"GKVI"}},
        {"Cancel while GSAF comes in", false, Link::Ethernet, [](kvsim::Faults &f) { f.answerDelayMs = 60; }, true,
         {{"Operation Cancelled.", "Error", true}}, {"GKVI", "GSAF"}},
        {"no analyzer at the address", false, Link::Refused, {}, false,
         {{"An error occurred while attempting to connect.\rOperation Canceled.", "Ethernet Connection Error", false},
          timedOut},
         {}},
        {"a serial port that cannot be opened", true, Link::MissingSerial, {}, false,
         {{"Open Error!", "Serial Port Error", false}, notInitialized}, {}},
        {"USB without the analyzer", false, Link::Usb, {}, false,
         {{"Device Not Detected.\nPlease check connection.\n\nOperation Canceled.", "Error", false}, notInitialized},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t logStart = analyzer.commandLog().size();
        kvsim::Faults faults;
        if (c.fault)
            c.fault(faults);
        analyzer.setFaults(faults);
        std::vector<kv::MessageBoxCall> shown;
        const kv::MessageBoxHandler previous = kv::setMessageBoxHandler([&shown](const kv::MessageBoxCall &call) {
            shown.push_back(call);
            return static_cast<int>(kv::IDOK);
        });
        {
            kvtest::ModalScript dialogs;
            dialogs.expect("TSafetycomSelectFrm", [this, &c](QDialog &d) {
                switch (c.link) {
                case Link::Ethernet: link.ethernet()(d); return;
                case Link::Refused: link.ethernet("127.9.255.254")(d); return;
                case Link::Usb:
                    kvtest::child<QRadioButton>(d, "radUSB")->click();
                    kvtest::child<QPushButton>(d, "btnConnect")->click();
                    return;
                case Link::Serial:
                case Link::MissingSerial: {
                    kvtest::child<QRadioButton>(d, "radSerial")->click();
                    auto *ports = kvtest::child<QComboBox>(d, "serialPortSelector");
                    ports->setCurrentIndex(ports->findData(QString("COM%1").arg(ComPort)));
                    // The adapter pulled out between choosing the port and connecting.
                    if (c.link == Link::MissingSerial)
                        kv::setComPortPath(ComPort, path("no-such-port"));
                    kvtest::child<QPushButton>(d, "btnConnect")->click();
                    return;
                }
                }
            });
            dialogs.expect("TSafetyfrmProgress", [&c](QDialog &d) {
                if (!c.cancelWhileGetting)
                    return;
                auto &progress = static_cast<TfrmProgress &>(d);
                auto *timer = new QTimer(&progress);
                QObject::connect(timer, &QTimer::timeout, &progress, [&progress, timer] {
                    if (progress.lblOperation->text() == "Getting Safety Data") {
                        timer->stop();
                        progress.btnCancel->click();
                    }
                });
                timer->start(1);
            });
            (c.upload ? frame->btnUpload : frame->btnDownload)->click();
            dialogs.verify();
            EXPECT_EQ(dialogs.results().back(), kv::mrCancel);
        }
        kv::setMessageBoxHandler(previous);
        kv::setComPortPath(ComPort, link.pty->slavePath());
        analyzer.setFaults({});

        std::size_t next = 0;
        for (const Box &box : c.boxes) {
            if (next < shown.size() && shown[next].caption == box.caption) {
                const kv::MessageBoxCall &call = shown[next++];
                EXPECT_EQ(call.text, box.text);
                EXPECT_NE(call.flags & kv::MB_ICONSTOP, 0u) << call.text;
                if (box.stepBox) {
                    EXPECT_NE(call.flags & kv::MB_SYSTEMMODAL, 0u) << call.text;
                }
            } else if (!box.mayBeMissing) {
                ADD_FAILURE() << "missing box: " << box.text;
            }
        }
        for (; next < shown.size(); ++next)
            ADD_FAILURE() << "unexpected box: " << shown[next].text;
        // The simulator logs a command on its own thread, possibly after the dialog closed.
        QDeadlineTimer deadline(5000);
        while (analyzer.commandLog().size() < logStart + c.commands.size() && !deadline.hasExpired())
            QTest::qWait(10);
        const std::vector<std::string> log = analyzer.commandLog();
        EXPECT_EQ(std::vector<std::string>(log.begin() + std::ptrdiff_t(logStart), log.end()), c.commands);
        EXPECT_EQ(records(), recordsBefore);
        EXPECT_EQ(item(0), listBefore);
        EXPECT_EQ(readFile("Data/safetyas.dat"), fileBefore);
        EXPECT_TRUE(holder.inUseNow()) << "only a completed transfer releases the host's link";
    }
}

// Without its help page the click names the missing page rather than doing nothing.
TEST_F(FrameTest, HelpWithoutItsFileSaysSo)
{
    installGoodFile();
    build();
    ASSERT_FALSE(QFileInfo::exists(QString::fromStdString(kv::programDir() + "Help")));
    kvtest::MessageBoxScript boxes;
    boxes.expect("Cannot open the help page \"" + kv::programDir() + "Help/GUARDPLAN/index.html\".\nThe file does not exist.",
                 "Help", kv::MB_ICONEXCLAMATION);
    frame->btnHelp->click();
}

} // namespace
