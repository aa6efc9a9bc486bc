// kvbench: times the link against the simulated analyzer and compares each time with its floor.
//
//   kvbench [--quick]
//
// Each TCP transfer runs five times and the fastest run is reported, so that a busy machine's
// scheduling does not count as the link's overhead; the paced line runs each transfer once.
// Transfers: a 174-block put (PUIN) and a 174-block get (GUIN), over loopback TCP and over a
// pseudo-terminal paced like a 19200-baud line (1,920 bytes per second). --quick leaves out the
// paced line, which takes about 50 seconds.
//
// Floors:
//   waits: what the link's own waiting costs at the least: the quiet time the link waits before
//          the command for stray bytes to show (what is left of its 20 ms since the transfer before
//          ended, or since the link opened for the first put), one 10 ms step for every poll of a
//          put that found its reply not yet there, one 50 ms step for every poll of a get that
//          found its block not yet complete, and the 1 ms sleep after every block of a get. The
//          polls are counted as the transfer runs.
//   line:  the bytes on the line (command, blocks, replies) at 1,920 bytes per second.
// The ratio is the measured time over the floor; the link's own overhead keeps it at 1.15 or
// below, and the program exits with 1 when a ratio is above. It exits with 2, printing no table,
// when a link cannot be opened, a transfer fails or a get brings back other bytes than the put
// before it sent.

#include "Communications/StaleByteDiscard.h"
#include "Communications/TDataCommClass.h"
#include "Platform/MessageBox.h"
#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/TcpServer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t blocks = 174;
constexpr uint32_t blockSize = 264;
constexpr double lineBytesPerSecond = 1920.0;
constexpr double limit = 1.15;

// The link module with its polls counted: a poll that finds fewer bytes than it waits for is
// followed by one sleep step of the packet layer.
class CountingModule : public TgenericCommmunicationsModule {
public:
    using TgenericCommmunicationsModule::TgenericCommmunicationsModule;
    uint32_t bytesAvailable() override
    {
        const uint32_t n = TgenericCommmunicationsModule::bytesAvailable();
        if (n < waitingFor)
            ++shortPolls;
        return n;
    }
    uint32_t waitingFor = 0;
    int shortPolls = 0;
};

struct Result {
    std::string transfer;
    double measuredMs;
    double floorMs;
    std::string basis;
};

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One transfer timed, and the part of the link's quiet time it had to wait: what was left of it
// since the line last received, which is when the transfer before ended.
struct Timing {
    double ms = 0;
    double quietMs = 0;
};

Timing timed(const std::function<int()> &transfer, Clock::time_point &lastEnd, bool &ok)
{
    const auto start = Clock::now();
    ok = transfer() == 0;
    const auto end = Clock::now();
    const double quiet = std::max(0.0, kvlink::StaleByteDiscard::quietMs - msBetween(lastEnd, start));
    lastEnd = end;
    return {msBetween(start, end), quiet};
}

double lineMs(double bytes) { return bytes * 1000.0 / lineBytesPerSecond; }

bool run(const char *carrier, TcommSettings settings, uint8_t mode, bool paced, std::vector<Result> &results)
{
    const int runs = paced ? 1 : 5;
    VSIcommClass holder;
    CountingModule module(&holder, mode, 2000, blockSize, &settings, false);
    TDataCommClass layer(&holder, mode, 2000, blockSize, &settings, &module, false);
    try {
        layer.initialize();
    } catch (...) {
        std::fprintf(stderr, "kvbench: cannot open the %s link\n", carrier);
        return false;
    }
    std::vector<uint8_t> image(blocks * blockSize);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = uint8_t(i * 7);
    std::vector<uint8_t> received(image.size());

    bool ok = true;
    Timing put{1e30}, get{1e30};
    int putSteps = 0, getSteps = 0;
    // The open counts as an arrival: the first put waits what is left of the quiet time since it.
    Clock::time_point lastEnd = Clock::now();
    for (int r = 0; r < runs && ok; ++r) {
        module.waitingFor = 2;
        module.shortPolls = 0;
        const Timing putRun = timed([&] { return layer.putData("PUIN\r", 5, image.data(), blocks); }, lastEnd, ok);
        if (ok && putRun.ms < put.ms) {
            put = putRun;
            putSteps = module.shortPolls;
        }
        module.waitingFor = blockSize;
        module.shortPolls = 0;
        std::fill(received.begin(), received.end(), 0);
        const Timing getRun =
            ok ? timed([&] { return layer.getData("GUIN\r", 5, received.data(), blocks); }, lastEnd, ok) : Timing{};
        if (ok && received != image) {
            std::fprintf(stderr, "kvbench: GUIN over %s returned other bytes than PUIN sent\n", carrier);
            return false;
        }
        if (ok && getRun.ms < get.ms) {
            get = getRun;
            getSteps = module.shortPolls;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "kvbench: a transfer over %s failed\n", carrier);
        return false;
    }
    const double putWaits = put.quietMs + 10.0 * putSteps;
    const double getWaits = get.quietMs + 50.0 * getSteps + 1.0 * blocks;
    const auto quietText = [](const Timing &t) { return std::to_string(int(t.quietMs + 0.5)) + " ms quiet + "; };

    const std::string over = std::string(" over ") + carrier;
    if (paced) {
        results.push_back({"PUIN put 174" + over, put.ms, lineMs(5 + blocks * blockSize + 2.0 * (blocks + 1)),
                           "line: bytes / 1920 per second"});
        results.push_back(
            {"GUIN get 174" + over, get.ms, lineMs(5 + blocks * blockSize), "line: bytes / 1920 per second"});
    }
    results.push_back({"PUIN put 174" + over, put.ms, putWaits,
                       "waits: " + quietText(put) + std::to_string(putSteps) + " reply steps of 10 ms"});
    results.push_back({"GUIN get 174" + over, get.ms, getWaits,
                       "waits: " + quietText(get) + std::to_string(getSteps) + " block steps of 50 ms + 174 x 1 ms"});
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    kv::setMessageBoxHandler([](const kv::MessageBoxCall &call) {
        std::fprintf(stderr, "kvbench: message box \"%s\" (%s)\n", call.text.c_str(), call.caption.c_str());
        return int(kv::IDOK);
    });

    std::vector<Result> results;
    {
        kvsim::Analyzer analyzer;
        kvsim::TcpServer server(analyzer, "127.250.0.1", 60601);
        if (!server.start()) {
            std::fprintf(stderr, "kvbench: %s\n", server.error().c_str());
            return 2;
        }
        const uint32_t ip[4] = {127, 250, 0, 1};
        if (!run("loopback TCP", ethernetCommSettings(ip), 3, false, results))
            return 2;
    }
    if (!quick) {
        kvsim::Analyzer analyzer;
        kvsim::Faults faults;
        faults.bytesPerSecond = uint32_t(lineBytesPerSecond);
        analyzer.setFaults(faults);
        kvsim::PtyServer line(analyzer);
        if (!line.start()) {
            std::fprintf(stderr, "kvbench: %s\n", line.error().c_str());
            return 2;
        }
        TcommSettings settings = serialCommSettings(1);
        std::snprintf(settings.serial.portName, sizeof settings.serial.portName, "%s", line.slavePath().c_str());
        if (!run("19200-baud pty", settings, 1, true, results))
            return 2;
    }

    bool within = true;
    std::printf("%-34s %12s %12s %7s  %s\n", "transfer", "measured ms", "floor ms", "ratio", "floor");
    for (const Result &r : results) {
        const double ratio = r.measuredMs / r.floorMs;
        within = within && ratio <= limit;
        std::printf("%-34s %12.1f %12.1f %7.3f  %s\n", r.transfer.c_str(), r.measuredMs, r.floorMs, ratio,
                    r.basis.c_str());
    }
    return within ? 0 : 1;
}
