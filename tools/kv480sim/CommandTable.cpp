#include "tools/kv480sim/CommandTable.h"

#include <cstring>

namespace kvsim {

const std::vector<ImageSpec> &standardImages()
{
    static const std::vector<ImageSpec> images = {
        {"KVI", 1, 0x00},    // identification block
        {"UIN", 174, 0xFF},  // instruction table: 1044 records of 44 bytes
        {"ASQ", 27, 0xFF},   // autosequences and tester names
        {"TSP", 500, 0xFF},  // test procedures
    };
    return images;
}

const std::vector<CommandSpec> &standardCommands()
{
    static const std::vector<CommandSpec> commands = {
        {"GKVI", Direction::Get, "KVI"},
        {"PUIN", Direction::Put, "UIN"}, {"GUIN", Direction::Get, "UIN"},
        {"PASQ", Direction::Put, "ASQ"}, {"GASQ", Direction::Get, "ASQ"},
        {"PTSP", Direction::Put, "TSP"}, {"GTSP", Direction::Get, "TSP"},
    };
    return commands;
}

std::vector<uint8_t> identificationBlock()
{
    std::vector<uint8_t> block(blockSize, 0);
    // Blank-padded text fields, each NUL-terminated at its end: model, serial number, firmware.
    const auto field = [&block](size_t offset, size_t size, const char *text) {
        std::memset(block.data() + offset, ' ', size - 1);
        std::memcpy(block.data() + offset, text, std::min(std::strlen(text), size - 1));
        block[offset + size - 1] = 0;
    };
    field(0, 20, "KV480 SIMULATOR");
    field(20, 16, "SIM0000001");
    field(36, 12, "1.00");
    return block;
}

} // namespace kvsim
