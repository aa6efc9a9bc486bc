#pragma once
// The one clock behind every date and time the system prints or writes into a file (page headings,
// export headings, time stamps). It reads the machine's local time; a test sets its own clock so that
// those texts can be compared whole.

#include "Platform/Export.h"

#include <QDateTime>
#include <functional>

namespace kv {

// The local date and time now, from the clock set by setClock or else from the machine.
KV_EXPORT QDateTime now();

// Replaces the clock; an empty function brings the machine's clock back. Safe to call while worker
// threads read the clock.
KV_EXPORT void setClock(std::function<QDateTime()> clock);
KV_EXPORT void resetClock();

} // namespace kv
