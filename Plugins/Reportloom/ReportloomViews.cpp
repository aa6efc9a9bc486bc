// The report generator's frame, its report viewer and its save progress as the screenshot program
// shows them, on the fixture test records (copied to ReportloomFixtures/).

#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/TReportloomFrame.h"
#include "Plugins/Reportloom/TSaveProgressForm.h"
#include "Plugins/Reportloom/TTestReportDisplayForm.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/FixtureRecords.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QLineEdit>
#include <cstring>

namespace {

using kvshots::framed;
using kvshots::Stage;

std::vector<TEST_REC> records()
{
    return kvshots::fixtureRecords<TEST_REC>("ReportloomFixtures/rec-3.bin");
}

// The frame holding the fixture records, sorted by date under a search.
QPixmap reportloomFrame()
{
    _hostInfoStruct hostInfo{};
    _hostPathStruct hostPaths{};
    TReportloomFrame frame(nullptr, &hostInfo, &hostPaths);
    const std::vector<TEST_REC> shown = records();
    KVI kvi{};
    kvi.recordCount = static_cast<std::uint16_t>(shown.size());
    frame.replaceRecords(kvi, shown, {});
    frame.sgReportsHeaderClick(3);
    frame.EditSearch->setText("p100");
    return kvshots::grabbed(frame);
}

// A report viewer of two fixture records (safety, ECG, procedure), or of a report saved from it.
QPixmap reportViewer(bool saved)
{
    KVI kvi{};
    std::strcpy(kvi.serialNumber, "SN12345");
    kvi.recordCount = 3;
    TTestReportDisplayForm viewer(nullptr, {0, 1}, kvi, records(), {}, false);
    if (!saved)
        return framed(viewer);
    writeReportFile("saved-report.txt", viewer.reports()[0]);
    TTestReportDisplayForm reopened(nullptr, std::string("saved-report.txt"));
    return framed(reopened);
}

QPixmap saveProgress(bool saving)
{
    TSaveProgressForm progress(nullptr, saving, 4);
    progress.step();
    return framed(progress);
}

std::vector<kvshots::View> views()
{
    return {
        {"TReportloomFrame-Records", [](Stage &) { return reportloomFrame(); }},
        {"TTestReportDisplayForm", [](Stage &) { return reportViewer(false); }},
        {"TTestReportDisplayForm-Saved", [](Stage &) { return reportViewer(true); }},
        {"TSaveProgressForm-Saving", [](Stage &) { return saveProgress(true); }},
        {"TSaveProgressForm-Generating", [](Stage &) { return saveProgress(false); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views, {{"Reportloom", "ReportloomFixtures"}}};

} // namespace
