#pragma once
// The progress dialog as the tester editors, the report generator, the limits editor, the
// equipment records and the import plug-in carry it: the same dialog (it still shows itself as
// TfrmProgress), starting the worker whatever the request's direction.

#include "INSTR/Progress.h"

class TpluginfrmProgress : public TfrmProgress {
public:
    // Throws std::invalid_argument(TfrmProgress::NullRequestText) when request is null.
    TpluginfrmProgress(QWidget *owner, TcommStruct *request);
};
