/*
 * Every change of tab passes through two hooks. A left click on another tab is checked in the
 * event filter before the tab bar moves; any other user change, such as a key, arrives through
 * currentChanged and is undone if refused. showPage() sets programmatic_ so that its move is only
 * recorded. shown_ is the last accepted page, the one a refusal returns to.
 */
#include "Plugins/Guardplan/TPageControl.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, &TPageControl::currentPageChanged);
    tabBar()->installEventFilter(this);
}

bool TPageControl::mayChange()
{
    // With no changing hook set, every change is allowed.
    return !changing || changing();
}

bool TPageControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar() && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const int tab = tabBar()->tabAt(press->position().toPoint());
        if (press->button() == Qt::LeftButton && tab >= 0 && tab != currentIndex()) {
            if (!mayChange())
                return true;
            // shown_ is set before setCurrentIndex, so the currentChanged signal it emits finds
            // index == shown_ and returns without asking the hook a second time.
            shown_ = tab;
            setCurrentIndex(tab);
            if (changed)
                changed();
            return true;
        }
    }
    // Wheel events on the tab bar are swallowed, so scrolling over the tabs does not change the
    // page.
    if (watched == tabBar() && event->type() == QEvent::Wheel)
        return true;
    return QTabWidget::eventFilter(watched, event);
}

void TPageControl::showPage(int index)
{
    programmatic_ = true;
    setCurrentIndex(index);
    programmatic_ = false;
    shown_ = currentIndex();
}

void TPageControl::currentPageChanged(int index)
{
    if (index < 0 || index == shown_)
        return;
    if (programmatic_) {
        shown_ = index;
        return;
    }
    // The tab bar has already moved: a refusal puts it back before anything is drawn.
    if (!mayChange()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(shown_);
        return;
    }
    shown_ = index;
    if (changed)
        changed();
}
