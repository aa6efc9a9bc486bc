// The pulse oximeter data files: the comma-text split of a line, the firmware items of the file
// names, and the models of a file, on the hand-made fixtures.

#include "Plugins/Saturixplan/SaturixPulseOxFiles.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

std::string dataFixture(const std::string &name)
{
    return kvtest::fixturePath("Saturixplan/Data/" + name);
}

using Fields = std::vector<std::string>;

} // namespace

TEST(PulseOxFilesTest, ALineSplitsAsACommaText)
{
    struct Case {
        std::string line;
        Fields fields;
    };
    const Case cases[] = {
        {"Acme, \"Oxi Pro 100\", A1", {"Acme", "Oxi Pro 100", "A1"}},
        {"Borealis, Sat Check 3, C3", {"Borealis", "Sat", "Check", "3", "C3"}},
        {"  a ,  b  ,c  ", {"a", "b", "c"}},
        {"\"He said \"\"hi\"\"\",x", {"He said \"hi\"", "x"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a"}},
        {"\"unbalanced, quote", {"unbalanced, quote"}},
        {"\"ab\"cd", {"ab", "cd"}},
        {std::string("a,b\0,c", 6), {"a", "b"}},
        {"", {}},
        {"\t \t", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.fields, splitCommaText(c.line)) << c.line;
}

TEST(PulseOxFilesTest, JoinedFieldsSplitBackIntoThemselves)
{
    for (const Fields &fields : {Fields{"Quill \"Q\" Labs", "Q-Mini"}, Fields{"a, b", ""}, Fields{"", " x "}})
        EXPECT_EQ(fields, splitCommaText(joinCommaText(fields)));
}

TEST(PulseOxFilesTest, FirmwareItemsFollowTheDigitsOfTheSortedNames)
{
    const std::vector<std::string> names =
        sortedFirmwareFiles({"saturixverofw20.dat", "SaturixVeroFW12.dat", "SATURIXVEROFW31.DAT"});
    ASSERT_EQ((std::vector<std::string>{"SaturixVeroFW12.dat", "saturixverofw20.dat", "SATURIXVEROFW31.DAT"}), names)
        << "ordered without regard to case";
    const std::vector<FirmwareItem> items = firmwareItems(names);
    std::vector<std::string> texts;
    std::vector<std::size_t> files;
    for (const FirmwareItem &item : items) {
        texts.push_back(item.text);
        files.push_back(item.file);
    }
    EXPECT_EQ((std::vector<std::string>{"Version 1.0", "Version 1.1", "Version 1.2", "Version 2.0", "Version 3.1"}),
              texts);
    EXPECT_EQ((std::vector<std::size_t>{0, 0, 0, 1, 2}), files);
    EXPECT_TRUE(firmwareItems({"SaturixVero.d"}).empty()) << "a name too short to carry digits";
}

class PulseOxFileTest : public kvtest::TempDirTest {};

TEST_F(PulseOxFileTest, OnlyLinesOfThreeFieldsAreModels)
{
    const std::vector<PulseOxModel> models = readPulseOxFile(dataFixture("SaturixVeroFW12.dat"));
    ASSERT_EQ(4u, models.size());
    EXPECT_EQ("Acme - Oxi Pro 100", models[0].itemText());
    EXPECT_EQ("A1", models[0].code);
    EXPECT_EQ("Nordlicht Diagnostics GmbH", models[1].make);
    EXPECT_EQ("Borealis - Sat Check 3", models[2].itemText()) << "quoted, the model with a blank counts";
    EXPECT_EQ("C3", models[2].code) << "blanks after the commas are no part of the fields";
    EXPECT_EQ("Quill \"Q\" Labs", models[3].make);
    EXPECT_EQ(2u, readPulseOxFile(dataFixture("SaturixVeroFW20.dat")).size());

    writeFile("cr.dat", "a,b,c\rd,e,f");
    EXPECT_EQ(2u, readPulseOxFile(path("cr.dat")).size()) << "a lone CR ends a line too";
    writeFile("quote.dat", "\"a,b,c");
    EXPECT_TRUE(readPulseOxFile(path("quote.dat")).empty()) << "an unbalanced quote makes one field";
    EXPECT_TRUE(readPulseOxFile(path("missing.dat")).empty());
    EXPECT_TRUE(readPulseOxFile(dir()).empty()) << "a folder is no file";
}

// A file has no largest size: every line is read, and a line is one model however long it is.
TEST_F(PulseOxFileTest, AFileOfAnySizeIsReadToItsEnd)
{
    std::string lines;
    for (int i = 0; lines.size() <= (std::size_t(1) << 20); ++i)
        lines += "Make" + std::to_string(i) + ",Model,C" + std::to_string(i) + "\r\n";
    const std::string longCode(100000, 'x');
    lines += "Last,Model," + longCode + "\r\n";
    writeFile("SaturixVeroFW30.dat", lines);
    const std::vector<PulseOxModel> models = readPulseOxFile(path("SaturixVeroFW30.dat"));
    ASSERT_GT(models.size(), 40000u);
    EXPECT_EQ("Last", models.back().make);
    EXPECT_EQ(longCode, models.back().code);
    EXPECT_EQ("C0", models.front().code);
}

// A run without a line end longer than any text ends the file; the models before it stay.
TEST_F(PulseOxFileTest, ARunWithoutALineEndEndsTheFile)
{
    kvtest::putSparseFile(path("SaturixVeroFW30.dat"), std::uint64_t(1) << 40, "Maker,Model,7\r\n");
    const auto began = std::chrono::steady_clock::now();
    const std::vector<PulseOxModel> models = readPulseOxFile(path("SaturixVeroFW30.dat"));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
    ASSERT_EQ(1u, models.size());
    EXPECT_EQ("Maker - Model", models[0].itemText());
}
