#pragma once
// One transfer of a sequence editor, once the request holds its link: the progress dialog of type
// Progress over the request, the suspended worker of type Thread, the modal loop that runs it, and
// the request applied to the caller's tables on the GUI thread after the worker has ended. Objects
// are released in the reverse order of creation. True when the transfer completed.

#include "INSTR/TcommStruct.h"
#include "Platform/Modal.h"

#include <memory>

struct _hostInfoStruct;

template <typename Progress, typename Thread> bool runTableTransfer(TcommStruct &request, _hostInfoStruct *hostInfo)
{
    auto progress = std::make_unique<Progress>(nullptr, &request);
    auto thread = std::make_unique<Thread>(progress.get(), hostInfo);
    request.worker = thread.get();
    const int result = kv::showModal(*progress);
    return result != kv::mrCancel && progress->applyCompletedTransfer();
}
