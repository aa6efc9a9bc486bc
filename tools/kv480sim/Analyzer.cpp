/*
 * Simulates an analyzer at the far end of a line. Analyzer keeps named memory images, the command
 * table, the injected faults, a command log and a count of finished puts, all behind mutex_, and
 * serve runs one Session per Channel on the calling thread. The Session gathers a command up to a
 * carriage return and looks it up. It then either streams the image out in blocks or takes blocks
 * in and stores them, pacing bytes to a line rate when one is set. Faults are read afresh at each
 * step, so setFaults can change a transfer already under way.
 */
#include "tools/kv480sim/Analyzer.h"

#include "Platform/DataFileReader.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace kvsim {
namespace {

using Clock = std::chrono::steady_clock;

// After a silent spell the analyzer listens again once the line has been quiet this long.
constexpr int deafRecoveryMs = 500;
// Each read waits at most this long, and an empty read counts as pollMs of quiet, so leaving Deaf
// takes 25 empty reads in a row.
constexpr int pollMs = 20;

// Multiplies before dividing to keep nanosecond precision: 32 bytes at 9600 bytes/s give 3,333,333
// ns. The rate must be nonzero, which callers check first.
std::chrono::nanoseconds lineTime(size_t bytes, uint32_t bytesPerSecond)
{
    return std::chrono::nanoseconds(uint64_t(bytes) * 1000000000ull / bytesPerSecond);
}

} // namespace

// Repeats the 19 characters of text (sizeof less the closing NUL) until n bytes are filled, so n =
// 21 ends with the text's first two letters again; n = 0 gives an empty vector.
std::vector<uint8_t> extraBytes(uint32_t n)
{
    static constexpr char text[] = "unasked bytes *\rC\r ";
    std::vector<uint8_t> bytes(n);
    for (uint32_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(text[i % (sizeof text - 1)]);
    return bytes;
}

// One connection: the protocol state and the line's pacing.
class Analyzer::Session {
public:
    Session(Analyzer &analyzer, Channel &channel) : analyzer_(analyzer), channel_(channel) {}

    // Ends when the analyzer stops, a read fails or feed reports the connection gone. Any bytes
    // reset the quiet count.
    void run()
    {
        int quietMs = 0;
        while (!analyzer_.stopping()) {
            uint8_t buffer[512];
            const int n = receive(buffer, sizeof buffer);
            if (n < 0)
                return;
            if (n == 0) {
                quietMs += pollMs;
                if (state_ == State::Deaf && quietMs >= deafRecoveryMs)
                    state_ = State::Idle;
                continue;
            }
            quietMs = 0;
            for (int i = 0; i < n; ++i)
                if (!feed(buffer[i]))
                    return;
        }
    }

private:
    // Idle gathers command text, Receiving gathers the blocks of a put, and Deaf swallows
    // everything until the line has been quiet for deafRecoveryMs.
    enum class State { Idle, Receiving, Deaf };

    // Inbound pacing: a byte reaches the analyzer only after its time on the line.
    int receive(uint8_t *buffer, size_t max)
    {
        // On a paced line at most 32 bytes are taken per read, so one read's wait stays short. The
        // clock restarts from now after idle time, so quiet spells are not banked as credit: 32
        // bytes at 3200 bytes/s hold the read for 10 ms past the later of the last byte and now.
        const uint32_t rate = analyzer_.faults().bytesPerSecond;
        if (rate)
            max = std::min<size_t>(max, 32);
        const int n = channel_.read(buffer, max, pollMs);
        if (n > 0 && rate) {
            inClock_ = std::max(inClock_, Clock::now()) + lineTime(size_t(n), rate);
            std::this_thread::sleep_until(inClock_);
        }
        return n;
    }

    // Outbound pacing: each piece is written once its time on the line has passed.
    bool send(const uint8_t *data, size_t length)
    {
        // The same clock scheme as receive, in 8-byte pieces; the first failed write stops the
        // rest.
        const uint32_t rate = analyzer_.faults().bytesPerSecond;
        if (!rate)
            return channel_.write(data, length);
        constexpr size_t piece = 8;
        for (size_t offset = 0; offset < length; offset += piece) {
            const size_t n = std::min(piece, length - offset);
            outClock_ = std::max(outClock_, Clock::now()) + lineTime(n, rate);
            std::this_thread::sleep_until(outClock_);
            if (!channel_.write(data + offset, n))
                return false;
        }
        return true;
    }

    bool send(const std::string &text) { return send(reinterpret_cast<const uint8_t *>(text.data()), text.size()); }

    static void pause(int ms)
    {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    // Takes one byte off the line; false when the connection has ended.
    bool feed(uint8_t byte)
    {
        // An Idle line keeps at most 64 bytes, so anything after the 64th byte before the carriage
        // return is dropped.
        switch (state_) {
        case State::Deaf: return true;
        case State::Idle:
            if (byte != '\r') {
                if (line_.size() < 64)
                    line_.push_back(char(byte));
                return true;
            }
            return command();
        case State::Receiving:
            block_.push_back(byte);
            return block_.size() < blockSize || blockReceived();
        }
        return true;
    }

    // The command is logged before any fault is applied, so silenced and unanswered commands still
    // show in commandLog. An unknown or unanswered command gets no reply and leaves the state
    // Idle.
    bool command()
    {
        // Whatever came before the last four letters is line noise.
        const std::string name = line_.size() >= 4 ? line_.substr(line_.size() - 4) : line_;
        line_.clear();
        analyzer_.logCommand(name);
        const Faults faults = analyzer_.faults();
        if (faults.silent) {
            state_ = State::Deaf;
            return true;
        }
        const CommandSpec *spec = analyzer_.findCommand(name);
        if (!spec || faults.unanswered.count(name))
            return true;
        command_ = *spec;
        // The block count is derived from the image size in whole blocks together with the KVI
        // image, and is fixed here for the whole transfer.
        blocks_ = blocksToSend(*spec, uint32_t(analyzer_.image(spec->image).size() / blockSize), analyzer_.image("KVI"));
        if (spec->direction == Direction::Put) {
            index_ = 0;
            block_.clear();
            state_ = State::Receiving;
            // A put is opened by the reply with index 0; each block then answers with its own
            // index.
            return reply(0, "*\r");
        }
        return sendImage();
    }

    // With silentAfterBlocks or dropAfterBlocks at N, exactly N blocks go out before the line goes
    // deaf or is dropped; a negative value turns the fault off. Silence is checked first, so it
    // wins when both are equal. A split block leaves as its first 100 bytes, a pause, then the
    // rest.
    bool sendImage()
    {
        const std::vector<uint8_t> image = analyzer_.image(command_.image);
        for (uint32_t i = 0; i < blocks_; ++i) {
            const Faults faults = analyzer_.faults();
            if (faults.silentAfterBlocks >= 0 && i >= uint32_t(faults.silentAfterBlocks)) {
                state_ = State::Deaf;
                return true;
            }
            if (faults.dropAfterBlocks >= 0 && i >= uint32_t(faults.dropAfterBlocks)) {
                channel_.drop(faults.dropAbortive);
                return false;
            }
            pause(faults.answerDelayMs);
            const uint8_t *block = image.data() + size_t(i) * blockSize;
            const size_t firstPart = faults.splitBlocks ? 100 : 0;
            if (firstPart) {
                if (!send(block, firstPart))
                    return false;
                pause(faults.splitPauseMs);
            }
            const std::vector<uint8_t> rest(block + firstPart, block + blockSize);
            // Only the last block's remainder carries the extra bytes of the fault.
            if (!(i + 1 == blocks_ ? sendAnswerEnd(rest, faults) : send(rest.data(), rest.size())))
                return false;
        }
        return true;
    }

    // The end of an answer with the extra bytes of that fault. They leave in the same call as the
    // answer's end: without a pause they are on the line as one answer whatever the scheduling of
    // this thread, with one the carrier keeps the pause as well as it can (Channel::writeWithPause).
    // A paced line sends its pieces in their time and sleeps the pause.
    bool sendAnswerEnd(std::vector<uint8_t> bytes, const Faults &faults)
    {
        // answer marks where the proper reply ends and the extra bytes begin: the split point for
        // writeWithPause and for the paced path.
        const size_t answer = bytes.size();
        const std::vector<uint8_t> extra = extraBytes(faults.extraAfterReply);
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        if (extra.empty() || faults.extraPauseMs <= 0)
            return send(bytes.data(), bytes.size());
        if (!faults.bytesPerSecond)
            return channel_.writeWithPause(bytes.data(), bytes.size(), answer, faults.extraPauseMs);
        if (!send(bytes.data(), answer))
            return false;
        pause(faults.extraPauseMs);
        return send(bytes.data() + answer, extra.size());
    }

    // The block is stored before the drop check, so with dropAfterBlocks at 2 both blocks are kept
    // and the second gets no reply. The silence check uses >, so with silentAfterBlocks at 2
    // blocks one and two are answered and the third is stored without a reply.
    bool blockReceived()
    {
        analyzer_.storeBlock(command_.image, index_, block_.data());
        block_.clear();
        ++index_;
        const Faults faults = analyzer_.faults();
        if (faults.dropAfterBlocks >= 0 && index_ >= uint32_t(faults.dropAfterBlocks)) {
            channel_.drop(faults.dropAbortive);
            return false;
        }
        if (faults.silentAfterBlocks >= 0 && index_ > uint32_t(faults.silentAfterBlocks)) {
            state_ = State::Deaf;
            return true;
        }
        const bool last = index_ == blocks_;
        if (last) {
            // The put finishes before its closing reply is sent, so completedPuts and the dump
            // already reflect it even if that reply fails.
            state_ = State::Idle;
            analyzer_.putCompleted(command_.image);
        }
        return reply(int(index_), last ? "*\r" : "C\r", last);
    }

    // A reply of a put; the one that ends it carries the extra bytes of that fault.
    bool reply(int index, const std::string &normal, bool endsAnswer = false)
    {
        const Faults faults = analyzer_.faults();
        pause(faults.answerDelayMs);
        // faults.replies swaps the text of the reply with that index: 0 for the opening
        // acknowledgment, k for the reply to block k.
        const auto it = faults.replies.find(index);
        const std::string &text = it != faults.replies.end() ? it->second : normal;
        std::vector<uint8_t> bytes(text.begin(), text.end());
        return endsAnswer ? sendAnswerEnd(std::move(bytes), faults) : send(bytes.data(), bytes.size());
    }

    Analyzer &analyzer_;
    Channel &channel_;
    State state_ = State::Idle;
    std::string line_;
    CommandSpec command_;
    uint32_t blocks_ = 0;
    uint32_t index_ = 0;
    std::vector<uint8_t> block_;
    // Both clocks hold when the last paced byte clears the line in that direction; they start at
    // the epoch, so the first max picks now.
    Clock::time_point inClock_{};
    Clock::time_point outClock_{};
};

Analyzer::Analyzer(Memory memory) : memory_(memory)
{
    for (const ImageSpec &spec : standardImages())
        addImage(spec);
    for (const CommandSpec &command : standardCommands())
        addCommand(command);
    // This has to follow the image loop, because setImage ignores a name that has not been added.
    setIdentification({});
}

void Analyzer::setIdentification(const Identification &identification)
{
    setImage("KVI", identificationBlock(identification));
}

void Analyzer::addImage(const ImageSpec &spec)
{
    std::lock_guard lock(mutex_);
    // With Fresh memory the generator's output overwrites the start of the filled image; output
    // that is too short leaves fill at the tail, and output that is too long is cut. Adding a name
    // again replaces that image.
    std::vector<uint8_t> bytes(size_t(spec.blocks) * blockSize, spec.fill);
    if (memory_ == Memory::Fresh && spec.fresh) {
        const std::vector<uint8_t> fresh = spec.fresh(bytes.size());
        std::copy_n(fresh.begin(), std::min(fresh.size(), bytes.size()), bytes.begin());
    }
    images_[spec.name] = Image{spec, std::move(bytes)};
}

void Analyzer::addCommand(const CommandSpec &command)
{
    std::lock_guard lock(mutex_);
    // A spec with the same command string is replaced, and the new one goes to the end.
    commands_.erase(std::remove_if(commands_.begin(), commands_.end(),
                                   [&](const CommandSpec &c) { return c.command == command.command; }),
                    commands_.end());
    commands_.push_back(command);
}

const CommandSpec *Analyzer::findCommand(const std::string &command) const
{
    std::lock_guard lock(mutex_);
    // A command whose image is missing counts as unknown. The returned pointer points into
    // commands_, which addCommand reshapes; Session copies the spec at once.
    for (const CommandSpec &c : commands_)
        if (c.command == command && images_.count(c.image))
            return &c;
    return nullptr;
}

std::vector<uint8_t> Analyzer::image(const std::string &name) const
{
    std::lock_guard lock(mutex_);
    const auto it = images_.find(name);
    // Returns a copy, empty for an unknown name; loadImage and findCommand's callers rely on empty
    // meaning absent.
    return it == images_.end() ? std::vector<uint8_t>() : it->second.bytes;
}

void Analyzer::setImage(const std::string &name, const std::vector<uint8_t> &bytes)
{
    std::lock_guard lock(mutex_);
    const auto it = images_.find(name);
    if (it == images_.end())
        return;
    std::vector<uint8_t> &target = it->second.bytes;
    // The image is reset to its fill first, so a shorter input leaves no trace of earlier contents
    // past its end; an unknown name changes nothing.
    std::fill(target.begin(), target.end(), it->second.spec.fill);
    std::copy_n(bytes.begin(), std::min(bytes.size(), target.size()), target.begin());
}

std::optional<std::size_t> Analyzer::loadImage(const std::string &name, const std::string &path)
{
    const std::size_t size = image(name).size();
    // The image is all that is read: a longer file gives its start, and anything but a regular
    // file gives nothing.
    kv::DataFileReader file(path, size);
    if (size == 0 || !file.isOpen())
        return std::nullopt;
    std::string bytes;
    file.readAll(bytes);
    if (file.status() == kv::DataFileReader::Status::Unreadable)
        return std::nullopt;
    setImage(name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    // The count is what the file gave, which can be less than the image; the rest keeps the fill.
    return bytes.size();
}

bool Analyzer::dumpImage(const std::string &name, const std::string &path) const
{
    const std::vector<uint8_t> bytes = image(name);
    if (bytes.empty())
        return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    // True only if the stream is still good after the write; an unknown or empty image writes no
    // file.
    return bool(out);
}

void Analyzer::setDumpDirectory(const std::string &directory)
{
    std::lock_guard lock(mutex_);
    dumpDirectory_ = directory;
}

void Analyzer::setFaults(const Faults &faults)
{
    std::lock_guard lock(mutex_);
    faults_ = faults;
}

Faults Analyzer::faults() const
{
    std::lock_guard lock(mutex_);
    return faults_;
}

std::vector<std::string> Analyzer::commandLog() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

int Analyzer::completedPuts() const
{
    std::lock_guard lock(mutex_);
    return completedPuts_;
}

void Analyzer::logCommand(const std::string &command)
{
    std::lock_guard lock(mutex_);
    log_.push_back(command);
}

void Analyzer::storeBlock(const std::string &image, uint32_t index, const uint8_t *block)
{
    std::lock_guard lock(mutex_);
    const auto it = images_.find(image);
    // A block whose end would pass the image is dropped: with a 4-block image, index 4 needs 5
    // blocks and is ignored.
    if (it == images_.end() || (size_t(index) + 1) * blockSize > it->second.bytes.size())
        return;
    std::copy_n(block, blockSize, it->second.bytes.begin() + std::ptrdiff_t(index) * blockSize);
}

void Analyzer::putCompleted(const std::string &image)
{
    std::string directory;
    {
        std::lock_guard lock(mutex_);
        ++completedPuts_;
        directory = dumpDirectory_;
    }
    // dumpImage takes the lock itself through image(), so the directory is copied out and the dump
    // runs after the lock is released.
    if (!directory.empty())
        dumpImage(image, directory + "/" + image + ".bin");
}

void Analyzer::serve(Channel &channel)
{
    // Blocks the calling thread for the whole connection.
    Session session(*this, channel);
    session.run();
}

} // namespace kvsim
