#pragma once
// The Defira frame: the tester autosequence list frame with the Defira instrument - 24
// autosequences in "Data\defira.asq" and the 150-record test table "Data\dfx.dat".

#include "Plugins/Perfuvaplan/TTesterAutoseqFrame.h"

// The Defira record, files, commands and texts.
TesterInstrument defiraInstrument();

class TDefiraplanFrame : public TTesterAutoseqFrame {
    Q_OBJECT
public:
    TDefiraplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
};
