// The safety limits editor's frame as the screenshot program shows it: on each page with its first
// box changed (so green) and the box's hint or edit menu below it, and scrolled to the last rows.

#include "tools/screenshots/Drawing.h"
#include "tools/screenshots/Stage.h"
#include "tools/screenshots/ViewRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

using kvshots::Stage;

QPixmap framePage(Stage &stage, int page, bool withMenu)
{
    QWidget *frame = stage.openFrame("Safety Limits Editor", "LimitplanFrame");
    if (!frame)
        return {};
    auto *pages = frame->findChild<QTabWidget *>("PageControlLimits");
    pages->setCurrentIndex(page);
    const QList<QLineEdit *> boxes = pages->currentWidget()->findChildren<QLineEdit *>();
    if (boxes.isEmpty())
        return {};
    QLineEdit *box = boxes.first();
    box->setText("1.5");
    QWidget &w = stage.window();
    QPixmap window = kvshots::framed(w);
    const QPoint below = box->mapTo(&w, QPoint(0, box->height() + 2)) + QPoint(0, 24);
    if (withMenu) {
        emit box->customContextMenuRequested(QPoint(4, 4));
        auto *menu = frame->findChild<QMenu *>("PopupMenuEdit");
        kvshots::paintPopup(window, below, *menu);
        menu->hide();
    } else {
        QLabel hint(box->toolTip());
        hint.setWindowFlags(Qt::ToolTip);
        hint.setStyleSheet("QLabel { background: #ffffe1; border: 1px solid black; padding: 2px; }");
        kvshots::paintPopup(window, below, hint);
    }
    return window;
}

QPixmap framePageEnd(Stage &stage, int page)
{
    if (framePage(stage, page, false).isNull())
        return {};
    auto *pages = stage.window().findChild<QTabWidget *>("PageControlLimits");
    if (auto *scroll = qobject_cast<QScrollArea *>(pages->currentWidget()))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    return kvshots::framed(stage.window());
}

std::vector<kvshots::View> views()
{
    return {
        {"TLimitplanFrame-IEC60601", [](Stage &s) { return framePage(s, 0, false); }},
        {"TLimitplanFrame-AAMI-ES1", [](Stage &s) { return framePage(s, 1, false); }},
        {"TLimitplanFrame-VDE0751", [](Stage &s) { return framePage(s, 2, false); }},
        {"TLimitplanFrame-IEC62353", [](Stage &s) { return framePage(s, 3, false); }},
        {"TLimitplanFrame-IEC61010", [](Stage &s) { return framePage(s, 4, false); }},
        {"TLimitplanFrame-PopupMenuEdit", [](Stage &s) { return framePage(s, 0, true); }},
        {"TLimitplanFrame-IEC60601-End", [](Stage &s) { return framePageEnd(s, 0); }},
        {"TLimitplanFrame-AAMI-ES1-End", [](Stage &s) { return framePageEnd(s, 1); }},
    };
}

const kvshots::ViewSetRegistration registration{KV_SCREENSHOT_VIEW_SET, views};

} // namespace
