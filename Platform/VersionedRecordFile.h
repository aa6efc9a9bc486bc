#pragma once
// The record files the sequence editors keep ("safetyas.dat", "ecgas.dat"): a 32-bit little-endian
// version word followed by a fixed number of records, raw, and nothing else.
//
// Result codes, 0 being success; the editors' own readers and writers hand them on unchanged:
//
// | code | writeVersionedRecordFile                | readVersionedRecordFile                       |
// |------|-----------------------------------------|-----------------------------------------------|
// | 1    | path or records null, or no bytes       | path, records or version null, or no bytes    |
// | 2    | -                                       | the file cannot be opened: missing, or not a  |
// |      |                                         | regular file; version set to 0                |
// | 3    | the file cannot be created              | - (the length comes with the opened file)     |
// | 4    | the version word or records not written | -                                             |
// | 5    | -                                       | the version word or records not read          |
// | 6    | -                                       | the length is not recordBytes + 4             |
// | 7    | -                                       | the version word is not the expected one      |
//
// The reader never waits and never reads past the version word and the records (DataFileReader.h).
// It reads into a buffer of its own and copies to the caller's records only on success, so a short,
// long, foreign or unreadable file never leaves a half-filled table behind (the version word is
// handed back from code 5 on). The writer goes through kv::SafeFileWriter: a failed write (code 4)
// leaves the old file whole.

#include "Platform/Export.h"

#include <cstddef>
#include <cstdint>

namespace kv {

KV_EXPORT int writeVersionedRecordFile(const char *path, std::uint32_t version, const void *records,
                                       std::size_t recordBytes);
KV_EXPORT int readVersionedRecordFile(const char *path, std::uint32_t expectedVersion, void *records,
                                      std::size_t recordBytes, std::uint32_t *version);

} // namespace kv
