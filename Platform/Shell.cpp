#include "Platform/Shell.h"

#include "Platform/AnsiText.h"
#include "Platform/GuiThread.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <mutex>
#include <strings.h>

namespace kv {
namespace {

std::mutex hookMutex;
ShellHook &currentHook()
{
    static ShellHook hook;
    return hook;
}

bool isLink(std::string_view target)
{
    return target.find("://") != std::string_view::npos || target.rfind("mailto:", 0) == 0;
}

// Where the pages that stand for the compiled help files lie, and the page a help file opened whole
// starts at.
constexpr char HelpFolder[] = "Help/";
constexpr char HelpStartPage[] = "index.html";

bool isHelpFile(std::string_view target)
{
    constexpr std::string_view extension = ".chm";
    return !isLink(target) && target.size() > extension.size() &&
           ::strncasecmp(target.data() + target.size() - extension.size(), extension.data(), extension.size()) == 0;
}

// The desktop's handler for files and links: it finds the program registered for the file's type
// or the link's scheme and starts it.
constexpr char DesktopOpener[] = "xdg-open";

enum class Outcome { Opened, Missing, NoProgram };

// The user learns what could not be opened: a click on Help or on a link never does nothing.
void tellUser(const ShellCall &call, Outcome outcome)
{
    const bool help = !call.page.empty();
    const std::string what = help ? "the help page \"" + call.page + "\"" : "\"" + call.target + "\"";
    const std::string text = outcome == Outcome::Missing
                                 ? "Cannot open " + what + ".\nThe file does not exist."
                                 : "Cannot open " + what + ".\nThere is no program to open it.";
    messageBox(text, help ? "Help" : "Open", MB_ICONEXCLAMATION | MB_TASKMODAL);
}

// Starts the desktop's handler and watches it from the GUI thread: a handler that finds no program
// for the file ends with a failure status, which is reported to the user once it arrives.
bool startOpener(const QString &opener, const QString &argument, const ShellCall &call)
{
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({argument});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, call](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            tellUser(call, Outcome::NoProgram);
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

Outcome openWithDesktop(const ShellCall &call)
{
    if (call.kind == ShellCall::HtmlHelpCloseAll)
        return Outcome::Opened;
    const std::string &file = call.page.empty() ? call.target : call.page;
    const QString target = isLink(file) ? fromAnsi(file) : QFileInfo(fromAnsi(file)).absoluteFilePath();
    if (!isLink(file) && !QFileInfo(target).isFile())
        return Outcome::Missing;
    const QString opener = QStandardPaths::findExecutable(DesktopOpener);
    if (opener.isEmpty())
        return Outcome::NoProgram;
    bool started = false;
    runOnGuiThread([&] { started = startOpener(opener, target, call); });
    return started ? Outcome::Opened : Outcome::NoProgram;
}

bool dispatch(const ShellCall &call)
{
    ShellHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = currentHook();
    }
    const Outcome outcome = hook ? (hook(call) ? Outcome::Opened : Outcome::NoProgram) : openWithDesktop(call);
    if (outcome == Outcome::Opened)
        return true;
    tellUser(call, outcome);
    return false;
}

} // namespace

std::string helpPage(std::string_view helpFile, std::string_view topic)
{
    std::string_view name = helpFile.substr(helpFile.find_last_of("/\\") + 1);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos && dot > 0)
        name = name.substr(0, dot);
    return programPath(HelpFolder + std::string(name) + "/" + std::string(topic.empty() ? HelpStartPage : topic));
}

bool shellOpen(std::string_view target, int showCommand)
{
    ShellCall call;
    call.kind = ShellCall::ShellOpen;
    call.target = isLink(target) ? std::string(target) : winPath(target);
    if (isHelpFile(target))
        call.page = helpPage(target);
    call.showCommand = showCommand;
    return dispatch(call);
}

bool htmlHelp(std::string_view helpFile, std::string_view topic)
{
    ShellCall call;
    call.kind = ShellCall::HtmlHelp;
    call.target = winPath(helpFile);
    call.topic = std::string(topic);
    call.page = helpPage(helpFile, topic);
    return dispatch(call);
}

void htmlHelpCloseAll()
{
    ShellCall call;
    call.kind = ShellCall::HtmlHelpCloseAll;
    dispatch(call);
}

ShellHook setShellHook(ShellHook hook)
{
    std::lock_guard lock(hookMutex);
    ShellHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

} // namespace kv
