#pragma once
// What the Saturixplan tests share: the tester fixtures (tests/support/TesterFixture.h) with the
// Saturix instrument, and helpers for "Data\saturix.asq" and "Data\sin.dat".

#include "Plugins/Perfuvaplan/TesterAutoseqList.h"
#include "Plugins/Saturixplan/TSaturixFrame.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TesterFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace saturixtest {

using kvtest::recordBytes;
using kvtest::text;

// Twelve records titled "SAT n" / "BED n", Automatic for sequence n, test n - 1, port n % 6 + 1, firmware
// index 100 + n.
std::vector<Tsatautoseq> numberedRecords();
std::string bytesOf(const std::vector<Tsatautoseq> &records);
std::string bytesOf(const TesterRecord &record);
// The analyzer's 88-byte parts of the records, back to back.
std::string wireBytesOf(const std::vector<Tsatautoseq> &records);
// A table whose byte i is i * 13 % 251.
std::string tableImage();

class SaturixTest : public kvtest::TesterFrameTest {
protected:
    SaturixTest();

    void writeRecords(const std::vector<Tsatautoseq> &records) const;
    std::unique_ptr<TSaturixFrame> makeFrame();
    // A frame on a folder holding numberedRecords() and tableImage().
    std::unique_ptr<TSaturixFrame> makeLoadedFrame();
};

} // namespace saturixtest
