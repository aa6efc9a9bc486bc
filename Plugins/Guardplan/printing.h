#pragma once
// Printing safety autosequences on the current printer: each sequence under the heading "KV480 Vero
// Safety Analyzer", "Safety Autosequences" and the date, then its settings in the wording of its
// standard profile, then its applied part groups. The print job (font, line height, lines per page,
// the current line) is the one of INSTR/SequencePrinting.h; a body that runs past the page goes on at
// the top of the next page without a heading.
//
// Results: 0; -1 when the job cannot be started or ended or a line of a body cannot be printed; -3
// when a heading fails or the arguments are refused (nothing printed). Every failure leaves the job
// aborted.

#include "Plugins/Guardplan/SafetyAutoRecord.h"

// One sequence on one job, numbered `number` (0 to 24).
int printOneSequence(const _SAFETY_AUTO *record, int number);
// `count` sequences (1 to 24) on one job, one per page, numbered 1 to count.
int printAllSequences(const _SAFETY_AUTO *records, int count);
// The heading of a sequence; the current line is 4 afterwards.
int printHeader();
