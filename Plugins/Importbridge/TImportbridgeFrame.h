#pragma once
// The plug-in's working frame: only a background picture. All work happens in the converter window,
// made at the first showing and shown again, with a fresh directory search, at every showing.
//
// The picture comes from [CONFIG] BackgroundImage of "KV480pc.ini" at every showing: "default" is
// "Background.bmp" beside the program, "NULL" (or no key) the plain workspace colour, anything else
// the path of a picture (both words compared with case). A picture that does not load is hidden.

#include "Platform/Tkv480Frame.h"

#include <memory>

class QLabel;
class QPushButton;
class TReroduviForm;
struct _hostInfoStruct;
struct _hostPathStruct;

class TImportbridgeFrame : public Tkv480Frame {
    Q_OBJECT
public:
    TImportbridgeFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TImportbridgeFrame() override;

    void refreshFrame() override;
    void btnDebugClick();
    // Back to the host's home frame; the converter window calls it when it closes.
    void BtnExitClick();

    TReroduviForm *converterWindow() const { return converter.get(); }

    QLabel *ImageBackground;
    QPushButton *BtnExit;
    QPushButton *btnDebug;

private:
    void loadBackground();
    void showConverter();

    _hostInfoStruct *hostInfo;
    _hostPathStruct *hostPaths;
    std::unique_ptr<TReroduviForm> converter;
};
