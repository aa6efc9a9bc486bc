#include "Host/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>

ScratchFolder::ScratchFolder(const std::string &parent, const std::string &prefix)
{
    std::string name = parent;
    if (name.empty() || name.back() != '/')
        name += '/';
    name += "." + prefix + "-XXXXXX";
    if (::mkdtemp(name.data()))
        path_ = name;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}
