// A tester's test table file is updated over its start at any size: the table goes in, every byte
// past it stays, a sparse file stays sparse. A file this user may not write is not updated, and the
// save says so with its box.

#include "tests/Perfuvaplan/PerfuvaFixture.h"

#include "Plugins/Perfuvaplan/ExistingFileUpdate.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"
#include "tests/support/UnwritableFiles.h"

#include <QComboBox>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace perfuvatest;

namespace {

class TableFileUpdateTest : public PerfuvaTest {
protected:
    // The bytes of the file at offset, without reading the rest of it.
    static std::string bytesAt(const std::string &file, std::uint64_t offset, std::size_t size)
    {
        std::string bytes(size, '?');
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = fd < 0 ? -1 : ::pread(fd, bytes.data(), size, off_t(offset));
        if (fd >= 0)
            ::close(fd);
        bytes.resize(n < 0 ? 0 : std::size_t(n));
        return bytes;
    }

    static struct stat statOf(const std::string &file)
    {
        struct stat st {};
        ::stat(file.c_str(), &st);
        return st;
    }
};

// The table goes over the file's start (at the offset the caller gives), whatever the file's size:
// one byte over a mebibyte, and a terabyte that takes no room, with bytes of its own at its end.
TEST_F(TableFileUpdateTest, ATableFileOfAnySizeIsUpdatedAndKeepsWhatLiesPastTheTable)
{
    const std::string table(5280, 'T');
    constexpr std::uint64_t Offset = 220;
    const std::string tail = "bytes past the table";
    struct Case {
        const char *name;
        std::uint64_t size;
        bool sparse;
    };
    const Case cases[] = {
        {"a table file with more after the table", 8192, false},
        {"one byte over a mebibyte", (1u << 20) + 1, false},
        {"a terabyte that takes no room", std::uint64_t(1) << 40, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path("Data/pfv.dat");
        std::string head(Offset, 'h');
        if (c.sparse) {
            writeFile("Data/pfv.dat", head);
            const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(ssize_t(tail.size()), ::pwrite(fd, tail.data(), tail.size(), off_t(c.size - tail.size())));
            ::close(fd);
        } else {
            std::string content(c.size, 'o');
            content.replace(0, Offset, head);
            content.replace(c.size - tail.size(), tail.size(), tail);
            writeFile("Data/pfv.dat", content);
        }
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(updateExistingFile(file, Offset, reinterpret_cast<const std::uint8_t *>(table.data()),
                                       table.size()));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        const struct stat st = statOf(file);
        EXPECT_EQ(c.size, std::uint64_t(st.st_size));
        EXPECT_EQ(head, bytesAt(file, 0, Offset));
        EXPECT_EQ(table, bytesAt(file, Offset, table.size()));
        EXPECT_EQ(c.sparse ? std::string(8, '\0') : std::string(8, 'o'), bytesAt(file, Offset + table.size(), 8));
        EXPECT_EQ(tail, bytesAt(file, c.size - tail.size(), tail.size()));
        if (c.sparse) {
            EXPECT_LT(std::uint64_t(st.st_blocks) * 512, 1u << 20) << "the holes take no room";
        }
    }
}

// A table file this user may not write is left as it is; the table editor's save shows its box.
TEST_F(TableFileUpdateTest, ATableFileThatMayNotBeWrittenIsNotUpdated)
{
    const std::string original = perfuvaTable({perfuvaTest(TPerInstr::Rate, 1)});
    writeFile("Data/pfv.dat", original);
    const std::string file = path("Data/pfv.dat");
    const struct stat before = statOf(file);
    std::vector<TPerInstr> tests = {perfuvaTest(TPerInstr::Rate, 1)};
    tests.resize(50);
    {
        kvtest::UnwritableFiles unwritable({file});
        ASSERT_TRUE(unwritable.hold());
        const std::uint8_t bytes[] = {1, 2, 3};
        EXPECT_FALSE(updateExistingFile(file, 0, bytes, sizeof bytes));

        auto editor = std::make_unique<TPerfuvaTableEditor>(nullptr, &tests, 1);
        ASSERT_TRUE(editor->editing());
        editor->cbChannels->setCurrentIndex(1);
        editor->btnApplyClick();
        kvtest::MessageBoxScript boxes;
        boxes.expect("Could not open proprietary instruction data file for writing.", OpenErrorCaption,
                     kv::MB_ICONSTOP);
        editor.reset();
        boxes.verify();
    }
    const struct stat after = statOf(file);
    EXPECT_EQ(original, readFile("Data/pfv.dat"));
    EXPECT_EQ(before.st_ino, after.st_ino) << "not replaced";
    EXPECT_EQ(before.st_mtim.tv_nsec, after.st_mtim.tv_nsec);
}

} // namespace
