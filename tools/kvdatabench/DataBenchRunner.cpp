/*
 * Times each case by preparing its input in a fresh temporary directory and running the returned
 * work, keeping the fastest of several runs. runCases measures every case at a quarter, half and
 * full size and prints one line per size, adding target, growth and flag only on the full-size
 * line. runCasesOnce runs each case once at quickSize and judges no time. failCase throws
 * CaseFailure, which neither runner catches, so one failing case stops the whole run.
 */
#include "tools/kvdatabench/DataBenchRunner.h"

#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

namespace databench {
namespace {

constexpr int runs = 3;

struct Measure {
    std::size_t size;
    double ms;
    // A size of 0 gives 0 instead of dividing by zero; 500 ms over 2,000 items gives 250 us per
    // item.
    double usPerItem() const { return size ? ms * 1000.0 / static_cast<double>(size) : 0.0; }
};

Measure measure(const DataBenchCase &c, std::size_t size, int times = runs)
{
    // The directory lives until measure returns, so every timed run reuses the same prepared
    // input, and it is removed afterwards; preparing happens before the clock starts.
    QTemporaryDir dir;
    if (!dir.isValid())
        failCase("creating a temporary directory for " + c.name);
    const Work work = c.prepare(size, dir.path().toStdString() + "/");
    double best = -1;
    for (int run = 0; run < times; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // A negative best means no run has finished yet.
        if (best < 0 || ms < best)
            best = ms;
    }
    return {size, best};
}

std::string flagText(const CaseResult &r)
{
    if (!r.flagged())
        return "ok";
    if (r.overTarget && r.notLinear)
        return "over target, not linear";
    return r.overTarget ? "over target" : "not linear";
}

CaseResult runCase(const DataBenchCase &c, std::FILE *out)
{
    std::vector<Measure> sizes;
    for (const std::size_t size : {c.fullSize / 4, c.fullSize / 2, c.fullSize})
        sizes.push_back(measure(c, size));
    const Measure &quarter = sizes.front(), &full = sizes.back();

    CaseResult r;
    r.name = c.name;
    r.fullMs = full.ms;
    // If a quarter takes 2 us per item and the full size 3.5, growth is 1.75, above growthLimit,
    // so the case is not linear; a zero quarter rate (a full size under 4 gives a quarter of 0
    // items) leaves growth at 0.
    r.growth = quarter.usPerItem() > 0 ? full.usPerItem() / quarter.usPerItem() : 0.0;
    r.overTarget = full.ms > c.targetMs;
    r.notLinear = r.growth > growthLimit;

    for (const Measure &m : sizes) {
        std::fprintf(out, "%-28s %10zu %-8s %11.1f %11.3f", c.name.c_str(), m.size, c.item.c_str(), m.ms,
                     m.usPerItem());
        // Comparing addresses picks out the last measure, the full size.
        if (&m == &full)
            std::fprintf(out, " %9.0f %7.2f %s", c.targetMs, r.growth, flagText(r).c_str());
        std::fprintf(out, "\n");
    }
    std::fflush(out);
    return r;
}

} // namespace

void failCase(const std::string &what)
{
    throw CaseFailure(what + " failed");
}

std::size_t quickSize(const DataBenchCase &c)
{
    // A full size of 170 gives 10 items; one of 40 would give 2, raised to 4.
    return std::max<std::size_t>(c.fullSize / quickDivisor, 4);
}

void runCasesOnce(const std::vector<const DataBenchCase *> &cases, std::FILE *out)
{
    std::fprintf(out, "%-28s %10s %-8s %11s\n", "case", "size", "item", "ms");
    for (const DataBenchCase *c : cases) {
        const Measure m = measure(*c, quickSize(*c), 1);
        std::fprintf(out, "%-28s %10zu %-8s %11.1f done\n", c->name.c_str(), m.size, c->item.c_str(), m.ms);
        std::fflush(out);
    }
}

std::vector<CaseResult> runCases(const std::vector<const DataBenchCase *> &cases, std::FILE *out)
{
    std::fprintf(out, "%-28s %10s %-8s %11s %11s %9s %7s %s\n", "case", "size", "item", "ms", "us/item",
                 "target", "growth", "flag");
    std::vector<CaseResult> results;
    for (const DataBenchCase *c : cases)
        results.push_back(runCase(*c, out));
    return results;
}

} // namespace databench
