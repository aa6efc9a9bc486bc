#pragma once
// The progress dialog under the name the safety autosequence plug-in gives it: the same dialog,
// starting the worker whatever the request's direction, and refusing a null request with its own
// text.

#include "INSTR/Progress.h"

class TSafetyfrmProgress : public TfrmProgress {
    Q_OBJECT
public:
    // Throws std::invalid_argument(NullRequestText) when request is null.
    TSafetyfrmProgress(QWidget *owner, TcommStruct *request);

    static constexpr const char *NullRequestText =
        "Invalid parameters passed to TfrmProgress(TComponent, TcommStruct *)";
};
