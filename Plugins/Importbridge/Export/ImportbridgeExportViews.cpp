// The MUP window over the export fixture's two records (copied to ImportbridgeExportFixtures/), part
// way or finished, as the screenshot program shows it.

#include "Plugins/Importbridge/Export/TGenerateMup.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/FixtureRecords.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QProgressBar>
#include <cstring>

namespace {

// Builds the MUP window over the fixture records. When finished is set, the window writes
// screenshot.mup; otherwise only the progress bar is set to 1, to show a run that is part way
// through.
QPixmap generateMup(bool finished)
{
    importbridge::MupSources sources;
    // strcpy copies into the fixed analyzerId field, so this text must fit there together with its
    // NUL.
    std::strcpy(sources.kvi.analyzerId, "KV480-IB");
    const std::vector<TEST_REC> records =
        kvshots::fixtureRecords<TEST_REC>("ImportbridgeExportFixtures/rec-2.bin");
    importbridge::TGenerateMup window(nullptr, sources, records);
    window.show();
    if (finished)
        window.generateMupFile("screenshot.mup");
    else
        window.ProgressBarGen->setValue(1);
    return kvshots::framed(window);
}

std::vector<kvshots::View> views()
{
    return {
        {"TGenerateMup-Running", [](kvshots::Stage &) { return generateMup(false); }},
        {"TGenerateMup-Finished", [](kvshots::Stage &) { return generateMup(true); }},
    };
}

// Registers both views with the screenshot program's view set, together with the pair that names
// the export fixture directory.
const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views,
                                                {{"ImportbridgeExport", "ImportbridgeExportFixtures"}}};

} // namespace
