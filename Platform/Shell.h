#pragma once
// Opening help and web links with the desktop's handler, in place of the shell's "open" verb and of
// HTML Help. Tests install a hook that records the calls instead of opening anything; a hook that
// answers false stands for a desktop that could not open the target.
//
// Compiled help files cannot be shown here, so the program ships one HTML page for each help file
// and topic its windows ask for: the topic "stepplan.html" of "STEPPLAN.CHM" is the page
// "Help/Stepplan/stepplan.html" of the program directory, and a help file opened whole is its folder's
// "index.html". Names match whatever their case, as every path of the program does.

#include "Platform/Export.h"

#include <functional>
#include <string>
#include <string_view>

namespace kv {

enum ShowCommand : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_RESTORE = 9 };

struct ShellCall {
    enum Kind { ShellOpen, HtmlHelp, HtmlHelpCloseAll };
    Kind kind = ShellOpen;
    std::string target; // a file (in its Linux form) or a link, as it was handed over
    std::string topic;  // HtmlHelp only: the topic page inside the help file
    std::string page;   // the help page shown in place of a help file and topic; empty for anything else
    int showCommand = SW_SHOWNORMAL;
};

// Returns true when the call was handed to a handler.
using ShellHook = std::function<bool(const ShellCall &)>;

// The page that stands for a topic of a help file (Windows or Linux form, with or without folders):
// "Help/<file name without its extension>/<topic>" in the program directory, its start page
// "index.html" when the topic is empty.
KV_EXPORT std::string helpPage(std::string_view helpFile, std::string_view topic = {});

// Opens a file (Windows or Linux form; a relative one from the current directory) or a URL with the
// desktop's handler; a help file ("*.chm") opens its start page. Returns false when nothing could
// open it. Whatever cannot be opened is named in a box: a missing file or page, no desktop handler,
// or a handler that finds no program for the file (that box comes when the handler has ended).
KV_EXPORT bool shellOpen(std::string_view target, int showCommand = SW_SHOWNORMAL);

// Shows the page of a topic of a help file (helpPage), with the boxes of shellOpen naming the page.
KV_EXPORT bool htmlHelp(std::string_view helpFile, std::string_view topic = {});

// Closes the help windows this process opened. The desktop's viewers belong to other processes, so
// there is nothing to close; the call is kept for tests and for symmetry with htmlHelp.
KV_EXPORT void htmlHelpCloseAll();

// Installs a hook in place of the desktop and returns the previous one; an empty hook restores it.
KV_EXPORT ShellHook setShellHook(ShellHook hook);

} // namespace kv
