#include "Plugins/Assetbook/EquipImportNote.h"

#include "Platform/DataFileReader.h"
#include "Platform/FileSetWriter.h"

#include <QByteArrayView>
#include <QCryptographicHash>
#include <charconv>
#include <cstdint>
#include <optional>
#include <unistd.h>

namespace {

// A note holds two short lines; anything longer is no note of the import's.
constexpr std::size_t NoteSizeLimit = 256;
constexpr std::string_view SizeKey = "size ";
constexpr std::string_view DigestKey = "sha256 ";

std::string noteText(std::uint64_t size, std::string_view digest)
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

// The size a note names, when it begins as a note does.
std::optional<std::uint64_t> notedSize(std::string_view note)
{
    if (!note.starts_with(SizeKey))
        return std::nullopt;
    note.remove_prefix(SizeKey.size());
    std::uint64_t size = 0;
    const auto [end, error] = std::from_chars(note.data(), note.data() + note.size(), size);
    if (error != std::errc() || end == note.data())
        return std::nullopt;
    return size;
}

// The digest of a file that holds exactly size bytes; nothing for any other file.
std::optional<std::string> digestOfFile(const std::string &path, std::uint64_t size)
{
    kv::DataFileReader file(path, size);
    if (!file.ok() || file.size() != size)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::uint64_t total = 0;
    char block[65536];
    while (const std::size_t n = file.read(block, sizeof block)) {
        hash.addData(QByteArrayView(block, static_cast<qsizetype>(n)));
        total += n;
    }
    if (!file.ok() || total != size)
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
    const kv::DataFileBytes note = kv::readDataFile(importNotePath(eqPath), NoteSizeLimit);
    if (!note.ok())
        return false;
    const std::optional<std::uint64_t> size = notedSize(note.bytes);
    if (!size)
        return false;
    const std::optional<std::string> digest = digestOfFile(eqPath, *size);
    return digest && note.bytes == noteText(*size, *digest);
}

void removeImportNote(const std::string &eqPath)
{
    (void)::unlink(importNotePath(eqPath).c_str());
}
