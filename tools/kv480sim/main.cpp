// kv480sim: the simulated KV480 analyzer as a program, for demonstrations and manual tests.
//
//   kv480sim [--listen ADDRESS:PORT] [--pty] [--blank] [--load IMAGE=FILE]... [--dump-dir DIR]
//            [--paced] [--silent-after N] [--drop-after N] [--delay MS] [--split]
//            [--extra-after-reply N] [--id TEXT] [--serial TEXT] [--firmware TEXT] [--records N] [--items N]
//
// Without --listen or --pty it listens on 127.0.0.1:60601. --pty prints the slave device to open
// as the serial port. The images start as an analyzer holds them after a reset (FreshImages.h);
// with --blank every byte is as never written (0xFF, zeros where counts are kept). Images: KVI,
// UIN, ASQ, TSP, REC, PDI, PRI, IIN, IVP, OIN, SAF, LIM, EQR, POX, DIN, DFB, ECG. --load replaces
// an image from the start of it. With --dump-dir, every completed put writes its
// image to DIR/<IMAGE>.bin so that a person can see what was uploaded. --id, --serial and --firmware
// set the texts of the identification block (cut to 17, 11 and 229 characters), --records and
// --items the record and procedure item counts it announces (0 to 65535, 0 by default). Loading REC
// or PDI announces the records or items the file holds, unless --records or --items say otherwise;
// GREC and GPDI send as many blocks as are announced. --extra-after-reply N sends N bytes more at the
// end of each answer: after the last block of a get and after the "*" CR that ends a put.

#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/TcpServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

int usage()
{
    std::fprintf(stderr,
                 "usage: kv480sim [--listen ADDRESS:PORT] [--pty] [--blank] [--load IMAGE=FILE]... [--dump-dir DIR]\n"
                 "                [--paced] [--silent-after N] [--drop-after N] [--delay MS] [--split]\n"
                 "                [--extra-after-reply N]\n"
                 "                [--id TEXT] [--serial TEXT] [--firmware TEXT] [--records N] [--items N]\n");
    return 2;
}

bool splitAt(const std::string &text, char separator, std::string &left, std::string &right)
{
    const size_t at = text.rfind(separator);
    if (at == std::string::npos)
        return false;
    left = text.substr(0, at);
    right = text.substr(at + 1);
    return !left.empty() && !right.empty();
}

// A whole number from 0 to most.
bool parseWhole(const std::string &text, unsigned long most, unsigned long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtoul(text.c_str(), &end, 10);
    return !text.empty() && text[0] != '-' && *end == 0 && errno == 0 && value <= most;
}

// A count of the identification block: a whole number that fits its 16-bit word.
bool parseCount(const std::string &text, uint16_t &count)
{
    unsigned long value = 0;
    if (!parseWhole(text, 0xFFFF, value))
        return false;
    count = uint16_t(value);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    kvsim::Memory memory = kvsim::Memory::Fresh;
    std::vector<std::string> loads; // IMAGE=FILE, taken once the analyzer is built
    std::string dumpDirectory;
    kvsim::Faults faults;
    kvsim::Identification identification;
    bool identified = false; // an identification option given: it replaces a loaded KVI image
    bool recordsGiven = false, itemsGiven = false;
    int loadedRecords = -1, loadedItems = -1;
    std::string listen;
    bool pty = false;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                std::exit(usage());
            return argv[++i];
        };
        if (arg == "--listen") {
            listen = value();
        } else if (arg == "--pty") {
            pty = true;
        } else if (arg == "--blank") {
            memory = kvsim::Memory::Blank;
        } else if (arg == "--load") {
            loads.push_back(value());
        } else if (arg == "--dump-dir") {
            // A put would otherwise complete with nothing written and nobody told.
            dumpDirectory = value();
            if (!std::filesystem::is_directory(dumpDirectory)) {
                std::fprintf(stderr, "kv480sim: --dump-dir %s is not a folder\n", dumpDirectory.c_str());
                return 1;
            }
        } else if (arg == "--paced") {
            faults.bytesPerSecond = 1920;
        } else if (arg == "--silent-after") {
            faults.silentAfterBlocks = std::atoi(value().c_str());
        } else if (arg == "--drop-after") {
            faults.dropAfterBlocks = std::atoi(value().c_str());
        } else if (arg == "--delay") {
            faults.answerDelayMs = std::atoi(value().c_str());
        } else if (arg == "--split") {
            faults.splitBlocks = true;
        } else if (arg == "--extra-after-reply") {
            unsigned long n = 0;
            if (!parseWhole(value(), 1000000, n)) {
                std::fprintf(stderr, "kv480sim: --extra-after-reply takes a count from 0 to 1000000\n");
                return 2;
            }
            faults.extraAfterReply = uint32_t(n);
        } else if (arg == "--id") {
            identification.id = value();
            identified = true;
        } else if (arg == "--serial") {
            identification.serial = value();
            identified = true;
        } else if (arg == "--firmware") {
            identification.firmware = value();
            identified = true;
        } else if (arg == "--records" || arg == "--items") {
            uint16_t &count = arg == "--records" ? identification.records : identification.items;
            (arg == "--records" ? recordsGiven : itemsGiven) = true;
            if (!parseCount(value(), count)) {
                std::fprintf(stderr, "kv480sim: %s takes a count from 0 to 65535\n", arg.c_str());
                return 2;
            }
            identified = true;
        } else {
            return usage();
        }
    }
    kvsim::Analyzer analyzer(memory);
    for (const std::string &load : loads) {
        std::string name, file;
        std::optional<std::size_t> taken;
        if (!splitAt(load, '=', name, file) || !(taken = analyzer.loadImage(name, file))) {
            std::fprintf(stderr, "kv480sim: cannot load %s\n", load.c_str());
            return 1;
        }
        // What the image took, not what the file held: a longer file announces no record it lacks.
        if (name == "REC")
            loadedRecords = int(std::min<std::size_t>(*taken / kvsim::testRecordSize, 0xFFFF));
        if (name == "PDI")
            loadedItems = int(std::min<std::size_t>(*taken / kvsim::procedureItemSize, 0xFFFF));
    }
    if (!dumpDirectory.empty())
        analyzer.setDumpDirectory(dumpDirectory);
    analyzer.setFaults(faults);
    if (loadedRecords >= 0 && !recordsGiven) {
        identification.records = uint16_t(loadedRecords);
        identified = true;
    }
    if (loadedItems >= 0 && !itemsGiven) {
        identification.items = uint16_t(loadedItems);
        identified = true;
    }
    if (identified)
        analyzer.setIdentification(identification);
    if (listen.empty() && !pty)
        listen = "127.0.0.1:60601";

    std::unique_ptr<kvsim::TcpServer> tcp;
    if (!listen.empty()) {
        std::string address, port;
        if (!splitAt(listen, ':', address, port))
            return usage();
        tcp = std::make_unique<kvsim::TcpServer>(analyzer, address, uint16_t(std::atoi(port.c_str())));
        if (!tcp->start()) {
            std::fprintf(stderr, "kv480sim: cannot listen on %s: %s\n", listen.c_str(), tcp->error().c_str());
            return 1;
        }
        std::printf("listening on %s\n", listen.c_str());
    }
    std::unique_ptr<kvsim::PtyServer> line;
    if (pty) {
        line = std::make_unique<kvsim::PtyServer>(analyzer);
        if (!line->start()) {
            std::fprintf(stderr, "kv480sim: cannot create a pseudo-terminal: %s\n", line->error().c_str());
            return 1;
        }
        std::printf("%s\n", line->slavePath().c_str());
    }
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stopRequested)
        ::usleep(100000);
    return 0;
}
