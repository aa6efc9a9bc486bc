// The export files an import reads, and the conversion table, taken as files that cannot be opened
// when they are a pipe or a link to /dev/zero, at once; of a terabyte of zeros each reads only what
// its own bound lets it, at once.

#include "Plugins/Importbridge/ImportOptions.h"
#include "Plugins/Importbridge/ReroduviImport.h"
#include "Plugins/Importbridge/ReroduviLines.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/NotAFile.h"
#include "tests/support/TempDirTest.h"

#include <QDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class NotAFileTest : public kvtest::TempDirTest {};

TEST_F(NotAFileTest, TheExportFilesGiveTheirOpeningBox)
{
    ReroduviImport model;
    model.itmPath = path("MTEXPORT.ITM");
    model.lstPath = path("MTEXPORT.LST");
    model.idnPath = path("MTEXPORT.IDN");
    writeFile("MTEXPORT.ITM", std::string(ItmHeader) + "\r\n1, B, Inspect\r\n");
    writeFile("MTEXPORT.LST", std::string(LstHeader) + "\r\n");
    writeFile("MTEXPORT.IDN", std::string(IdnHeader) + "\r\n");
    const auto converts = [](const std::string &file, int (ReroduviImport::*convert)(), ReroduviImport &model) {
        return [=, &model] {
            kvtest::MessageBoxScript boxes;
            boxes.expect("Could not open file\n" + file, "Error opening file", kv::MB_ICONSTOP);
            EXPECT_EQ(-1, (model.*convert)());
        };
    };
    const auto items = [&] {
        EXPECT_EQ(-1, model.countItmLines());
        converts(model.itmPath, &ReroduviImport::convertCheckItems, model)();
    };
    // An export file has no largest size: a terabyte of zeros opens, its count of lines stops where
    // no table has room for more, and its first line is not the file's header.
    const auto formatIncorrect = [](const char *header, int (ReroduviImport::*convert)(), ReroduviImport &model) {
        return [=, &model] {
            kvtest::MessageBoxScript boxes;
            boxes.expect(std::string(header) + " format incorrect", "Error converting", kv::MB_ICONSTOP);
            EXPECT_EQ(-1, (model.*convert)());
        };
    };
    const auto manyItems = [&] {
        EXPECT_EQ(1, model.countItmLines()) << "reads of zeros ask for no room, up to where no table has more";
        formatIncorrect(ItmHeader, &ReroduviImport::convertCheckItems, model)();
    };
    kvtest::expectEveryReaderEndsAtOnce({
        {"MTEXPORT.ITM", model.itmPath, {}, items, manyItems},
        {"MTEXPORT.LST", model.lstPath, {}, converts(model.lstPath, &ReroduviImport::convertCheckLists, model),
         formatIncorrect(LstHeader, &ReroduviImport::convertCheckLists, model)},
        {"MTEXPORT.IDN", model.idnPath, {}, converts(model.idnPath, &ReroduviImport::convertEquipment, model),
         formatIncorrect(IdnHeader, &ReroduviImport::convertEquipment, model)},
    });
}

// The conversion table takes its defaults when it cannot be opened, as when it is missing; of a
// larger file only the table is read.
TEST_F(NotAFileTest, TheConversionTableTakesItsDefaults)
{
    QDir().mkpath(QString::fromStdString(path("DATA")));
    _importOptionsStruct defaults {};
    for (int k = 0; k < ConvertEntryCount; ++k)
        setDefaultConversion(defaults, k);
    const auto convertsAs = [](const _importOptionsStruct &expected) {
        return [expected] {
            _importOptionsStruct options {};
            std::memset(options.convert, 0x5a, sizeof options.convert);
            loadImportOptions(options);
            EXPECT_EQ(0, std::memcmp(expected.convert, options.convert, sizeof options.convert));
        };
    };
    kvtest::expectEveryReaderEndsAtOnce(
        {{"senConvert.dat", path("DATA/senConvert.dat"), {}, convertsAs(defaults), convertsAs(_importOptionsStruct {})}});
}

} // namespace
