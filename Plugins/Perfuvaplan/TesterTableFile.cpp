#include "Plugins/Perfuvaplan/TesterTableFile.h"

#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"

#include <algorithm>
#include <string>

bool readTesterTable(const std::string &path, std::size_t size, std::vector<std::uint8_t> &image)
{
    image.assign(size, 0);
    // The table is all that is read: bytes past it are the user's, never looked at.
    kv::DataFileReader file(path, size);
    if (!file.isOpen()) {
        kv::messageBox("Could not open proprietary instruction data file for reading.", "Error Opening File",
                       kv::MB_OK | kv::MB_ICONERROR);
        return false;
    }
    std::string bytes;
    file.readAll(bytes);
    // The image is what was read: a short file leaves zeros where it ends.
    image.assign(bytes.begin(), bytes.end());
    image.resize(std::max(image.size(), size), 0);
    return true;
}
