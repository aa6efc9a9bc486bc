#include "Platform/Shell.h"

#include "Platform/AnsiText.h"
#include "Platform/Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <mutex>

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

QUrl urlFor(const ShellCall &call)
{
    if (isLink(call.target))
        return QUrl(fromAnsi(call.target));
    QUrl url = QUrl::fromLocalFile(QFileInfo(fromAnsi(call.target)).absoluteFilePath());
    if (!call.topic.empty())
        url.setFragment(fromAnsi(call.topic));
    return url;
}

bool dispatch(const ShellCall &call)
{
    ShellHook hook;
    {
        std::lock_guard lock(hookMutex);
        hook = currentHook();
    }
    if (hook)
        return hook(call);
    if (call.kind == ShellCall::HtmlHelpCloseAll)
        return true;
    return QDesktopServices::openUrl(urlFor(call));
}

} // namespace

bool shellOpen(std::string_view target, int showCommand)
{
    ShellCall call;
    call.kind = ShellCall::ShellOpen;
    call.target = isLink(target) ? std::string(target) : winPath(target);
    call.showCommand = showCommand;
    return dispatch(call);
}

bool htmlHelp(std::string_view helpFile, std::string_view topic)
{
    ShellCall call;
    call.kind = ShellCall::HtmlHelp;
    call.target = winPath(helpFile);
    call.topic = std::string(topic);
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
