// Any bytes as "Data\defira.asq", as "Data\dfx.dat" and as the GDIN and GDFB images: through the
// record reader, the wire images, every getter of both records, getWaveName and getTask; then the
// same bytes as texts and numbers through setTask and every encoder.

#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Defiraplan/TDefInstr.h"
#include "Plugins/Defiraplan/TDefiraplanFrame.h"
#include "Plugins/Perfuvaplan/TesterRecordImages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkIndex(int index, int size)
{
    check(index >= -1 && index < size);
}

void readTest(TDefInstr test)
{
    const int type = test.getTestType();
    check(type >= 0 && type <= 10);
    check(!test.getTestTypeName().empty());
    check(test.getTask().size() <= 41);
    (void)test.getWaveName();
    checkIndex(test.getWaveIndex(), 12);
    checkIndex(test.getWaveBank(), 3);
    checkIndex(test.getScaleIndex(), 3);
    checkIndex(test.getTriggerMode(), 4);
    checkIndex(test.getTimer(), 4);
    checkIndex(test.getSyncWave(), 2);
    checkIndex(test.getPulseMethod(), 4);
    checkIndex(test.getNoiseFrequency(), 2);
    checkIndex(test.getAedShock(), 3);
    checkIndex(test.getAedType(), 2);
    checkIndex(test.getEnergyTolerance(), 4);
    checkIndex(test.getAmplitudeTolerance(), 4);
    checkIndex(test.getRateTolerance(), 9);
    check(test.getScaleName().size() <= 4);
    const int numbers[] = {test.getPacerLoad(), test.getEnergy(), test.getChargeTime(), test.getAmplitude(),
                           test.getRate(), test.getRefractoryLower(), test.getRefractoryUpper(),
                           test.getEnergyTolerancePercent(), test.getAmplitudeTolerancePercent()};
    for (const int n : numbers)
        check(n >= -999 && n <= 9999);
    (void)test.getSensitivity();
    const auto before = test.bytes;
    checkIndex(test.getEnergyRange(), 2);
    for (std::size_t i = 0; i < before.size(); ++i)
        check(i == 3 || before[i] == test.bytes[i]);
}

// The same record through every setter with numbers taken from the input.
void writeTest(TDefInstr test, const std::string &text, const int *n)
{
    test.setTask(text);
    check(test.bytes[43] == 0);
    test.setEnergyRange(n[0]);
    test.setWaveBank(n[1]);
    test.setWaveIndex(n[2]);
    test.setScaleIndex(n[3]);
    test.setTriggerMode(n[4]);
    test.setTimer(n[5]);
    test.setSyncWave(n[6]);
    test.setPulseMethod(n[7]);
    test.setNoiseFrequency(n[8]);
    test.setPacerLoad(n[9]);
    test.setEnergyCommand(n[0], n[1]);
    test.setChargeCommand(n[2], n[3], n[4]);
    test.setCardioCommand(n[5], n[6]);
    test.setPulseCommand(n[7], n[8], n[9], n[0]);
    test.setRefractoryCommand(n[1], n[2]);
    test.setNoiseCommand();
    test.setSensitivityCommand(double(n[3]) / 100.0);
    check(test.bytes[43] == 0 || test.getTestType() == TDefInstr::NoType);
    readTest(test);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const TesterInstrument defira = defiraInstrument();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    // As defira.asq and as the GDFB image.
    std::vector<TesterRecord> records = recordsFromFile(bytes, defira);
    check(records.size() == 24);
    takeWireImage(records, std::vector<std::uint8_t>(data, data + std::min<std::size_t>(size, 2112)), defira);
    check(wireImage(records, defira).size() == 2112);
    for (const TesterRecord &r : records) {
        check(r.size() == TDefAutoSeq::Size);
        TDefAutoSeq record;
        std::copy(r.begin(), r.end(), record.bytes.begin());
        check(record.getTitle1().size() <= 18 && record.getTitle2().size() <= 18);
        (void)record.getListText();
        check(record.getStepCount() <= 24);
        for (int i = 0; i < 24; ++i)
            check(record.getStep(i) >= 0 && record.getStep(i) < 65536);
        check(record.getTesterPort() >= 0 && record.getTesterPort() <= 6);
    }

    // As dfx.dat and the GDIN image: every record as a test.
    for (std::size_t at = 0; at + TDefInstr::Size <= size && at < 6600; at += TDefInstr::Size) {
        TDefInstr test;
        std::copy_n(data + at, TDefInstr::Size, test.bytes.begin());
        readTest(test);
    }
    TDefInstr partial;
    std::copy_n(data, std::min(size, TDefInstr::Size), partial.bytes.begin());
    readTest(partial);

    // The bytes as a text and as numbers, into every type of test.
    int numbers[10] = {};
    std::memcpy(numbers, data, std::min(size, sizeof numbers));
    const std::string text(bytes.substr(std::min(size, sizeof numbers)));
    for (const char *codes : {"KE", "pE", "pT", "pC", "pP", "CX", "pR", "pN", "pS", "pA", "xx"}) {
        TDefInstr test = partial;
        test.bytes[1] = std::uint8_t(codes[0]);
        test.bytes[2] = std::uint8_t(codes[1]);
        writeTest(test, text, numbers);
    }
    return 0;
}
