#include "Plugins/Assetbook/EquipImportNote.h"

#include "Platform/FileSetWriter.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A note holds two short lines; anything longer is no note of the import's.
constexpr std::size_t NoteSizeLimit = 256;
constexpr std::string_view SizeKey = "size ";
constexpr std::string_view DigestKey = "sha256 ";

std::string noteText(std::uintmax_t size, std::string_view digest)
{
    return std::string(SizeKey) + std::to_string(size) + "\r\n" + std::string(DigestKey) + std::string(digest)
           + "\r\n";
}

std::string sha256Hex(std::string_view bytes)
{
    return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// A regular file opened for reading, with its size; -1 for anything else. It is opened without
// blocking, so that a pipe or a device under the name cannot hold the loader, and judged by what
// was opened.
int openRegularFile(const std::string &path, std::uintmax_t &size)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}

// Reads fd to its end, handing each block to take; false on a read error or past limit bytes.
template <typename Take>
bool readAtMost(int fd, std::uintmax_t limit, Take take)
{
    char block[65536];
    std::uintmax_t total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        total += static_cast<std::uintmax_t>(n);
        if (total > limit)
            return false;
        take(std::string_view(block, static_cast<std::size_t>(n)));
    }
}

std::optional<std::string> readNote(const std::string &path)
{
    std::uintmax_t size = 0;
    const int fd = openRegularFile(path, size);
    if (fd < 0)
        return std::nullopt;
    std::string text;
    const bool read = size <= NoteSizeLimit && readAtMost(fd, NoteSizeLimit, [&text](std::string_view block) {
                          text += block;
                      });
    ::close(fd);
    return read ? std::optional<std::string>(text) : std::nullopt;
}

// The size a note names, when it begins as a note does.
std::optional<std::uintmax_t> notedSize(std::string_view note)
{
    if (!note.starts_with(SizeKey))
        return std::nullopt;
    note.remove_prefix(SizeKey.size());
    std::uintmax_t size = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), size);
    if (error != std::errc() || end == note.data())
        return std::nullopt;
    return size;
}

// The digest of a file that holds exactly size bytes; nothing for any other file.
std::optional<std::string> digestOfFile(const std::string &path, std::uintmax_t size)
{
    std::uintmax_t actual = 0;
    const int fd = openRegularFile(path, actual);
    if (fd < 0)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::uintmax_t total = 0;
    const bool read = actual == size && readAtMost(fd, size, [&](std::string_view block) {
                          hash.addData(QByteArrayView(block.data(), static_cast<qsizetype>(block.size())));
                          total += block.size();
                      });
    ::close(fd);
    if (!read || total != size)
        return std::nullopt;
    return hash.result().toHex().toStdString();
}

} // namespace

std::string importNotePath(const std::string &eqPath)
{
    return eqPath + ".import";
}

std::string importNoteText(std::string_view eqBytes)
{
    return noteText(eqBytes.size(), sha256Hex(eqBytes));
}

bool addImportedEqFile(kv::FileSetWriter &files, const std::string &eqPath, std::string_view eqBytes)
{
    const bool eqWritten = files.add(eqPath, eqBytes);
    const bool noteWritten = files.add(importNotePath(eqPath), importNoteText(eqBytes));
    return eqWritten && noteWritten;
}

bool isImportedEqFile(const std::string &eqPath)
{
    const std::optional<std::string> note = readNote(importNotePath(eqPath));
    if (!note)
        return false;
    const std::optional<std::uintmax_t> size = notedSize(*note);
    if (!size)
        return false;
    const std::optional<std::string> digest = digestOfFile(eqPath, *size);
    return digest && *note == noteText(*size, *digest);
}

void removeImportNote(const std::string &eqPath)
{
    (void)::unlink(importNotePath(eqPath).c_str());
}
