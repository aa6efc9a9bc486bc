#include "Host/BackupRestore.h"

#include "Host/ArchiveListing.h"
#include "Host/BackupList.h"
#include "Host/ScratchFolder.h"

#include "Platform/DataFileReader.h"
#include "Platform/FileSetWriter.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"

#include <QTemporaryFile>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// How often the extracted files are measured while the archiver runs: the most it can write past a
// limit is what it writes in this time.
constexpr std::chrono::milliseconds kSizeCheckInterval(10);

RestoreOutcome failed(const std::string &why, int leftOut = 0)
{
    return {why + "\nKV480pc data was not restored.", leftOut};
}

std::string sizeText(uint64_t bytes)
{
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

std::string fileLimitText(const RestoreLimits &limits)
{
    return sizeText(limits.fileBytes) + ", the most a restored file may hold.";
}

std::string totalLimitText(const RestoreLimits &limits)
{
    return sizeText(limits.totalBytes) + ", the most a restore may write.";
}

// The sizes the archive claims, held against the limits before anything is extracted.
std::string listedSizeFailure(const std::vector<ArchiveEntry> &entries, const RestoreLimits &limits)
{
    uint64_t total = 0;
    for (const ArchiveEntry &e : entries) {
        // An entry whose size the listing does not give is measured as it is extracted.
        const uint64_t size = e.folder ? 0 : e.size.value_or(0);
        if (size > limits.fileBytes)
            return "The backup archive lists " + e.path + " with more than " + fileLimitText(limits);
        total += size;
        if (total > limits.totalBytes)
            return "The backup archive lists more than " + totalLimitText(limits);
    }
    return {};
}

struct SizeCheck {
    std::string failure; // the text of the error box when a limit was passed
    bool complete = true; // every file could be measured
};

// The regular files below root as the archiver has written them so far.
SizeCheck extractedSizes(const std::string &root, const RestoreLimits &limits)
{
    namespace fs = std::filesystem;
    SizeCheck check;
    uint64_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::error_code statError;
        const fs::file_status status = it->symlink_status(statError);
        if (statError || !fs::is_regular_file(status))
            continue;
        const uintmax_t size = it->file_size(statError);
        if (statError) {
            check.complete = false; // gone or replaced while it was looked at
            continue;
        }
        if (size > limits.fileBytes) {
            check.failure = it->path().lexically_relative(root).string() + " of the backup archive unpacked to more than "
                            + fileLimitText(limits);
            return check;
        }
        total += size;
        if (total > limits.totalBytes) {
            check.failure = "The files of the backup archive unpacked to more than " + totalLimitText(limits);
            return check;
        }
    }
    if (ec)
        check.complete = false;
    return check;
}

// Waits for the extracting archiver while measuring what it writes, and stops it once a file or the
// whole passes a limit. The last measure comes after it has ended, so every file is measured whole.
std::string extractWithinLimits(kv::Process &archiver, const std::string &root, const RestoreLimits &limits)
{
    for (;;) {
        const bool ended = archiver.hasEnded();
        const SizeCheck check = extractedSizes(root, limits);
        if (!check.failure.empty()) {
            archiver.kill();
            return check.failure;
        }
        if (ended)
            return check.complete ? std::string() : "The restored files could not be measured.";
        std::this_thread::sleep_for(kSizeCheckInterval);
    }
}

// True when relative, below root, is a regular file reached through real folders only.
bool isRegularFileBelow(const std::string &root, const std::string &relative)
{
    const std::vector<std::string> parts = pathComponents(relative);
    std::string at = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        at += "/" + parts[i];
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0)
            return false;
        if (i + 1 == parts.size())
            return S_ISREG(info.st_mode);
        if (!S_ISDIR(info.st_mode))
            return false;
    }
    return false;
}

// Writes the extracted files over their data files as a save writes a set of files: each through the
// one writer, which writes through a data file that is a link (the link stays) and refuses what a save
// refuses, and none lands unless every one was copied whole. The files keep the times the backup
// stored. Gives the text of the error box, or nothing when all landed.
std::string putIntoPlace(const std::string &scratch, const std::vector<std::string> &names, const RestoreLimits &limits)
{
    kv::FileSetWriter files;
    for (const std::string &name : names) {
        const std::string target = kv::programPath(name);
        const size_t slash = target.rfind('/');
        const bool folder = slash == std::string::npos || kv::ensureDirectory(target.substr(0, slash));
        kv::DataFileReader extracted(scratch + "/" + name, limits.fileBytes);
        if (!folder || !extracted.ok() || !files.add(target).copyFrom(extracted.descriptor(), 0, extracted.size()))
            return "The file " + name + " could not be restored.\nKV480pc data was not restored.";
    }
    if (!files.commit()) {
        std::string name = files.failedTarget();
        for (const std::string &n : names)
            if (kv::programPath(n) == files.failedTarget())
                name = n;
        return "The file " + name + " could not be restored.\nKV480pc data may not have been restored completely.";
    }
    for (const std::string &name : names) {
        std::error_code ec; // a file with the time of its restore is still restored whole
        const auto time = std::filesystem::last_write_time(scratch + "/" + name, ec);
        if (!ec)
            std::filesystem::last_write_time(kv::programPath(name), time, ec);
    }
    return {};
}

std::optional<std::string> writeNameList(QTemporaryFile &file, const std::set<std::string> &names)
{
    if (!file.open())
        return std::nullopt;
    for (const std::string &name : names)
        if (file.write((name + "\n").c_str()) < 0)
            return std::nullopt;
    if (!file.flush())
        return std::nullopt;
    return file.fileName().toStdString();
}

// The folder the restored files are put together in: the Data folder itself, followed when it is a
// link, which the restore writes to anyway.
std::string scratchParent()
{
    const std::string data = kv::programPath("Data");
    return kv::directoryExists(data) ? data : kv::programDir();
}

} // namespace

RestoreOutcome restoreArchive(const std::string &archive, const RestoreLimits &limits)
{
    if (kv::findProgram(kArchiver).empty())
        return failed("The archiver 7za could not be started.");
    const std::vector<std::string> list = readBackupList().value_or(std::vector<std::string>());
    if (list.empty())
        return failed("Missing backuplist.txt.");
    const auto entries = listArchive(archive);
    if (!entries)
        return failed("The backup archive could not be read.");
    const std::string tooLarge = listedSizeFailure(*entries, limits);
    if (!tooLarge.empty())
        return failed(tooLarge);

    int files = 0;
    std::set<std::string> chosen;
    for (const ArchiveEntry &e : *entries) {
        if (e.folder)
            continue;
        ++files;
        if (isListedDataFile(e.path, list))
            chosen.insert(e.path);
    }
    if (chosen.empty())
        return failed("The backup archive holds no files that can be restored.", files);

    ScratchFolder scratch(scratchParent(), "restore");
    if (scratch.path().empty())
        return failed("A folder for the restored files could not be made in the Data folder.");
    QTemporaryFile nameFile;
    const std::optional<std::string> names = writeNameList(nameFile, chosen);
    if (!names)
        return failed("The list of files to restore could not be written.");
    kv::Process archiver =
        kv::startProcess(kArchiver, {"x", archive, "-o" + scratch.path(), "-aoa", "-y", "-i@" + *names});
    if (!archiver.started())
        return failed("The archiver 7za could not be started.");
    const std::string overLimit = extractWithinLimits(archiver, scratch.path(), limits);
    if (!overLimit.empty())
        return failed(overLimit);
    const int status = archiver.waitForExit();
    if (status != 0)
        return failed("The archiver 7za ended with an error (status " + std::to_string(status) + ").");

    std::vector<std::string> extracted;
    for (const std::string &name : chosen)
        if (isRegularFileBelow(scratch.path(), name))
            extracted.push_back(name);
    if (extracted.empty())
        return failed("The backup archive holds no files that can be restored.", files);
    return {putIntoPlace(scratch.path(), extracted, limits), files - static_cast<int>(extracted.size())};
}
