// The import's options dialog, conversion editor, frame and converter window as the screenshot
// program shows them, over the sequence catalogue and the Reroduvi32 accounts of the Importbridge
// fixtures, copied to ImportbridgeCatalogue/, which the views make the program directory while they
// draw.

#include "Platform/HostRecords.h"
#include "Platform/Paths.h"
#include "Platform/TIniFile.h"
#include "Plugins/Importbridge/ReroduviSearch.h"
#include "Plugins/Importbridge/TAutoConvertEditor.h"
#include "Plugins/Importbridge/TImportbridgeFrame.h"
#include "Plugins/Importbridge/TReroduviForm.h"
#include "Plugins/Importbridge/TReroduviOptions.h"
#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

using kvshots::framed;
using kvshots::Stage;

// The options with rows A5 to A7 selected (view 0), the editor over one entry (1) and over entries
// with different targets (2).
QPixmap optionsView(int view)
{
    const std::string programDir = kv::programDir();
    kv::setProgramDir(programDir + "ImportbridgeCatalogue/");
    _importOptionsStruct options{};
    for (int k = 0; k < ConvertEntryCount; ++k)
        setDefaultConversion(options, k);
    options.downloadInstr = 1;
    options.convert[4] = {5, 1, 3};
    options.convert[5] = {6, 1, 3};
    options.convert[6] = {7, 3, 0};
    options.convert[20] = {21, 4, 11};
    QPixmap picture;
    {
        TReroduviOptions dialog(nullptr, &options);
        kvshots::settle(dialog);
        if (view == 0) {
            dialog.sgConvert->setCurrentCell(4, 0);
            dialog.sgConvert->setRangeSelected(QTableWidgetSelectionRange(4, 0, 6, 5), true);
            picture = framed(dialog);
        } else {
            TAutoConvertEditor editor(&dialog, dialog.catalogue, options.convert, view == 1 ? 20 : 4,
                                      view == 1 ? 20 : 6);
            picture = framed(editor);
        }
    }
    kv::setProgramDir(programDir);
    return picture;
}

// The frame with a background picture (view 0) and its converter window on the fixture accounts,
// idle (1) or as a finished import leaves it (2); the Reroduvi32 folder is the one fixed drive
// searched.
QPixmap window(int view)
{
    const std::string programDir = kv::programDir();
    const std::string dir = programDir + "ImportbridgeCatalogue/";
    kv::setProgramDir(dir);
    reroduvi::setFixedDriveRoots([dir] { return std::vector<std::string>{dir}; });
    QImage background(792, 527, QImage::Format_RGB32);
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); ++x)
            background.setPixel(x, y, qRgb(20 + x / 8, 60 + y / 6, 140));
    background.save(QString::fromStdString(dir + "Background.bmp"), "BMP");
    kv::TIniFile(dir + "KV480pc.ini").WriteString("CONFIG", "BackgroundImage", "default");
    _hostInfoStruct host{};
    _hostPathStruct paths{};
    QPixmap picture;
    {
        TImportbridgeFrame frame(nullptr, &host, &paths);
        frame.refreshFrame();
        TReroduviForm &converter = *frame.converterWindow();
        if (view == 0) {
            converter.hide();
            picture = kvshots::grabbed(frame);
        } else {
            if (view == 2) {
                converter.PanelConvert->hide();
                converter.PanelProgress->show();
                converter.LabelProgress->setText("Import finished successfully.");
                converter.ProgressBarSave->setValue(converter.ProgressBarSave->maximum());
                converter.BtnCancel->setEnabled(false);
            }
            picture = framed(converter);
        }
    }
    reroduvi::setFixedDriveRoots({});
    kv::setProgramDir(programDir);
    return picture;
}

std::vector<kvshots::View> views()
{
    return {
        {"TReroduviOptions", [](Stage &) { return optionsView(0); }},
        {"TAutoConvertEditor", [](Stage &) { return optionsView(1); }},
        {"TAutoConvertEditor-Mixed", [](Stage &) { return optionsView(2); }},
        {"TImportbridgeFrame", [](Stage &) { return window(0); }},
        {"TReroduviForm", [](Stage &) { return window(1); }},
        {"TReroduviForm-Finished", [](Stage &) { return window(2); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views,
                                                {{"Importbridge/Catalogue/Data", "ImportbridgeCatalogue/Data"},
                                                 {"Importbridge/Reroduvi32", "ImportbridgeCatalogue/Reroduvi32"}}};

} // namespace
