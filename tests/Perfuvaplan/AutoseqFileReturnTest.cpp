// What Return makes of the autosequence file as it found it, with and without a change: nothing the
// user had is lost. A short file keeps its bytes and gains defaults, a missing one is created, and a
// file with bytes past the records stays as it is until a change, whose save keeps it beside itself.
// The frame is the one every tester plug-in shares.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "tests/support/FailedCopy.h"
#include "tests/support/UnreadableFile.h"

#include <QDir>
#include <optional>

using namespace perfuvatest;

namespace {

constexpr std::size_t FileSize = 12 * TPerAutoSeq::Size;

struct FoundFile {
    const char *name;
    std::optional<std::string> bytes; // none: no file
    bool keptUntilChanged;            // more than the records: Return leaves it, a change keeps a copy
};

std::vector<FoundFile> foundFiles()
{
    const std::string whole = bytesOf(numberedRecords());
    return {
        {"missing", std::nullopt, false},
        {"whole", whole, false},
        {"whole, all 0xFF", std::string(FileSize, '\xFF'), false},
        {"empty", std::string(), false},
        {"short, cut inside a record", whole.substr(0, 600), false},
        {"bytes past the records", whole + "user's notes", true},
        {"all zeros, too long", std::string(2 * FileSize + 5, '\0'), true},
    };
}

class AutoseqFileReturn : public PerfuvaTest {
protected:
    std::unique_ptr<TPerfuvaplanFrame> open(const FoundFile &found)
    {
        QFile::remove(QString::fromStdString(path("Data/perfuva.asq")));
        QFile::remove(QString::fromStdString(path("Data/perfuva.asq.bad")));
        if (found.bytes)
            writeFile("Data/perfuva.asq", *found.bytes);
        kvtest::MessageBoxScript boxes;
        if (!found.bytes)
            boxes.expect(AutoSeqReadError, OpenErrorCaption, kv::MB_ICONSTOP);
        return makeFrame();
    }
};

TEST_F(AutoseqFileReturn, ReturnWithoutAChangeLosesNothing)
{
    for (const FoundFile &found : foundFiles()) {
        SCOPED_TRACE(found.name);
        auto frame = open(found);
        const std::string held = recordBytes(*frame);
        frame->btnExitClick();
        const std::string after = readFile("Data/perfuva.asq");
        if (found.keptUntilChanged) {
            EXPECT_EQ(*found.bytes, after) << "left byte for byte";
        } else {
            EXPECT_EQ(FileSize, after.size());
            EXPECT_EQ(held, after) << "the records as the list shows them";
            if (found.bytes) {
                EXPECT_EQ(*found.bytes, after.substr(0, found.bytes->size())) << "every byte it had, in place";
            }
        }
        EXPECT_FALSE(exists("Data/perfuva.asq.bad"));
    }
}

TEST_F(AutoseqFileReturn, ReturnAfterAChangeKeepsWhatCouldNotBeShown)
{
    for (const FoundFile &found : foundFiles()) {
        SCOPED_TRACE(found.name);
        auto frame = open(found);
        frame->records[11] = frame->records[0];
        frame->records[11][0] ^= 0x01;
        frame->recordsChanged();
        const std::string held = recordBytes(*frame);
        frame->btnExitClick();
        EXPECT_EQ(held, readFile("Data/perfuva.asq"));
        EXPECT_EQ(0, hostInfo.dataNotSaved);
        if (found.keptUntilChanged) {
            EXPECT_EQ(*found.bytes, readFile("Data/perfuva.asq.bad")) << "kept beside it, byte for byte";
        } else {
            EXPECT_FALSE(exists("Data/perfuva.asq.bad"));
        }
    }
}

// A file that cannot be read cannot be copied either: a change is then not saved over it.
TEST_F(AutoseqFileReturn, AnUnreadableFileIsNotReplacedWithoutACopy)
{
    writeRecords(numberedRecords());
    const std::string before = readFile("Data/perfuva.asq");
    {
        kvtest::UnreadableFile unreadable(path("Data/perfuva.asq"));
        ASSERT_TRUE(unreadable.holds());
        std::unique_ptr<TPerfuvaplanFrame> frame;
        {
            kvtest::MessageBoxScript boxes;
            boxes.expect(AutoSeqReadError, OpenErrorCaption, kv::MB_ICONSTOP);
            frame = makeFrame();
        }
        frame->records[0] = frame->records[1];
        frame->records[0][0] ^= 0x01;
        frame->recordsChanged();
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open autosequence data file for writing.", OpenErrorCaption, kv::MB_ICONSTOP);
        frame->btnExitClick();
        EXPECT_EQ(1, hostInfo.dataNotSaved);
    }
    EXPECT_EQ(before, readFile("Data/perfuva.asq"));
    EXPECT_FALSE(exists("Data/perfuva.asq.bad")) << "no copy is left by the refused save";
}

// A file with bytes past its records, changed, and saved by Return while this user may not write it.
TEST_F(AutoseqFileReturn, RefusedSavesLeaveNoCopy)
{
    std::unique_ptr<TPerfuvaplanFrame> frame;
    kvtest::expectRefusedSavesLeaveNoCopy({
        {"bytes past the records", path("Data/perfuva.asq"), bytesOf(numberedRecords()) + "user's notes",
         [&] { frame = makeFrame(); },
         [&] {
             frame->records[11][0] ^= 0x01;
             frame->recordsChanged();
         },
         [&] { frame->btnExitClick(); },
         {{"Could not open autosequence data file for writing.", OpenErrorCaption, kv::MB_ICONSTOP}},
         [&] { return hostInfo.dataNotSaved == 1; }},
    });
}

} // namespace
