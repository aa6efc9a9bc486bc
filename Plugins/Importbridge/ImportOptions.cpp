/*
 * Loads, saves and formats the conversion table and the download switch. The table travels as a
 * fixed 1,068-byte little-endian image, built by toConvertTable() and read back by
 * fromConvertTable(), while the switch lives in the ini file. The text helpers derive a check
 * item's group and a call instruction's name from one entry, and fall back to fixed "unknown"
 * texts for values out of range.
 */
#include "Plugins/Importbridge/ImportOptions.h"

#include "Platform/DataFileReader.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"
#include "Platform/TIniFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr char SettingsFile[] = "Importbridge.ini";
constexpr char ConvertTableFile[] = "DATA\\senConvert.dat";

std::int32_t readInt32(const unsigned char *p)
{
    // Least significant byte first: bytes 01 02 00 00 give 513, and FF FF FF FF gives -1 after the
    // cast.
    const std::uint32_t value = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                std::uint32_t(p[3]) << 24;
    return static_cast<std::int32_t>(value);
}

void appendInt32(std::string &out, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    // Low byte first, matching readInt32; -1 becomes four 0xFF bytes.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Groups must stay in ascending order of last, because the lookup returns the first group whose
// last is at least the check item.
struct Group {
    int last;
    const char *name;
};
// The medTester 5000's autosequence groups by their last check item number.
constexpr Group Groups[] = {{15, "Safety"}, {19, "Toolbox"}, {29, "Pacemaker"}, {49, "Defib"},
                            {59, "IV Pump"}, {69, "ESU"},    {79, "SPO2"},      {89, "NIBP"}};

} // namespace

void setDefaultConversion(_importOptionsStruct &options, int k)
{
    // Positions out of range are ignored.
    if (k < 0 || k >= ConvertEntryCount)
        return;
    // Position 5, for example, becomes check item 6 with sequence index 0.
    options.convert[k] = {k + 1, SafetySequence, 0};
}

std::string toConvertTable(const _importOptionsStruct &options)
{
    std::string bytes;
    bytes.reserve(ConvertTableSize);
    // Entries go out in array order, 12 bytes each: check item, type, number.
    for (const _seqConvertStruct &entry : options.convert) {
        appendInt32(bytes, entry.checkitem);
        appendInt32(bytes, entry.seqType);
        appendInt32(bytes, entry.seqNum);
    }
    return bytes;
}

void fromConvertTable(_importOptionsStruct &options, std::string_view bytes)
{
    // The copy goes through a zeroed local image, so a short input is never read past its own end.
    unsigned char image[ConvertTableSize] = {};
    std::memcpy(image, bytes.data(), std::min(bytes.size(), ConvertTableSize));
    for (int k = 0; k < ConvertEntryCount; ++k) {
        // Entry k starts at byte k * 12, with its fields at offsets 0, 4 and 8.
        const unsigned char *entry = image + k * sizeof(_seqConvertStruct);
        options.convert[k] = {readInt32(entry), readInt32(entry + 4), readInt32(entry + 8)};
    }
}

void loadImportOptions(_importOptionsStruct &options)
{
    const kv::TIniFile ini(kv::programPath(SettingsFile));
    // Any non-zero value is stored as 1.
    options.downloadInstr = ini.ReadInteger("IMPORT_OPTIONS", "DOWNLOAD_INSTR", 1) != 0 ? 1 : 0;
    // Cleared first so that no entry from an earlier load survives a partial table.
    std::memset(options.convert, 0, sizeof options.convert);
    // The table is the file's largest size: bytes past it are never read.
    kv::DataFileReader file(kv::programPath(ConvertTableFile), ConvertTableSize);
    if (!file.isOpen()) {
        // With no file, all 89 positions take their defaults.
        for (int k = 0; k < ConvertEntryCount; ++k)
            setDefaultConversion(options, k);
        return;
    }
    std::string bytes;
    file.readAll(bytes);
    fromConvertTable(options, bytes);
}

bool saveImportOptions(const _importOptionsStruct &options)
{
    kv::TIniFile ini(kv::programPath(SettingsFile));
    ini.WriteInteger("IMPORT_OPTIONS", "DOWNLOAD_INSTR", options.downloadInstr ? 1 : 0);
    // The folder is created if needed before the table is written into it; the ini value above is
    // written whatever the table's result.
    kv::ensureDirectory(kv::programPath("DATA"));
    return kv::writeFileAtomically(kv::programPath(ConvertTableFile), toConvertTable(options));
}

std::string checkitemGroupName(std::int32_t checkitem)
{
    if (checkitem < 1)
        return "Unknown Checkitem";
    // Check item 16 falls past Safety (15) into Toolbox (19); 90 passes every group and ends as
    // unknown.
    for (const Group &group : Groups)
        if (checkitem <= group.last)
            return group.name;
    return "Unknown Checkitem";
}

std::string sequenceCallPrefix(std::int32_t seqType)
{
    if (seqType == SafetySequence)
        return "SAF";
    if (seqType == InspectionSequence)
        return "GEN";
    // Types 2 to 6 give UT1 to UT5.
    if (seqType >= FirstUserTesterSequence && seqType <= LastUserTesterSequence)
        return "UT" + std::to_string(seqType - 1);
    return std::string();
}

std::string sequenceCallNumber(std::int32_t seqNum)
{
    // Widened to 64 bits so that the largest 32-bit value plus one cannot overflow; 9 gives "10",
    // and -1 gives "0" with no padding.
    const std::string number = std::to_string(std::int64_t(seqNum) + 1);
    return seqNum >= 0 && seqNum <= 8 ? "0" + number : number;
}

std::string instructionName(const _seqConvertStruct &entry)
{
    const std::string prefix = sequenceCallPrefix(entry.seqType);
    if (prefix.empty())
        return "Unknown Instruction";
    // Type 4 with number 11 gives "UT3" + "12" = "UT312".
    return prefix + sequenceCallNumber(entry.seqNum);
}
