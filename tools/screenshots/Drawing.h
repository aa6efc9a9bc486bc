#pragma once
// How the views take their pictures on the offscreen platform, which has no window manager: a
// widget is shown and given time to lay out and paint before it is grabbed, and a top-level window
// gets a title bar drawn above it.

#include <QPixmap>
#include <functional>

class QDialog;
class QPoint;
class QWidget;

namespace kvshots {

// Shows the widget and lets it lay out and paint.
void settle(QWidget &widget);

// The widget's picture as it stands.
QPixmap grabbed(QWidget &widget);

// A window's picture with its title bar above it.
QPixmap framed(QWidget &window);

// Draws a popup (a dropped menu or list, a hint) onto a window's picture at the given point, where the
// window's own picture leaves it out.
void paintPopup(QPixmap &picture, const QPoint &at, QWidget &popup);

// Nothing may wait for a user: every modal dialog is cancelled at once unless a view takes its
// picture.
void cancelEveryDialog();

// The picture of the dialog that open() runs modally, framed after prepare() has set it up; the
// dialog is then cancelled. A dialog for which prepare() answers false is cancelled without a
// picture once prepare() is done with it (it may open the dialog wanted from its own buttons). A null
// picture when no dialog was opened.
QPixmap dialogOpenedBy(const std::function<void()> &open,
                       const std::function<bool(QDialog &)> &prepare = [](QDialog &) { return true; });

} // namespace kvshots
