// kv480sim: the simulated KV480 analyzer as a program, for demonstrations and manual tests.
//
//   kv480sim [--listen ADDRESS:PORT] [--pty] [--load IMAGE=FILE]... [--dump-dir DIR]
//            [--paced] [--silent-after N] [--drop-after N] [--delay MS] [--split]
//
// Without --listen or --pty it listens on 127.0.0.1:60601. --pty prints the slave device to open
// as the serial port. Images: KVI, UIN, ASQ, TSP. With --dump-dir, every completed put writes its
// image to DIR/<IMAGE>.bin so that a person can see what was uploaded.

#include "tools/kv480sim/Analyzer.h"
#include "tools/kv480sim/PtyServer.h"
#include "tools/kv480sim/TcpServer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

int usage()
{
    std::fprintf(stderr,
                 "usage: kv480sim [--listen ADDRESS:PORT] [--pty] [--load IMAGE=FILE]... [--dump-dir DIR]\n"
                 "                [--paced] [--silent-after N] [--drop-after N] [--delay MS] [--split]\n");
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

} // namespace

int main(int argc, char **argv)
{
    kvsim::Analyzer analyzer;
    kvsim::Faults faults;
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
        } else if (arg == "--load") {
            std::string name, file;
            if (!splitAt(value(), '=', name, file) || !analyzer.loadImage(name, file)) {
                std::fprintf(stderr, "kv480sim: cannot load %s\n", argv[i]);
                return 1;
            }
        } else if (arg == "--dump-dir") {
            analyzer.setDumpDirectory(value());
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
        } else {
            return usage();
        }
    }
    analyzer.setFaults(faults);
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
