#include "tests/Assetbook/fuzz/EquipFuzzHarness.h"

#include "Plugins/Assetbook/EquipFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace equipfuzz {
namespace {

std::string scratchPath(const char *name)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvequip-" + name + "-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        std::abort();
    ::close(fd);
    return pattern;
}

// Scratch files of this process, removed at exit.
struct Scratch {
    std::string eq = scratchPath("eq");
    std::string info = scratchPath("info");
    std::string savedEq = scratchPath("saved-eq");
    std::string savedInfo = scratchPath("saved-info");
    ~Scratch()
    {
        for (const std::string *p : {&eq, &info, &savedEq, &savedInfo})
            std::remove(p->c_str());
    }
};

Scratch &scratch()
{
    static Scratch files;
    return files;
}

void write(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f || (size && std::fwrite(data, 1, size, f) != size))
        std::abort();
    std::fclose(f);
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkRecord(const TequipRec &record)
{
    for (int field = 0; field < TequipRec::FieldCount; ++field) {
        const char *text = record.field(field);
        require(std::strlen(text) < TequipRec::FieldSizes[static_cast<std::size_t>(field)]);
        require(std::strchr(text, '"') == nullptr);
    }
    require(record.testProcedure() >= FirstTestProc && record.testProcedure() <= LastTestProc);
}

} // namespace

void eqLine(const std::uint8_t *data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    _EQDAT entry;
    if (!parseEqLine(line, entry))
        return;
    require(entry.controlNumber.find('"') == std::string::npos);
    if (entry.testProc < FirstTestProc || entry.testProc > LastTestProc)
        return;
    TequipRec record;
    record.setField(entry.controlNumber.c_str(), 0);
    record.setTestProc(static_cast<std::uint16_t>(entry.testProc));
    _EQDAT again;
    require(parseEqLine(::eqLine(record), again));
    require(again.controlNumber == record.field(0) && again.testProc == entry.testProc);
}

void eqInfoLine(const std::uint8_t *data, std::size_t size)
{
    const std::string_view line(reinterpret_cast<const char *>(data), size);
    _EQINFO entry;
    if (!parseEqInfoLine(line, entry))
        return;
    TequipRec record;
    for (int field = 0; field < TequipRec::FieldCount; ++field) {
        require(entry.texts[field].find('"') == std::string::npos);
        record.setField(entry.texts[field].c_str(), field);
    }
    _EQINFO again;
    require(parseEqInfoLine(::eqInfoLine(record), again));
    for (int field = 0; field < TequipRec::FieldCount; ++field)
        require(again.texts[field] == record.field(field));
}

void filePair(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const std::size_t split = 1 + (size - 1) * data[0] / 255;
    Scratch &files = scratch();
    write(files.eq, data + 1, split - 1);
    write(files.info, data + split, size - split);
    // A small limit reaches the overflow path with small inputs.
    for (std::uint32_t limit : {8u, EquipRecordLimit}) {
        std::vector<TequipRec> records;
        std::uint8_t result = 0;
        try {
            result = TequipRecFromFile(records, limit, files.eq, files.info);
        } catch (const TERException &) {
            std::abort(); // closing a file that was read cannot fail here
        }
        require(result == ERNOERROR || result == ERINVALIDRECORDS || result == ERDATAONLY || result == ERUNKNOWN);
        require(records.size() <= limit);
        for (const TequipRec &record : records)
            checkRecord(record);
        if (result == ERUNKNOWN)
            continue;
        // What was loaded is saved and loaded back unchanged.
        require(TequipRecToFile(records, static_cast<std::uint32_t>(records.size()), files.savedEq.c_str(),
                                files.savedInfo.c_str())
                == ERNOERROR);
        std::vector<TequipRec> reloaded;
        require(TequipRecFromFile(reloaded, limit, files.savedEq, files.savedInfo) == ERNOERROR);
        require(reloaded == records);
    }
}

} // namespace equipfuzz
