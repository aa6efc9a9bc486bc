// Any bytes as "Data\perfuva.asq", as "Data\pfv.dat" and as the GIIN and GIVP images: through the
// record reader, the wire images, every getter of both records and the number formats.

#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Perfuvaplan/TPerInstr.h"
#include "Plugins/Perfuvaplan/TPerfuvaplanFrame.h"
#include "Plugins/Perfuvaplan/TesterRecordImages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readAutoSeq(const TPerAutoSeq &record)
{
    check(record.getTitle1().size() <= 18 && record.getTitle2().size() <= 18);
    (void)record.getListText();
    for (int i = 0; i < 24; ++i) {
        const int test = record.getTest(i);
        check(test >= 0 && test <= 49);
        (void)record.getStep(i);
    }
    check(record.getStepCount() <= 24);
    const int channels = record.getChannels();
    check(channels >= 1 && channels <= 4);
    const int port = record.getTesterPort();
    check(port >= 0 && port <= 6);
}

void readTest(TPerInstr test)
{
    (void)test.getTypeName();
    const int channels = test.getChannels();
    check(channels >= 1 && channels <= 4);
    (void)test.getTestTime();
    check(test.getTask().size() <= 41);
    for (const std::string &text : {test.getRate(), test.getVolume(), test.getLockout(), test.getLowerLimit(),
                                    test.getUpperLimit(), test.getUnits()}) {
        check(TPerInstr::formatValue(text, 5).size() == 5);
        check(TPerInstr::formatLockout(text, 3).size() == 3);
        (void)TPerInstr::formatPressure(text, test.getPressureUnit());
    }
    const int tolerance = test.getToleranceIndex();
    check(tolerance >= 0 && tolerance <= 6);
    test.setSetText(test.getRate(), test.getVolume());
    test.setCheckText(test.getLowerLimit(), test.getUpperLimit());
    check(test.bytes[43] == 0 && test.bytes[87] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const TesterInstrument perfuva = perfuvaInstrument();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    // As the autosequence file.
    std::vector<TesterRecord> records = recordsFromFile(bytes, perfuva);
    check(records.size() == 12);
    for (const TesterRecord &r : records) {
        check(r.size() == TPerAutoSeq::Size);
        TPerAutoSeq record;
        std::copy(r.begin(), r.end(), record.bytes.begin());
        readAutoSeq(record);
    }
    // As the GIVP image of a download, and back into an upload's image.
    takeWireImage(records, std::vector<std::uint8_t>(data, data + std::min<std::size_t>(size, 1056)), perfuva);
    check(wireImage(records, perfuva).size() == 1056);

    // As the test table: the 50 tests in their slot pairs, as far as the bytes reach.
    for (std::size_t n = 0; n < 50; ++n) {
        const std::size_t at = (5 + 2 * n) * 44;
        if (at + TPerInstr::Size > size)
            break;
        TPerInstr test;
        std::copy_n(data + at, TPerInstr::Size, test.bytes.begin());
        readTest(test);
    }
    // As one test record and as texts for the formats.
    TPerInstr test;
    std::copy_n(data, std::min(size, TPerInstr::Size), test.bytes.begin());
    readTest(test);
    const std::string text(bytes.substr(0, 64));
    check(TPerInstr::formatValue(text, 5).size() == 5);
    for (int unit = 0; unit < 3; ++unit)
        (void)TPerInstr::formatPressure(text, unit);
    return 0;
}
