#include "Host/HostRecords.h"

#include <cstdlib>
#include <cstring>

// The preset values are part of the static records, so a plug-in sees them without the host writing
// them at run time.
_hostInfoStruct hostInfo = {
    .homeFrame = nullptr,
    .reserved1 = 0,
    .align1 = 0,
    .mainWindow = nullptr,
    .clockPanel = nullptr,
    .messagePanel = nullptr,
    .middlePanel = nullptr,
    .commHolder = nullptr,
    .statusBarHeight = 0,
    .errorFlag = 0,
    .dataNotSaved = 0,
    .align2 = 0,
    .errorSink = nullptr,
    .reserved11 = 0,
    .align3 = 0,
    .userName = nullptr,
    .restoreFunc = nullptr,
    .backupFunc = nullptr,
    .reserved15 = {0, 0, 0, 0, 0, 0, 0, 0},
    .defaultPort = kvDefaultPort,
    .defaultAddress = {127, 0, 0, 1},
    .align4 = 0,
};

_hostPathStruct hostPaths = {};

char *heapCopy(const std::string &text)
{
    char *copy = static_cast<char *>(std::calloc(text.size() + 1, 1));
    if (copy)
        std::memcpy(copy, text.data(), text.size());
    return copy;
}

void freeTextList(char **list)
{
    if (!list)
        return;
    for (char **entry = list; *entry; ++entry)
        std::free(*entry);
    std::free(list);
}
