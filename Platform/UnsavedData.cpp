#include "Platform/UnsavedData.h"

#include <map>
#include <mutex>

namespace kv {

namespace {

// How many claims are up on each host record.
class ClaimCount {
public:
    // Adds one claim; the record's flag is 1 afterwards.
    void add(_hostInfoStruct *hostInfo)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++counts_[hostInfo];
        hostInfo->dataNotSaved = 1;
    }

    // Removes one claim; the flag goes to 0 with the last one.
    void remove(_hostInfoStruct *hostInfo)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto found = counts_.find(hostInfo);
        if (found == counts_.end())
            return;
        if (--found->second > 0)
            return;
        counts_.erase(found);
        hostInfo->dataNotSaved = 0;
    }

private:
    std::mutex mutex_;
    std::map<_hostInfoStruct *, int> counts_;
};

ClaimCount &claims()
{
    static ClaimCount count;
    return count;
}

} // namespace

UnsavedData::UnsavedData(_hostInfoStruct *hostInfo) : hostInfo_(hostInfo) {}

UnsavedData::~UnsavedData()
{
    lower();
}

void UnsavedData::raise()
{
    if (!hostInfo_)
        return;
    if (raised_) {
        // Already counted; the flag is written again all the same.
        hostInfo_->dataNotSaved = 1;
        return;
    }
    claims().add(hostInfo_);
    raised_ = true;
}

void UnsavedData::lower()
{
    if (!hostInfo_ || !raised_)
        return;
    raised_ = false;
    claims().remove(hostInfo_);
}

void UnsavedData::set(bool unsaved)
{
    if (unsaved)
        raise();
    else
        lower();
}

} // namespace kv
