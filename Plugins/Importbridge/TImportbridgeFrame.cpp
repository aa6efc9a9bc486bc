#include "Plugins/Importbridge/TImportbridgeFrame.h"

#include "INSTR/FrameParts.h"
#include "Platform/Paths.h"
#include "Platform/PictureFile.h"
#include "Platform/TIniFile.h"
#include "Plugins/Importbridge/TReroduviForm.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
constexpr int FrameWidth = 809;
constexpr int FrameHeight = 546;
// The workspace colour of the system the frame was drawn for.
const QColor WorkspaceColour(0xAB, 0xAB, 0xAB);
} // namespace

TImportbridgeFrame::TImportbridgeFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : Tkv480Frame(owner), hostInfo(hostInfo), hostPaths(hostPaths)
{
    setObjectName("TImportbridgeFrame");
    resize(FrameWidth, FrameHeight);
    ImageBackground = new QLabel(this);
    ImageBackground->setObjectName("ImageBackground");
    ImageBackground->setGeometry(0, 0, 792, 527);
    ImageBackground->setScaledContents(true);
    BtnExit = new QPushButton("Exit", this);
    BtnExit->setObjectName("BtnExit");
    BtnExit->setGeometry(464, 472, 57, 25);
    BtnExit->hide();
    btnDebug = new QPushButton("Debug", this);
    btnDebug->setObjectName("btnDebug");
    btnDebug->setGeometry(552, 472, 73, 25);
    btnDebug->hide();
    connect(BtnExit, &QPushButton::clicked, this, [this] { BtnExitClick(); });
    connect(btnDebug, &QPushButton::clicked, this, [this] { btnDebugClick(); });
}

TImportbridgeFrame::~TImportbridgeFrame()
{
    converter.reset();
}

void TImportbridgeFrame::loadBackground()
{
    const std::string value =
        kv::TIniFile(kv::programPath("KV480pc.ini")).ReadString("CONFIG", "BackgroundImage", "NULL");
    if (value == "NULL") {
        QPixmap plain(ImageBackground->size());
        plain.fill(WorkspaceColour);
        ImageBackground->setPixmap(plain);
        ImageBackground->show();
        return;
    }
    const std::string file = value == "default" ? kv::programPath("Background.bmp") : kv::winPath(value);
    QPixmap picture;
    if (kv::loadPictureFile(picture, file)) {
        ImageBackground->setPixmap(picture);
        ImageBackground->show();
    } else {
        ImageBackground->hide();
    }
}

void TImportbridgeFrame::showConverter()
{
    if (!converter)
        converter = std::make_unique<TReroduviForm>(this, hostInfo, hostPaths);
    // Centred on the window the frame is shown in.
    const QWidget *owner = window();
    converter->move(owner->geometry().center() - QPoint(converter->width() / 2, converter->height() / 2));
    converter->show();
    converter->findReroduviDirectory();
}

void TImportbridgeFrame::refreshFrame()
{
    loadBackground();
    update();
    showConverter();
}

void TImportbridgeFrame::btnDebugClick()
{
    showConverter();
}

void TImportbridgeFrame::BtnExitClick()
{
    returnToHomeFrame(*this, hostInfo);
}
