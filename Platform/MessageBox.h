#pragma once
// Message boxes with Win32-style flags (buttons, icon, modality) and results (IDOK, IDYES, ...), the
// words the system's code is written in.
//
// messageBox() may be called from any thread: a call from a worker is carried to the GUI thread and
// the worker waits for the answer. Tests replace the real box with a script (setMessageBoxHandler).

#include <functional>
#include <string>
#include <string_view>

namespace kv {

enum MessageBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_TYPEMASK = 0xF,
    MB_ICONSTOP = 0x10,
    MB_ICONERROR = 0x10,
    MB_ICONHAND = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONASTERISK = 0x40,
    MB_ICONMASK = 0xF0,
    MB_DEFBUTTON2 = 0x100,
    MB_APPLMODAL = 0x0,
    MB_SYSTEMMODAL = 0x1000,
    MB_TASKMODAL = 0x2000,
};

enum MessageBoxResult : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxCall {
    std::string text;    // exactly as the caller wrote it, \r and \n included
    std::string caption;
    unsigned flags = 0;

    unsigned icon() const { return flags & MB_ICONMASK; }
    unsigned buttons() const { return flags & MB_TYPEMASK; }
};

using MessageBoxHandler = std::function<int(const MessageBoxCall &)>;

// Shows the box and returns the button pressed (IDOK, IDYES, ...). Text and caption are
// Windows-1252 bytes.
int messageBox(std::string_view text, std::string_view caption, unsigned flags);

// The class library's ShowMessage: an OK box captioned with the application title.
void showMessage(std::string_view text);

// Installs a handler in place of the real box (it runs on the GUI thread) and returns the previous
// one. An empty handler restores the real box.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The display form of a message text: CR LF and lone CR become line feeds.
std::string displayText(std::string_view text);

} // namespace kv
