// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/TesterRoundTrip.h).

#include "tests/Saturixplan/SaturixFixture.h"

#include "tests/support/TesterRoundTrip.h"

using namespace saturixtest;

using FreshAnalyzerTest = kvtest::FreshTesterTest<SaturixTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    expectRoundTrip();
}
