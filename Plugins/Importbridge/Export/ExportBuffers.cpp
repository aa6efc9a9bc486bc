/*
 * Caps the identification block's record and item counts at the lengths of the buffers, so neither
 * count reaches past what is held.
 */
#include "Plugins/Importbridge/Export/ExportBuffers.h"

#include <algorithm>

namespace importbridge {

int ExportBuffers::recordCount() const
{
    return std::min<int>(kvi.recordCount, static_cast<int>(records.size()));
}

int ExportBuffers::itemCount() const
{
    return std::min<int>(kvi.itemCount, static_cast<int>(items.size()));
}

} // namespace importbridge
