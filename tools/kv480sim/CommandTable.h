#pragma once
// The analyzer's memory images and the commands that move them: the one place where a new command
// and its image are added.
//
// A get command sends the image's blocks without waiting; a put command receives them, each
// acknowledged. Every block is 264 bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace kvsim {

constexpr uint32_t blockSize = 264;

enum class Direction { Get, Put };

struct ImageSpec {
    std::string name;   // also the file name of its dump, with ".bin"
    uint32_t blocks;
    uint8_t fill;       // content of a fresh analyzer
};

struct CommandSpec {
    std::string command;  // four letters, sent with a carriage return
    Direction direction;
    std::string image;
};

const std::vector<ImageSpec> &standardImages();
const std::vector<CommandSpec> &standardCommands();

// The identification block the analyzer answers GKVI with.
std::vector<uint8_t> identificationBlock();

} // namespace kvsim
