/*
 * Tests for the error log window and for isRestrictedDirectory, the check that decides which
 * folders a log may not be saved into. The HostTest fixture builds the main window, and that sets
 * the global errorForm. reportError appends lines to that form. Each save, copy or print test
 * presses a button of the form. ModalScript answers the file and print dialogs in the order given,
 * and MessageBoxScript expects each warning box in turn. In the print tests, RecordingPrinter
 * keeps every page and text the form draws so the layout can be checked.
 */
#include "Host/HostRecords.h"
#include "Host/TerrorForm.h"
#include "Platform/Clipboard.h"
#include "Platform/MessageBox.h"
#include "tests/Host/HostFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/ModalScript.h"
#include "tests/support/RecordingPrinter.h"

#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using hosttest::HostTest;
using hosttest::chooseFile;
using kvtest::RecordingPrinter;

// The warning that each refused save shows. The save test expects it once for every restricted
// choice before a free folder is picked.
const char *const kRestrictedText =
    "You have attempted to save the file to restricted directory.\rPlease select another directory to save the file to.";

// Matching ignores case and looks only at the directory part of the path. For example,
// "/home/me/backup/usr/log.txt" has the directory part "/home/me/backup/usr/", which contains
// "/usr/", so it is restricted. "/home/me/usrdata/" contains "/usr" but not "/usr/", so it is not.
TEST(IsRestrictedDirectoryTest, SubstringOfTheDirectoryPartIgnoringCase)
{
    // These are writable arrays because the list is an array of char *, not of const char *.
    char usr[] = "/usr/", etc[] = "/etc/", program[] = "/opt/KV480pc/";
    // The nullptr entry ends the list, so the function needs no count.
    char *list[] = {usr, etc, program, nullptr};
    struct Case {
        const char *path;
        int restricted;
    } cases[] = {
        {"/usr/share/log.txt", 1},
        {"/USR/local/log.txt", 1},
        {"/etc/log.txt", 1},
        {"/opt/kv480pc/Logs/log.txt", 1},
        {"/home/me/backup/usr/log.txt", 1}, // anywhere in the directory part
        {"/home/me/log.txt", 0},
        {"/home/me/usrdata/log.txt", 0},
        {"/usr", 0},                        // the directory part is "/"
        {"log.txt", 0},                     // no directory part
    };
    // Streaming the path names the case that failed.
    for (const Case &c : cases)
        EXPECT_EQ(c.restricted, isRestrictedDirectory(c.path, list)) << c.path;
    // A list holding only the terminator restricts nothing.
    char *empty[] = {nullptr};
    EXPECT_EQ(0, isRestrictedDirectory("/usr/x", empty));
    // A null path or a null list is rejected with std::invalid_argument instead of giving 0.
    EXPECT_THROW(isRestrictedDirectory(nullptr, list), std::invalid_argument);
    EXPECT_THROW(isRestrictedDirectory("/x", nullptr), std::invalid_argument);
}

// Links are resolved before the comparison. This covers linked folders, relative links, a link
// with ".." after it, a file that is itself a link to a missing target, and folders that do not
// exist yet.
TEST(IsRestrictedDirectoryTest, LinksAreFollowedToWhereTheyLead)
{
    // The temporary folder and everything in it is removed when temp leaves scope.
    QTemporaryDir temp;
    const std::string t = temp.path().toStdString() + "/";
    namespace fs = std::filesystem;
    fs::create_directories(t + "prog");
    fs::create_directories(t + "plain");
    fs::create_symlink("/etc", t + "toEtc");
    fs::create_symlink(t + "prog", t + "toProg");
    // A relative target is resolved against the link's own folder, so toPlain leads to t/plain.
    fs::create_symlink("plain", t + "toPlain");
    // This link dangles: the test must not create its target, yet the path still counts as
    // restricted.
    fs::create_symlink("/etc/kv480pc-never-written.log", t + "plain/link.log");
    // The string is named so its buffer outlives list. data() gives the char * that the list
    // holds.
    std::string program = t + "prog/";
    char etc[] = "/etc/";
    char *list[] = {etc, program.data(), nullptr};
    struct Case {
        std::string path;
        int restricted;
    } cases[] = {
        {t + "toEtc/x.log", 1},     // a folder that is a link into a system folder
        {t + "toProg/x.log", 1},    // a link into the program's folder
        {t + "plain/link.log", 1},  // the file itself a link, its target not there yet
        {t + "plain/../toEtc/x.log", 1},
        {t + "plain/x.log", 0},
        {t + "toPlain/x.log", 0},
        {t + "plain/new/x.log", 0}, // a folder not made yet
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.restricted, isRestrictedDirectory(c.path.c_str(), list)) << c.path;
}

// Each test starts with a fresh main window. The form pointer is taken only after makeWindow, and
// the ASSERT stops the test if no form was made.
class ErrorFormTest : public HostTest {
protected:
    void SetUp() override
    {
        HostTest::SetUp();
        makeWindow();
        form = errorForm;
        ASSERT_NE(nullptr, form);
    }
    TerrorForm *form = nullptr;
};

// addError returns 0. reportError returns 1 and sets hostInfo.errorFlag. The lines are shown
// joined by "\n", and Clear empties the list.
TEST_F(ErrorFormTest, AddErrorAppendsLinesAndSetsTheFlag)
{
    EXPECT_EQ(" Error Log", form->windowTitle().toStdString());
    EXPECT_EQ("Copy to\nClipboard", form->btnCopy->text().toStdString());
    EXPECT_EQ(0, form->addError("one"));
    // The flag is reset first so the next check proves that reportError set it.
    hostInfo.errorFlag = 0;
    EXPECT_EQ(1, reportError("two"));
    EXPECT_EQ(1, hostInfo.errorFlag);
    EXPECT_EQ("one\ntwo", form->errList->toPlainText().toStdString());
    form->btnClear->click();
    EXPECT_EQ("", form->errList->toPlainText().toStdString());
}

// The dialog script answers three file choices in turn. The first two, /etc and a file under
// path(), are each refused with the warning box, and the dialog comes back. Only the third is
// written.
TEST_F(ErrorFormTest, SaveRefusesARestrictedDirectoryAndAsksAgain)
{
    QTemporaryDir elsewhere;
    const std::string target = elsewhere.path().toStdString() + "/saved.log";
    reportError("Could not load Module x");
    reportError("second line");
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", chooseFile("/etc/kv480pc.log"))
        .expect("QFileDialog", chooseFile(path("in-program-dir.log")))
        .expect("QFileDialog", chooseFile(target));
    kvtest::MessageBoxScript boxes;
    boxes.expect(kRestrictedText, "Saving Error", kv::MB_ICONWARNING)
        .expect(kRestrictedText, "Saving Error", kv::MB_ICONWARNING);
    form->btnSave->click();
    EXPECT_FALSE(QFile::exists("/etc/kv480pc.log"));
    EXPECT_FALSE(exists("in-program-dir.log"));
    QFile saved(QString::fromStdString(target));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // On disk every line ends in "\r\n", the last one included, although the list shows the lines
    // joined by "\n".
    EXPECT_EQ("Could not load Module x\r\nsecond line\r\n", saved.readAll().toStdString());
}

TEST_F(ErrorFormTest, SaveThatCannotCreateTheFileReportsASaveError)
{
    // A directory where the file should be: the file cannot be created.
    QTemporaryDir elsewhere;
    // A folder under the chosen name means the file cannot be opened for writing, so the stop box
    // must appear.
    ASSERT_TRUE(QDir(elsewhere.path()).mkdir("x.log"));
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", chooseFile(elsewhere.path().toStdString() + "/x.log"));
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while saving the file.\rPlease attempt to re-save.", "Save Error",
                 kv::MB_ICONSTOP);
    form->btnSave->click();
}

// The old file is 3000 bytes. The new log is 20 lines of 23 characters plus "\r\n", which is 500
// bytes, so it cannot be written under a 100-byte limit. The old contents must survive the
// failure.
TEST_F(ErrorFormTest, SaveThatFailsToWriteKeepsThePreviousFileAndReportsASaveError)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + "/saved.log";
    const QByteArray previous(3000, 'p');
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(previous);
    }
    for (int i = 0; i < 20; ++i)
        reportError("Could not load Module x");
    // No file longer than 100 bytes may be written meanwhile: the new log does not fit.
    kvtest::ModalScript dialogs;
    dialogs.expect("QFileDialog", chooseFile(target.toStdString()));
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while saving the file.\rPlease attempt to re-save.", "Save Error",
                 kv::MB_ICONSTOP);
    {
        // The limit is scoped to the click. The ASSERT stops the test if the limit could not be
        // put in place, rather than letting it pass for the wrong reason.
        kvtest::FileSizeLimit limit(100);
        ASSERT_TRUE(limit.active());
        form->btnSave->click();
    }
    // Exactly one file dialog appears, so a write failure does not ask for a new name.
    EXPECT_EQ(1u, dialogs.shown().size());
    EXPECT_TRUE(boxes.complete()) << "the save error box came";
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll() == previous);
    // Only saved.log remains, hidden files included, so nothing written along the way is left
    // behind.
    EXPECT_EQ(QStringList {"saved.log"}, QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden));
}

TEST_F(ErrorFormTest, CancelledSaveWritesNothing)
{
    kvtest::ModalScript dialogs;
    // No message box is scripted, so the cancel must raise none.
    dialogs.expectResult("QFileDialog", kv::mrCancel);
    form->btnSave->click();
}

// An empty log leaves the clipboard as it was. Otherwise the lines go onto the clipboard joined by
// "\n".
TEST_F(ErrorFormTest, CopyPutsTheLinesOnTheClipboardAndDoesNothingWhenEmpty)
{
    kv::setClipboardText("before");
    form->btnCopy->click();
    EXPECT_EQ("before", kv::clipboardText());
    reportError("line one");
    reportError("line two");
    form->btnCopy->click();
    EXPECT_EQ("line one\nline two", kv::clipboardText());
}

TEST_F(ErrorFormTest, PrintRepeatsThePageHeaderOnEveryPage)
{
    // A page of 1400 units holds the title, the header, an empty line and six lines of 113 units.
    auto installed = RecordingPrinter::install(4800, 1400);
    RecordingPrinter &printer = installed->printer();
    for (int i = 1; i <= 12; ++i)
        reportError(("line " + std::to_string(i)).c_str());
    kvtest::ModalScript dialogs;
    dialogs.expectResult("QPrintDialog", kv::mrOk);
    form->btnPrint->click();

    const auto &pages = printer.pages();
    ASSERT_EQ(2u, pages.size());
    const int body = RecordingPrinter::textHeight(10) + 10 + 20;
    const int title = RecordingPrinter::textHeight(14) + 10 + 20;
    const auto &first = pages[0].texts;
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ("KV480pc Error Log", first[0].text);
    EXPECT_EQ((kv::PrintFont{"Arial", 14, 0}), first[0].font);
    EXPECT_EQ(200, first[0].x);
    EXPECT_EQ(200, first[0].y);
    EXPECT_EQ("(Page 1)", first[1].text);
    EXPECT_EQ((kv::PrintFont{"Arial", 10, 0}), first[1].font);
    EXPECT_EQ(200 + title, first[1].y);
    EXPECT_EQ("", first[2].text);
    EXPECT_EQ("line 1", first[3].text);
    EXPECT_EQ(200 + title + 2 * body, first[3].y);
    EXPECT_EQ(200 + title + 3 * body, first[3].clipBottom);
    EXPECT_EQ(200 + printer.Canvas().TextWidth("line 1"), first[3].clipRight);

    const auto &second = pages[1].texts;
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ("(Page 2)", second[0].text);
    EXPECT_EQ(200, second[0].y);
    EXPECT_EQ("", second[1].text);
    // Lines are gathered from all pages by their prefix so the test can check that none of the 12
    // was lost or repeated across the page break.
    std::vector<std::string> lines;
    for (const auto &page : pages)
        for (const auto &t : page.texts)
            if (t.text.rfind("line ", 0) == 0)
                lines.push_back(t.text);
    ASSERT_EQ(12u, lines.size());
    EXPECT_EQ("line 12", lines.back());
    // Both pages belong to a single print job.
    EXPECT_EQ(1, printer.jobsEnded());
}

TEST_F(ErrorFormTest, CancelInThePrintDialogPrintsNothing)
{
    auto installed = RecordingPrinter::install();
    RecordingPrinter &printer = installed->printer();
    reportError("line");
    kvtest::ModalScript dialogs;
    // Cancelling the print dialog must not begin a document.
    dialogs.expectResult("QPrintDialog", kv::mrCancel);
    form->btnPrint->click();
    EXPECT_EQ(0, printer.jobsBegun());
}

TEST_F(ErrorFormTest, PrinterFailureIsReportedAndTheJobAborted)
{
    auto installed = RecordingPrinter::install();
    RecordingPrinter &printer = installed->printer();
    // When starting the document fails, the error box is shown, the job is aborted and no page is
    // kept.
    printer.failBeginDoc = true;
    kvtest::ModalScript dialogs;
    dialogs.expectResult("QPrintDialog", kv::mrOk);
    kvtest::MessageBoxScript boxes;
    boxes.expect("An error occurred while printing.\rPrinting operation has been cancelled.", "Printer Error",
                 kv::MB_ICONSTOP);
    form->btnPrint->click();
    EXPECT_TRUE(printer.Aborted());
    EXPECT_TRUE(printer.pages().empty());
}

} // namespace
