#include "INSTR/TautosequenceFile.h"

#include "INSTR/RecordImage.h"

#include "Platform/DataFileReader.h"
#include "Platform/SafeFileWriter.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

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

private:
    kv::SafeFileWriter &file_;
};

class Reader {
public:
    explicit Reader(std::FILE *file) : file_(file) {}

    void bytes(void *data, std::size_t size, int place)
    {
        if (std::fread(data, 1, size, file_) != size)
            throw TInvalidRead{place};
    }
    std::uint16_t word(int place)
    {
        std::uint8_t image[2];
        bytes(image, sizeof image, place);
        return recordimage::readWord(image);
    }

private:
    std::FILE *file_;
};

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
            for (std::uint16_t step : record.steps)
                out.word(step);
        }
    } catch (const TInvalidWrite &) {
        return -3;
    }
    return 0;
}

int TautosequenceFile::read(const std::string &path)
{
    records.clear();
    kv::DataFileReader file(path, LargestAutosequenceFile);
    if (!file.isOpen())
        return -1;
    // Larger than any autosequence file: not one to take records from.
    if (!file.ok())
        return -3;
    try {
        Reader in(file.stream());
        in.bytes(title, sizeof title, 1);
        in.bytes(title2, sizeof title2, 2);
        count = in.word(3);
        if (count == 0)
            return -2;
        for (unsigned r = 0; r < count; ++r) {
            TautosequenceFileStorage record;
            in.bytes(record.title1, sizeof record.title1, 4);
            in.bytes(record.title2, sizeof record.title2, 5);
            record.portBaud = in.word(6);
            record.stepCount = in.word(7);
            std::vector<std::uint8_t> image(2 * std::size_t{record.stepCount});
            in.bytes(image.data(), image.size(), 8);
            record.steps.resize(record.stepCount);
            for (std::size_t i = 0; i < record.steps.size(); ++i)
                record.steps[i] = recordimage::readWord(image.data() + 2 * i);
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
