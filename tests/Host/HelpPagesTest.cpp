// Every Help button of every window, pressed in the real program with every built plug-in loaded:
// each must open a page of the program's Help folder that says what the window is for, what its
// buttons do, what it sends and fetches, and which files it keeps. The source tree is searched for
// the help files and topics the code names, so that a Help button the walk does not reach cannot go
// unnoticed, and every page the program ships must be one that a Help button opens.

#include "Host/TfrHome.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Shell.h"
#include "tests/support/PluginHostFixture.h"
#include "tests/support/ShellRecorder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int PluginCount = 11;

// The buttons of a plug-in's frame that open a window with Help of its own, by object name. Each
// opens its window on what the frame shows when it comes up.
const std::map<QString, std::vector<const char *>> Openers = {
    {"Autosequence\nEditor", {"BtnIPEdit", "BtnInstEd"}},
    {"Test Procedure\nEditor", {"BtnTPEdit", "BtnInstEd"}},
    {"Safety AutoSeq.\nEditor", {}},
    {"Safety Limits Editor", {}},
    {"Test Report\nGenerator", {"BtnOpen"}},
    {"Equipment Record\nEditor", {}},
    {"Importbridge", {}},
    {"Perfuva\nAutosequence\nEditor", {"tbEditAutoSeq", "tbEditTable"}},
    {"Defira\nAutosequence\nEditor", {"tbEditAutoSeq", "tbEditTable"}},
    {"Saturix\nAutosequence\nEditor", {"tbEditAutoSeq", "tbEditTestTable"}},
    {"ECG AutoSeq.\nEditor", {}},
};

// The headings every page carries, by their anchors.
const char *const Sections[] = {"purpose", "buttons", "transfers", "files"};

// What a user takes for Help: the caption, or the hint of a button that shows only a picture.
bool isHelp(QString caption)
{
    return caption.remove('&') == "Help";
}

bool isHelp(const QAbstractButton &button)
{
    return isHelp(button.text()) || (button.text().isEmpty() && isHelp(button.toolTip()));
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The pages of a Help folder, relative to it.
std::set<std::string> pagesIn(const QString &folder)
{
    std::set<std::string> pages;
    QDirIterator it(folder, {"*.html"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages.insert(QDir(folder).relativeFilePath(it.next()).toStdString());
    return pages;
}

class HelpPagesTest : public kvtest::PluginHostTest {
protected:
    void SetUp() override
    {
        PluginHostTest::SetUp();
        for (const char *name : {"Stepplan", "Procplan", "Guardplan", "Limitplan", "Reportloom", "Assetbook",
                                 "Importbridge", "Perfuvaplan", "Defiraplan", "Saturixplan", "Cardioplan"})
            installPlugin(name);
        installShippedData({"*"});
        copyFolder(QString::fromStdString(kvtest::programDirPath("Help")), QString::fromStdString(path("Help")));
        writeFile("saved-report.txt", "KV480 TEST REPORT\r\n");

        // The walk looks at Help, not at what the windows say about the fixture's data: every box is
        // answered with its safe choice.
        previousBoxes_ = kv::setMessageBoxHandler([](const kv::MessageBoxCall &box) {
            switch (box.buttons()) {
            case kv::MB_YESNO: return static_cast<int>(kv::IDNO);
            case kv::MB_YESNOCANCEL:
            case kv::MB_OKCANCEL: return static_cast<int>(kv::IDCANCEL);
            default: return static_cast<int>(kv::IDOK);
            }
        });
        // A dialog is shown, pressed for Help and cancelled; the report viewer's file dialog picks the
        // saved report.
        previousModal_ = kv::setModalHandler([this](QDialog &dialog) {
            if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                files->selectFile(QString::fromStdString(path("saved-report.txt")));
                return static_cast<int>(kv::mrOk);
            }
            dialog.show();
            QApplication::processEvents();
            EXPECT_GT(pressHelp(dialog), 0) << "no Help in the dialog " << dialog.metaObject()->className();
            dialog.hide();
            return static_cast<int>(kv::mrCancel);
        });
    }

    void TearDown() override
    {
        PluginHostTest::TearDown();
        kv::setModalHandler(previousModal_);
        kv::setMessageBoxHandler(previousBoxes_);
    }

    static void copyFolder(const QString &from, const QString &to)
    {
        ASSERT_TRUE(QFileInfo(from).isDir()) << "the help pages were not built into " << from.toStdString();
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target = to + "/" + QDir(from).relativeFilePath(file);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
            ASSERT_TRUE(QFile::copy(file, target)) << file.toStdString();
        }
    }

    // Presses what a user sees as Help in a window: its enabled buttons captioned or hinted "Help"
    // that are not hidden, and the "Help" commands of its menu bars. Returns how many were pressed.
    static int pressHelp(QWidget &window)
    {
        int pressed = 0;
        for (QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
            if (isHelp(*button) && button->isVisibleTo(&window) && button->isEnabled()) {
                button->click();
                ++pressed;
            }
        }
        for (QMenuBar *bar : window.findChildren<QMenuBar *>()) {
            for (QAction *action : bar->findChildren<QAction *>()) {
                if (isHelp(action->text()) && !action->menu() && action->isEnabled()) {
                    action->trigger();
                    ++pressed;
                }
            }
        }
        return pressed;
    }

    // Presses Help in every top-level window that came up since the last look: a plug-in's own
    // windows beside the main window, such as a report viewer or the import window.
    void pressHelpInNewWindows()
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == window.get() || !top->isVisible() || seenWindows_.contains(top))
                continue;
            seenWindows_.insert(top);
            EXPECT_GT(pressHelp(*top), 0) << "no Help in the window " << top->metaObject()->className();
        }
    }

    // Walks every window: the home screen, then each plug-in's frame, the windows it opens beside
    // the main window and the dialogs its openers bring up.
    void walk()
    {
        startHost();
        for (QWidget *top : QApplication::topLevelWidgets())
            seenWindows_.insert(top);
        EXPECT_EQ(2, pressHelp(*window)) << "the home screen's Help button and the Help menu's command";

        int plugins = 0;
        for (QPushButton *button : window->frmHome->findChildren<QPushButton *>()) {
            Tkv480Frame *frame = TfrHome::frameOf(button);
            if (!frame)
                continue;
            ++plugins;
            const QString caption = button->text();
            SCOPED_TRACE(caption.toStdString());
            const auto openers = Openers.find(caption);
            ASSERT_NE(Openers.end(), openers) << "a plug-in the walk does not know";
            button->click();
            ASSERT_TRUE(frame->isVisible());
            EXPECT_GT(pressHelp(*frame), 0) << "no Help on the frame";
            pressHelpInNewWindows();
            for (const char *opener : openers->second) {
                auto *open = frame->findChild<QAbstractButton *>(opener);
                ASSERT_NE(nullptr, open) << opener;
                ASSERT_TRUE(open->isEnabled()) << opener;
                const std::size_t opened = desktop_.calls().size();
                open->click();
                pressHelpInNewWindows();
                EXPECT_GT(desktop_.calls().size(), opened) << opener << " opened no window with Help";
            }
            frame->hide();
            window->frmHome->show();
        }
        EXPECT_EQ(PluginCount, plugins);
    }

    kvtest::ShellRecorder desktop_;

private:
    kv::MessageBoxHandler previousBoxes_;
    kv::ModalHandler previousModal_;
    QSet<QWidget *> seenWindows_;
};

// The help files and topics the code names: the quoted "*.chm" and "*.html" of the program's
// sources, in lower case.
void namedInTheSources(std::set<std::string> &helpFiles, std::set<std::string> &topics)
{
    const QString source = QString::fromLocal8Bit(std::getenv("KV_SOURCE_DIR"));
    const QRegularExpression quoted(R"re("([^"\\/]+)\.(chm|html)")re", QRegularExpression::CaseInsensitiveOption);
    for (const char *folder : {"Host", "Plugins", "INSTR", "PluginComponents", "Components", "TInstrPanel"}) {
        QDirIterator it(source + "/" + folder, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString text = readText(it.next());
            for (const QRegularExpressionMatch &match : quoted.globalMatch(text)) {
                const std::string name = match.captured(1).toLower().toStdString();
                (match.captured(2).toLower() == "chm" ? helpFiles : topics).insert(name);
            }
        }
    }
}

TEST_F(HelpPagesTest, EveryHelpButtonOfEveryWindowOpensAPageThatAnswers)
{
    walk();
    ASSERT_FALSE(HasFatalFailure());

    const QString helpFolder = QString::fromStdString(path("Help"));
    std::set<std::string> opened;
    std::set<std::string> walkedFiles;
    std::set<std::string> walkedTopics;
    for (const kv::ShellCall &call : desktop_.calls()) {
        if (call.kind == kv::ShellCall::HtmlHelpCloseAll)
            continue;
        SCOPED_TRACE(call.target + " " + call.topic);
        ASSERT_FALSE(call.page.empty()) << "a Help button that opens no help page";
        const QString page = QString::fromStdString(call.page);
        ASSERT_TRUE(QFileInfo(page).isFile()) << "no page " << call.page;
        ASSERT_TRUE(page.startsWith(helpFolder)) << call.page;
        opened.insert(QDir(helpFolder).relativeFilePath(page).toStdString());
        const QString text = readText(page);
        for (const char *section : Sections)
            EXPECT_TRUE(text.contains(QString("id=\"%1\"").arg(section))) << call.page << " has no section " << section;
        walkedFiles.insert(QFileInfo(QString::fromStdString(call.target)).completeBaseName().toLower().toStdString());
        walkedTopics.insert(QFileInfo(page).completeBaseName().toLower().toStdString());
    }

    std::set<std::string> ofHelpFiles;
    for (const std::string &page : pagesIn(helpFolder))
        if (page.find('/') != std::string::npos)
            ofHelpFiles.insert(page);
    EXPECT_EQ(ofHelpFiles, opened) << "every page of a help file's folder is one that a Help button opens, and no other";

    std::set<std::string> namedFiles;
    std::set<std::string> namedTopics;
    namedInTheSources(namedFiles, namedTopics);
    ASSERT_FALSE(namedFiles.empty());
    for (const std::string &file : namedFiles)
        EXPECT_TRUE(walkedFiles.count(file)) << "no Help button the walk pressed opens the help file " << file;
    for (const std::string &topic : namedTopics)
        EXPECT_TRUE(walkedTopics.count(topic)) << "no Help button the walk pressed opens the topic " << topic;
}

// A page links only to what the Help folder holds: other pages and their sections, the style sheet
// and pictures. A page beside the help files' folders tells what several windows share, and some
// window's page links to it.
TEST(HelpPages, EveryLinkOfAPageLeadsToAFileOfTheHelpFolder)
{
    const QString folder = QString::fromStdString(kvtest::programDirPath("Help"));
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    const std::set<std::string> pages = pagesIn(folder);
    ASSERT_FALSE(pages.empty()) << "the help pages were not built into " << folder.toStdString();
    const QRegularExpression reference(R"re((?:href|src)="([^"#]*)(?:#([^"]*))?")re");
    std::set<std::string> linked;
    for (const std::string &page : pages) {
        const QString pagePath = folder + "/" + QString::fromStdString(page);
        const QString text = readText(pagePath);
        EXPECT_TRUE(text.contains("style.css")) << page << " is not read";
        const QDir pageDir = QFileInfo(pagePath).dir();
        for (const QRegularExpressionMatch &match : reference.globalMatch(text)) {
            const QString target = match.captured(1);
            EXPECT_FALSE(target.contains(':')) << page << " leaves the Help folder: " << target.toStdString();
            const QString resolved =
                target.isEmpty() ? QFileInfo(pagePath).canonicalFilePath() : QFileInfo(pageDir.filePath(target)).canonicalFilePath();
            if (resolved.isEmpty() || !resolved.startsWith(canonicalFolder)) {
                ADD_FAILURE() << page << " links to a missing " << target.toStdString();
                continue;
            }
            if (resolved != QFileInfo(pagePath).canonicalFilePath())
                linked.insert(QDir(canonicalFolder).relativeFilePath(resolved).toStdString());
            const QString section = match.captured(2);
            if (!section.isEmpty()) {
                EXPECT_TRUE(readText(resolved).contains(QString("id=\"%1\"").arg(section)))
                    << page << " links to a missing section " << target.toStdString() << "#" << section.toStdString();
            }
        }
    }
    for (const std::string &page : pages) {
        if (page.find('/') == std::string::npos) {
            EXPECT_TRUE(linked.count(page)) << "no page links to " << page;
        }
    }
}

} // namespace
