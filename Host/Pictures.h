#pragma once
// The pictures of the splash screen and the about box, drawn rather than carried as files.

#include <QPixmap>

QPixmap splashPicture(const QSize &size);
QPixmap logoPicture(const QSize &size);
