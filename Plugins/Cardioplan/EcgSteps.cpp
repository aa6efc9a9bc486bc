/*
 * Edits a record's wave codes in place. Every edit measures the list with count first, so a code
 * without a name ends the list just as 0 or 0xFFFF does, and nothing behind that point is read as
 * a step.
 */
#include "Plugins/Cardioplan/EcgSteps.h"

namespace ecgsteps {

int count(const _ECG_AUTO &record)
{
    int n = 0;
    // Example: codes 18, 58, 0 give 2; a code above 120 would stop the count the same way.
    while (n < EcgStepCapacity && isEcgWaveCode(record.waveCodes[n]))
        ++n;
    return n;
}

int occurrences(const _ECG_AUTO &record, std::uint16_t code)
{
    int found = 0;
    for (int i = 0, n = count(record); i < n; ++i)
        if (record.waveCodes[i] == code)
            ++found;
    return found;
}

bool append(_ECG_AUTO &record, std::uint16_t code)
{
    const int n = count(record);
    if (n >= EcgStepCapacity)
        return false;
    // The end mark is written only while a slot below 24 remains; appending the 24th step writes
    // none, and count stops at the capacity.
    if (n + 1 < EcgStepCapacity)
        record.waveCodes[n + 1] = EcgEndOfList;
    record.waveCodes[n] = code;
    return true;
}

bool remove(_ECG_AUTO &record, int k)
{
    const int n = count(record);
    if (k < 0 || k >= n)
        return false;
    for (int j = k; j + 1 < n; ++j)
        record.waveCodes[j] = record.waveCodes[j + 1];
    // Example: steps a, b, c with k = 0 become b, c, 0, 0xFFFF.
    record.waveCodes[n - 1] = EcgEndOfList;
    if (n < EcgStepCapacity)
        record.waveCodes[n] = EcgFiller;
    return true;
}

bool move(_ECG_AUTO &record, int from, int to)
{
    const int n = count(record);
    if (from < 0 || from >= n || to < 0 || to >= n)
        return false;
    const std::uint16_t moving = record.waveCodes[from];
    // At most one of the two loops runs. Example: a, b, c moved from 0 to 2 become b, c, a.
    for (int j = from; j < to; ++j)
        record.waveCodes[j] = record.waveCodes[j + 1];
    for (int j = from; j > to; --j)
        record.waveCodes[j] = record.waveCodes[j - 1];
    record.waveCodes[to] = moving;
    return true;
}

} // namespace ecgsteps
