// Any bytes as a pulse oximeter data file "Data\SaturixVero*.dat": through the comma-text split and
// the model list; the same bytes as data file names through the firmware items, and as task texts
// through the tolerance reading of the test table editor.

#include "INSTR/TextLineReader.h"
#include "Plugins/Saturixplan/SaturixPulseOxFiles.h"
#include "Plugins/Saturixplan/SaturixTaskText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The models of the bytes, their lines split by the reader the data files are read with.
std::vector<PulseOxModel> modelsOf(const std::uint8_t *data, std::size_t size)
{
    std::FILE *stream = size > 0 ? ::fmemopen(const_cast<std::uint8_t *>(data), size, "rb") : nullptr;
    if (!stream)
        return {};
    TextLineReader lines(stream);
    std::vector<PulseOxModel> models = readPulseOxModels(lines);
    std::fclose(stream);
    return models;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    for (const PulseOxModel &model : modelsOf(data, size)) {
        // A list entry splits back into the two titles it was made of.
        const std::vector<std::string> titles = splitCommaText(joinCommaText({model.make, model.model}));
        check(titles.size() == 2 && titles[0] == model.make && titles[1] == model.model);
        check(model.itemText().size() >= 3);
    }
    const std::vector<std::string> fields = splitCommaText(bytes);
    std::size_t total = 0;
    for (const std::string &field : fields)
        total += field.size();
    check(total <= size);

    std::vector<std::string> names;
    for (std::size_t at = 0; at < size; at += 17)
        names.emplace_back(bytes.substr(at, 17));
    const std::vector<std::string> sorted = sortedFirmwareFiles(names);
    check(sorted.size() == names.size());
    for (const FirmwareItem &item : firmwareItems(sorted))
        check(item.file < sorted.size() && item.text.size() == 11);

    for (const char *key : {"SPO2=", "RATE="})
        for (const int value : {97, 55, 20, 250}) {
            const int tolerance = taskTolerance(bytes, key, value);
            check(tolerance >= 0 && tolerance <= 3);
        }
    return 0;
}
