#include "Host/Backup.h"

#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/Process.h"
#include "Platform/TIniFile.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>
#include <ctime>
#include <regex>
#include <strings.h>
#include <unistd.h>

namespace {

const char *const kArchiver = "7za";
const char *const kRegisterSection = "KV480pc";

kv::TIniFile backupRegister()
{
    return kv::TIniFile(kv::programPath("backup.ini"));
}

void backupError(const char *text)
{
    kv::messageBox(text, kBackupErrorCaption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
}

// An archive entry may be restored only when it is a plain file or folder whose path stays inside the
// program directory, and only when 7za's list syntax can name it exactly (no wildcards, one line).
bool isRestorablePath(const std::string &path)
{
    if (path.empty() || path.front() == '/' || path.front() == ' ' || path.back() == ' ')
        return false;
    if (path.find_first_of("\\*?:") != std::string::npos)
        return false;
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20)
            return false;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..")
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return true;
}

struct ListedEntry {
    std::string path;
    bool folder = false;
    bool link = false;
};

// The archive's entries as 7za lists them ("Path = ...", "Folder = +", "Attributes = ... lrwxrwxrwx").
std::optional<std::vector<ListedEntry>> listArchive(const std::string &archive)
{
    const std::string program = kv::findProgram(kArchiver);
    if (program.empty())
        return std::nullopt;
    QProcess lister;
    lister.start(QString::fromStdString(program), {"l", "-ba", "-slt", QString::fromStdString(archive)});
    if (!lister.waitForFinished(60000) || lister.exitStatus() != QProcess::NormalExit || lister.exitCode() != 0)
        return std::nullopt;
    std::vector<ListedEntry> entries;
    for (const QByteArray &raw : lister.readAllStandardOutput().split('\n')) {
        const std::string line = raw.toStdString();
        if (line.rfind("Path = ", 0) == 0)
            entries.push_back({line.substr(7)});
        else if (entries.empty())
            continue;
        else if (line == "Folder = +")
            entries.back().folder = true;
        else if (line.rfind("Attributes = ", 0) == 0) {
            const size_t last = line.find_last_of(' ');
            const std::string mode = line.substr(last + 1);
            entries.back().link = mode.size() == 10 && mode.front() == 'l';
        }
    }
    return entries;
}

std::string failedRestore(const std::string &why)
{
    return why + "\nKV480pc data was not restored.";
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

void addBackupEntry(const std::string &stamp, const std::string &archiveName, const std::string &comment)
{
    backupRegister().WriteString(kRegisterSection, stamp + " " + registerComment(comment), archiveName);
}

void removeBackupEntry(const std::string &key)
{
    backupRegister().DeleteKey(kRegisterSection, key);
}

void createBackup(const char *comment)
{
    const std::string stamp = makeBackupStamp();
    const std::string archiveName = stamp + ".backup.zip";
    enterProgramDirectory();
    if (kv::findProgram(kArchiver).empty()) {
        backupError("Missing 7za.exe.");
        return;
    }
    if (!kv::fileExists(kv::programPath("DATA\\backuplist.txt"))) {
        backupError("Missing backuplist.txt.");
        return;
    }
    const std::string archive = kv::programPath("DATA\\" + archiveName);
    // A backup made earlier in the same second is added to, never thrown away.
    const bool existedBefore = kv::fileExists(archive);
    kv::Process archiver = kv::startProcess(
        kArchiver, {"a", "-tzip", archive, "@" + kv::programPath("DATA\\backuplist.txt"), "-x!backup.ini", "-y"});
    // 7za ends with 1 when a listed file is missing: a warning, the archive holds the others.
    const int status = archiver.waitForExit();
    if (!archiver.started() || (status != 0 && status != 1) || !kv::fileExists(archive)) {
        if (archiver.started() && !existedBefore)
            QFile::remove(QString::fromStdString(archive));
        backupError("An error occurred and the backup file was not created.");
        return;
    }
    addBackupEntry(stamp, archiveName, comment ? comment : "");
}

std::string runRestore(std::string_view archivePath)
{
    enterProgramDirectory();
    std::string name(archivePath);
    for (const char *prefix : {"DATA\\", "DATA/"})
        if (name.size() > 5 && strncasecmp(name.c_str(), prefix, 5) == 0)
            name = name.substr(5);
    if (!isBackupArchiveName(name))
        return "One or more backup files were not found.";
    const std::string archive = kv::programPath("DATA\\" + name);
    if (!kv::fileExists(archive))
        return "One or more backup files were not found.";

    const auto entries = listArchive(archive);
    if (!entries)
        return failedRestore("The backup archive could not be read.");
    QTemporaryFile includeList;
    if (!includeList.open())
        return failedRestore("The list of files to restore could not be written.");
    int restorable = 0;
    for (const ListedEntry &e : *entries) {
        if (e.folder || e.link || !isRestorablePath(e.path))
            continue;
        includeList.write((e.path + "\n").c_str());
        ++restorable;
    }
    includeList.flush();
    if (restorable == 0)
        return failedRestore("The backup archive holds no files that can be restored.");

    kv::Process archiver = kv::startProcess(
        kArchiver, {"x", archive, "-aoa", "-y", "-i@" + includeList.fileName().toStdString()});
    if (!archiver.started())
        return failedRestore("The archiver 7za could not be started.");
    const int status = archiver.waitForExit();
    if (status != 0)
        return "The archiver 7za ended with an error (status " + std::to_string(status)
               + ").\nKV480pc data may not have been restored completely.";
    return {};
}

bool restoreAndReport(std::string_view archivePath)
{
    const std::string failure = runRestore(archivePath);
    if (failure.empty())
        return true;
    kv::messageBox(failure, kRestoreErrorCaption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
    return false;
}

void restoreBackup(const char *archivePath)
{
    restoreAndReport(archivePath ? archivePath : "");
}

void enterProgramDirectory()
{
    (void)::chdir(kv::programDir().c_str());
}
