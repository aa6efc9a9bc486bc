/*
 * Tests for the main window's home frame. They check the fixed buttons along the bottom edge and
 * the columns of plug-in buttons that addPluginButton lays out. They check how pressing a plug-in
 * button refreshes and shows its frame while the main window's updates are locked. They also cover
 * the background picture: it is read from the BackgroundImage key of [CONFIG] in the ini file at
 * construction, and changed by the Set Background and Clear menu commands. CountingFrame and
 * FailingFrame are plug-in frames used to observe the refresh and what happens when it fails. Many
 * tests call window.reset() and makeWindow() once per case, because the constructor is what reads
 * the ini file and the picture.
 */
#include "Host/HostRecords.h"
#include "Host/TMainWindow.h"
#include "Host/TfrHome.h"
#include "Platform/MessageBox.h"
#include "Platform/PictureFile.h"
#include "Platform/Shell.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowUpdate.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/Usability.h"
#include "tests/support/Watchdog.h"

#include <QBuffer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using hosttest::HostTest;
using hosttest::chooseFile;

// A plug-in frame that counts how often the host refreshes it and returns home as a plug-in must.
class CountingFrame : public Tkv480Frame {
public:
    int refreshed = 0;
    // This is true only when the main window's updates were locked while the host called
    // refreshFrame.
    bool updatesLockedDuringRefresh = false;
    void refreshFrame() override
    {
        ++refreshed;
        updatesLockedDuringRefresh = kv::lockedWindow() == hostInfo.mainWindow;
    }
    // Hides the frame and shows the home frame while the main window's updates are locked. The
    // lock object lives to the end of the function.
    void returnHome()
    {
        kv::WindowUpdateLock lock(hostInfo.mainWindow);
        hide();
        hostInfo.homeFrame->show();
    }
};

// The three buttons are 100 by 45 and sit 108 apart, which is the width plus an 8 gap. The exit
// button ends at 784, leaving 8 to the frame's width of 792. Its bottom is 474 + 45 = 519, which
// is 8 above the height of 527.
TEST_F(HostTest, FixedButtonsSitAlongTheBottomEdge)
{
    TfrHome &home = *makeWindow().frmHome;
    EXPECT_EQ("Exit\nProgram", home.btnExit->text().toStdString());
    EXPECT_EQ("Help", home.btnHelp->text().toStdString());
    EXPECT_EQ("Backup And\nRestore", home.btnBackupRestore->text().toStdString());
    EXPECT_EQ(QRect(684, 474, 100, 45), home.btnExit->geometry());
    EXPECT_EQ(QRect(576, 474, 100, 45), home.btnHelp->geometry());
    EXPECT_EQ(QRect(468, 474, 100, 45), home.btnBackupRestore->geometry());
    EXPECT_EQ(QSize(792, 527), home.size());
}

// A case for the column layout: how many buttons to add and the expected top left corner of each.
struct Placement {
    int buttons;
    std::vector<QPoint> expectedTopLefts;
};

// Rows step by 53, which is the 45 height plus an 8 gap. The ninth button starts a second column
// at x 116, which is 8 + 100 + 8.
TEST_F(HostTest, AddPluginButtonFillsColumnsOfEight)
{
    const std::vector<QPoint> eleven = {{8, 8},     {8, 61},    {8, 114},  {8, 167},  {8, 220},  {8, 273},
                                        {8, 326},   {8, 379},   {116, 8},  {116, 61}, {116, 114}};
    const Placement cases[] = {
        {1, {eleven.begin(), eleven.begin() + 1}},
        {8, {eleven.begin(), eleven.begin() + 8}},
        {9, {eleven.begin(), eleven.begin() + 9}},
        {11, eleven},
    };
    for (const Placement &c : cases) {
        // The window is rebuilt for each case so every count starts from an empty home frame.
        window.reset();
        TMainWindow &w = makeWindow();
        std::vector<QPushButton *> buttons;
        for (int i = 0; i < c.buttons; ++i) {
            auto *frame = new CountingFrame;
            QPushButton *b = w.frmHome->addPluginButton(frame, "Plug-in\nButton");
            ASSERT_NE(nullptr, b);
            buttons.push_back(b);
            // Each frame is placed in the client area at full frame size and stays hidden until
            // its button is pressed.
            EXPECT_EQ(w.clientArea(), frame->parentWidget());
            EXPECT_EQ(QRect(0, 0, 792, 527), frame->geometry());
            EXPECT_FALSE(frame->isVisible());
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(QRect(c.expectedTopLefts[i], QSize(100, 45)), buttons[i]->geometry())
                << c.buttons << " buttons, button " << i + 1;
            EXPECT_EQ("Plug-in\nButton", buttons[i]->text().toStdString());
        }
    }
}

// The captions the plug-ins give differ in length; every button shows its whole caption, the buttons
// of a column are alike and the columns do not overlap.
TEST_F(HostTest, PluginButtonsWidenForTheirCaptionsAndKeepTheColumnsApart)
{
    const char *captions[] = {"Equipment Record\nEditor", "Safety AutoSeq.\nEditor", "Safety Limits Editor",
                              "Perfuva\nAutosequence\nEditor", "Test Procedure\nEditor", "Test Report\nGenerator",
                              "Saturix\nAutosequence\nEditor", "Autosequence\nEditor", "ECG AutoSeq.\nEditor"};
    TMainWindow &w = makeWindow();
    w.show();
    std::vector<QPushButton *> buttons;
    for (const char *caption : captions)
        buttons.push_back(w.frmHome->addPluginButton(new CountingFrame, caption));
    for (QPushButton *b : buttons) {
        ASSERT_NE(nullptr, b);
        // All buttons share the first button's width, never below 100. The second column starts 8
        // past the first column's right edge, and QRect::right() is one short of the edge, hence
        // the + 1.
        EXPECT_EQ(buttons[0]->width(), b->width());
        EXPECT_GE(b->width(), 100);
        EXPECT_EQ(45, b->height());
    }
    EXPECT_EQ(QPoint(8, 8), buttons[0]->pos());
    EXPECT_EQ(QPoint(buttons[0]->geometry().right() + 1 + 8, 8), buttons[8]->pos()) << "the second column";
    EXPECT_EQ(kvtest::usabilityProblems(*w.frmHome), std::vector<std::string>{});
}

TEST_F(HostTest, AddPluginButtonWithoutFrameLeavesNoButtonAndKeepsItsPlace)
{
    TMainWindow &w = makeWindow();
    // The buttons are counted before the call so a button made for a null frame can be seen to be
    // gone.
    const int before = w.frmHome->findChildren<QPushButton *>().size();
    EXPECT_EQ(nullptr, w.frmHome->addPluginButton(nullptr, "x"));
    // Deferred deletions are run first, so a button removed with deleteLater is no longer counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(before, w.frmHome->findChildren<QPushButton *>().size());
    QPushButton *first = w.frmHome->addPluginButton(new CountingFrame, nullptr);
    ASSERT_NE(nullptr, first);
    // The refused call took no slot: the first real button still lands at 8, 8. A null caption
    // gives empty text.
    EXPECT_EQ(QPoint(8, 8), first->pos());
    EXPECT_EQ("", first->text().toStdString());
}

// Every press refreshes the frame again, with updates locked during the refresh. The lock is gone
// afterwards, and the home frame stays visible underneath.
TEST_F(HostTest, PluginButtonShowsItsFrameAndRefreshesItEveryTime)
{
    TMainWindow &w = makeWindow();
    w.show();
    auto *frame = new CountingFrame;
    QPushButton *button = w.frmHome->addPluginButton(frame, "Go");
    button->click();
    EXPECT_EQ(1, frame->refreshed);
    EXPECT_TRUE(frame->updatesLockedDuringRefresh);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(w.frmHome->isVisible()) << "the home frame stays underneath";
    EXPECT_EQ(nullptr, kv::lockedWindow());

    frame->returnHome();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(w.frmHome->isVisible());
    button->click();
    EXPECT_EQ(2, frame->refreshed);
    EXPECT_TRUE(frame->isVisible());
}

// A plug-in frame whose refresh fails, as one whose data files cannot be read.
class FailingFrame : public Tkv480Frame {
public:
    // Throws on every refresh, so each press of its button fails.
    void refreshFrame() override { throw std::runtime_error("refresh failed"); }
};

TEST_F(HostTest, AFrameThatFailsToRefreshLeavesTheHomeScreenInFront)
{
    TMainWindow &w = makeWindow();
    w.show();
    auto *frame = new FailingFrame;
    QPushButton *button = w.frmHome->addPluginButton(frame, "Broken");
    ASSERT_NE(nullptr, button);
    // The home frame is hidden first, so the test shows that the host brings it back after the
    // failure. The lock and the window's updates must also be released.
    w.frmHome->hide();
    button->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(w.frmHome->isVisible());
    EXPECT_EQ(nullptr, kv::lockedWindow());
    EXPECT_TRUE(w.updatesEnabled());
}

TEST_F(HostTest, ExitButtonClosesTheMainWindowAndHelpOpensTheHostHelpFile)
{
    TMainWindow &w = makeWindow();
    w.show();
    std::vector<kv::ShellCall> calls;
    // The hook records each shell call and reports success, so no real program is started.
    auto previous = kv::setShellHook([&](const kv::ShellCall &c) {
        calls.push_back(c);
        return true;
    });
    writeFile("KV480PC.CHM", "help");
    w.frmHome->btnHelp->click();
    w.ProgramHelp->trigger();
    // The previous hook is restored before the ASSERT, which would otherwise return early and
    // leave the hook in place.
    kv::setShellHook(previous);
    // Both the Help button and the Help menu command call the shell. The first call opens the help
    // file in the program folder with SW_RESTORE.
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(kv::ShellCall::ShellOpen, calls[0].kind);
    EXPECT_EQ(path("KV480PC.CHM"), calls[0].target);
    EXPECT_EQ(kv::SW_RESTORE, calls[0].showCommand);

    w.frmHome->btnExit->click();
    EXPECT_FALSE(w.isVisible());
}

// --- background picture -------------------------------------------------------------------------

void writeBitmap(const std::string &file)
{
    // A 16 by 8 blue bitmap. The ASSERT inside this void helper returns only from the helper, not
    // from the test.
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "BMP"));
}

struct BackgroundCase {
    const char *name;
    const char *ini;         // KV480pc.ini contents, or nullptr for no file
    bool withBackgroundBmp;  // Background.bmp in the program directory
    // Whether the home frame's background image should be visible after construction.
    bool visible;
};

TEST_F(HostTest, BackgroundSettingIsReadAtConstruction)
{
    // The picture shows only when the key is "default" and Background.bmp exists, or when the key
    // names an existing file. A missing file, a missing key, "NULL" or no ini file leave it
    // hidden.
    const BackgroundCase cases[] = {
        {"no ini file", nullptr, true, false},
        {"no key", "[CONFIG]\r\nOther=1\r\n", true, false},
        {"NULL", "[CONFIG]\r\nBackgroundImage=NULL\r\n", true, false},
        {"default", "[CONFIG]\r\nBackgroundImage=default\r\n", true, true},
        {"default without the file", "[CONFIG]\r\nBackgroundImage=default\r\n", false, false},
        {"a path", "[CONFIG]\r\nBackgroundImage=pictures/mine.bmp\r\n", false, true},
        {"a missing path", "[CONFIG]\r\nBackgroundImage=pictures/none.bmp\r\n", false, false},
    };
    for (const BackgroundCase &c : cases) {
        window.reset();
        // Both files are removed each round so one case's ini file or bitmap cannot carry into the
        // next.
        QFile::remove(QString::fromStdString(path("KV480pc.ini")));
        QFile::remove(QString::fromStdString(path("Background.bmp")));
        if (c.ini)
            writeFile("KV480pc.ini", c.ini);
        if (c.withBackgroundBmp)
            writeBitmap(path("Background.bmp"));
        // mine.bmp is written every round, but only the "a path" case names it.
        QDir().mkpath(QString::fromStdString(path("pictures")));
        writeBitmap(path("pictures/mine.bmp"));
        TMainWindow &w = makeWindow();
        EXPECT_EQ(c.visible, !w.frmHome->homeBackgroundImage->isHidden()) << c.name;
    }
}

// A pipe or a device under the picture's name is a picture that cannot be loaded: the window comes up
// without it instead of waiting for a writer or reading forever.
TEST_F(HostTest, ABackgroundThatIsNotAFileLeavesTheHomeScreenPlain)
{
    // The key names "default", so construction reads Background.bmp, which is replaced by each
    // kind of non-file in turn.
    writeFile("KV480pc.ini", "[CONFIG]\r\nBackgroundImage=default\r\n");
    for (const kvtest::NotAFile kind : kvtest::everyNotAFile()) {
        SCOPED_TRACE(kvtest::describe(kind));
        window.reset();
        kvtest::putNotAFile(kind, path("Background.bmp"));
        // Bounds each construction to 20 seconds and names the kind of non-file that held it up.
        const kvtest::Watchdog watchdog(std::string("a home screen over ") + kvtest::describe(kind),
                                        std::chrono::seconds(20));
        TMainWindow &w = makeWindow();
        EXPECT_TRUE(w.frmHome->homeBackgroundImage->isHidden());
    }
}

// A Windows bitmap header of a picture of width x height pixels at 32 bits, its pixels to follow.
std::string bitmapHeader(std::uint32_t width, std::uint32_t height)
{
    // For 4096 by 4097 pixels this is 67,125,248 bytes, so the file is 67,125,302 bytes, just over
    // 64 MiB. Both values fit in 32 bits.
    const std::uint32_t pixels = width * height * 4;
    // Each field and its width in bytes, little-endian: the file header, then the information header
    // (uncompressed, 2835 pixels a metre, no colour table).
    const std::pair<std::uint32_t, int> fields[] = {
        {54 + pixels, 4}, {0, 4},    {54, 4},   {40, 4},   {width, 4}, {height, 4}, {1, 2}, {32, 2},
        {0, 4},           {pixels, 4}, {2835, 4}, {2835, 4}, {0, 4},     {0, 4},
    };
    // The "BM" signature comes first. Each field is then written low byte first, shifting by 8 for
    // each further byte.
    std::string header = "BM";
    for (const auto &[value, bytes] : fields)
        for (int i = 0; i < bytes; ++i)
            header.push_back(char(value >> (8 * i) & 0xFF));
    return header;
}

// The same 16 by 8 blue picture as writeBitmap, encoded in memory and returned as bytes.
std::string smallBitmap()
{
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    return bytes.toStdString();
}

// A bitmap is a background whatever its file's size, as long as the image reader takes its picture:
// 4096 x 4097 pixels at 32 bits, a file of over 64 MiB, comes up at start and by Set Background Image.
TEST_F(HostTest, ALargeBitmapIsABackground)
{
    const std::uint32_t width = 4096, height = 4097;
    // The file has its full size but holds only the header. The pixel bytes after it read as zero
    // without being stored.
    kvtest::putSparseFile(path("large.bmp"), 54 + std::uint64_t(width) * height * 4, bitmapHeader(width, height));
    writeFile("KV480pc.ini", "[CONFIG]\r\nBackgroundImage=large.bmp\r\n");
    TMainWindow &w = makeWindow();
    EXPECT_FALSE(w.frmHome->homeBackgroundImage->isHidden()) << "at start";
    // The background is cleared first, so the picture showing afterwards proves that choosing the
    // file brought it back. The chosen path is stored as given by the dialog.
    w.mnuClearBackground->trigger();
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", chooseFile(path("large.bmp")));
    w.SetBackground->trigger();
    EXPECT_FALSE(w.frmHome->homeBackgroundImage->isHidden()) << "chosen";
    EXPECT_EQ(path("large.bmp"), kv::TIniFile("KV480pc.ini").ReadString("CONFIG", "BackgroundImage", ""));
}

// A picture file larger than any whose picture the image reader takes is a picture that cannot be
// loaded, even when it begins with a small bitmap: hidden at start, and refused with its box when it
// is chosen, as a pipe or a link to /dev/zero is.
TEST_F(HostTest, APictureFileLargerThanAnyIsNotLoaded)
{
    writeFile("KV480pc.ini", "[CONFIG]\r\nBackgroundImage=default\r\n");
    writeFile("Background.bmp", smallBitmap());
    writeFile("chosen.bmp", smallBitmap());
    // Each call builds a new window. Construction must hide a picture file that is too large.
    const auto hiddenAtStart = [this] { EXPECT_TRUE(makeWindow().frmHome->homeBackgroundImage->isHidden()); };
    // Choosing the file must raise the File Error box and leave the background hidden.
    const auto refusedWhenChosen = [this] {
        kvtest::ModalScript dialogs;
        dialogs.expect("QFileDialog", chooseFile(path("chosen.bmp")));
        kvtest::MessageBoxScript boxes;
        boxes.expect("The file you selected could not be loaded.\r\rPlease make sure it is a Windows Bitmap file.",
                     "File Error", kv::MB_ICONSTOP);
        window->SetBackground->trigger();
        EXPECT_TRUE(window->frmHome->homeBackgroundImage->isHidden());
    };
    // Both ways of reading a picture go through expectEveryReaderEndsAtOnce with
    // kv::LargestPictureBytes and the small bitmap as the file's beginning.
    kvtest::expectEveryReaderEndsAtOnce({
        {"Background.bmp, read at start", path("Background.bmp"), [this] { window.reset(); }, hiddenAtStart,
         hiddenAtStart, {}, kv::LargestPictureBytes, smallBitmap()},
        {"a picture chosen by Set Background Image", path("chosen.bmp"),
         [this] {
             // A fresh window for each run, so the menu command acts on a known state.
             window.reset();
             makeWindow();
         },
         refusedWhenChosen,
         refusedWhenChosen, {}, kv::LargestPictureBytes, smallBitmap()},
    });
    // A refused choice leaves the ini file exactly as written at the start.
    EXPECT_EQ("[CONFIG]\r\nBackgroundImage=default\r\n", readFile("KV480pc.ini")) << "nothing chosen was written";
}

// The chosen file's path is written and shown. Clear hides the picture and rewrites the key as
// NULL.
TEST_F(HostTest, SetBackgroundImageWritesThePathAndClearWritesNull)
{
    TMainWindow &w = makeWindow();
    writeBitmap(path("mine.bmp"));
    {
        kvtest::ModalScript script;
        script.expect("QFileDialog", [&](QDialog &d) {
            EXPECT_EQ("Select Background Image", d.windowTitle().toStdString());
            chooseFile(path("mine.bmp"))(d);
        });
        w.SetBackground->trigger();
    }
    EXPECT_FALSE(w.frmHome->homeBackgroundImage->isHidden());
    EXPECT_EQ(path("mine.bmp"), kv::TIniFile("KV480pc.ini").ReadString("CONFIG", "BackgroundImage", ""));

    w.mnuClearBackground->trigger();
    EXPECT_TRUE(w.frmHome->homeBackgroundImage->isHidden());
    EXPECT_EQ("[CONFIG]\r\nBackgroundImage=NULL\r\n", readFile("KV480pc.ini"));
}

TEST_F(HostTest, SetBackgroundImageRefusesAFileThatIsNotABitmap)
{
    TMainWindow &w = makeWindow();
    writeFile("fake.bmp", "this is not a bitmap");
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", chooseFile(path("fake.bmp")));
    kvtest::MessageBoxScript boxes;
    boxes.expect("The file you selected could not be loaded.\r\rPlease make sure it is a Windows Bitmap file.",
                 "File Error", kv::MB_ICONSTOP);
    w.SetBackground->trigger();
    EXPECT_TRUE(w.frmHome->homeBackgroundImage->isHidden());
    // A refused file writes no ini file at all.
    EXPECT_FALSE(exists("KV480pc.ini"));
}

TEST_F(HostTest, CancelledBackgroundDialogChangesNothing)
{
    writeFile("KV480pc.ini", "[CONFIG]\r\nBackgroundImage=NULL\r\n");
    TMainWindow &w = makeWindow();
    kvtest::ModalScript dialogs;
    // Cancelling the dialog leaves the stored NULL untouched.
    dialogs.expectResult("QFileDialog", kv::mrCancel);
    w.SetBackground->trigger();
    EXPECT_EQ("[CONFIG]\r\nBackgroundImage=NULL\r\n", readFile("KV480pc.ini"));
}

} // namespace
