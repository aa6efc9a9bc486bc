#include "INSTR/InstrTable.h"

#include "Platform/DataFileReader.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace {

bool isCategoryLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

int writeInstructionFile(const std::vector<TInstr> &table, const std::string &path)
{
    kv::SafeFileWriter file(path);
    if (!file.isOpen())
        return -1;
    if (writeInstructionFile(table, file) != 0)
        return -2;
    // Bytes that cannot reach the disk are a short write as well; the old table stays whole.
    return file.commit() ? 0 : -2;
}

int writeInstructionFile(const std::vector<TInstr> &table, kv::SafeFileWriter &file)
{
    for (const TInstr &entry : table) {
        _instructionStruct record;
        entry.toRecord(record);
        if (!file.write(&record, sizeof record))
            return -2;
    }
    return 0;
}

int readInstructionFile(std::vector<TInstr> &table, const std::string &path)
{
    // Bounded by its records, not its size: what lies past them is left unread.
    kv::DataFileReader file(path, kv::DataFileReader::NoSizeLimit);
    if (!file.ok())
        return -1;
    std::vector<TInstr> entries;
    _instructionStruct record;
    while (entries.size() < MostInstructionRecords
           && std::fread(&record, 1, sizeof record, file.stream()) == sizeof record) {
        entries.emplace_back();
        entries.back().fromRecord(record);
    }
    // A file that fails while it is read changes nothing, like a missing one.
    if (std::ferror(file.stream()))
        return -1;
    table = std::move(entries);
    return 0;
}

int clearCategorisedEntries(std::vector<TInstr> &table)
{
    for (TInstr &entry : table) {
        if (isCategoryLetter(entry.category))
            entry.clear();
    }
    return 0;
}

int findFreeInstructionSlot(const std::vector<TInstr> &table)
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].isEmpty())
            return static_cast<int>(i);
    }
    return -1;
}

void fitToMasterTableSize(std::vector<TInstr> &table)
{
    table.resize(MasterTableSize);
}

int loadMasterInstructionTable(std::vector<TInstr> &table)
{
    const int result = readInstructionFile(table, kv::programPath("Data\\mit.dat"));
    if (result != 0) {
        kv::messageBox("Warning!! Corrupt Instruction List\nPlease restore the list from the KV480.",
                       "Instruction List Error", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    }
    fitToMasterTableSize(table);
    return result;
}
