#pragma once
// The tester's autosequence records as bytes: read from the autosequence file's content, laid into
// the wire image of an upload and taken back from a download's image. Every reader stays inside the
// bytes it is given.

#include "Plugins/Perfuvaplan/TesterInstrument.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The instrument's count of records from a file's content: each record starts as the default and
// takes the next recordSize bytes; a short content leaves the rest of the cut record, and every
// later one, at the defaults. Bytes past the last record are ignored.
std::vector<TesterRecord> recordsFromFile(std::string_view content, const TesterInstrument &instrument);

// The wire parts of the records, back to back, padded to the instrument's image size with zeros.
std::vector<std::uint8_t> wireImage(const std::vector<TesterRecord> &records, const TesterInstrument &instrument);

// Lays each whole wire record of image over the start of its record; what lies after the wire part
// (kept on this side only) stays.
void takeWireImage(std::vector<TesterRecord> &records, const std::vector<std::uint8_t> &image,
                   const TesterInstrument &instrument);
