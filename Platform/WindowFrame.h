#pragma once
// A form's design height is its outer height: the title bar the window manager draws above the
// form counts. Qt sizes the client area below it, so a form sized from a design height gives up
// the title bar's height, as it did where the design was made.

#include "Platform/Export.h"

class QWidget;

namespace kv {

// The height of the title bar above a top-level window, as the style in use draws one.
KV_EXPORT int titleBarHeight(const QWidget &window);

// Fixes a form's size from a design width and an outer design height, title bar included.
KV_EXPORT void setFixedOuterSize(QWidget &form, int width, int outerHeight);

} // namespace kv
