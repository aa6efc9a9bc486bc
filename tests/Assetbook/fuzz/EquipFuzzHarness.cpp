#include "tests/Assetbook/fuzz/EquipFuzzHarness.h"

#include "Plugins/Assetbook/EquipCsv.h"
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
    std::string csv = scratchPath("csv");
    ~Scratch()
    {
        for (const std::string *p : {&eq, &info, &savedEq, &savedInfo, &csv})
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
        // What was loaded, written in the list files' line forms, loads back unchanged. (The writer's
        // own file handling, which flushes to disk, is tested apart: here it would only slow the runs.)
        std::string eqText, infoText;
        for (const TequipRec &record : records) {
            eqText += ::eqLine(record);
            infoText += ::eqInfoLine(record);
        }
        write(files.savedEq, reinterpret_cast<const std::uint8_t *>(eqText.data()), eqText.size());
        write(files.savedInfo, reinterpret_cast<const std::uint8_t *>(infoText.data()), infoText.size());
        std::vector<TequipRec> reloaded;
        require(TequipRecFromFile(reloaded, limit, files.savedEq, files.savedInfo) == ERNOERROR);
        require(reloaded == records);
    }
}

void csvSplit(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const char delimiters[] = {',', ' ', '\t', '|', ';', '"', '\0', 'x'};
    const char delimiter = delimiters[data[0] & 7];
    const bool quotes = (data[0] & 8) != 0;
    const std::string_view line(reinterpret_cast<const char *>(data + 1), size - 1);
    std::vector<std::string> fields;
    const int count = splitLine(line, delimiter, quotes, fields);
    require(count >= 0 && fields.size() == static_cast<std::size_t>(count) + 1 && fields[0].empty());
    std::size_t characters = 0;
    for (const std::string &field : fields) {
        require(field.find('\0') == std::string::npos);
        characters += field.size();
    }
    require(characters <= line.size());
}

void csvImport(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return;
    CsvImportOptions options;
    options.fileName = scratch().csv;
    options.delimiter = ",; \t|"[data[0] % 5];
    options.quotes = (data[0] & 8) != 0;
    options.startRow = 1 + data[1] % 4;
    std::array<int, CsvFieldCount> columns{};
    for (int field = 0; field < CsvFieldCount; ++field)
        columns[static_cast<std::size_t>(field)] = (data[2] >> (field % 4)) % 4;
    columns[CsvDeviceId] = 1 + data[3] % 3;
    write(options.fileName, data + 4, size - 4);
    // A duplicate is renamed once, then skipped, so every run ends.
    int renames = 0;
    CsvImportRun run;
    run.duplicate = [&renames](std::string &id) {
        if (renames++ % 2)
            return false;
        id += "~";
        return true;
    };
    const CsvImportOutcome outcome = run.run(options, columns, 2);
    require(outcome.opened && !outcome.cancelled);
    require(outcome.records.size() <= EquipRecordLimit);
    for (const TequipRec &record : outcome.records) {
        checkRecord(record);
        require(record.field(0)[0] != '\0');
    }
}

} // namespace equipfuzz
