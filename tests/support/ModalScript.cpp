/*
 * Replaces the modal dialog handler while alive. The constructor installs run() and keeps the
 * previous handler; the destructor verifies and restores it. run records each dialog's class name
 * and result, checks it against the next expectation, and runs the dialog's real modal loop with
 * the scripted action.
 */
#include "tests/support/ModalScript.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace kvtest {

ModalScript::ModalScript()
{
    previous_ = kv::setModalHandler([this](QDialog &dialog) { return run(dialog); });
}

ModalScript::~ModalScript()
{
    if (!verified_)
        verify();
    kv::setModalHandler(std::move(previous_));
}

ModalScript &ModalScript::expect(std::string className, Action action)
{
    expected_.push_back({std::move(className), std::move(action)});
    return *this;
}

ModalScript &ModalScript::expectResult(std::string className, int result)
{
    return expect(std::move(className), [result](QDialog &d) { d.done(result); });
}

void ModalScript::verify()
{
    verified_ = true;
    for (size_t i = next_; i < expected_.size(); ++i)
        ADD_FAILURE() << "expected modal dialog never shown: " << expected_[i].className;
}

int ModalScript::run(QDialog &dialog)
{
    const std::string name = dialog.metaObject()->className();
    shown_.push_back(name);
    if (next_ >= expected_.size()) {
        ADD_FAILURE() << "unexpected modal dialog: " << name;
        results_.push_back(kv::mrCancel);
        // An unexpected dialog is never shown; it is recorded as cancelled.
        return kv::mrCancel;
    }
    // Copied, not referenced, so e stays valid even if expected_ reallocates during the nested
    // loop.
    Expected e = expected_[next_++];
    // A wrong class name fails the test, but the dialog still runs with this action.
    EXPECT_EQ(e.className, name);
    if (e.action)
        QTimer::singleShot(0, &dialog, [&dialog, action = e.action] { action(dialog); });
    const int result = kv::execModal(dialog);
    results_.push_back(result);
    return result;
}

void failOnUnexpectedModalDialogs()
{
    kv::setModalHandler([](QDialog &dialog) {
        ADD_FAILURE() << "modal dialog without a script: " << dialog.metaObject()->className();
        return static_cast<int>(kv::mrCancel);
    });
}

} // namespace kvtest
