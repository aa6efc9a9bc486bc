// The ECG sequence editor's frame and its two dialogs as the screenshot program shows them.

#include "Plugins/Cardioplan/TfrmDuplicateWave.h"
#include "Plugins/Cardioplan/TfrmTitleEdit.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using kvshots::framed;
using kvshots::Stage;

// The frame as the host shows it, with a few waveforms added to sequence 1.
QPixmap frameWithWaveforms(Stage &stage)
{
    QWidget *frame = stage.openFrame("ECG AutoSeq.\nEditor", "ecgAutoFrame");
    if (!frame)
        return {};
    auto *waveforms = frame->findChild<QListWidget *>("waveformList");
    auto *add = frame->findChild<QPushButton *>("btnAdd");
    for (int wave : {17, 27, 31, 37}) {
        waveforms->setCurrentRow(wave);
        add->click();
    }
    return framed(stage.window());
}

std::vector<kvshots::View> views()
{
    return {
        {"TecgAutoFrame", [](Stage &s) { return frameWithWaveforms(s); }},
        {"TfrmTitleEdit", [](Stage &) { TfrmTitleEdit editor(nullptr, "WARD 4", "DEFIB CHECK"); return framed(editor); }},
        {"TfrmDuplicateWave", [](Stage &) { TfrmDuplicateWave question(nullptr); return framed(question); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
