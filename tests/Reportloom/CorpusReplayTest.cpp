// Every seed and every input the fuzzers once found, replayed through the entries the fuzz targets
// use.

#include "Platform/Paths.h"
#include "tests/Reportloom/fuzz/ReportloomFuzzHarness.h"
#include "tests/support/TempDirTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// Pairs a corpus folder name with the fuzz entry that takes each of its inputs as a byte buffer.
struct Corpus {
    const char *name;
    void (*entry)(const std::uint8_t *, std::size_t);
};

// Each entry here becomes one instance of the replay test. Adding a fuzz target to the replay
// means adding its corpus name and entry to this table.
const Corpus Corpora[] = {
    {"record_list", reportloomfuzz::recordList},
};

class ReportloomCorpusReplay : public ::testing::TestWithParam<Corpus> {};

TEST_P(ReportloomCorpusReplay, EveryInputIsHandled)
{
    const std::string dir = kvtest::fixturePath(std::string("Reportloom/corpus/") + GetParam().name) + "/";
    const std::vector<std::string> files = kv::listDirectory(dir, "*");
    // An empty or missing corpus folder fails the test instead of passing with nothing replayed.
    ASSERT_FALSE(files.empty()) << dir;
    for (const std::string &name : files) {
        SCOPED_TRACE(name);
        std::ifstream in(dir + name, std::ios::binary);
        // The whole file is read in binary mode, so every byte, including NULs and line ends,
        // reaches the entry unchanged.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The entry returns nothing. The test has no check of its own beyond each call returning
        // for every input.
        GetParam().entry(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
    }
}

// The corpus name becomes the instance's name in the test output.
INSTANTIATE_TEST_SUITE_P(Seeds, ReportloomCorpusReplay, ::testing::ValuesIn(Corpora),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
