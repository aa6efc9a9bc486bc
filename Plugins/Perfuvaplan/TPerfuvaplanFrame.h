#pragma once
// The Perfuva frame: the tester autosequence list frame with the Perfuva instrument.

#include "Plugins/Perfuvaplan/TTesterAutoseqFrame.h"

// The Perfuva record, files, commands and texts.
TesterInstrument perfuvaInstrument();

class TPerfuvaplanFrame : public TTesterAutoseqFrame {
    Q_OBJECT
public:
    TPerfuvaplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
};
