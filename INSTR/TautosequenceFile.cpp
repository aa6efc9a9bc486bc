#include "INSTR/TautosequenceFile.h"

#include "INSTR/RecordImage.h"

#include "Platform/DataFileReader.h"
#include "Platform/SafeFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>

namespace {

class Writer {
public:
    explicit Writer(kv::SafeFileWriter &file) : file_(file) {}

    void bytes(const void *data, std::size_t size)
    {
        if (!file_.write(data, size))
            throw TInvalidWrite{};
    }
    void word(std::uint16_t value)
    {
        std::uint8_t image[2];
        recordimage::writeWord(image, value);
        bytes(image, sizeof image);
    }
    // In one write: a record's step words are its most part.
    void words(const std::vector<std::uint16_t> &values)
    {
        image_.resize(2 * values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            recordimage::writeWord(image_.data() + 2 * i, values[i]);
        bytes(image_.data(), image_.size());
    }

private:
    kv::SafeFileWriter &file_;
    std::vector<std::uint8_t> image_;
};

// Reads a file front to back through a buffer of its own, knowing where it is, so that words no one
// keeps are passed over without reading them (and without a read ahead of the place skipped to).
class Reader {
public:
    explicit Reader(const kv::DataFileReader &file) : fd_(file.descriptor()), size_(file.size()) {}

    void bytes(void *data, std::size_t size, int place)
    {
        auto *out = static_cast<std::uint8_t *>(data);
        while (size > 0) {
            if (next_ == held_)
                fill(place);
            const std::size_t n = std::min(size, held_ - next_);
            std::memcpy(out, buffer_ + next_, n);
            next_ += n;
            out += n;
            size -= n;
        }
    }
    std::uint16_t word(int place)
    {
        std::uint8_t image[2];
        bytes(image, sizeof image, place);
        return recordimage::readWord(image);
    }
    // At most PieceWords.
    void words(std::uint16_t *target, std::size_t n, int place)
    {
        std::uint8_t image[2 * PieceWords];
        bytes(image, 2 * n, place);
        for (std::size_t i = 0; i < n; ++i)
            target[i] = recordimage::readWord(image + 2 * i);
    }
    // The most records a file of this size can hold, whatever its header says.
    std::size_t mostRecords() const
    {
        return static_cast<std::size_t>(std::min<std::uint64_t>(size_ / AsqRecordFixedSize, 0xFFFF));
    }
    // A file that ends inside the words ends inside their record, as it would if they were read.
    void skip(std::uint64_t size, int place)
    {
        const std::size_t buffered = std::min<std::uint64_t>(size, held_ - next_);
        next_ += buffered;
        size -= buffered;
        if (size == 0)
            return;
        if (size > size_ - std::min(end_, size_))
            throw TInvalidRead{place};
        end_ += size;
    }

    static constexpr std::size_t PieceWords = 4096;

private:
    // A page: a record's titles and kept words mostly lie in one, and a read up to the page's end
    // touches no page that a skip may pass over.
    static constexpr std::size_t BufferSize = 4096;

    void fill(int place)
    {
        const std::size_t toPageEnd = BufferSize - static_cast<std::size_t>(end_ % BufferSize);
        for (;;) {
            const ssize_t n = ::pread(fd_, buffer_, toPageEnd, static_cast<off_t>(end_));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                throw TInvalidRead{place};
            end_ += static_cast<std::uint64_t>(n);
            next_ = 0;
            held_ = static_cast<std::size_t>(n);
            return;
        }
    }

    int fd_;
    std::uint64_t size_;     // the file's size when it was opened
    std::uint64_t end_ = 0;  // where in the file the buffered bytes end
    std::uint8_t buffer_[BufferSize];
    std::size_t next_ = 0;
    std::size_t held_ = 0;
};

// The step words of one record: the first AsqStepsKept into the record, the rest shown to seen or
// passed over.
void readSteps(Reader &in, TautosequenceFileStorage &record, std::size_t index,
               const TautosequenceFile::StepWordsSeen &seen)
{
    constexpr int place = 8;
    const std::size_t kept = std::min<std::size_t>(record.stepCount, AsqStepsKept);
    record.steps.resize(kept);
    in.words(record.steps.data(), kept, place);
    if (seen && kept > 0)
        seen(index, record.steps);
    std::size_t left = record.stepCount - kept;
    if (!seen) {
        in.skip(2 * std::uint64_t{left}, place);
        return;
    }
    std::uint16_t piece[Reader::PieceWords];
    while (left > 0) {
        const std::size_t n = std::min(left, Reader::PieceWords);
        in.words(piece, n, place);
        seen(index, std::span<const std::uint16_t>(piece, n));
        left -= n;
    }
}

std::uint16_t countOf(std::size_t n)
{
    // The format counts in 16 bits; more would write a count that no longer matches the records.
    if (n > std::numeric_limits<std::uint16_t>::max())
        throw TInvalidWrite{};
    return static_cast<std::uint16_t>(n);
}

} // namespace

TautosequenceFileHeader::TautosequenceFileHeader()
    : count(0)
{
    std::memset(title, 0, sizeof title);
    std::memset(title2, 0, sizeof title2);
}

TautosequenceFileStorage::TautosequenceFileStorage()
    : portBaud(0)
    , stepCount(0)
{
    std::memset(title1, 0, sizeof title1);
    std::memset(title2, 0, sizeof title2);
}

int TautosequenceFile::write(const std::string &path)
{
    kv::SafeFileWriter file(path);
    if (!file.isOpen())
        return -1;
    if (write(file) != 0)
        return -3;
    return file.commit() ? 0 : -3;
}

int TautosequenceFile::write(kv::SafeFileWriter &file)
{
    // A record a read did not keep whole would lose the words it passed over: nothing is written.
    for (const TautosequenceFileStorage &record : records)
        if (record.steps.size() < record.stepCount)
            return -3;
    try {
        Writer out(file);
        count = countOf(records.size());
        out.bytes(title, sizeof title);
        out.bytes(title2, sizeof title2);
        out.word(count);
        for (TautosequenceFileStorage &record : records) {
            record.stepCount = countOf(record.steps.size());
            out.bytes(record.title1, sizeof record.title1);
            out.bytes(record.title2, sizeof record.title2);
            out.word(record.portBaud);
            out.word(record.stepCount);
            out.words(record.steps);
        }
    } catch (const TInvalidWrite &) {
        return -3;
    }
    return 0;
}

int TautosequenceFile::read(const std::string &path, const StepWordsSeen &seen)
{
    records.clear();
    // Bounded by the count and the step counts, not by the file's size.
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (!file.isOpen())
        return -1;
    try {
        // Opened through the one reader, which refuses what is not a file; read at known places.
        Reader in(file);
        in.bytes(title, sizeof title, 1);
        in.bytes(title2, sizeof title2, 2);
        count = in.word(3);
        if (count == 0)
            return -2;
        records.reserve(std::min<std::size_t>(count, in.mostRecords()));
        for (unsigned r = 0; r < count; ++r) {
            TautosequenceFileStorage record;
            in.bytes(record.title1, sizeof record.title1, 4);
            in.bytes(record.title2, sizeof record.title2, 5);
            record.portBaud = in.word(6);
            record.stepCount = in.word(7);
            readSteps(in, record, r, seen);
            records.push_back(std::move(record));
        }
    } catch (const TInvalidRead &) {
        return -3;
    }
    return 0;
}

std::string TautosequenceFile::titleText() const
{
    return recordimage::fieldText(title, sizeof title);
}

std::string TautosequenceFile::title2Text() const
{
    return recordimage::fieldText(title2, sizeof title2);
}
