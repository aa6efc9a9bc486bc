// The equipment list's frame, its dialogs opened from the frame and the import's own dialogs as the
// screenshot program shows them, on the equipment list and equipment.csv of the screenshot fixture.

#include "Plugins/Assetbook/TEquipRecImportDup.h"
#include "Plugins/Assetbook/TImportProgress.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

namespace {

using kvshots::framed;
using kvshots::Stage;

QWidget *showFrame(Stage &stage)
{
    return stage.openFrame("Equipment Record\nEditor", "AssetbookFrame");
}

QPixmap framePicture(Stage &stage)
{
    showFrame(stage);
    return framed(stage.window());
}

// A dialog that open() opens from the frame, set up by prepare() (see kvshots::dialogOpenedBy).
QPixmap dialog(Stage &stage, const std::function<void(QWidget &frame)> &open,
               const std::function<bool(QDialog &)> &prepare = [](QDialog &) { return true; })
{
    QWidget *frame = showFrame(stage);
    kvshots::settle(stage.window());
    if (!frame)
        return {};
    return kvshots::dialogOpenedBy([frame, &open] { open(*frame); }, prepare);
}

QPixmap dialogOfButton(Stage &stage, const char *button)
{
    return dialog(stage, [button](QWidget &frame) { frame.findChild<QPushButton *>(button)->click(); });
}

// The import wizard's mapping dialog on the fixture's equipment.csv, opened through the options
// dialog.
QPixmap importMapping(Stage &stage)
{
    return dialog(
        stage, [](QWidget &frame) { frame.findChild<QPushButton *>("btnImport")->click(); },
        [](QDialog &d) {
            if (d.objectName() == "TEquipRecImportOptions") {
                d.findChild<QLineEdit *>("EditFilename")->setText(QDir::current().filePath("equipment.csv"));
                d.findChild<QSpinBox *>("SpinEditStartRow")->setValue(2);
                d.findChild<QCheckBox *>("CheckBoxQuotes")->setChecked(true);
                d.findChild<QPushButton *>("BtnContinue")->click();
                return false;
            }
            if (auto *combo = d.findChild<QComboBox *>("cbDeviceID"); combo && combo->count() > 1)
                combo->setCurrentIndex(1);
            return true;
        });
}

// The record editor, opened by a double click on the third record.
QPixmap recordEditor(Stage &stage)
{
    return dialog(stage, [](QWidget &frame) {
        auto *table = frame.findChild<QTableView *>("tblEqRec");
        emit table->doubleClicked(table->model()->index(2, 1));
    });
}

// The import's progress, a third of the way through, or at its end.
QPixmap importProgress(bool finished)
{
    TImportProgress progress(nullptr, 30);
    for (int i = 0; i < 10; ++i)
        progress.stepIt();
    if (finished)
        progress.showFinished();
    return framed(progress);
}

QPixmap importDuplicate()
{
    std::string deviceId = "PUMP-0042";
    int skip = 0;
    TEquipRecImportDup dialog(nullptr, deviceId, skip);
    return framed(dialog);
}

std::vector<kvshots::View> views()
{
    return {
        {"TAssetbookFrame", [](Stage &s) { return framePicture(s); }},
        {"TfrmOptions-Assetbook", [](Stage &s) { return dialogOfButton(s, "btnOptions"); }},
        {"TEquipRecImportOptions", [](Stage &s) { return dialogOfButton(s, "btnImport"); }},
        {"TEquipRecImport", [](Stage &s) { return importMapping(s); }},
        {"TEquipRecPrint", [](Stage &s) { return dialogOfButton(s, "btnPrint"); }},
        {"TEquipRecImportDup", [](Stage &) { return importDuplicate(); }},
        {"TImportProgress-Running", [](Stage &) { return importProgress(false); }},
        {"TImportProgress-Finished", [](Stage &) { return importProgress(true); }},
        {"TfrmEqRecEditor", [](Stage &s) { return recordEditor(s); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
