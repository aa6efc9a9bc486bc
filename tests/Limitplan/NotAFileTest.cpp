// "Data\limits.dat" when it is not a file (a pipe, a link to /dev/zero) is a file that cannot be read:
// the frame says so at once. A file one byte longer than the five tables shows the tables it begins
// with and, the extra byte being the user's, stays as it is when the frame returns without a change.

#include "tests/Limitplan/LimitplanFixture.h"

#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"

#include <QPushButton>
#include <filesystem>

using namespace limitplantest;

namespace {

class LimitsNotAFile : public LimitplanTest {};

TEST_F(LimitsNotAFile, AFrameOverWhatIsNotAFileSaysSoAtOnce)
{
    const LimitTables tables = tablesOf([](int i) { return 300 + i; });
    const LimitTablesImage image = encodeLimitTables(tables);
    const std::string file(image.begin(), image.end());
    writeFile("Data/limits.dat", file);
    std::unique_ptr<TLimitplanFrame> frame;
    const auto cannotRead = [&] {
        kvtest::MessageBoxScript boxes;
        boxes.expect("The safety limits file could not be read.", "File Error", kv::MB_ICONSTOP);
        frame = makeFrame();
    };
    const auto longer = [&] {
        frame = makeFrame();
        const LimitTablesImage shown = encodeLimitTables(frame->currentTables);
        EXPECT_EQ(file, std::string(shown.begin(), shown.end()));
        frame->btnExit->click();
        EXPECT_EQ(file.size() + 1, std::filesystem::file_size(path("Data/limits.dat"))) << "left as it was";
    };
    kvtest::expectEveryReaderEndsAtOnce({{"limits.dat, the limits frame", path("Data/limits.dat"), {}, cannotRead,
                                          longer, [&] { frame.reset(); }, LimitTablesBytes, file}});
    EXPECT_EQ(file, readFile("Data/limits.dat"));
}

} // namespace
