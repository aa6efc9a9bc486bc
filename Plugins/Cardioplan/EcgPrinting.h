#pragma once
// Printing ECG sequences on the default printer, without a dialog, in "Arial" 12. Page 1 alone has the
// heading "KV480 Vero Safety Analyzer", "ECG Autosequences" and the date; then per sequence
// "AUTOSEQUENCE n" in bold, an empty line, the two title lines as stored and one line per step
// ("    01 - ECG, 60 BPM - x 1.0", or "    Unknown Wave Type" for a code without a name); printing
// all adds two empty lines behind each. A sequence that runs past the page goes on at the top of the
// next one. The print job is the one of INSTR/SequencePrinting.h.
//
// Results: 0 printed; -1 the job could not be started or a line could not be printed (the job is
// then ended); -3 bad arguments (null records, a number below 0 or above 6, a count above 6) or a
// failed heading (the job is aborted).

#include "Plugins/Cardioplan/EcgAutoRecord.h"

int printEcgSequence(const _ECG_AUTO *record, int number);
int printAllEcgSequences(const _ECG_AUTO *records, int count);
