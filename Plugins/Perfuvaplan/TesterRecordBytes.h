#pragma once
// A tester's record class (Perfuva's, Defira's, Saturix's: a `bytes` array with getListText()) and
// the record bytes the tester frame, its transfers and its editors keep. A shorter byte run leaves
// the rest of the record as the class makes it; a longer one is cut to the class's size.

#include "Plugins/Perfuvaplan/TesterInstrument.h"

#include <algorithm>

template <class Record> Record recordOfBytes(const TesterRecord &bytes)
{
    Record record;
    std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()), record.bytes.begin());
    return record;
}

template <class Record> TesterRecord bytesOfRecord(const Record &record)
{
    return TesterRecord(record.bytes.begin(), record.bytes.end());
}

// The instrument's record sizes, default record and list text from the record class; the analyzer
// holds the first wireSize bytes of each record.
template <class Record> void useRecordClass(TesterInstrument &instrument, std::size_t wireSize = Record::Size)
{
    instrument.recordSize = Record::Size;
    instrument.wireRecordSize = wireSize;
    instrument.defaultRecord = [] { return bytesOfRecord(Record()); };
    instrument.listText = [](const TesterRecord &bytes) { return recordOfBytes<Record>(bytes).getListText(); };
}
