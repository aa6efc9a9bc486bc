#pragma once
// The real modal loops, each dialog and message box answered by a key posted the moment it is
// shown, as a user's fast key reaches it.
//
// While alive it turns the message box and modal scripts off: every box is a real QMessageBox and
// every dialog runs its own exec() on the offscreen platform, nested as they nest in use. Windows
// must come in the order expected, each named by its title (a box's caption); one that was not
// expected fails the test and is closed with Escape, so that nothing waits for it.
//
//     kvtest::KeyedDialogs dialogs;
//     dialogs.expect({KeyedDialogs::returned("Communication Settings"),   // Connect
//                     KeyedDialogs::leftAlone("Transfer Progress"),
//                     KeyedDialogs::returned("Error")});                  // OK, as it appears
//     frame->btnDownload->click();
//     EXPECT_EQ(expectedOrder, dialogs.events());  // "+Transfer Progress", "+Error", "-Error", ...

#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

#include <QObject>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kvtest {

class KeyedDialogs : public QObject {
public:
    using Events = std::vector<std::string>;

    // A key for an open window: the one titled window, or with an empty title the one that has
    // just appeared. A key for the window beneath it models one that lands there instead.
    struct Press {
        std::string window;
        Qt::Key key;
    };
    // A window as it is expected: its title and the keys posted, in order, as it appears.
    struct Window {
        std::string title;
        std::vector<Press> presses;
    };
    // Answered by Return (its default button) or Escape as it appears, or left alone.
    static Window returned(std::string title) { return {std::move(title), {{std::string(), Qt::Key_Return}}}; }
    static Window escaped(std::string title) { return {std::move(title), {{std::string(), Qt::Key_Escape}}}; }
    static Window leftAlone(std::string title) { return {std::move(title), {}}; }
    // A Return meant for the window that appears lands on the window beneath it first (its default
    // button, Cancel in a progress dialog); the window itself has its own Return right after.
    static Window returnedAlsoBeneath(std::string title, std::string beneath)
    {
        return {std::move(title), {{std::move(beneath), Qt::Key_Return}, {std::string(), Qt::Key_Return}}};
    }

    KeyedDialogs();
    ~KeyedDialogs() override;
    KeyedDialogs(const KeyedDialogs &) = delete;
    KeyedDialogs &operator=(const KeyedDialogs &) = delete;

    KeyedDialogs &expect(const std::vector<Window> &windows);

    struct Outcome {
        Events events;
        Events boxes;
    };
    // Runs action with the windows expected in order and gives what happened to them.
    static Outcome run(const std::vector<Window> &windows, const std::function<void()> &action);

    // What happened to the top-level dialogs, in order: "+title" when shown, "-title" when hidden.
    const Events &events() const { return events_; }
    // The message boxes shown, each as caption + "|" + text as displayed.
    const Events &boxes() const { return boxes_; }
    // Checks now that every expected window has come; the destructor does the same.
    void verify();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void shown(QWidget &window);

    std::vector<Window> expected_;
    Events events_;
    Events boxes_;
    std::size_t next_ = 0;
    bool verified_ = false;
    kv::MessageBoxHandler previousBoxes_;
    kv::ModalHandler previousDialogs_;
};

// The windows of every transfer, as events() and boxes() name them.
namespace transferwindows {
inline constexpr char Settings[] = "Communication Settings";
inline constexpr char Progress[] = "Transfer Progress";
inline constexpr char TimeoutBox[] = "Error|Timeout Error.\nOperation Canceled.";
inline constexpr char CancelledBox[] = "Error|Operation Cancelled.";
} // namespace transferwindows

// Makes the communication settings dialog open on Ethernet at address ("127.6.1.2"), so that
// Return as it appears connects there: the [COMM] choice of "KV480pc.ini" in the program directory.
void chooseEthernet(const std::string &address);

} // namespace kvtest
