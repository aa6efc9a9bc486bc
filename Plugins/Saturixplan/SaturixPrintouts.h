#pragma once
// The two Saturix printouts, each a grid's rows in Courier New 10 under a head that repeats on every
// page:
//   autosequence  line 0 "KV480 Saturix Autosequence #n" (bold), lines 2 and 3 "Title 1: ...",
//                 "Title 2: ..." (bold), the column head on line 5 (bold, underlined), steps from 6;
//   test listing  line 0 "KV480 Saturix Test Listing" (bold), the column head on line 2 (bold,
//                 underlined), tests from line 3.
// A grid without data rows prints its one empty row. Both print on kv::currentPrinter(); false when
// the job could not begin.

#include <string>

class TkvStringGrid;

bool printSaturixAutosequence(const TkvStringGrid &steps, int sequenceNumber, const std::string &title1,
                              const std::string &title2);
bool printSaturixTestListing(const TkvStringGrid &tests);
