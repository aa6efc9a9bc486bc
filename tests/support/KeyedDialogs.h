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
//     dialogs.expect("Communication Settings")                // Return: Connect
//            .expect("Transfer Progress", Qt::Key_unknown)    // left to run
//            .expect("Error");                                // Return: OK, as it appears
//     frame->btnDownload->click();
//     EXPECT_EQ(expectedOrder, dialogs.events());           // "+Error", "-Error", ...

#include <QObject>
#include <Qt>
#include <functional>
#include <string>
#include <vector>

#include "Platform/MessageBox.h"
#include "Platform/Modal.h"

class QWidget;

namespace kvtest {

class KeyedDialogs : public QObject {
public:
    KeyedDialogs();
    ~KeyedDialogs() override;
    KeyedDialogs(const KeyedDialogs &) = delete;
    KeyedDialogs &operator=(const KeyedDialogs &) = delete;

    // A key for an open window: the one titled window, or with an empty title the one that has
    // just appeared. A key for the window beneath it models one that lands there instead.
    struct Press {
        std::string window;
        Qt::Key key;
    };

    // The next window shown is titled title; key is posted to it as it is shown (Qt::Key_unknown:
    // no key).
    KeyedDialogs &expect(std::string title, Qt::Key key = Qt::Key_Return);
    // The same with any keys, posted in order as the window is shown.
    KeyedDialogs &expect(std::string title, std::vector<Press> presses);

    // What happened to the top-level dialogs, in order: "+title" when shown, "-title" when hidden.
    const std::vector<std::string> &events() const { return events_; }
    // The message boxes shown, each as caption + "|" + text as displayed.
    const std::vector<std::string> &boxes() const { return boxes_; }
    // Checks now that every expected window has come; the destructor does the same.
    void verify();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Expected {
        std::string title;
        std::vector<Press> presses;
    };
    void shown(QWidget &window);

    std::vector<Expected> expected_;
    std::vector<std::string> events_;
    std::vector<std::string> boxes_;
    std::size_t next_ = 0;
    bool verified_ = false;
    kv::MessageBoxHandler previousBoxes_;
    kv::ModalHandler previousDialogs_;
};

} // namespace kvtest
