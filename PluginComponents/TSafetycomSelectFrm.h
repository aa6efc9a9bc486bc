#pragma once
// The communication settings dialog under the name the safety autosequence plug-in gives it: the
// same dialog, built only with an owner and never with the upload warning.

#include "INSTR/Communicationsselector.h"

class TSafetycomSelectFrm : public TcomSelectFrm {
    Q_OBJECT
public:
    explicit TSafetycomSelectFrm(QWidget *owner);
};
