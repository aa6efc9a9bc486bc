#pragma once
// What the Assetbook tests share: a fresh program directory (also the current directory) with a
// "Data" folder, the host records, a home frame to return to, and helpers that lay out the list
// files and the test procedure file and build the frame.

#include "Communications/VSIcommClass.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Assetbook/TAssetbookFrame.h"
#include "Plugins/Assetbook/TequipRec.h"
#include "tests/support/MessageBoxScript.h"
#include "tests/support/PluginFrameFixture.h"

#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace assetbooktest {

// A record from its texts (control, description, manufacturer, model, custom 1-3) and procedure.
TequipRec record(const std::vector<std::string> &texts, std::uint16_t testProc = 1);

inline constexpr char UnknownLoadText[] = "An unidentified error occurred while\nloading the equipment records";
inline constexpr char CorruptRecordsText[] =
    "One or more corrupt records were found.\nThe corrupt records were not loaded.\n\nIf this error persists "
    "after restart, please\ncontact your system vendor.";
inline constexpr char CorruptProcText[] =
    "Warning!! Corrupt Test Procedure List\nPlease restore the list from the KV480.";

class AssetbookTest : public kvtest::PluginFrameTest {
protected:
    // The list files written by the plug-in's own writer.
    void writeList(const std::vector<TequipRec> &records) const;
    // Test procedures: 500, unused but those given (number -> title).
    void writeTestProcs(const std::map<int, std::string> &titles) const;
    // A frame on the folder as it is; the caller's script takes its boxes.
    std::unique_ptr<TAssetbookFrame> makeFrame();
    // The shown grid, column by column of one row, as the user reads it.
    static std::vector<std::string> gridRow(const TAssetbookFrame &frame, int row);
    static std::vector<std::string> gridColumn(const TAssetbookFrame &frame, int column);
    static std::vector<std::string> headers(const TAssetbookFrame &frame);
};

} // namespace assetbooktest
