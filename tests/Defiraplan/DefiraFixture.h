#pragma once
// What the Defiraplan tests share: the tester fixtures (tests/support/TesterFixture.h) with the
// Defira instrument, and helpers for "Data\defira.asq" and "Data\dfx.dat".

#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Defiraplan/TDefInstr.h"
#include "Plugins/Defiraplan/TDefiraplanFrame.h"
#include "Plugins/Perfuvaplan/TesterAutoseqList.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TesterFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace defiratest {

using kvtest::recordBytes;
using kvtest::text;

// Twenty-four records titled "DEF n" / "ROOM n", n steps on slots n - 1 upwards (24 at most), port
// n % 6 + 1.
std::vector<TDefAutoSeq> numberedRecords();
std::string bytesOf(const std::vector<TDefAutoSeq> &records);
std::string bytesOf(const TesterRecord &record);
// A 6,600-byte table whose byte i is i * 13 % 251.
std::string tableImage();
// A test of the given kind letter and code letters (byte 2 on), the rest of the text blank.
TDefInstr testOf(char kind, const std::string &codes);

class DefiraTest : public kvtest::TesterFrameTest {
protected:
    DefiraTest();

    void writeRecords(const std::vector<TDefAutoSeq> &records) const;
    std::unique_ptr<TDefiraplanFrame> makeFrame();
    // A frame on a folder holding numberedRecords() and tableImage().
    std::unique_ptr<TDefiraplanFrame> makeLoadedFrame();
};

} // namespace defiratest
