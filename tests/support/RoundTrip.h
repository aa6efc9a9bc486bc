#pragma once
// A download as a new user makes it and the upload straight back, with the real dialogs and boxes:
// the download's own question (if it asks one) and the communication settings answered with Return,
// the progress left to the transfer. No other box may come on the way, nothing on screen may show a
// byte the analyzer never wrote, and the analyzer must end up holding what it served.
//
//     using FreshAnalyzerTest = kvtest::FreshAnalyzerFixture<StepplanTest>;
//     ...
//     kvtest::expectRoundTrip(simulator, {frame.get(), frame->BtnDownload, frame->BtnUpload, "",
//                                         {"GKVI", "GUIN"}, {"GKVI", "PUIN"}, {"UIN"}},
//                             [&] { EXPECT_EQ(..., frame->lstIP->count()); });

#include "tests/support/KeyedDialogs.h"
#include "tests/support/LoopbackAnalyzer.h"

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;

namespace kvtest {

// Clicks button and runs the transfer it starts: first the windows of `first` (a question), then
// the settings answered with Return (connect), the progress left to the transfer, then `after`.
KeyedDialogs::Outcome keyedTransfer(QAbstractButton &button, std::vector<KeyedDialogs::Window> first = {},
                                    const std::vector<KeyedDialogs::Window> &after = {});

struct RoundTrip {
    QWidget *screen; // what the user reads after the download
    QAbstractButton *download;
    QAbstractButton *upload;
    std::string question; // the title of the download's own question, answered with Return; "" none
    std::vector<std::string> downloadCommands;
    std::vector<std::string> uploadCommands;
    std::vector<std::string> images; // what the upload gives back
};

// The download, the plug-in's own look at what it shows (afterDownload), then the upload.
void expectRoundTrip(LoopbackAnalyzer &simulator, const RoundTrip &trip,
                     const std::function<void()> &afterDownload = {});

// A plug-in's test fixture with an analyzer just reset, the communication settings aimed at it.
template <class PluginTest> class FreshAnalyzerFixture : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        chooseEthernet(simulator.address());
    }

    LoopbackAnalyzer simulator{kvsim::Memory::Fresh};
};

} // namespace kvtest
