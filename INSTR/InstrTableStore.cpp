#include "INSTR/InstrTableStore.h"

#include "INSTR/InstrTable.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

constexpr char TableFile[] = "Data\\mit.dat";

bool sameInstruction(const TInstr &a, const TInstr &b)
{
    // The NUL after the 41 characters is the same in every entry.
    return std::memcmp(&a, &b, 2 + TInstr::TextLength) == 0;
}

// Whether anything stands at the path, a link to nothing included.
bool somethingAt(const std::string &path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A file the table cannot hold whole: more entries than the table keeps, or a cut entry at its end.
bool holdsMoreThanTheTable(const std::string &path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    return size > MasterTableSize * sizeof(_instructionStruct) || size % sizeof(_instructionStruct) != 0;
}

} // namespace

bool sameInstructionTable(const std::vector<TInstr> &a, const std::vector<TInstr> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameInstruction(a[i], b[i]))
            return false;
    return true;
}

int InstrTableStore::loadInstrTable(std::vector<TInstr> &table)
{
    const int result = loadMasterInstructionTable(table);
    const std::string path = kv::programPath(TableFile);
    damagedFile_ = kv::DamagedFileKeeper({path});
    damagedFile_.setLoaded(result != 0 ? somethingAt(path) : holdsMoreThanTheTable(path));
    savedTable_ = table;
    saveFailed_ = false;
    return result;
}

InstrTableStore::SaveResult InstrTableStore::saveInstrTable(const std::vector<TInstr> &table)
{
    if (!damagedFile_.mayReplace(!sameInstructionTable(table, savedTable_)))
        return KeptUnreadableFile;
    if (!damagedFile_.keepBeforeSave() || writeInstructionFile(table, kv::programPath(TableFile)) != 0) {
        damagedFile_.saveFailed();
        kv::messageBox("An error occured while backing up the master instruction table", "File Error",
                       kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
        saveFailed_ = true;
        return WriteFailed;
    }
    savedTable_ = table;
    saveFailed_ = false;
    return Written;
}

bool InstrTableStore::unsaved(const std::vector<TInstr> &table) const
{
    return saveFailed_ || !sameInstructionTable(table, savedTable_);
}
