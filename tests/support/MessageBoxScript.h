#pragma once
// The message boxes a test expects, in order, with the answer to give to each.
//
// While a script is alive it stands in for every message box of the process. A box that does not
// match the next expected one, a box beyond the last expected one, and an expected box that never
// came (checked when the script ends) each fail the test. Without a script, any message box fails
// the test (see TestMain).

#include "Platform/MessageBox.h"

#include <string>
#include <vector>

namespace kvtest {

class MessageBoxScript {
public:
    MessageBoxScript();
    ~MessageBoxScript();
    MessageBoxScript(const MessageBoxScript &) = delete;
    MessageBoxScript &operator=(const MessageBoxScript &) = delete;

    // icon is one of kv::MB_ICONSTOP, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION or 0.
    MessageBoxScript &expect(std::string text, std::string caption, unsigned icon, int answer = kv::IDOK);

    // Boxes shown so far, matched or not.
    const std::vector<kv::MessageBoxCall> &shown() const { return shown_; }
    bool complete() const { return next_ == expected_.size(); }
    // Checks now that every expected box has come; the destructor does the same.
    void verify();

private:
    struct Expected {
        std::string text;
        std::string caption;
        unsigned icon;
        int answer;
    };
    int answer(const kv::MessageBoxCall &call);

    std::vector<Expected> expected_;
    std::vector<kv::MessageBoxCall> shown_;
    size_t next_ = 0;
    bool verified_ = false;
    kv::MessageBoxHandler previous_;
};

// Installs the handler that fails the test on any message box. TestMain does this once.
void failOnUnexpectedMessageBoxes();

} // namespace kvtest
