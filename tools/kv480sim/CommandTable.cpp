#include "tools/kv480sim/CommandTable.h"

#include "tools/kv480sim/FreshImages.h"

#include <algorithm>
#include <cstring>

namespace kvsim {

const std::vector<ImageSpec> &standardImages()
{
    static const std::vector<ImageSpec> images = {
        {"KVI", 1, 0x00},    // identification block
        {"UIN", 174, 0xFF, freshInstructionTable},  // instruction table: 1044 records of 44 bytes
        {"ASQ", 27, 0xFF, freshAutosequences},      // autosequences and tester names
        {"TSP", 500, 0xFF, freshTestProcedures},    // test procedures
        {"REC", 1020, 0x00}, // test records: 170 of 1584 bytes
        {"PDI", 512, 0x00},  // procedure items: 3072 of 44 bytes
        {"PRI", 248, 0xFF, freshInstructionTable},  // proprietary instruction table: 1488 records of 44 bytes
        {"LIM", 1, 0xFF, freshLimits},    // safety limit tables: 5 x 44 bytes, then 44 bytes the analyzer keeps
        {"SAF", 24, 0xFF, freshSafetyAutosequences}, // safety autosequences: 24 records of 264 bytes
        {"EQR", 1536, 0xFF, freshEquipment},         // equipment records: 18432 slots of 22 bytes
        {"IIN", 20, 0xFF, freshTestTable},           // Perfuva test table: 120 slots of 44 bytes
        {"IVP", 4, 0x00, freshPerfuvaAutosequences}, // 12 Perfuva autosequences
        {"OIN", 20, 0xFF, freshTestTable},           // Saturix test table: 120 entries of 44 bytes
        {"POX", 4, 0x00, freshSaturixAutosequences}, // 12 Saturix autosequences
        {"ECG", 2, 0xFF, freshEcgSequences},         // 6 ECG simulator sequences of 88 bytes
        {"DIN", 25, 0xFF, freshTestTable},           // Defira test table: 150 records of 44 bytes
        {"DFB", 8, 0x00, freshDefiraAutosequences},  // 24 Defira autosequences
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
        {"GREC", Direction::Get, "REC", BlockCount::Records},
        {"GPDI", Direction::Get, "PDI", BlockCount::Items},
        {"GPRI", Direction::Get, "PRI"},
        {"PLIM", Direction::Put, "LIM"}, {"GLIM", Direction::Get, "LIM"},
        {"PSAF", Direction::Put, "SAF"}, {"GSAF", Direction::Get, "SAF"},
        {"PEQR", Direction::Put, "EQR"},
        {"PIIN", Direction::Put, "IIN"}, {"GIIN", Direction::Get, "IIN"},
        {"PIVP", Direction::Put, "IVP"}, {"GIVP", Direction::Get, "IVP"},
        {"POIN", Direction::Put, "OIN"}, {"GOIN", Direction::Get, "OIN"},
        {"PPOX", Direction::Put, "POX"}, {"GPOX", Direction::Get, "POX"},
        {"PECG", Direction::Put, "ECG"}, {"GECG", Direction::Get, "ECG"},
        {"PDIN", Direction::Put, "DIN"}, {"GDIN", Direction::Get, "DIN"},
        {"PDFB", Direction::Put, "DFB"}, {"GDFB", Direction::Get, "DFB"},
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

uint32_t blocksToSend(const CommandSpec &command, uint32_t imageBlocks, const std::vector<uint8_t> &identification)
{
    const auto word = [&identification](size_t offset) -> uint32_t {
        return identification.size() >= offset + 2 ? uint32_t(identification[offset] | identification[offset + 1] << 8) : 0;
    };
    uint32_t blocks = imageBlocks;
    if (command.count == BlockCount::Records)
        blocks = word(260) * (testRecordSize / blockSize);
    else if (command.count == BlockCount::Items)
        blocks = (word(262) * procedureItemSize + blockSize - 1) / blockSize;
    return std::min(blocks, imageBlocks);
}

} // namespace kvsim
