#pragma once
// A fresh program directory for the import tests, with the fixture account and catalogue at hand.

#include "Plugins/Importbridge/ReroduviImport.h"
#include "tests/support/TempDirTest.h"

#include <string>
#include <vector>

namespace importbridgetest {

class ImportbridgeTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;

    // Copies tests/fixtures/Importbridge/<relative> (a file or a folder) to the same place below dir().
    void copyFixture(const std::string &relative, const std::string &target) const;
    // The fixture account DN0000 as "Reroduvi32/DN0000/", its three files as the model's paths.
    void useFixtureAccount(ReroduviImport &model) const;
    // The six catalogue files in Data/.
    void copyCatalogue() const;
    // A file of the given lines, CR LF after each, none after the last unless finalBreak.
    void writeLines(const std::string &relative, const std::vector<std::string> &lines, bool finalBreak = true) const;
};

// An entry of category c, op code 'P' and the text, for building tables.
TInstr entry(char category, const char *text = "OLD");
std::string fileBytes(const std::string &path);

} // namespace importbridgetest
