// Every seed and every input the Guardplan fuzzers once found, replayed through the same entries the
// fuzz targets use.

#include "tests/Guardplan/fuzz/FuzzHarness.h"
#include "tests/Guardplan/fuzz/PrintHarness.h"
#include "tests/support/RecordingPrinter.h"

#include "Platform/Paths.h"
#include "Plugins/Guardplan/TSafetyAutoPages.h"
#include "tests/support/TempDirTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::vector<std::string> seeds(const std::string &target)
{
    const std::string dir = kvtest::fixturePath("Guardplan/corpus/" + target) + "/";
    std::vector<std::string> contents;
    for (const std::string &name : kv::listDirectory(dir, "*")) {
        std::ifstream in(dir + name, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return contents;
}

TEST(GuardplanCorpus, SafetyAutoFileSeeds)
{
    const std::vector<std::string> inputs = seeds("safetyas_file");
    ASSERT_FALSE(inputs.empty());
    for (const std::string &bytes : inputs)
        guardplanfuzz::safetyAutoFile(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

TEST(GuardplanCorpus, SafetyRecordSeeds)
{
    const std::vector<std::string> inputs = seeds("safety_record");
    ASSERT_FALSE(inputs.empty());
    TSafetyAutoPages pages(nullptr);
    for (const std::string &bytes : inputs)
        guardplanfuzz::shownRecord(pages, reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
}

TEST(GuardplanCorpus, PrintBodySeeds)
{
    const std::vector<std::string> inputs = seeds("print_body");
    ASSERT_FALSE(inputs.empty());
    auto installed = kvtest::RecordingPrinter::install();
    for (const std::string &bytes : inputs)
        guardplanfuzz::printedRecord(installed->printer(), reinterpret_cast<const std::uint8_t *>(bytes.data()),
                                     bytes.size());
}

} // namespace
