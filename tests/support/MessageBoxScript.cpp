/*
 * Replaces the process's message box handler while alive. The constructor installs answer() and
 * keeps the previous handler; the destructor verifies and restores it. Each box shown is recorded,
 * compared with the next expectation and answered with its scripted value, so nested scripts
 * restore each other in reverse order.
 */
#include "tests/support/MessageBoxScript.h"

#include <gtest/gtest.h>

namespace kvtest {
namespace {

std::string describe(const kv::MessageBoxCall &call)
{
    return "text \"" + call.text + "\", caption \"" + call.caption + "\", icon " + std::to_string(call.icon());
}

} // namespace

MessageBoxScript::MessageBoxScript()
{
    // The lambda captures this, which is why copying is deleted: the installed handler always
    // points at this one object.
    previous_ = kv::setMessageBoxHandler([this](const kv::MessageBoxCall &call) { return answer(call); });
}

MessageBoxScript::~MessageBoxScript()
{
    if (!verified_)
        verify();
    kv::setMessageBoxHandler(std::move(previous_));
}

MessageBoxScript &MessageBoxScript::expect(std::string text, std::string caption, unsigned icon, int answer)
{
    expected_.push_back({std::move(text), std::move(caption), icon, answer});
    return *this;
}

void MessageBoxScript::verify()
{
    verified_ = true;
    for (size_t i = next_; i < expected_.size(); ++i)
        ADD_FAILURE() << "expected message box never shown: text \"" << expected_[i].text << "\", caption \""
                      << expected_[i].caption << "\"";
}

int MessageBoxScript::answer(const kv::MessageBoxCall &call)
{
    shown_.push_back(call);
    // A box beyond the script is still recorded in shown_ and is answered IDCANCEL.
    if (next_ >= expected_.size()) {
        ADD_FAILURE() << "unexpected message box: " << describe(call);
        return kv::IDCANCEL;
    }
    // next_ advances before the checks, so messages number boxes from 1. A mismatching box still
    // consumes its expectation and gets its answer.
    const Expected &e = expected_[next_++];
    EXPECT_EQ(e.text, call.text) << "message box " << next_;
    EXPECT_EQ(e.caption, call.caption) << "message box " << next_;
    EXPECT_EQ(e.icon, call.icon()) << "message box " << next_ << ": " << describe(call);
    return e.answer;
}

void failOnUnexpectedMessageBoxes()
{
    // Replaces the installed handler without keeping it. Scripts made afterwards restore this one
    // when they end.
    kv::setMessageBoxHandler([](const kv::MessageBoxCall &call) {
        ADD_FAILURE() << "message box without a script: " << describe(call);
        return kv::IDCANCEL;
    });
}

} // namespace kvtest
