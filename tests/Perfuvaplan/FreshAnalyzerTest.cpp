// A first download from an analyzer just reset, as a new user makes it, and the upload straight back
// (tests/support/TesterRoundTrip.h).

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "tests/support/TesterRoundTrip.h"

using namespace perfuvatest;

using FreshAnalyzerTest = kvtest::FreshTesterTest<PerfuvaTest>;

TEST_F(FreshAnalyzerTest, DownloadsWithoutABoxAndUploadsBackWhatItServed)
{
    expectRoundTrip();
}
