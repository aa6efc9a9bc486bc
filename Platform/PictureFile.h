#pragma once
// Pictures the user names (the home screen's background) are files like any data file: read through
// the one data-file reader, so that a pipe or a device under the name is a picture that cannot be
// loaded instead of a start-up that never ends.

#include "Platform/Export.h"

#include <cstdint>
#include <string>

class QPixmap;

namespace kv {

// Above any picture file whose picture the image reader takes: it refuses pictures of more than
// 128 MiB (QImageReader::allocationLimit()), and a bitmap's file takes at most two and a half bytes
// for each byte of its picture (run-length coded at its worst), headers and colour table aside. A
// picture the user chose is never refused for its file's size alone.
inline constexpr std::uint64_t LargestPictureBytes = 512ull * 1024 * 1024;

// The picture in path (a Linux path) in the given format (null: told by its content); false when it
// is not a regular file, is larger than LargestPictureBytes or holds no picture of that format.
KV_EXPORT bool loadPictureFile(QPixmap &picture, const std::string &path, const char *format = nullptr);

} // namespace kv
