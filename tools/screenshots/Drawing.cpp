/*
 * Takes pictures on a platform without a window manager. settle shows a widget and pumps events
 * five times with 20 ms waits so that layout and painting finish before any grab. framed draws a
 * blue 24-pixel bar with the window title above the grab. dialogOpenedBy installs a modal handler
 * that takes the picture and answers cancel, then puts back the cancel-everything handler once
 * open() returns.
 */
#include "tools/screenshots/Drawing.h"

#include "Platform/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QTest>

namespace kvshots {

void settle(QWidget &widget)
{
    widget.show();
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

QPixmap grabbed(QWidget &widget)
{
    settle(widget);
    return widget.grab();
}

QPixmap framed(QWidget &window)
{
    settle(window);
    const QPixmap body = window.grab();
    const int bar = 24;
    QPixmap picture(body.width(), body.height() + bar);
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.fillRect(0, 0, body.width(), bar, QColor(0, 51, 153));
    p.setPen(Qt::white);
    QFont title = window.font();
    title.setBold(true);
    title.setPixelSize(13);
    p.setFont(title);
    p.drawText(QRect(8, 0, body.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft, window.windowTitle());
    p.drawPixmap(0, bar, body);
    return picture;
}

void paintPopup(QPixmap &picture, const QPoint &at, QWidget &popup)
{
    settle(popup);
    const QPixmap dropped = popup.grab();
    QPainter p(&picture);
    p.drawPixmap(at, dropped);
}

void cancelEveryDialog()
{
    kv::setModalHandler([](QDialog &) { return static_cast<int>(kv::mrCancel); });
}

QPixmap dialogOpenedBy(const std::function<void()> &open, const std::function<bool(QDialog &)> &prepare)
{
    QPixmap picture;
    // The handler holds picture and prepare by reference, valid only while this call runs, so it
    // is replaced before returning.
    kv::setModalHandler([&picture, &prepare](QDialog &dialog) {
        if (prepare(dialog))
            picture = framed(dialog);
        return static_cast<int>(kv::mrCancel);
    });
    open();
    cancelEveryDialog();
    return picture;
}

} // namespace kvshots
