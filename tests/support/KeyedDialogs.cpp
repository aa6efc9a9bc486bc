/*
 * Answers real dialogs with keys. An application-wide event filter sees each top-level dialog
 * shown or hidden, records it, checks it against the next expected window and posts the keys
 * scripted for it. For the object's lifetime the message box and modal handlers are set empty, so
 * real boxes and exec() loops run, and the previous handlers come back in the destructor.
 * Expectations are consumed in order through next_, and verify reports any never reached.
 */
#include "tests/support/KeyedDialogs.h"

#include "Platform/Paths.h"
#include "Platform/TIniFile.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStringList>
#include <gtest/gtest.h>

namespace kvtest {
namespace {

QDialog *topLevelDialog(QObject *object)
{
    auto *dialog = qobject_cast<QDialog *>(object);
    // Only windows count, so a QDialog embedded as a child widget is ignored.
    return dialog && dialog->isWindow() ? dialog : nullptr;
}

QWidget *openWindow(const std::string &title)
{
    // Matches visible top-level widgets by exact title. If two share a title, the first in Qt's
    // list wins.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle().toStdString() == title)
            return w;
    return nullptr;
}

// Posted, not sent: the key arrives through the event queue of whatever modal loop runs then, as
// a key from the window system would.
void postKey(QWidget &window, Qt::Key key)
{
    QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
}

} // namespace

KeyedDialogs::KeyedDialogs()
{
    // The handlers in place are kept so the destructor can restore an enclosing script's handler
    // or the test-wide failing one.
    previousBoxes_ = kv::setMessageBoxHandler({});
    previousDialogs_ = kv::setModalHandler({});
    qApp->installEventFilter(this);
}

KeyedDialogs::~KeyedDialogs()
{
    qApp->removeEventFilter(this);
    kv::setMessageBoxHandler(std::move(previousBoxes_));
    kv::setModalHandler(std::move(previousDialogs_));
    // run() has already called verify, so each missing window is reported once.
    if (!verified_)
        verify();
}

KeyedDialogs &KeyedDialogs::expect(const std::vector<Window> &windows)
{
    expected_.insert(expected_.end(), windows.begin(), windows.end());
    return *this;
}

KeyedDialogs::Outcome KeyedDialogs::run(const std::vector<Window> &windows, const std::function<void()> &action)
{
    KeyedDialogs dialogs;
    dialogs.expect(windows);
    action();
    dialogs.verify();
    return {dialogs.events(), dialogs.boxes()};
}

void KeyedDialogs::verify()
{
    verified_ = true;
    for (std::size_t i = next_; i < expected_.size(); ++i)
        ADD_FAILURE() << "expected window never shown: \"" << expected_[i].title << "\"";
}

bool KeyedDialogs::eventFilter(QObject *watched, QEvent *event)
{
    const bool showOrHide = event->type() == QEvent::Show || event->type() == QEvent::Hide;
    // Show and hide events that Qt marks spontaneous come from the window system rather than from
    // the program's own show or hide, and they are skipped.
    if (showOrHide && !event->spontaneous()) {
        if (QDialog *window = topLevelDialog(watched)) {
            const std::string title = window->windowTitle().toStdString();
            if (event->type() == QEvent::Show)
                shown(*window);
            else
                events_.push_back("-" + title);
        }
    }
    return QObject::eventFilter(watched, event);
}

void KeyedDialogs::shown(QWidget &window)
{
    const std::string title = window.windowTitle().toStdString();
    events_.push_back("+" + title);
    if (auto *box = qobject_cast<QMessageBox *>(&window))
        boxes_.push_back(title + "|" + box->text().toStdString());
    // A mismatch does not advance next_, so the expected window may still come later. The stray
    // window gets Escape so that its modal loop ends.
    if (next_ >= expected_.size() || expected_[next_].title != title) {
        ADD_FAILURE() << "unexpected window \"" << title << "\""
                      << (next_ < expected_.size() ? ", expected \"" + expected_[next_].title + "\"" : std::string());
        postKey(window, Qt::Key_Escape);
        return;
    }
    // next_ advances before keys are posted. Posted keys arrive only later, so a dialog that opens
    // in response is matched against the following expectation.
    for (const Press &press : expected_[next_++].presses) {
        // A named target is looked up when this window appears; returnedAlsoBeneath thus sends
        // Return beneath first, then to the new window. A failed lookup skips only that key.
        QWidget *target = press.window.empty() ? &window : openWindow(press.window);
        if (!target) {
            ADD_FAILURE() << "no open window \"" << press.window << "\" when \"" << title << "\" came";
            continue;
        }
        postKey(*target, press.key);
    }
}

void chooseEthernet(const std::string &address)
{
    kv::TIniFile ini(kv::programPath("KV480pc.ini"));
    ini.WriteInteger("COMM", "DEFAULTCOMMMETHOD", 2);
    const QStringList octets = QString::fromStdString(address).split('.');
    for (int i = 0; i < 4 && i < octets.size(); ++i)
        ini.WriteString("COMM", "IP" + std::to_string(i + 1), octets[i].toStdString());
}

} // namespace kvtest
