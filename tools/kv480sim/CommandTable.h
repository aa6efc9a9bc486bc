#pragma once
// The analyzer's memory images and the commands that move them: the one place where a new command
// and its image are added.
//
// A get command sends the image's blocks without waiting; a put command receives them, each
// acknowledged. Every block is 264 bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvsim {

constexpr uint32_t blockSize = 264;

enum class Direction { Get, Put };

// What an image holds after a reset, at most size bytes; none: its fill.
using FreshContent = std::vector<uint8_t> (*)(std::size_t size);

struct ImageSpec {
    std::string name;   // also the file name of its dump, with ".bin"
    uint32_t blocks;
    uint8_t fill;       // memory never written (a blank analyzer); pads whatever is shorter than the image
    FreshContent fresh = nullptr; // laid over the fill from the start in an analyzer after a reset
};

// How many blocks a get sends: the whole image, or as many as the identification block announces.
enum class BlockCount {
    Image,   // every block of the image
    Records, // 6 per test record (word 260 of the identification block)
    Items,   // one per 6 procedure items of 44 bytes (word 262), the last padded with the image's fill
};

struct CommandSpec {
    std::string command;  // four letters, sent with a carriage return
    Direction direction;
    std::string image;
    BlockCount count = BlockCount::Image;
};

const std::vector<ImageSpec> &standardImages();
const std::vector<CommandSpec> &standardCommands();

// What the analyzer tells about itself in its identification block. Texts longer than their field
// leave room for the NUL that ends them and are cut there.
struct Identification {
    std::string id = "KV480 SIMULATOR";
    std::string serial = "SIM0000001";
    std::string firmware = "1.00";
    uint16_t records = 0; // test records held
    uint16_t items = 0;   // procedure items held
};

// The identification block (KVI) the analyzer answers GKVI with, one block of 264 bytes:
//
//   offset  size  content
//        0    18  I.D. text              NUL-terminated inside its field, NUL-padded
//       18    12  serial number text     the same
//       30   230  firmware version text  the same
//      260   u16  number of test records (little-endian)
//      262   u16  number of procedure items (little-endian)
std::vector<uint8_t> identificationBlock(const Identification &identification = {});

// The blocks a get of the command sends from an image of imageBlocks blocks, given the analyzer's
// identification block; never more than the image holds.
uint32_t blocksToSend(const CommandSpec &command, uint32_t imageBlocks, const std::vector<uint8_t> &identification);

// Test record and procedure item sizes, for counting what a loaded image holds.
constexpr uint32_t testRecordSize = 1584;
constexpr uint32_t procedureItemSize = 44;

} // namespace kvsim
