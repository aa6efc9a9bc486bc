#pragma once
// The host's unsaved-data flag, shared by every plug-in. Each plug-in holds its own claim on it and
// raises and lowers only that claim: the flag is 1 while any claim is up and 0 once the last one is
// lowered, so a plug-in that has saved its own data never hides what another one has not saved.
//
// The claims of all plug-ins are counted here, in the one platform library they share, for each host
// record they were made on. Everything runs on the GUI thread; the count is guarded all the same.

#include "Platform/Export.h"
#include "Platform/HostRecords.h"

namespace kv {

class KV_EXPORT UnsavedData {
public:
    // hostInfo may be null (a frame built without a host): the claim then tells nobody.
    explicit UnsavedData(_hostInfoStruct *hostInfo);
    // Lowers the claim: a plug-in that goes away leaves nothing unsaved behind it.
    ~UnsavedData();
    UnsavedData(const UnsavedData &) = delete;
    UnsavedData &operator=(const UnsavedData &) = delete;

    // Data were edited and not yet saved: the host's flag goes to 1.
    void raise();
    // The data were saved or reloaded: the host's flag goes to 0 unless another claim is up.
    void lower();
    // raise() when unsaved, else lower().
    void set(bool unsaved);
    bool raised() const { return raised_; }

private:
    _hostInfoStruct *hostInfo_;
    bool raised_ = false;
};

} // namespace kv
