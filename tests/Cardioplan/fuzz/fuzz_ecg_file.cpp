// libFuzzer target: any bytes as "ecgas.dat", as the analyzer's ECG image and as waveform codes.
#include "tests/Cardioplan/fuzz/FuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    cardioplanfuzz::ecgFile(data, size);
    cardioplanfuzz::ecgImage(data, size);
    cardioplanfuzz::waveCodes(data, size);
    return 0;
}
