// kvdatabench: times the data work of the plug-ins at growing sizes (a program, not a test).
//
//   kvdatabench [--list] [--quick] [CASE...]
//
// Runs every case, or the named ones, and prints their table (DataBenchRunner.h); exits with 1 when
// a case is flagged over its target or not linear, with 2 when a case's work failed. --quick runs
// each case once at a small size and judges no time: it only shows that every case does its work.

#include "tools/kvdatabench/DataBenchCase.h"
#include "tools/kvdatabench/DataBenchRunner.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const databench::DataBenchCase *findCase(const std::string &name)
{
    for (const databench::DataBenchCase &c : databench::dataBenchCases()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<const databench::DataBenchCase *> chosen;
    bool quick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            quick = true;
            continue;
        }
        if (arg == "--list") {
            for (const databench::DataBenchCase &c : databench::dataBenchCases())
                std::printf("%s\n", c.name.c_str());
            return 0;
        }
        const databench::DataBenchCase *c = findCase(arg);
        if (!c) {
            std::fprintf(stderr, "kvdatabench: no case \"%s\" (--list names them)\n", arg.c_str());
            return 2;
        }
        chosen.push_back(c);
    }
    if (chosen.empty()) {
        for (const databench::DataBenchCase &c : databench::dataBenchCases())
            chosen.push_back(&c);
    }
    std::vector<databench::CaseResult> results;
    try {
        if (quick) {
            databench::runCasesOnce(chosen, stdout);
            return 0;
        }
        results = databench::runCases(chosen, stdout);
    } catch (const databench::CaseFailure &failure) {
        std::fprintf(stderr, "kvdatabench: %s\n", failure.what());
        return 2;
    }
    const bool flagged = std::any_of(results.begin(), results.end(), [](const auto &r) { return r.flagged(); });
    return flagged ? 1 : 0;
}
