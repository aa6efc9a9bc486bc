#pragma once
// A tester plug-in as a new user first meets it: the program directory as installed (the shipped test
// table, no autosequence file yet, which the first showing reports), a download from an analyzer just
// reset and the upload straight back (RoundTrip.h). The download brings the analyzer's default
// autosequences into the list.
//
//     using FreshAnalyzerTest = kvtest::FreshTesterTest<DefiraTest>;
//     TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
//     {
//         expectRoundTrip();
//     }

#include "tests/support/RoundTrip.h"
#include "tests/support/TesterFixture.h"

#include <functional>
#include <memory>
#include <string>

namespace kvtest {

// The instrument's test table as the program directory ships it.
std::string shippedTable(const TesterInstrument &instrument);
// The frame made and shown as the host does it the first time, the download, the list, the upload.
void expectTesterRoundTrip(LoopbackAnalyzer &simulator, const std::function<std::unique_ptr<TTesterAutoseqFrame>()> &make,
                           const TesterInstrument &instrument);

template <class PluginTest> class FreshTesterTest : public FreshAnalyzerFixture<PluginTest> {
protected:
    void SetUp() override
    {
        FreshAnalyzerFixture<PluginTest>::SetUp();
        this->writeTableFile(shippedTable(this->instrument));
    }

    void expectRoundTrip()
    {
        expectTesterRoundTrip(this->simulator, [this] { return this->makeFrame(); }, this->instrument);
    }
};

} // namespace kvtest
