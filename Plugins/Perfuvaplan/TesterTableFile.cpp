#include "Plugins/Perfuvaplan/TesterTableFile.h"

#include "Platform/MessageBox.h"

#include <fstream>

bool readTesterTable(const std::string &path, std::size_t size, std::vector<std::uint8_t> &image)
{
    image.assign(size, 0);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        kv::messageBox("Could not open proprietary instruction data file for reading.", "Error Opening File",
                       kv::MB_OK | kv::MB_ICONERROR);
        return false;
    }
    file.read(reinterpret_cast<char *>(image.data()), std::streamsize(image.size()));
    return true;
}
