#include "Platform/DamagedFileKeeper.h"

#include "Platform/DataFileReader.h"
#include "Platform/FileSetWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kv {
namespace {

// Far more copies than a folder would ever hold; past it the folder is not one to fill further.
constexpr int MaxCopyNumber = 9999;

bool nameTaken(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string copyName(const std::string &path, int number)
{
    return path + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
}

// The first number under which no file of the set has a copy yet.
int freeCopyNumber(const std::vector<std::string> &paths)
{
    for (int number = 1; number <= MaxCopyNumber; ++number) {
        bool taken = false;
        for (const std::string &path : paths)
            taken = taken || nameTaken(copyName(path, number));
        if (!taken)
            return number;
    }
    return 0;
}

// Whether a second name cannot be made for the file but a copy can: it lies on another file system
// (a data file that is a link to a file elsewhere), or the file system or its rules take no further
// name for it.
bool copyInstead(int errorNumber)
{
    return errorNumber == EXDEV || errorNumber == EPERM || errorNumber == EMLINK || errorNumber == ENOTSUP;
}

// The second names made so far, taken back unless the whole set was kept.
class SecondNames {
public:
    SecondNames() = default;
    SecondNames(const SecondNames &) = delete;
    SecondNames &operator=(const SecondNames &) = delete;
    ~SecondNames()
    {
        for (const std::string &name : names_)
            ::unlink(name.c_str());
    }

    // Gives the file the name as well; false, with errno set, when that cannot be done.
    bool make(const std::string &file, const std::string &name)
    {
        // Following a link: a data file that is a link keeps the file it names, not the link.
        if (::linkat(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return false;
        names_.push_back(name);
        return true;
    }
    void keep() { names_.clear(); }

private:
    std::vector<std::string> names_;
};

// Copies the open file whole into the writer, its holes kept as holes, so that the copy costs what
// the file holds and not its size.
bool copyInto(const DataFileReader &in, const std::string &source, SafeFileWriter &writer, std::string &error)
{
    if (!in.isOpen()) {
        error = "cannot read " + source;
        return false;
    }
    if (!writer.copyFrom(in.descriptor(), 0, in.size())) {
        error = writer.error();
        return false;
    }
    return true;
}

using KeptFile = DamagedFileKeeper::KeptFile;

// The file under the name, links followed; false when there is none.
bool identify(const std::string &path, KeptFile::Identity &identity)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    identity = {st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    return true;
}

bool same(const KeptFile::Identity &a, const KeptFile::Identity &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec
           && a.modified.tv_nsec == b.modified.tv_nsec;
}

// Whether the file still stands as it was kept and its copy is still the one made: a save then
// replaced nothing, and the copy holds nothing the file does not.
bool unchangedSinceKept(const KeptFile &kept)
{
    KeptFile::Identity file, copy;
    return identify(kept.file, file) && identify(kept.copy, copy) && same(file, kept.fileWas)
           && same(copy, kept.copyWas);
}

// Keeps the set as keepFilesBeside() says, with what each copy was made of.
bool keepSet(const std::vector<std::string> &paths, std::vector<KeptFile> &kept, std::string &failure)
{
    kept.clear();
    // Only a regular file has content to keep; the check is made on the file as it opens, which
    // never waits, so a pipe put under the name cannot hold the save. A link whose file cannot be
    // reached has no content here either.
    std::vector<std::string> sources;
    std::vector<std::unique_ptr<DataFileReader>> readers;
    for (const std::string &path : paths) {
        auto reader = std::make_unique<DataFileReader>(path, DataFileReader::NoSizeLimit);
        if (reader->status() == DataFileReader::Status::Missing || reader->status() == DataFileReader::Status::NotAFile
            || isDanglingLink(path))
            continue;
        sources.push_back(path);
        readers.push_back(std::move(reader));
    }
    if (sources.empty())
        return true;
    const int number = freeCopyNumber(paths);
    if (number == 0) {
        failure = "no free name for a copy of " + sources.front();
        return false;
    }
    // Every save replaces its file by a rename, so a second name for the file as it stands keeps its
    // bytes at no cost, however large it is. Where no such name can be made the file is copied; the
    // copies are written whole before any of them gets its name, and the names made are taken back
    // when one fails, so the set lands together or not at all.
    SecondNames names;
    FileSetWriter set;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string name = copyName(sources[i], number);
        if (names.make(sources[i], name))
            continue;
        const int linkError = errno;
        if (!copyInstead(linkError)) {
            failure = "cannot keep " + sources[i] + " as " + name + ": " + std::strerror(linkError);
            return false;
        }
        if (!copyInto(*readers[i], sources[i], set.add(name), failure))
            return false;
    }
    if (!set.commit()) {
        failure = set.error();
        return false;
    }
    names.keep();
    for (const std::string &source : sources) {
        KeptFile file{source, copyName(source, number), {}, {}};
        identify(file.file, file.fileWas);
        identify(file.copy, file.copyWas);
        kept.push_back(std::move(file));
    }
    return true;
}

} // namespace

bool keepFilesBeside(const std::vector<std::string> &paths, std::vector<std::string> *copies, std::string *error)
{
    std::vector<KeptFile> kept;
    std::string failure;
    const bool done = keepSet(paths, kept, failure);
    if (copies) {
        copies->clear();
        for (const KeptFile &file : kept)
            copies->push_back(file.copy);
    }
    if (!done && error)
        *error = failure;
    return done;
}

DamagedFileKeeper::DamagedFileKeeper(std::vector<std::string> paths) : paths_(std::move(paths)) {}

bool DamagedFileKeeper::keepBeforeSave()
{
    saving_ = false;
    if (!damaged_)
        return true;
    error_.clear();
    if (!keepSet(paths_, kept_, error_))
        return false;
    damaged_ = false;
    saving_ = true;
    return true;
}

void DamagedFileKeeper::saveFailed()
{
    if (!saving_)
        return;
    saving_ = false;
    damaged_ = true;
    // The set goes back together or stays together, as it was made.
    for (const KeptFile &file : kept_)
        if (!unchangedSinceKept(file))
            return;
    for (const KeptFile &file : kept_)
        ::unlink(file.copy.c_str());
    kept_.clear();
}

std::vector<std::string> DamagedFileKeeper::copies() const
{
    std::vector<std::string> copies;
    for (const KeptFile &file : kept_)
        copies.push_back(file.copy);
    return copies;
}

} // namespace kv
