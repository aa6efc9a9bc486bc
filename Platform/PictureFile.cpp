/*
 * Reads the file through the data-file reader, capped at LargestPictureBytes, and decodes the
 * bytes into picture only when the read succeeded.
 */
#include "Platform/PictureFile.h"

#include "Platform/DataFileReader.h"

#include <QPixmap>

namespace kv {

bool loadPictureFile(QPixmap &picture, const std::string &path, const char *format)
{
    const DataFileBytes file = readDataFile(path, LargestPictureBytes);
    if (!file.ok())
        return false;
    return picture.loadFromData(reinterpret_cast<const uchar *>(file.bytes.data()),
                                static_cast<uint>(file.bytes.size()), format);
}

} // namespace kv
