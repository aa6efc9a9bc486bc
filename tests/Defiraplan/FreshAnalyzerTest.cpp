// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/TesterRoundTrip.h).

#include "tests/Defiraplan/DefiraFixture.h"

#include "tests/support/TesterRoundTrip.h"

using namespace defiratest;

using FreshAnalyzerTest = kvtest::FreshTesterTest<DefiraTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    expectRoundTrip();
}
