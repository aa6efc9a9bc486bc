#pragma once
// The modal dialogs a test expects, in order.
//
// Each expected dialog is named by its class name. The dialog is shown for real; the action, when
// given, runs once the modal loop is running, and typically fills fields and presses a button. A
// dialog that was not expected is not shown: it fails the test and gives mrCancel. An expected
// dialog that never came fails the test when the script ends.

#include "Platform/Modal.h"

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

namespace kvtest {

class ModalScript {
public:
    using Action = std::function<void(QDialog &)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript &) = delete;
    ModalScript &operator=(const ModalScript &) = delete;

    ModalScript &expect(std::string className, Action action = {});
    // Shorthand: the dialog ends at once with the given modal result.
    ModalScript &expectResult(std::string className, int result);

    // Class names of the dialogs shown so far, and their results.
    const std::vector<std::string> &shown() const { return shown_; }
    const std::vector<int> &results() const { return results_; }
    void verify();

private:
    int run(QDialog &dialog);

    struct Expected {
        std::string className;
        Action action;
    };
    std::vector<Expected> expected_;
    std::vector<std::string> shown_;
    std::vector<int> results_;
    size_t next_ = 0;
    bool verified_ = false;
    kv::ModalHandler previous_;
};

void failOnUnexpectedModalDialogs();

// Finds a child widget by object name and type, failing the test when it is missing.
template <typename T> T *child(QObject &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    if (!w)
        throw std::runtime_error(std::string("no child named ") + name);
    return w;
}

} // namespace kvtest
