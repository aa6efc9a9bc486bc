#pragma once
// The simulated KV480 analyzer: its memory images, its command table, and the analyzer's side of
// the wire protocol, served over any Channel.
//
// Framing as the analyzer speaks it: a command is four letters and CR. For a put command it
// answers "*" CR, then receives the blocks, answering "C" CR after each block but the last and
// "*" CR after the last. For a get command it sends the image's blocks one after the other without
// waiting. Unknown commands get no answer.
//
// Faults can be set at any time and apply from the next reply or block on. One Analyzer may serve
// several carriers (TCP, pseudo-terminal, USB) but one connection at a time.

#include "tools/kv480sim/Channel.h"
#include "tools/kv480sim/CommandTable.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kvsim {

struct Faults {
    // Answers nothing at all, not even a command.
    bool silent = false;
    // Handles this many blocks of each transfer normally, then answers nothing more (a put's block
    // after them gets no reply; a get sends only them). -1: no such fault.
    int silentAfterBlocks = -1;
    // Ends the connection after this many blocks of a transfer. -1: no such fault.
    int dropAfterBlocks = -1;
    // A dropped TCP connection is reset rather than closed in order.
    bool dropAbortive = true;
    // Replaces a reply: index 0 is the go-ahead of a put, k the reply to block k (from 1). The bytes
    // are sent as they stand (for example "XX", "C" and a non-CR byte, "C\r" where "*\r" is due).
    std::map<int, std::string> replies;
    // Waits this long before each reply of a put and before each block of a get.
    int answerDelayMs = 0;
    // Sends each block of a get as two writes, 100 bytes then 164, with a pause between.
    bool splitBlocks = false;
    int splitPauseMs = 30;
    // Paces the line both ways at this many bytes per second (1920 for 19200 baud); 0 unpaced.
    uint32_t bytesPerSecond = 0;
    // Known commands that get no answer at all, as if unknown (a failure of one step of several).
    std::set<std::string> unanswered;
    // Says this many bytes more than it was asked for at the end of each answer: after the last
    // block of a get (the handshake's included) and after the "*" CR that ends a put. The go-ahead
    // and the "C" CR inside a put stay exact. The bytes are extraBytes(n). 0: no such fault.
    uint32_t extraAfterReply = 0;
    // The extra bytes follow the answer after a pause of this long, as a trailer the analyzer sends
    // a moment later or the next delivery of a USB chip would. On the simulated USB device the pause
    // runs from the moment the PC takes the answer's last byte. 0: no pause.
    int extraPauseMs = 0;
};

// The bytes an analyzer with the extraAfterReply fault sends after an answer: a text that names
// them, repeated and cut to n bytes, with a "*" CR and a "C" CR in it, so that a link that takes
// them for a reply is caught in a put as well as in a get.
std::vector<uint8_t> extraBytes(uint32_t n);

// What the images hold when the analyzer starts.
enum class Memory {
    Blank, // every byte as never written: each image's fill (0xFF, zeros where counts are kept)
    Fresh, // what an analyzer holds after a reset (FreshImages.h)
};

class Analyzer {
public:
    // The standard images and commands, the identification block in place. Blank by default: most
    // tests lay their own images over it and look at the bytes they did not set.
    explicit Analyzer(Memory memory = Memory::Blank);
    Analyzer(const Analyzer &) = delete;
    Analyzer &operator=(const Analyzer &) = delete;

    // Extending the analyzer: a new image (its size, fill and content after a reset, laid out in
    // this analyzer's memory) and a command that moves it.
    void addImage(const ImageSpec &image);
    void addCommand(const CommandSpec &command);

    std::vector<uint8_t> image(const std::string &name) const;
    // Replaces an image's content; shorter data are padded with the image's fill byte, longer cut.
    void setImage(const std::string &name, const std::vector<uint8_t> &bytes);
    // Replaces the identification block that GKVI answers with.
    void setIdentification(const Identification &identification);
    // Loads an image from a raw file of its blocks: as much of the file's start as the image holds,
    // a shorter file padded as setImage() pads it. Gives the number of the file's bytes taken, none
    // when there is no such image or the file is not a regular file that can be read.
    std::optional<std::size_t> loadImage(const std::string &name, const std::string &path);
    // Dumps an image as a raw file of its blocks.
    bool dumpImage(const std::string &name, const std::string &path) const;
    // After every completed put the image is also written to <directory>/<name>.bin.
    void setDumpDirectory(const std::string &directory);

    void setFaults(const Faults &faults);
    Faults faults() const;

    // The commands received so far, in order, known or not.
    std::vector<std::string> commandLog() const;
    // Puts that were completed.
    int completedPuts() const;

    // Serves one connection until it is gone, dropped, or stop() is called.
    void serve(Channel &channel);
    // Makes every serve() return soon and for good (servers end their own connections themselves).
    void stop() { stopping_ = true; }
    bool stopping() const { return stopping_; }

private:
    struct Image {
        ImageSpec spec;
        std::vector<uint8_t> bytes;
    };
    class Session;

    const CommandSpec *findCommand(const std::string &command) const;
    void storeBlock(const std::string &image, uint32_t index, const uint8_t *block);
    void putCompleted(const std::string &image);
    void logCommand(const std::string &command);

    mutable std::mutex mutex_;
    std::map<std::string, Image> images_;
    std::vector<CommandSpec> commands_;
    Faults faults_;
    std::vector<std::string> log_;
    std::string dumpDirectory_;
    const Memory memory_;
    int completedPuts_ = 0;
    std::atomic<bool> stopping_{false};
};

} // namespace kvsim
