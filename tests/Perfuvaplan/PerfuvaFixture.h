#pragma once
// What the Perfuvaplan tests share: the tester fixtures (tests/support/TesterFixture.h) with the
// Perfuva instrument, and helpers for the two Perfuva files.

#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Perfuvaplan/TPerInstr.h"
#include "Plugins/Perfuvaplan/TPerfuvaplanFrame.h"
#include "Plugins/Perfuvaplan/TesterAutoseqList.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TesterFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace perfuvatest {

using kvtest::recordBytes;
using kvtest::text;

inline constexpr char OpenErrorCaption[] = "Error Opening File";
inline constexpr char AutoSeqReadError[] = "Could not open autosequence data file for reading.";

// A record with these titles and tests on channel count 1 and the given port.
TPerAutoSeq record(const std::string &title1, const std::string &title2, std::vector<int> tests = {}, int port = 1);
std::string bytesOf(const std::vector<TPerAutoSeq> &records);
std::string bytesOf(const TesterRecord &record);
// Twelve records titled "SEQ n" / "PART n".
std::vector<TPerAutoSeq> numberedRecords();
// A test table image whose slot k carries designator 'A' + k % 26 and op code k.
std::string tableImage();

// A test of a type (TPerInstr::Rate ...) and channel count: rate and volume (bolus and lockout for
// PCA) in its set text, limits 9.500 to 10.50 (pressure 20 psi for Occlusion), test time 60.
TPerInstr perfuvaTest(int type, int channels, const std::string &a = "10", const std::string &b = "2");
// The texts of the frame's list, in order.
std::vector<std::string> listTexts(const TTesterAutoseqFrame &frame);

// A whole test table image: head slot k reads "HEAD k", test n is tests[n] (empty slots after them,
// 00 00 and 42 x 0xFF, as far as slot 119).
std::string perfuvaTable(const std::vector<TPerInstr> &tests);

class PerfuvaTest : public kvtest::TesterFrameTest {
protected:
    PerfuvaTest();

    void writeRecords(const std::vector<TPerAutoSeq> &records) const;
    // A frame on the folder as it is; its load boxes must be scripted by the caller.
    std::unique_ptr<TPerfuvaplanFrame> makeFrame();
    // A frame on a folder holding numberedRecords() and tableImage().
    std::unique_ptr<TPerfuvaplanFrame> makeLoadedFrame();
};

} // namespace perfuvatest
