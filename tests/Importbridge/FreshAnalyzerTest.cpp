// An import run against an analyzer just reset, as a new user makes it: the instruction download
// finds the whole table free, the run goes through without a box but its question, and the upload
// gives the analyzer back what it served with the imported entries on its first free ones.

#include "tests/Importbridge/ConverterFixture.h"

#include "tests/support/MessageBoxScript.h"

#include <QLabel>
#include <QPushButton>

using namespace importbridgetest;

namespace {

class FreshAnalyzerTest : public ConverterTest {
protected:
    FreshAnalyzerTest() { simulatorMemory = kvsim::Memory::Fresh; }

    void SetUp() override
    {
        ConverterTest::SetUp();
        installRunSources();
        showWindow();
    }
};

} // namespace

TEST_F(FreshAnalyzerTest, AnImportFindsTheFreshTableFreeAndUploadsIt)
{
    const std::vector<std::uint8_t> served = simulator->analyzer.image("UIN");
    kvtest::MessageBoxScript boxes;
    boxes.expect(OverwriteQuestion, "Data will be overwritten", kv::MB_ICONWARNING, kv::IDOK);
    kvtest::ModalScript dialogs;
    simulator->expectSettings(dialogs);
    dialogs.expect("TfrmProgress");
    dialogs.expect("TfrmProgress");
    pressImport();
    dialogs.verify();
    boxes.verify();

    EXPECT_EQ((std::vector<std::string>{"GKVI", "GUIN", "GKVI", "PUIN", "PTSP", "PEQR"}),
              simulator->analyzer.commandLog());
    EXPECT_EQ("Import finished successfully.", frame->converterWindow()->LabelProgress->text().toStdString());
    const std::vector<std::uint8_t> uploaded = simulator->analyzer.image("UIN");
    const std::string mit = readFile("Data/mit.dat");
    // Compared whole, not printed: the table is 46 kB.
    EXPECT_TRUE(mit == std::string(uploaded.begin(), uploaded.end())) << "the upload is the saved table";
    // The five check items on the first five entries, every other entry as the analyzer served it.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ('Z', mit[i * 44]) << i;
    EXPECT_TRUE(std::string(served.begin() + 5 * 44, served.end()) == mit.substr(5 * 44))
        << "the entries after the imported ones as served";
}
