// Any bytes as "Data\saturix.asq", as "Data\sin.dat" and as the GOIN and GPOX images: through the
// record reader, the wire images, every accessor of both records, the task text and the type names.

#include "Plugins/Perfuvaplan/TesterRecordImages.h"
#include "Plugins/Saturixplan/TSaturixFrame.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"
#include "Plugins/Saturixplan/Tsatinstr.h"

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

void readTest(Tsatinstr test)
{
    const int type = test.getTestType();
    check(type >= 0 && type <= 6);
    check(!test.getTestTypeName().empty());
    check(test.getTask().size() <= 41);
    const int codes[] = {test.getSimSpo2(),     test.getSimRate(),     test.getSimPulse(),   test.getSimMotion(),
                         test.getPatient(),     test.getSpo2Alarm(),   test.getRateAlarm(),  test.getSignalAlarm(),
                         test.getMotionPulse(), test.getMotionArtifact()};
    for (const int code : codes)
        check(code >= -255 && code <= 255);
    const std::string task = test.getTask();
    test.setTask(task + task);
    check(test.bytes[43] == 0);
    test.setSimRate(test.getSimRate());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const TesterInstrument saturix = saturixInstrument();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    std::vector<TesterRecord> records = recordsFromFile(bytes, saturix);
    check(records.size() == 12);
    std::vector<std::uint32_t> indexes;
    for (const TesterRecord &r : records) {
        check(r.size() == Tsatautoseq::Size);
        Tsatautoseq record;
        std::copy(r.begin(), r.end(), record.bytes.begin());
        check(record.getTitle1().size() <= 18 && record.getTitle2().size() <= 18);
        (void)record.getListText();
        for (int i = 0; i < 24; ++i)
            (void)record.getStep(i);
        check(record.getTesterPort() >= 0 && record.getTesterPort() <= 6);
        (void)record.isManual();
        indexes.push_back(record.firmwareIndex());
    }
    // As the GPOX image: the records take it and keep their indexes.
    takeWireImage(records, std::vector<std::uint8_t>(data, data + std::min<std::size_t>(size, 1056)), saturix);
    for (std::size_t i = 0; i < records.size(); ++i) {
        Tsatautoseq record;
        std::copy(records[i].begin(), records[i].end(), record.bytes.begin());
        check(record.firmwareIndex() == indexes[i]);
    }
    check(wireImage(records, saturix).size() == 1056);

    // As the test table (GOIN or sin.dat): every entry as a test.
    for (std::size_t at = 0; at + Tsatinstr::Size <= size && at < 5280; at += Tsatinstr::Size) {
        Tsatinstr test;
        std::copy_n(data + at, Tsatinstr::Size, test.bytes.begin());
        readTest(test);
    }
    Tsatinstr partial;
    std::copy_n(data, std::min(size, Tsatinstr::Size), partial.bytes.begin());
    readTest(partial);
    return 0;
}
