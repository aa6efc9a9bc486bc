#pragma once
// Holds a control's redrawing off while it is refilled, so that a refill of many rows paints once.
// Redrawing comes back on, and the control is repainted, however the refill ends: also when it
// raises, so that a failed refill never leaves a control that no longer paints.

#include <QWidget>

class RedrawSuspension {
public:
    explicit RedrawSuspension(QWidget *control) : control_(control) { control_->setUpdatesEnabled(false); }
    ~RedrawSuspension()
    {
        control_->setUpdatesEnabled(true);
        control_->update();
    }
    RedrawSuspension(const RedrawSuspension &) = delete;
    RedrawSuspension &operator=(const RedrawSuspension &) = delete;

private:
    QWidget *control_;
};
