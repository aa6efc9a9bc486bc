#include "Platform/Tkv480Frame.h"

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
