#include "Host/Pictures.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap splashPicture(const QSize &size)
{
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, QColor(0, 51, 102));
    gradient.setColorAt(1, QColor(0, 102, 153));
    painter.fillRect(picture.rect(), gradient);
    painter.setPen(Qt::white);
    QFont title("Tahoma");
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(0, 50, size.width(), 60), Qt::AlignCenter, "KV480pc");
    QFont subtitle("Tahoma");
    subtitle.setPixelSize(14);
    painter.setFont(subtitle);
    painter.drawText(QRect(0, 115, size.width(), 30), Qt::AlignCenter, "Veltano Systems");
    painter.drawText(QRect(0, 140, size.width(), 30), Qt::AlignCenter, "KV480 Electrical Safety Analyzer");
    return picture;
}

QPixmap logoPicture(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 51, 102));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(picture.rect().adjusted(2, 2, -2, -2));
    painter.setPen(Qt::white);
    QFont letters("Tahoma");
    letters.setPixelSize(size.height() / 3);
    letters.setBold(true);
    painter.setFont(letters);
    painter.drawText(picture.rect(), Qt::AlignCenter, "VS");
    return picture;
}
