#include "Platform/Tkv480Frame.h"

#include "Platform/HostRecords.h"
#include "Platform/WindowUpdate.h"

Tkv480Frame::Tkv480Frame(QWidget *owner)
    : QFrame(owner)
{
    // A frame lies over the home frame, which stays visible underneath: it must paint its whole area.
    setAutoFillBackground(true);
}

Tkv480Frame::~Tkv480Frame() = default;

void Tkv480Frame::refreshFrame()
{
}

void Tkv480Frame::returnToHomeFrame(const _hostInfoStruct *hostInfo)
{
    QWidget *mainWindow = hostInfo ? hostInfo->mainWindow : nullptr;
    Tkv480Frame *homeFrame = hostInfo ? hostInfo->homeFrame : nullptr;
    try {
        const kv::WindowUpdateLock lock(mainWindow);
        hide();
        if (homeFrame)
            homeFrame->show();
    } catch (...) {
        if (homeFrame)
            homeFrame->show();
        kv::LockWindowUpdate(nullptr);
    }
}
