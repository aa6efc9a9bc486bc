#include "Plugins/Importbridge/ReroduviSearch.h"

#include "Platform/Paths.h"

#include <QDir>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace reroduvi {
namespace {

const char *const ExportFiles[] = {"MTEXPORT.ITM", "MTEXPORT.LST", "MTEXPORT.IDN"};
const char *const Candidates[] = {"Reroduvi32", "Program Files/Reroduvi32"};
// File systems of local disks; everything else (proc, tmpfs, nfs, fuse ...) is no fixed drive.
const char *const DiskFileSystems[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "jfs", "reiserfs",
                                       "zfs", "ntfs", "ntfs3", "vfat", "exfat"};

std::function<std::vector<std::string>()> &rootsOverride()
{
    static std::function<std::vector<std::string>()> roots;
    return roots;
}

bool isRemovable(const std::string &device)
{
    // /dev/sdb1 -> /sys/class/block/sdb1, whose disk says whether it can be taken out.
    const std::string name = device.substr(device.rfind('/') + 1);
    for (const std::string &path : {"/sys/class/block/" + name + "/removable",
                                    "/sys/class/block/" + name + "/../removable"}) {
        std::ifstream in(path);
        int removable = 0;
        if (in >> removable)
            return removable != 0;
    }
    return false;
}

// The local disk mount points of the mount table, in its order.
std::vector<std::string> diskMountPoints()
{
    std::vector<std::string> points;
    std::ifstream table("/proc/self/mounts");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type) || device.rfind("/dev/", 0) != 0)
            continue;
        bool disk = false;
        for (const char *known : DiskFileSystems)
            disk = disk || type == known;
        if (disk && !isRemovable(device))
            points.push_back(withSeparator(point));
    }
    return points;
}

} // namespace

std::string zeroPad(std::string text, std::size_t width)
{
    while (text.size() < width)
        text.insert(text.begin(), '0');
    return text;
}

std::string accountName(int n)
{
    return "DN" + zeroPad(std::to_string(n), 4);
}

std::string withSeparator(const std::string &folder)
{
    if (folder.empty())
        return "/";
    return folder.back() == '/' ? folder : folder + "/";
}

std::string findFile(const std::string &folder, const std::string &name)
{
    const std::string path = kv::winPath(withSeparator(folder) + name);
    return kv::fileExists(path) ? path : std::string();
}

bool holdsExportFiles(const std::string &folder)
{
    for (const char *file : ExportFiles)
        if (findFile(folder, file).empty())
            return false;
    return true;
}

bool hasExportFiles(const std::string &directory)
{
    for (const std::string &account : accountNames(directory))
        if (holdsExportFiles(withSeparator(directory) + account))
            return true;
    return false;
}

std::vector<std::string> accountNames(const std::string &directory)
{
    std::vector<std::string> names;
    if (!kv::directoryExists(kv::winPath(withSeparator(directory))))
        return names;
    for (int n = 0; n < AccountCount; ++n)
        if (kv::directoryExists(kv::winPath(withSeparator(directory) + accountName(n))))
            names.push_back(accountName(n));
    return names;
}

std::vector<std::string> fixedDriveRoots()
{
    if (rootsOverride())
        return rootsOverride()();
    std::vector<std::string> roots = {"/"};
    const std::string home = withSeparator(QDir::homePath().toStdString());
    if (home != "/")
        roots.push_back(home);
    for (const std::string &point : diskMountPoints())
        if (std::find(roots.begin(), roots.end(), point) == roots.end())
            roots.push_back(point);
    return roots;
}

void setFixedDriveRoots(std::function<std::vector<std::string>()> roots)
{
    rootsOverride() = std::move(roots);
}

std::string searchFixedDrives()
{
    std::string found;
    for (const std::string &root : fixedDriveRoots()) {
        for (const char *candidate : Candidates) {
            const std::string folder = withSeparator(kv::winPath(withSeparator(root) + candidate));
            if (hasExportFiles(folder)) {
                found = folder;
                break;
            }
        }
    }
    return found;
}

} // namespace reroduvi
