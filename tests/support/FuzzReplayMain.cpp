// The main of a fuzz target in the test build: feeds every file of the seed directories named on the
// command line, in name order, to the target's LLVMFuzzerTestOneInput, so that every seed and every
// input a fuzzer once found stays a test. A missing or empty directory fails: a target without seeds
// would pass without testing anything. The sanitizers report what an input breaks.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

std::vector<std::filesystem::path> seedFiles(const std::filesystem::path &dir)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SEED_DIR...\n", argv[0]);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        const std::vector<std::filesystem::path> files = seedFiles(argv[i]);
        if (files.empty()) {
            std::fprintf(stderr, "no seeds in %s\n", argv[i]);
            return 1;
        }
        for (const auto &file : files) {
            std::printf("%s\n", file.filename().c_str());
            std::fflush(stdout);
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A heap block of exactly the input's size (never null, as with the fuzzer), so that a
            // read past the input shows as one.
            const std::unique_ptr<std::uint8_t[]> input(new std::uint8_t[bytes.size()]);
            std::copy(bytes.begin(), bytes.end(), input.get());
            LLVMFuzzerTestOneInput(input.get(), bytes.size());
        }
        std::printf("%zu seeds of %s handled\n", files.size(), argv[i]);
    }
    return 0;
}
