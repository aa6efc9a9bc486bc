/*
 * A sunken label that paints itself through its owner's drawPanel callback when one is set,
 * otherwise as a plain label.
 */
#include "Host/TStatusPanel.h"

#include <QPainter>

TStatusPanel::TStatusPanel(QWidget *parent)
    : QLabel(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
}

void TStatusPanel::paintEvent(QPaintEvent *event)
{
    if (!drawPanel_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawPanel_(painter, rect());
}
