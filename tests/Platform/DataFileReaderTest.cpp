// The one reader of data files: only a regular file opens, a link whose file cannot be reached is
// one that cannot be opened, opening never waits, and no read goes past the file's largest size.

#include "Platform/DataFileReader.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"
#include "tests/support/Watchdog.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Status = kv::DataFileReader::Status;
using namespace std::chrono_literals;

class DataFileReaderTest : public kvtest::TempDirTest {};

// A pipe whose writer has gone, with bytes still waiting in it: it opens at once and reads to an
// end like a file. Only its kind tells it is none. The descriptor returned keeps the pipe (and its
// bytes) alive; the caller closes it.
int pipeWithBytesWaiting(const std::string &path, const std::string &bytes)
{
    EXPECT_EQ(0, ::mkfifo(path.c_str(), 0600));
    const int keeper = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    EXPECT_EQ(static_cast<ssize_t>(bytes.size()), ::write(writer, bytes.data(), bytes.size()));
    ::close(writer);
    return keeper;
}

TEST_F(DataFileReaderTest, OnlyARegularFileOpens)
{
    writeFile("file.dat", "records");
    std::filesystem::create_directory(path("folder.dat"));
    std::filesystem::create_symlink(path("file.dat"), path("link.dat"));
    // Links whose file cannot be reached, as a share that is not mounted yet leaves them.
    std::filesystem::create_symlink(path("gone.dat"), path("dangling.dat"));
    std::filesystem::create_symlink("gone.dat", path("relative dangling.dat"));
    std::filesystem::create_symlink(path("unmounted/gone.dat"), path("into a missing folder.dat"));
    std::filesystem::create_symlink("loop b.dat", path("loop a.dat"));
    std::filesystem::create_symlink("loop a.dat", path("loop b.dat"));
    kvtest::putNotAFile(kvtest::NotAFile::Pipe, path("pipe.dat"));
    kvtest::putNotAFile(kvtest::NotAFile::EndlessDevice, path("zero.dat"));
    const int keeper = pipeWithBytesWaiting(path("full pipe.dat"), "records");
    struct Case {
        const char *name;
        Status status;
        const char *bytes;
    } cases[] = {
        {"file.dat", Status::Open, "records"},
        {"link.dat", Status::Open, "records"},
        {"missing.dat", Status::Missing, ""},
        {"missing/file.dat", Status::Missing, ""},
        {"dangling.dat", Status::Unreadable, ""},
        {"relative dangling.dat", Status::Unreadable, ""},
        {"into a missing folder.dat", Status::Unreadable, ""},
        {"loop a.dat", Status::Unreadable, ""},
        {"folder.dat", Status::NotAFile, ""},
        {"pipe.dat", Status::NotAFile, ""},
        {"full pipe.dat", Status::NotAFile, ""},
        {"zero.dat", Status::NotAFile, ""},
    };
    for (const Case &c : cases) {
        kvtest::Watchdog watchdog(std::string("reading ") + c.name, 10s);
        const kv::DataFileBytes read = kv::readDataFile(path(c.name), 1000);
        EXPECT_EQ(c.status, read.status) << c.name;
        EXPECT_EQ(c.bytes, read.bytes) << c.name;
        kv::DataFileReader reader(path(c.name), 1000);
        EXPECT_EQ(c.status == Status::Open, reader.isOpen()) << c.name;
        EXPECT_EQ(c.status == Status::Open, reader.stream() != nullptr) << c.name;
        EXPECT_EQ(c.status == Status::Missing, kv::nothingUnderName(path(c.name))) << c.name;
    }
    ::close(keeper);
}

// A file over its largest size is known as such when it opens: nothing of it need be read. Only its
// first largest-size bytes can be.
TEST_F(DataFileReaderTest, AFileOverItsLargestSizeIsNeverReadWhole)
{
    writeFile("small.dat", "12345");
    writeFile("exact.dat", "1234567890");
    // A terabyte that takes no room on the disk: reading it whole would never end in time.
    {
        std::FILE *file = std::fopen(path("huge.dat").c_str(), "wb");
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(0, ::ftruncate(::fileno(file), off_t(1) << 40));
        std::fclose(file);
    }
    kvtest::Watchdog watchdog("reading a terabyte file with a largest size of 10 bytes", 10s);
    EXPECT_EQ(Status::Open, kv::readDataFile(path("small.dat"), 10).status);
    EXPECT_EQ("1234567890", kv::readDataFile(path("exact.dat"), 10).bytes);

    const kv::DataFileBytes huge = kv::readDataFile(path("huge.dat"), 10);
    EXPECT_EQ(Status::TooLarge, huge.status);
    EXPECT_TRUE(huge.bytes.empty());

    kv::DataFileReader reader(path("huge.dat"), 10);
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(Status::TooLarge, reader.status());
    std::string head;
    EXPECT_FALSE(reader.readAll(head));
    EXPECT_EQ(std::string(10, '\0'), head) << "the first largest-size bytes, no more";
}

// Files of the kernel's own tell no size: one that holds more than the largest size is found too
// large when the reader gets there, and a C stream over it reports an error rather than an end.
TEST_F(DataFileReaderTest, AFileThatToldNoSizeStopsAtTheLargestSize)
{
    const std::string kernelFile = "/proc/self/status";
    ASSERT_TRUE(std::filesystem::is_regular_file(kernelFile));
    ASSERT_EQ(0u, std::filesystem::file_size(kernelFile));

    kv::DataFileReader reader(kernelFile, 16);
    EXPECT_EQ(Status::Open, reader.status()) << "its size says nothing yet";
    std::string bytes;
    EXPECT_FALSE(reader.readAll(bytes));
    EXPECT_EQ(16u, bytes.size());
    EXPECT_EQ(Status::TooLarge, reader.status());

    kv::DataFileReader streamed(kernelFile, 16);
    char block[64];
    EXPECT_EQ(16u, std::fread(block, 1, sizeof block, streamed.stream()));
    EXPECT_TRUE(std::ferror(streamed.stream())) << "past the largest size is an error, not the end";

    writeFile("file.dat", "records");
    kv::DataFileReader whole(path("file.dat"), 7);
    EXPECT_EQ(7u, std::fread(block, 1, sizeof block, whole.stream()));
    EXPECT_TRUE(std::feof(whole.stream()));
    EXPECT_FALSE(std::ferror(whole.stream()));
    // A reader that looked at the start (for a byte-order mark) goes back to it.
    std::rewind(whole.stream());
    EXPECT_EQ('r', std::getc(whole.stream()));
}

} // namespace
