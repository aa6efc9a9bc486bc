#pragma once
// The ECG sequence frame built for real, offscreen, in a fresh program directory, with a host record,
// a main window and a home frame of its own.

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Plugins/Cardioplan/TecgAutoFrame.h"
#include "tests/support/TempDirTest.h"

#include <memory>
#include <string>
#include <vector>

namespace cardioplantest {

inline const char *const RestoreFailed = "An error occurred while restoring the data.\nThe file may be corrupt.";
inline const char *const SaveFailed = "An error occurred while saving the data.\nThe changes have not been saved.";
inline const char *const FileCaption = "ECG Autosequence File Error";

using Codes = std::vector<std::uint16_t>;

// A default record with the given title line 1 and first slots.
_ECG_AUTO ecgRecord(const char *title1, const Codes &codes);
// The 532-byte file of six records.
std::string ecgFile(const std::vector<_ECG_AUTO> &records, std::uint32_t version = 1);
// Six default records, the first two with titles and steps.
std::vector<_ECG_AUTO> sampleRecords();

class FrameTest : public kvtest::TempDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void installFile(const std::vector<_ECG_AUTO> &records) const;
    // The frame, with the boxes its construction shows expected by the caller.
    TecgAutoFrame &build();
    // The table's 528 bytes.
    static std::string table();
    std::string item(int i) const;
    std::vector<std::string> steps() const;
    Codes codesOf(int sequence, int n) const;
    // Chooses waveform `index` at scale `scale` and presses Add.
    void add(int index, int scale = 0);
    void chooseStep(int k);

    VSIcommClass holder;
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    std::unique_ptr<QWidget> mainWindow;
    Tkv480Frame *homeFrame = nullptr;
    std::unique_ptr<TecgAutoFrame> frame;
};

} // namespace cardioplantest
