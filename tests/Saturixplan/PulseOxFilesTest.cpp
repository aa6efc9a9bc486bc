// The pulse oximeter data files: the comma-text split of a line, the firmware items of the file
// names, and the models of a file, on the hand-made fixtures.

#include "Plugins/Saturixplan/SaturixPulseOxFiles.h"
#include "tests/support/TempDirTest.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

std::string fixture(const std::string &name)
{
    std::ifstream in(kvtest::fixturePath("Saturixplan/Data/" + name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

TEST(PulseOxFilesTest, OnlyLinesOfThreeFieldsAreModels)
{
    const std::vector<PulseOxModel> models = readPulseOxModels(fixture("SaturixVeroFW12.dat"));
    ASSERT_EQ(4u, models.size());
    EXPECT_EQ("Acme - Oxi Pro 100", models[0].itemText());
    EXPECT_EQ("A1", models[0].code);
    EXPECT_EQ("Nordlicht Diagnostics GmbH", models[1].make);
    EXPECT_EQ("Borealis - Sat Check 3", models[2].itemText()) << "quoted, the model with a blank counts";
    EXPECT_EQ("C3", models[2].code) << "blanks after the commas are no part of the fields";
    EXPECT_EQ("Quill \"Q\" Labs", models[3].make);
    EXPECT_EQ(2u, readPulseOxModels(fixture("SaturixVeroFW20.dat")).size());

    EXPECT_EQ(2u, readPulseOxModels("a,b,c\rd,e,f").size()) << "a lone CR ends a line too";
    EXPECT_TRUE(readPulseOxModels("\"a,b,c").empty()) << "an unbalanced quote makes one field";
}
