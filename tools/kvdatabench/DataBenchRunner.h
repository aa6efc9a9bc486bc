#pragma once
// Runs cases of the data benchmark and prints their table: each case at a quarter, half and its full
// size, each size three times, the fastest run counting. At full size a case is flagged
//   over target   when it took longer than its target;
//   not linear    when its time per item is more than growthLimit times that at a quarter (linear
//                 work keeps it near 1; work that grows with the square of the size gives 4).

#include "tools/kvdatabench/DataBenchCase.h"

#include <cstdio>
#include <string>
#include <vector>

namespace databench {

constexpr double growthLimit = 1.6;

struct CaseResult {
    std::string name;
    double fullMs = 0;
    double growth = 0; // time per item at full size over that at a quarter
    bool overTarget = false;
    bool notLinear = false;
    bool flagged() const { return overTarget || notLinear; }
};

// Prints the heading and a line per size of every case to `out`.
std::vector<CaseResult> runCases(const std::vector<const DataBenchCase *> &cases, std::FILE *out);

// A quick run checks that every case does its work, never how fast: each case once at a sixteenth
// of its full size (at least 4 items), a line each with "done". A case whose work fails throws
// CaseFailure, as in a full run.
constexpr std::size_t quickDivisor = 16;
std::size_t quickSize(const DataBenchCase &c);
void runCasesOnce(const std::vector<const DataBenchCase *> &cases, std::FILE *out);

} // namespace databench
