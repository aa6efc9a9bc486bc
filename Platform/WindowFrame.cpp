#include "Platform/WindowFrame.h"

#include <QStyle>
#include <QWidget>

namespace kv {

int titleBarHeight(const QWidget &window)
{
    return window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

void setFixedOuterSize(QWidget &form, int width, int outerHeight)
{
    form.setFixedSize(width, outerHeight - titleBarHeight(form));
}

} // namespace kv
