#include "tools/kv480sim/CommandTable.h"

#include <algorithm>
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

std::vector<uint8_t> identificationBlock(const Identification &identification)
{
    std::vector<uint8_t> block(blockSize, 0);
    const auto text = [&block](size_t offset, size_t size, const std::string &value) {
        std::memcpy(block.data() + offset, value.data(), std::min(value.size(), size - 1));
    };
    const auto word = [&block](size_t offset, uint16_t value) {
        block[offset] = uint8_t(value & 0xFF);
        block[offset + 1] = uint8_t(value >> 8);
    };
    text(0, 18, identification.id);
    text(18, 12, identification.serial);
    text(30, 230, identification.firmware);
    word(260, identification.records);
    word(262, identification.items);
    return block;
}

} // namespace kvsim
