#pragma once
// The Saturix frame: the tester autosequence list frame with the Saturix instrument. Its records
// carry a firmware index behind the analyzer's 88 bytes: copies, pastes and drops move it with the
// record, uploads leave it out, downloads keep it.

#include "Plugins/Perfuvaplan/TTesterAutoseqFrame.h"

// The Saturix record, files, commands and texts.
TesterInstrument saturixInstrument();

class TSaturixFrame : public TTesterAutoseqFrame {
    Q_OBJECT
public:
    TSaturixFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
};
