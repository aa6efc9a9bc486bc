// Downloads from an analyzer just reset, as a new user makes them: one that holds no test record yet
// says so and nothing more; one that has since recorded inspections downloads without a box, and its
// reports show nothing the analyzer never wrote, even where a step names an instruction entry that
// is empty in the analyzer's fresh tables.

#include "tests/Reportloom/ReportloomFixture.h"

#include "Plugins/Reportloom/TTestReportDisplayForm.h"
#include "tests/support/KeyedDialogs.h"
#include "tests/support/RoundTrip.h"
#include "tests/support/UnwrittenText.h"

#include <QLabel>
#include <QPushButton>

using namespace reportloomtest;

namespace {

using kvtest::KeyedDialogs;

class FreshAnalyzerTest : public kvtest::FreshAnalyzerFixture<ReportloomTest> {
protected:
    static KeyedDialogs::Outcome download(TReportloomFrame &frame, const std::vector<KeyedDialogs::Window> &after = {})
    {
        return kvtest::keyedTransfer(*frame.BtnDownload, {}, after);
    }
};

} // namespace

TEST_F(FreshAnalyzerTest, AnAnalyzerWithoutRecordsSaysSoAndNothingMore)
{
    auto frame = makeFrame();
    const KeyedDialogs::Outcome outcome = download(*frame, {KeyedDialogs::returned("No Data")});
    EXPECT_EQ(KeyedDialogs::Events{"No Data|There are no records to download.\nOperation cancelled."}, outcome.boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI"}), simulator.commandsSince(0));
    EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame));
}

TEST_F(FreshAnalyzerTest, RecordsOverFreshTablesDownloadWithoutABoxAndReportNothingUnwritten)
{
    simulator.analyzer.setImage("REC", [] {
        const std::string bytes = fixtureBytes("rec-3.bin");
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }());
    simulator.analyzer.setImage("PDI", [] {
        const std::string bytes = fixtureBytes("pdi-7.bin");
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    }());
    kvsim::Identification identification;
    identification.records = 3;
    identification.items = 7;
    simulator.analyzer.setIdentification(identification);
    auto frame = makeFrame();

    EXPECT_EQ(KeyedDialogs::Events{}, download(*frame).boxes);
    EXPECT_EQ((std::vector<std::string>{"GKVI", "GREC", "GPDI", "GUIN", "GPRI"}), simulator.commandsSince(0));
    EXPECT_EQ("3 Test Reports", frame->LabelTestRecCount->text().toStdString());
    EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame));
    for (int row = 1; row <= 3; ++row) {
        frame->sgReportsDblClick(row);
        ASSERT_FALSE(frame->openViewers().empty());
        EXPECT_EQ(std::vector<std::string>{}, kvtest::unwrittenBytesShown(*frame->openViewers().back()))
            << "report " << row;
    }
}
