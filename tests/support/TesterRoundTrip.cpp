/*
 * Drives the first round trip a new user meets with a tester plug-in. The frame is made, then
 * refreshed and shown, and each time the expected box about the missing autosequence file is
 * answered. expectRoundTrip then downloads from the simulated analyzer and uploads back. The check
 * it runs in between compares the list, the frame's records and the table file against the images
 * the simulator held before the download.
 */
#include "tests/support/TesterRoundTrip.h"

#include "Platform/Paths.h"
#include "Plugins/Perfuvaplan/TesterAutoseqList.h"
#include "tests/support/RoundTrip.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace kvtest {

std::string shippedTable(const TesterInstrument &instrument)
{
    // The instrument's table path below the built program directory, passed through kv::winPath
    // and read whole; an empty string when it cannot be read.
    return fileBytes(kv::winPath(programDirPath(instrument.tableFile)));
}

void expectTesterRoundTrip(LoopbackAnalyzer &simulator, const std::function<std::unique_ptr<TTesterAutoseqFrame>()> &make,
                           const TesterInstrument &instrument)
{
    // The host makes the frame as it loads the plug-in and reloads it at each showing: both report the
    // autosequence file that only Return To Main Window writes.
    const char OpenError[] = "Error Opening File";
    const KeyedDialogs::Events openBox = {std::string(OpenError) + "|Could not open autosequence data file for reading."};
    std::unique_ptr<TTesterAutoseqFrame> made;
    EXPECT_EQ(openBox, KeyedDialogs::run({KeyedDialogs::returned(OpenError)}, [&] { made = make(); }).boxes);
    ASSERT_TRUE(made);
    TTesterAutoseqFrame &frame = *made;
    EXPECT_EQ(openBox, KeyedDialogs::run({KeyedDialogs::returned(OpenError)}, [&frame] {
                           frame.refreshFrame();
                           frame.show();
                       }).boxes);
    // Dropping the first letter of each get command gives the name of the simulator image that
    // command serves, the key looked up in served below.
    const std::string table = instrument.getTable.letters.substr(1);
    const std::string autoSeqs = instrument.getAutoSeqs.letters.substr(1);
    // Captured before expectRoundTrip runs, so the comparisons below are against what the analyzer
    // held when the download began.
    const auto served = simulator.images({table, autoSeqs});
    expectRoundTrip(simulator,
                    {&frame, frame.btnDownload, frame.btnUpload, instrument.downloadCaption,
                     {"GKVI", instrument.getTable.letters, instrument.getAutoSeqs.letters},
                     {"GKVI", instrument.putTable.letters, instrument.putAutoSeqs.letters}, {table, autoSeqs}},
                    [&] {
                        const std::string defaultText = instrument.listText(instrument.defaultRecord());
                        ASSERT_EQ(instrument.recordCount, frame.lstAutoSeq->count());
                        for (int i = 0; i < frame.lstAutoSeq->count(); ++i)
                            EXPECT_EQ(std::to_string(i + 1) + ". " + defaultText,
                                      frame.lstAutoSeq->item(i)->text().toStdString());
                        // The records and the table file hold what was served.
                        std::string wire;
                        for (const TesterRecord &r : frame.records)
                            wire.append(r.begin(), r.begin() + std::ptrdiff_t(instrument.wireRecordSize));
                        EXPECT_EQ(text(served.at(autoSeqs)), wire);
                        EXPECT_EQ(text(served.at(table)),
                                  fileBytes(kv::programPath(instrument.tableFile)).substr(0, instrument.tableSize));
                    });
}

} // namespace kvtest
