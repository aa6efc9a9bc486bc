#include "Host/Backup.h"

#include "Host/ArchiveListing.h"
#include "Host/BackupList.h"
#include "Host/BackupRestore.h"
#include "Host/HostInit.h"
#include "Host/ScratchFolder.h"

#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"
#include "Platform/TIniFile.h"

#include <QDateTime>
#include <QFile>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <regex>
#include <strings.h>
#include <unistd.h>

namespace {

const char *const kRegisterSection = "KV480pc";

kv::TIniFile backupRegister()
{
    return kv::TIniFile(backupRegisterPath());
}

void backupError(const char *text)
{
    kv::messageBox(text, kBackupErrorCaption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
}

} // namespace

std::string makeBackupStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y.%H-%M-%S", &local);
    return stamp;
}

bool isBackupArchiveName(std::string_view name)
{
    static const std::regex form(R"(\d{2}-\d{2}-\d{4}\.\d{2}-\d{2}-\d{2}\.backup\.zip)");
    if (!std::regex_match(name.begin(), name.end(), form))
        return false;
    return backupKeyTime(name).has_value();
}

std::optional<QDateTime> backupKeyTime(std::string_view key)
{
    static const std::regex stamp(R"((\d{2})-(\d{2})-(\d{4})\.(\d{2})-(\d{2})-(\d{2}))");
    std::match_results<std::string_view::const_iterator> m;
    if (!std::regex_search(key.begin(), key.end(), m, stamp, std::regex_constants::match_continuous))
        return std::nullopt;
    const auto number = [&](int i) { return std::stoi(m[i].str()); };
    const QDate date(number(3), number(2), number(1));
    const QTime time(number(4), number(5), number(6));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

std::optional<std::string> backupListLine(std::string_view key)
{
    const std::optional<QDateTime> when = backupKeyTime(key);
    if (!when)
        return std::nullopt;
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when->date();
    const QTime t = when->time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    char line[64];
    std::snprintf(line, sizeof line, "%s %02d, %04d at %d:%02d:%02d %s  ", months[d.month() - 1], d.day(), d.year(),
                  hour12, t.minute(), t.second(), t.hour() < 12 ? "AM" : "PM");
    const size_t blank = key.find(' ');
    const std::string_view comment = blank == std::string_view::npos ? std::string_view() : key.substr(blank);
    return std::string(line) + std::string(comment);
}

namespace {

// The comment becomes part of an ini key: an "=" would end the key there and a line break would end
// the line, and either would leave the backup registered under a key that no longer names its
// archive. Such characters are stored as "-" and " ".
std::string registerComment(std::string comment)
{
    for (char &c : comment) {
        if (c == '=')
            c = '-';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return comment;
}

} // namespace

bool addBackupEntry(const std::string &stamp, const std::string &archiveName, const std::string &comment)
{
    return backupRegister().WriteString(kRegisterSection, stamp + " " + registerComment(comment), archiveName);
}

bool removeBackupEntry(const std::string &key)
{
    return backupRegister().DeleteKey(kRegisterSection, key);
}

std::string backupRegisterPath()
{
    return kv::programPath("backup.ini");
}

std::optional<std::string> backupRegisterProblem()
{
    using Status = kv::DataFileReader::Status;
    switch (backupRegister().ReadStatus()) {
    case Status::Open:
    case Status::Missing:
        return std::nullopt;
    case Status::NotAFile:
        return "not a regular file";
    case Status::TooLarge:
        return "too large for a backup list";
    case Status::Unreadable:
        break;
    }
    if (kv::isDanglingLink(backupRegisterPath()))
        return "a link to a file that is not there";
    return ::faccessat(AT_FDCWD, backupRegisterPath().c_str(), R_OK, AT_EACCESS) != 0 ? "permission denied"
                                                                                       : "a read error";
}

namespace {

// Copies a listed data file into the folder the archive is made from, with its time, and gives its
// size; nothing when it could not be copied.
std::optional<uintmax_t> stageFile(const std::string &name, const std::string &stage)
{
    namespace fs = std::filesystem;
    const fs::path source = kv::programPath(name);
    const fs::path copy = fs::path(stage) / name;
    std::error_code ec;
    fs::create_directories(copy.parent_path(), ec);
    if (ec || !fs::copy_file(source, copy, fs::copy_options::overwrite_existing, ec) || ec)
        return std::nullopt;
    std::error_code timeError; // a copy with the time of its copying is still a whole backup
    const fs::file_time_type time = fs::last_write_time(source, timeError);
    if (!timeError)
        fs::last_write_time(copy, time, timeError);
    const uintmax_t size = fs::file_size(copy, ec);
    return ec ? std::nullopt : std::optional<uintmax_t>(size);
}

// Whether the listed files are no larger than a restore takes, one by one and together: an archive that
// its restore would refuse is no backup, and a file far larger than any data file (a sparse terabyte
// under a data file's name) is not copied and archived for hours before that shows.
bool restorable(const std::vector<std::string> &names)
{
    uintmax_t total = 0;
    for (const std::string &name : names) {
        std::error_code ec;
        const uintmax_t size = std::filesystem::file_size(kv::programPath(name), ec);
        if (ec)
            continue; // not there (any more): the staging tells
        total += size;
        if (size > kRestoreLimits.fileBytes || total > kRestoreLimits.totalBytes)
            return false;
    }
    return true;
}

// True when the archive lists every staged file as a file of the same size.
bool holdsEvery(const std::string &archive, const std::map<std::string, uintmax_t> &staged)
{
    const auto entries = listArchive(archive);
    if (!entries)
        return false;
    std::map<std::string, uintmax_t> held;
    for (const ArchiveEntry &e : *entries)
        if (!e.folder && !e.link && e.size)
            held[e.path] = *e.size;
    for (const auto &[name, size] : staged) {
        const auto it = held.find(name);
        if (it == held.end() || it->second != size)
            return false;
    }
    return true;
}

// Archives the listed data files that exist into archive. The archiver is given copies of them in a
// folder of their own inside the Data folder (which a backup writes to anyway), laid out as the archive
// holds them: it stores a link as a link, not the file it names, and cannot go through a Data folder
// that is a link at all (it archives nothing then, and ends with a mere warning). Whatever it reports,
// the archive counts only when it holds every file.
bool archiveDataFiles(const std::string &archive)
{
    // A list that cannot be read names no file: a backup of nothing would count as made.
    const std::optional<std::vector<std::string>> list = readBackupList();
    if (!list)
        return false;
    const std::vector<std::string> names = listedDataFiles(*list);
    if (!restorable(names))
        return false;
    ScratchFolder stage(kv::programPath("Data"), "backup");
    if (stage.path().empty() || !kv::ensureDirectory(stage.path() + "/Data"))
        return false;
    std::map<std::string, uintmax_t> staged;
    for (const std::string &name : names) {
        const std::optional<uintmax_t> size = stageFile(name, stage.path());
        if (!size)
            return false;
        staged[name] = *size;
    }
    kv::Process archiver = kv::startProcess(kArchiver, {"a", "-tzip", archive, "-y", "Data"}, stage.path());
    // 7za ends with 1 on a warning; what it holds is checked below.
    const int status = archiver.waitForExit();
    if (status != 0 && status != 1)
        return false;
    return kv::fileExists(archive) && holdsEvery(archive, staged);
}

} // namespace

int32_t createBackup(const char *comment)
{
    const std::string stamp = makeBackupStamp();
    const std::string archiveName = stamp + ".backup.zip";
    enterProgramDirectory();
    if (kv::findProgram(kArchiver).empty()) {
        backupError("Missing 7za.exe.");
        return -1;
    }
    if (!kv::fileExists(kv::programPath("DATA\\backuplist.txt"))) {
        backupError("Missing backuplist.txt.");
        return -1;
    }
    const std::string archive = kv::programPath("DATA\\" + archiveName);
    // A backup made earlier in the same second is added to, never thrown away.
    const bool existedBefore = kv::fileExists(archive);
    // An archive the register does not name is a backup nobody can restore: it fails as one not made.
    if (!archiveDataFiles(archive) || !addBackupEntry(stamp, archiveName, comment ? comment : "")) {
        if (!existedBefore)
            QFile::remove(QString::fromStdString(archive));
        backupError("An error occurred and the backup file was not created.");
        return -1;
    }
    return 0;
}

RestoreOutcome runRestore(std::string_view archivePath)
{
    enterProgramDirectory();
    std::string name(archivePath);
    for (const char *prefix : {"DATA\\", "DATA/"})
        if (name.size() > 5 && strncasecmp(name.c_str(), prefix, 5) == 0)
            name = name.substr(5);
    if (!isBackupArchiveName(name))
        return {"One or more backup files were not found."};
    const std::string archive = kv::programPath("DATA\\" + name);
    if (!kv::fileExists(archive))
        return {"One or more backup files were not found."};
    return restoreArchive(archive);
}

std::optional<int> restoreAndReport(std::string_view archivePath)
{
    const RestoreOutcome outcome = runRestore(archivePath);
    if (outcome.failure.empty())
        return outcome.leftOut;
    kv::messageBox(outcome.failure, kRestoreErrorCaption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
    return std::nullopt;
}

void restoreBackup(const char *archivePath)
{
    restoreAndReport(archivePath ? archivePath : "");
}
