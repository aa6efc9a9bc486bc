#pragma once
// What the Defiraplan tests share: a fresh program directory with a "Data" folder, the host records,
// a home frame to return to, and helpers for "Data\defira.asq" and "Data\dfx.dat".

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Defiraplan/TDefInstr.h"
#include "Plugins/Defiraplan/TDefiraplanFrame.h"
#include "Plugins/Perfuvaplan/TesterAutoseqList.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/TempDirTest.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

namespace defiratest {

// Twenty-four records titled "DEF n" / "ROOM n", n steps on slots n - 1 upwards (24 at most), port
// n % 6 + 1.
std::vector<TDefAutoSeq> numberedRecords();
std::string bytesOf(const std::vector<TDefAutoSeq> &records);
std::string bytesOf(const TesterRecord &record);
// A 6,600-byte table whose byte i is i * 13 % 251.
std::string tableImage();
// A test of the given kind letter and code letters (byte 2 on), the rest of the text blank.
TDefInstr testOf(char kind, const std::string &codes);

class DefiraTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void writeRecords(const std::vector<TDefAutoSeq> &records) const;
    std::unique_ptr<TDefiraplanFrame> makeFrame();
    // A frame on a folder holding numberedRecords() and tableImage().
    std::unique_ptr<TDefiraplanFrame> makeLoadedFrame();
    std::string recordBytes(const TTesterAutoseqFrame &frame) const;

    VSIcommClass holder;
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    std::unique_ptr<QWidget> mainWindow;
    Tkv480Frame *homeFrame = nullptr; // owned by mainWindow
};

} // namespace defiratest
