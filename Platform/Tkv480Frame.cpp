#include "Platform/Tkv480Frame.h"

Tkv480Frame::Tkv480Frame(QWidget *owner)
    : QFrame(owner)
{
}

Tkv480Frame::~Tkv480Frame() = default;

void Tkv480Frame::refreshFrame()
{
}
