// The editor frame on its own: its pages and boxes, the limits file, the buttons, the pop-up menu
// and the frame's claim on the host's unsaved-data flag.

#include "tests/Limitplan/LimitplanFixture.h"

#include "Components/Limitkit/LimitText.h"
#include "Components/Limitkit/TSafetyLimitsEdit.h"
#include "Platform/Shell.h"
#include "Plugins/Limitplan/LimitPages.h"
#include "Plugins/Limitplan/RowTitleLabel.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/UnreadableFile.h"
#include "tests/support/Usability.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <fstream>
#include <iterator>
#include <map>

using namespace limitplantest;

namespace {

constexpr char ReadErrorText[] = "The safety limits file could not be read.";
constexpr char WriteErrorText[] = "The safety limits file could not be written.";
constexpr char SetAllQuestion[] =
    "Default safety limits will replace existing values.\nAre you sure you want to set all to default?";
constexpr char RevertAllQuestion[] =
    "Last saved safety limits will replace existing values.\nAre you sure you want to revert all?";

QColor windowText(const TSafetyLimitsEdit *box)
{
    return QApplication::palette(box).color(QPalette::Text);
}

QColor colour(const TSafetyLimitsEdit *box)
{
    return box->palette().color(QPalette::Text);
}

// Every box's text by name.
std::map<std::string, std::string> texts(TLimitplanFrame &frame)
{
    std::map<std::string, std::string> all;
    for (int page = 0; page < 5; ++page)
        for (TSafetyLimitsEdit *box : frame.pageBoxes(page))
            all[box->objectName().toStdString()] = box->text8();
    return all;
}

// The entries of the tables that have no box.
bool hasBox(int table, int index)
{
    static const int lastBoxed[] = {21, 11, 16, 16, 6};
    return index <= lastBoxed[table] && !(table == ltIEC61010 && index == 1);
}

class FrameTest : public LimitplanTest {};

} // namespace

TEST_F(FrameTest, EveryPageHasItsTitleAndItsBoxesNamedAndSetUpForTheirEntries)
{
    auto frame = makeFrame();
    const char *captions[] = {"IEC60601", "AAMI-ES1", "VDE0751", "IEC62353", "IEC61010"};
    const char *sheets[] = {"TabSheet601", "TabSheetAAMI", "TabSheetVDE", "TabSheetTR", "TabSheet610"};
    const char *prefixes[] = {"601", "AAMI", "VDE", "TR", "610"};
    const std::size_t counts[] = {22, 12, 17, 17, 6};
    ASSERT_EQ(5, frame->PageControlLimits->count());
    std::size_t total = 0;
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(captions[page]);
        EXPECT_EQ(captions[page], frame->PageControlLimits->tabText(page).toStdString());
        EXPECT_EQ(sheets[page], frame->pages[page]->objectName().toStdString());
        EXPECT_EQ(std::string(captions[page]) + " Safety Limits",
                  kvtest::child<QLabel>(*frame->pages[page], "lblTitle")->text().toStdString());
        const auto boxes = frame->pageBoxes(page);
        EXPECT_EQ(counts[page], boxes.size());
        total += boxes.size();
        for (int index = 0; index < 22; ++index) {
            const std::string name = limitplan::boxName(prefixes[page], index);
            auto *box = frame->pages[page]->findChild<TSafetyLimitsEdit *>(QString::fromStdString(name));
            ASSERT_EQ(hasBox(page, index), box != nullptr) << name;
            if (!box)
                continue;
            EXPECT_EQ(page, box->getTableType()) << name;
            EXPECT_EQ(index, box->getLimitType()) << name;
            EXPECT_EQ(index < 2 ? utMegohm : index == 2 ? utMilliohm : utMicroamp, box->getUnitType()) << name;
            EXPECT_EQ(Qt::CustomContextMenu, box->contextMenuPolicy()) << name;
        }
    }
    EXPECT_EQ(74u, total);
    EXPECT_EQ("txt601_18", limitplan::boxName("601", 21));
    EXPECT_EQ("txtVDE_pe", limitplan::boxName("VDE", 2));
    EXPECT_EQ("Upload\nTo KV480", frame->btnUpload->text().toStdString());
    EXPECT_EQ("Download\nFrom KV480", frame->btnDownload->text().toStdString());
    EXPECT_EQ("Set All\nTo Default", frame->btnDefaultSettings->text().toStdString());
    EXPECT_EQ("Revert All", frame->btnUndo->text().toStdString());
    EXPECT_EQ("Help", frame->btnHelp->text().toStdString());
    EXPECT_EQ("Return To\nMain Window", frame->btnExit->text().toStdString());
}

TEST_F(FrameTest, FirstStartShowsTheDefaultsAndReturnWritesThem)
{
    auto frame = makeFrame();
    for (int page = 0; page < 5; ++page) {
        for (TSafetyLimitsEdit *box : frame->pageBoxes(page)) {
            EXPECT_EQ(box->getDefault(), box->text8()) << box->objectName().toStdString();
            EXPECT_EQ(windowText(box), colour(box)) << box->objectName().toStdString();
        }
    }
    EXPECT_EQ("2.0", box(*frame, "txt601_ir_L1L2")->text8());
    EXPECT_EQ("70.0", box(*frame, "txt601_ir_AP")->text8());
    EXPECT_EQ("10000", box(*frame, "txt601_3")->text8());
    EXPECT_EQ("15000", box(*frame, "txt610_3")->text8());
    EXPECT_FALSE(exists("Data/limits.dat")) << "loading never writes";
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    frame->show();
    homeFrame->hide();
    frame->btnExit->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(homeFrame->isHidden());
    const LimitTables written = fileTables();
    EXPECT_EQ(limitplan::defaultLimitTables(), written);
    EXPECT_EQ(20, written[0].entry[0]);
    EXPECT_EQ(700, written[0].entry[1]);
    EXPECT_EQ(200, written[0].entry[2]);
    for (int i = 12; i < 22; ++i)
        EXPECT_EQ(0, written[ltAAMI].entry[i]);
}

TEST_F(FrameTest, FilesOfEveryLengthFillTheTablesFromTheirStartOverTheDefaults)
{
    const LimitTables defaults = limitplan::defaultLimitTables();
    for (int size : {0, 44, 219, 221, 10000}) {
        SCOPED_TRACE(size);
        std::ifstream fixture(kvtest::fixturePath("Limitplan/limits-" + std::to_string(size) + ".dat"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
        ASSERT_EQ(static_cast<std::size_t>(size), bytes.size());
        writeFile("Data/limits.dat", bytes);
        auto frame = makeFrame();
        for (int i = 0; i < 110; ++i) {
            const std::uint16_t fallback = defaults[i / 22].entry[i % 22];
            std::uint16_t expected = fallback;
            if (2 * i + 1 < size)
                expected = static_cast<std::uint16_t>(1000 + i);
            else if (2 * i < size)
                expected = static_cast<std::uint16_t>(((1000 + i) & 0xFF) | (fallback & 0xFF00));
            EXPECT_EQ(expected, frame->currentTables[i / 22].entry[i % 22]) << "entry " << i;
        }
        EXPECT_EQ(0, hostInfo.dataNotSaved);
    }
}

TEST_F(FrameTest, StoredValuesShowGreenWithTheDefaultInTheHint)
{
    LimitTables tables = limitplan::defaultLimitTables();
    tables[ltIEC60601].entry[0] = 5;
    tables[ltIEC60601].entry[7] = 90;
    writeTables(tables);
    auto frame = makeFrame();
    EXPECT_EQ(".5", box(*frame, "txt601_ir_L1L2")->text8());
    EXPECT_EQ(TSafetyLimitsEdit::DifferentColor, colour(box(*frame, "txt601_ir_L1L2")));
    EXPECT_EQ("Default: 2.0 Megohm", box(*frame, "txt601_ir_L1L2")->toolTip().toStdString());
    EXPECT_EQ("90", box(*frame, "txt601_4")->text8());
    EXPECT_EQ("Default: 100 uA", box(*frame, "txt601_4")->toolTip().toStdString());
    EXPECT_EQ(windowText(box(*frame, "txt601_5")), colour(box(*frame, "txt601_5")));

    // A box that shows a stored .5 can be left as it is.
    showActive(*frame);
    box(*frame, "txt601_ir_L1L2")->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    box(*frame, "txt601_ir_AP")->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(box(*frame, "txt601_ir_AP")->hasFocus());
}

TEST_F(FrameTest, AMegohmLimitEnteredWholeAndOneWithBlanksAreWrittenAsTheyRead)
{
    auto frame = makeFrame();
    box(*frame, "txtVDE_ir_L1L2")->setText("12");
    box(*frame, "txtVDE_0")->setText(" 150 ");
    frame->btnExit->click();
    EXPECT_EQ(120, fileTables()[ltVDE0751].entry[0]);
    EXPECT_EQ(150, fileTables()[ltVDE0751].entry[3]);
}

TEST_F(FrameTest, SetAllToDefaultActsOnTheShownPageOnlyAndOnlyOnYes)
{
    const LimitTables stored = tablesOf([](int i) { return 40 + i; });
    writeTables(stored);
    auto frame = makeFrame();
    const auto before = texts(*frame);
    frame->PageControlLimits->setCurrentIndex(ltAAMI);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(SetAllQuestion, "Set All To Default?", kv::MB_ICONEXCLAMATION, kv::IDNO);
        frame->btnDefaultSettings->click();
    }
    EXPECT_EQ(before, texts(*frame));
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(SetAllQuestion, "Set All To Default?", kv::MB_ICONEXCLAMATION, kv::IDYES);
        frame->btnDefaultSettings->click();
        EXPECT_EQ(kv::MB_YESNO, boxes.shown().at(0).buttons());
    }
    for (const auto &[name, text] : texts(*frame)) {
        if (name.rfind("txtAAMI", 0) == 0)
            EXPECT_EQ(box(*frame, name.c_str())->getDefault(), text) << name;
        else
            EXPECT_EQ(before.at(name), text) << name;
    }
    EXPECT_EQ(stored, frame->currentTables) << "the tables follow at the next save";
    EXPECT_EQ(1, hostInfo.dataNotSaved);

    frame->btnExit->click();
    LimitTables expected = stored;
    for (int i = 0; i < 12; ++i)
        expected[ltAAMI].entry[i] = limitplan::defaultLimitTables()[ltAAMI].entry[i];
    EXPECT_EQ(expected, fileTables()) << "entries without a box keep the file's values";
    EXPECT_EQ(0, hostInfo.dataNotSaved);
}

TEST_F(FrameTest, RevertAllRestoresTheShownPageToTheLastLoadedValues)
{
    writeTables(tablesOf([](int i) { return 40 + i; }));
    auto frame = makeFrame();
    const auto before = texts(*frame);
    frame->PageControlLimits->setCurrentIndex(ltIEC62353);
    box(*frame, "txtTR_0")->setText("1");
    box(*frame, "txtVDE_0")->setText("2");
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(RevertAllQuestion, "Revert All?", kv::MB_ICONEXCLAMATION, kv::IDNO);
        frame->btnUndo->click();
    }
    EXPECT_EQ("1", box(*frame, "txtTR_0")->text8());
    {
        kvtest::MessageBoxScript boxes;
        boxes.expect(RevertAllQuestion, "Revert All?", kv::MB_ICONEXCLAMATION, kv::IDYES);
        frame->btnUndo->click();
    }
    EXPECT_EQ(before.at("txtTR_0"), box(*frame, "txtTR_0")->text8());
    EXPECT_EQ("2", box(*frame, "txtVDE_0")->text8()) << "other pages keep their edits";
}

TEST_F(FrameTest, ThePopupMenuWorksOnTheBoxItOpenedOn)
{
    writeTables(tablesOf([](int i) { return 40 + i; }));
    auto frame = makeFrame();
    frame->show();
    TSafetyLimitsEdit *limit = box(*frame, "txt601_5"); // entry 8: stored 48, default 10
    ASSERT_EQ("48", limit->text8());
    const QStringList captions = [&] {
        QStringList all;
        for (QAction *action : frame->PopupMenuEdit->actions())
            all << (action->isSeparator() ? "-" : action->text());
        return all;
    }();
    EXPECT_EQ(QStringList({"&Undo", "&Set Default Limit", "&Revert", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "-",
                           "Select &All"}),
              captions);

    // Opened by the box's own context-menu request.
    limit->deselect();
    emit limit->customContextMenuRequested(QPoint(2, 2));
    EXPECT_EQ(limit, frame->popupBox());
    EXPECT_FALSE(frame->pmCut->isEnabled());
    EXPECT_FALSE(frame->pmCopy->isEnabled());
    EXPECT_FALSE(frame->pmDelete->isEnabled());
    EXPECT_TRUE(frame->pmPaste->isEnabled());
    frame->PopupMenuEdit->hide();

    frame->pmSelectAll->trigger();
    EXPECT_EQ("48", limit->selectedText().toStdString());
    frame->PopupMenuEditPopup(limit);
    EXPECT_TRUE(frame->pmCut->isEnabled() && frame->pmCopy->isEnabled() && frame->pmDelete->isEnabled());
    frame->pmCopy->trigger();
    EXPECT_EQ("48", QApplication::clipboard()->text().toStdString());
    frame->pmDelete->trigger();
    EXPECT_EQ("", limit->text8());
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->pmUndo->trigger();
    EXPECT_EQ("48", limit->text8());
    frame->pmSetDefaultLimit->trigger();
    EXPECT_EQ("10", limit->text8());
    EXPECT_EQ(windowText(limit), colour(limit));
    frame->pmRevert->trigger();
    EXPECT_EQ("48", limit->text8()) << "the value the frame was shown with";
    limit->selectAll();
    frame->pmCut->trigger();
    EXPECT_EQ("", limit->text8());
    frame->pmPaste->trigger();
    EXPECT_EQ("48", limit->text8());
}

TEST_F(FrameTest, AnEditRaisesTheUnsavedFlagReturnAndAReloadLowerIt)
{
    auto frame = makeFrame();
    showActive(*frame);
    TSafetyLimitsEdit *limit = box(*frame, "txt610_1"); // entry 4
    limit->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(limit, Qt::Key_End);
    QTest::keyClicks(limit, "1");
    EXPECT_EQ("20001", limit->text8());
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->refreshFrame();
    EXPECT_EQ("2000", limit->text8()) << "the file's (here the defaults') content replaces the edits";
    EXPECT_EQ(0, hostInfo.dataNotSaved);

    QTest::keyClicks(limit, "0");
    EXPECT_EQ(1, hostInfo.dataNotSaved);
    frame->btnExit->click();
    EXPECT_EQ(0, hostInfo.dataNotSaved);
    EXPECT_EQ(20000, fileTables()[ltIEC61010].entry[4]);
}

TEST_F(FrameTest, AFileThatCannotBeReadIsKeptUntilAValueChanges)
{
    // A folder where the file belongs, and a file that cannot be opened.
    const LimitTables stored = tablesOf([](int i) { return 300 + i; });
    for (bool folder : {true, false}) {
        SCOPED_TRACE(folder ? "folder" : "unreadable file");
        const std::string bytes = [&] {
            const LimitTablesImage image = encodeLimitTables(stored);
            return std::string(image.begin(), image.end());
        }();
        std::unique_ptr<kvtest::UnreadableFile> unreadable;
        if (folder) {
            writeFile("Data/limits.dat/inside", "x");
        } else {
            writeFile("Data/limits.dat", bytes);
            unreadable = std::make_unique<kvtest::UnreadableFile>(path("Data/limits.dat"));
            ASSERT_TRUE(unreadable->holds());
        }
        std::unique_ptr<TLimitplanFrame> frame;
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(ReadErrorText, "File Error", kv::MB_ICONSTOP);
            frame = makeFrame();
        }
        EXPECT_EQ(limitplan::defaultLimitTables(), frame->currentTables) << "the defaults at first start";
        EXPECT_EQ("2.0", box(*frame, "txt601_ir_L1L2")->text8());

        frame->btnExit->click();
        unreadable.reset();
        if (folder)
            EXPECT_TRUE(exists("Data/limits.dat/inside"));
        else
            EXPECT_EQ(bytes, readFile("Data/limits.dat")) << "Return wrote nothing: nothing was changed";

        box(*frame, "txt601_0")->setText("123");
        emit box(*frame, "txt601_0")->textEdited("123");
        EXPECT_EQ(1, hostInfo.dataNotSaved);
        if (folder) {
            kvtest::MessageBoxScript boxes;
            boxes.expect(WriteErrorText, "File Error", kv::MB_ICONSTOP);
            frame->show();
            homeFrame->hide();
            frame->btnExit->click();
            EXPECT_EQ(1, hostInfo.dataNotSaved) << "the host still asks at close";
            EXPECT_FALSE(frame->isVisible()) << "Return still goes home";
            EXPECT_FALSE(homeFrame->isHidden());
            QDir(QString::fromStdString(path("Data/limits.dat"))).removeRecursively();
        } else {
            frame->btnExit->click();
            EXPECT_EQ(0, hostInfo.dataNotSaved);
            EXPECT_EQ(123, fileTables()[ltIEC60601].entry[3]);
            QFile::remove(QString::fromStdString(path("Data/limits.dat")));
        }
    }
}

TEST_F(FrameTest, HelpOpensTheTopicOfTheHelpFileBesideTheProgram)
{
    std::vector<kv::ShellCall> calls;
    const kv::ShellHook previous = kv::setShellHook([&calls](const kv::ShellCall &call) {
        calls.push_back(call);
        return true;
    });
    auto frame = makeFrame();
    frame->btnHelp->click();
    kv::setShellHook(previous);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(kv::ShellCall::HtmlHelp, calls[0].kind);
    EXPECT_EQ(path("LimitplanHelp.chm"), calls[0].target);
    EXPECT_EQ("LimitplanHelp.html", calls[0].topic);
}

// A title of two texts keeps them on two lines while the first fits its width, and flows as one
// paragraph where it does not, rather than leave a word alone on a middle line.
TEST(RowTitleLabelTest, KeepsItsTwoLinesWhileTheFirstFits)
{
    const QString first = "Patient Leakage Current to GND, or Auxiliary Leakage Current";
    const QString second = "for Normal Conditions";
    QWidget page;
    page.resize(600, 100);
    RowTitleLabel title(first + "\n" + second, &page);
    page.show();
    const int firstWidth = title.fontMetrics().horizontalAdvance(first);
    for (const int width : {firstWidth + 20, firstWidth - title.fontMetrics().horizontalAdvance("Current") / 2,
                            firstWidth + 20}) {
        title.setGeometry(0, 0, width, 60);
        const QString expected = width > firstWidth ? first + "\n" + second : first + " " + second;
        EXPECT_EQ(expected.toStdString(), title.text().toStdString()) << width;
    }
}

TEST_F(FrameTest, EveryPageIsUsableInTheMainWindow)
{
    auto frame = makeFrame();
    frame->setParent(mainWindow.get());
    frame->setGeometry(0, 0, 792, 527);
    mainWindow->show();
    for (int page = 0; page < 5; ++page) {
        frame->PageControlLimits->setCurrentIndex(page);
        for (const std::string &problem : kvtest::usabilityProblems(*frame))
            ADD_FAILURE() << frame->PageControlLimits->tabText(page).toStdString() << ": " << problem;
        // Pages may scroll down, never sideways: every row's boxes and notes stay in sight.
        const QWidget *viewport = frame->pages[page]->parentWidget();
        EXPECT_LE(frame->pages[page]->minimumSizeHint().width(), viewport->width())
            << frame->PageControlLimits->tabText(page).toStdString();
    }
    frame->setParent(nullptr);
}
