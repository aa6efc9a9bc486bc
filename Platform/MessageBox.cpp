/*
 * Shows Win32-style message boxes through Qt from any thread. messageBox packages text, caption
 * and flags and crosses to the GUI thread with runOnGuiThread. There it either passes the call to
 * the installed handler or builds a real QMessageBox, whose icon, buttons and default button come
 * from the flag masks, and runs it as a registered modal loop. The handler is copied out under its
 * mutex before it runs, so a handler may itself call setMessageBoxHandler without deadlocking.
 */
#include "Platform/MessageBox.h"

#include "Platform/AnsiText.h"
#include "Platform/GuiThread.h"
#include "Platform/Modal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <mutex>

namespace kv {
namespace {

std::mutex handlerMutex;
MessageBoxHandler &currentHandler()
{
    static MessageBoxHandler handler;
    return handler;
}

// Flag values outside the four known icons, 0 included, give no icon.
QMessageBox::Icon qtIcon(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int showRealBox(const MessageBoxCall &call)
{
    QMessageBox box(qtIcon(call.flags), fromAnsi(call.caption), fromAnsi(displayText(call.text)));
    struct Choice { int id; QMessageBox::StandardButton button; };
    std::vector<Choice> choices;
    // Any type not listed, MB_OK included, gets a lone OK button.
    switch (call.flags & MB_TYPEMASK) {
    case MB_OKCANCEL: choices = {{IDOK, QMessageBox::Ok}, {IDCANCEL, QMessageBox::Cancel}}; break;
    case MB_YESNOCANCEL:
        choices = {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}, {IDCANCEL, QMessageBox::Cancel}};
        break;
    case MB_YESNO: choices = {{IDYES, QMessageBox::Yes}, {IDNO, QMessageBox::No}}; break;
    default: choices = {{IDOK, QMessageBox::Ok}}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const Choice &c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    // MB_DEFBUTTON2 picks the second choice only when there is one: MB_OKCANCEL with it defaults
    // to Cancel, while MB_OK with it stays on OK.
    const size_t defaultIndex = (call.flags & MB_DEFBUTTON2) && choices.size() > 1 ? 1 : 0;
    box.setDefaultButton(choices[defaultIndex].button);
    runModalLoop(box);
    // The clicked button is mapped back to its ID through the same table, so the result always
    // names a button that was shown.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const Choice &c : choices)
        if (c.button == clicked)
            return c.id;
    // Closed without a button: what Escape gives on Windows.
    return (call.flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
}

} // namespace

std::string displayText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Example: "a\r\nb\rc" becomes "a\nb\nc". The \n of a CR LF pair is skipped so that it adds no
    // blank line.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

int messageBox(std::string_view text, std::string_view caption, unsigned flags)
{
    const MessageBoxCall call{std::string(text), std::string(caption), flags};
    int result = IDCANCEL;
    runOnGuiThread([&] {
        MessageBoxHandler handler;
        {
            std::lock_guard lock(handlerMutex);
            handler = currentHandler();
        }
        result = handler ? handler(call) : showRealBox(call);
    });
    return result;
}

void showMessage(std::string_view text)
{
    // Without an application object the caption is empty.
    const std::string title = qApp ? toAnsi(QApplication::applicationName()) : std::string();
    messageBox(text, title, MB_OK);
}

void showException(std::string_view text)
{
    const std::string title = qApp ? toAnsi(QApplication::applicationName()) : std::string();
    messageBox(text, title, MB_OK | MB_ICONSTOP);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(handlerMutex);
    // The new handler is swapped in under the lock; a box that is already running keeps the copy
    // it took.
    MessageBoxHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace kv
