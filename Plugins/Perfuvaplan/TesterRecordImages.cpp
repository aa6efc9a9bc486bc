#include "Plugins/Perfuvaplan/TesterRecordImages.h"

#include <algorithm>

std::vector<TesterRecord> recordsFromFile(std::string_view content, const TesterInstrument &instrument)
{
    std::vector<TesterRecord> records(std::size_t(instrument.recordCount), instrument.defaultRecord());
    std::size_t at = 0;
    for (TesterRecord &record : records) {
        const std::size_t size = std::min({instrument.recordSize, record.size(), content.size() - at});
        std::copy_n(content.begin() + std::ptrdiff_t(at), size, record.begin());
        at += size;
        if (size < instrument.recordSize)
            break;
    }
    return records;
}

std::vector<std::uint8_t> wireImage(const std::vector<TesterRecord> &records, const TesterInstrument &instrument)
{
    const std::size_t wire = instrument.wireRecordSize;
    std::vector<std::uint8_t> image(instrument.autoSeqImageSize(), 0);
    for (std::size_t i = 0; i < records.size() && (i + 1) * wire <= image.size(); ++i)
        std::copy_n(records[i].begin(), std::min(wire, records[i].size()), image.begin() + std::ptrdiff_t(i * wire));
    return image;
}

void takeWireImage(std::vector<TesterRecord> &records, const std::vector<std::uint8_t> &image,
                   const TesterInstrument &instrument)
{
    const std::size_t wire = instrument.wireRecordSize;
    for (std::size_t i = 0; i < records.size() && (i + 1) * wire <= image.size(); ++i)
        std::copy_n(image.begin() + std::ptrdiff_t(i * wire), std::min(wire, records[i].size()), records[i].begin());
}
