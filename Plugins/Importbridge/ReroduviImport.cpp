#include "Plugins/Importbridge/ReroduviImport.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/Categories.h"
#include "INSTR/InstrTable.h"
#include "INSTR/TautosequenceFile.h"
#include "INSTR/TextLineReader.h"
#include "Platform/DataFileReader.h"
#include "Platform/FileSetWriter.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Platform/SafeFileWriter.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipImage.h"
#include "Plugins/Assetbook/EquipImportNote.h"
#include "Plugins/Importbridge/ReroduviLines.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The export files are read as the program that writes them reads them back: a read takes at most
// 4,095 characters, line end included, into a zero-filled buffer, so each read is a line (a longer
// line comes in several) and its text ends at its first zero byte; what follows that byte up to the
// read's end is not text. The header line reads alike: "MTEXPORT.ITM" and zeros is the header. A
// read of zeros, what an export whose end was never written holds (a preallocated or sparse file),
// is an empty line: it ends the check lists and the devices and is skipped among the check items,
// so such a file imports what it holds before its zeros.
constexpr std::size_t ExportPieceLength = 4095;

// An export file opened through kv::DataFileReader: it never waits. An export file has no largest
// size: each reader stops at its own bound (the reads a table has room for, 500 check lists, the
// analyzer's 18,432 devices, the first empty line) and leaves the rest unread.
class File {
public:
    File() = default;
    explicit File(std::unique_ptr<kv::DataFileReader> reader) : reader_(std::move(reader)) {}
    explicit operator bool() const { return get() != nullptr; }
    // How the last read ended: whether a zero byte cut its text (an empty text then means that no text
    // was ever written there), and whether a line end ended it.
    struct Read {
        bool cutByZero = false;
        bool endedLine = false;
    };

    // The text of the next line; false when the read met the end of the file with nothing left.
    bool nextLine(std::string &line) const
    {
        Read read;
        return nextLine(line, read);
    }
    bool nextLine(std::string &line, Read &read) const
    {
        TextLineReader reader(get(), ExportPieceLength);
        const bool got = reader.next(line);
        read.endedLine = reader.endedLine();
        const std::size_t zero = line.find('\0');
        read.cutByZero = zero != std::string::npos;
        if (read.cutByZero)
            line.resize(zero);
        return got;
    }
    // Whether a read has met the end of the file.
    bool atEnd() const { return std::feof(get()) != 0; }

private:
    // The file's C stream; null when it did not open.
    std::FILE *get() const { return reader_ ? reader_->stream() : nullptr; }

    std::unique_ptr<kv::DataFileReader> reader_;
};

File openText(const std::string &path)
{
    auto reader = std::make_unique<kv::DataFileReader>(path, kv::DataFileReader::NoSizeLimit);
    return reader->ok() ? File(std::move(reader)) : File();
}

std::string categoryPath()
{
    return kv::programPath("DATA\\catdes.dat");
}

std::string instrTablePath()
{
    return kv::programPath("Data\\mit.dat");
}

std::string equipListPath()
{
    return kv::programPath("Data\\eq.dat");
}

void errorBox(const std::string &text, const char *caption)
{
    kv::messageBox(text, caption, kv::MB_OK | kv::MB_ICONERROR | kv::MB_TASKMODAL);
}

void saveFailedBox(const std::string &target)
{
    errorBox("Could not save file\n" + target + "\n\nImport aborted.", "Error saving file");
}

// Opens an export file and checks its first line; shows the box for either failure.
File openExport(const std::string &path, const char *header)
{
    File file = openText(path);
    if (!file) {
        errorBox("Could not open file\n" + path, "Error opening file");
        return file;
    }
    std::string first;
    file.nextLine(first);
    if (first != header) {
        errorBox(std::string(header) + " format incorrect", "Error converting");
        return File();
    }
    return file;
}

// The next line of a list, false at its end: the end of the file or an empty line.
bool nextListLine(const File &file, std::string &line)
{
    return !file.atEnd() && file.nextLine(line) && !line.empty();
}

} // namespace

ReroduviImport::ReroduviImport()
{
    std::memset(&options, 0, sizeof options);
    for (int k = 0; k < ConvertEntryCount; ++k)
        setDefaultConversion(options, k);
    options.downloadInstr = 1;
}

void ReroduviImport::step() const
{
    if (stepProgress)
        stepProgress();
}

void ReroduviImport::yield() const
{
    if (processMessages)
        processMessages();
}

int ReroduviImport::readInstrFile()
{
    const int result = readInstructionFile(table, kv::programPath("DATA\\mit.dat"));
    if (result == 0)
        cutTable();
    return result;
}

void ReroduviImport::cutTable()
{
    if (table.size() > MasterTableSize)
        table.resize(MasterTableSize);
}

int ReroduviImport::countItmLines() const
{
    const File file = openText(itmPath);
    if (!file)
        return -1;
    // Zeros, where the end of an export was never written, take no entry and ask for no room: the file
    // counts as it counts without them. Without them the read that met the end would have been the
    // one whose text the zeros cut without a line end, or the first after them.
    std::string line;
    int counted = 0;
    bool endCounted = false;
    for (int reads = 1;; ++reads) {
        File::Read read;
        const bool got = file.nextLine(line, read);
        const bool unwritten = !got || (read.cutByZero && line.empty());
        if (!got || file.atEnd() || reads > MostItmLineReads)
            return counted + (endCounted && unwritten ? 0 : 1);
        if (unwritten)
            continue;
        ++counted;
        endCounted = read.cutByZero && !read.endedLine;
    }
}

int ReroduviImport::countFreeSlots() const
{
    int free = 0;
    for (const TInstr &entry : table)
        if (entry.isEmpty() || entry.category == 'Z')
            ++free;
    return free;
}

bool ReroduviImport::roomForCheckItems() const
{
    return countItmLines() - 1 <= countFreeSlots();
}

int ReroduviImport::convertCheckItems()
{
    // A run cancelled before this step leaves what the earlier steps built.
    if (cancel)
        return -1;
    const File file = openExport(itmPath, ItmHeader);
    if (!file)
        return -1;
    for (TInstr &entry : table)
        if (entry.category == 'Z')
            entry.clear();
    convertedItems.clear();
    std::string line;
    std::size_t position = 0;
    // Empty lines take no entry, so the table does not bound the reads; the room check does: past
    // MostItmLineReads reads, the header's included, no table has room for the file's items. A file
    // of zeros would otherwise be read to its end.
    int reads = 1;
    while (!file.atEnd() && position < table.size() && !cancel && reads < MostItmLineReads) {
        if (!file.nextLine(line))
            break;
        ++reads;
        if (line.empty())
            continue;
        while (position < table.size() && !table[position].isEmpty())
            ++position;
        if (position == table.size())
            break;
        TInstr &entry = table[position];
        convertCheckItem(options, parseCheckItemLine(line), entry);
        entry.category = 'Z';
        convertedItems.push_back(static_cast<std::uint32_t>(position + 1));
        step();
        yield();
        ++position;
    }
    return cancel ? -1 : 0;
}

int ReroduviImport::convertCheckLists()
{
    // A run cancelled before this step leaves what the earlier steps built.
    if (cancel)
        return -1;
    const File file = openExport(lstPath, LstHeader);
    if (!file)
        return -1;
    procedures.setAllUnused();
    std::string line;
    for (std::size_t index = 0; index < TestProcedureCount && !cancel && nextListLine(file, line); ++index) {
        parseCheckListLine(line, convertedItems, procedures[index]);
        step();
    }
    return cancel ? -1 : 0;
}

int ReroduviImport::convertEquipment()
{
    // A run cancelled before this step leaves what the earlier steps built.
    if (cancel)
        return -1;
    const File file = openExport(idnPath, IdnHeader);
    if (!file)
        return -1;
    equipLines = std::make_unique<std::vector<std::string>>();
    equipRecords.clear();
    std::string line;
    while (!cancel && nextListLine(file, line)) {
        const DeviceLine device = parseDeviceLine(line);
        // A device whose control number equals the title its procedure names ends the list.
        const auto &number = device.procedureNumber;
        if (number && *number >= 1 && *number <= static_cast<std::int32_t>(TestProcedureCount) &&
            device.controlNumber == std::string(procedures[static_cast<std::size_t>(*number) - 1].title,
                                                TTestProc::TitleLength))
            break;
        if (equipRecords.size() == EquipImageSlots) {
            kv::messageBox(EquipmentListTooLongText, EquipmentListTooLongCaption,
                           kv::MB_OK | kv::MB_ICONWARNING | kv::MB_TASKMODAL);
            break;
        }
        const TequipRec record = deviceRecord(device);
        equipLines->push_back(eqLine(record));
        EQUIP_RECORD slot;
        record.toEquipRecord(slot);
        equipRecords.push_back(slot);
        step();
        yield();
    }
    return cancel ? -1 : 0;
}

bool ReroduviImport::saveAll()
{
    kv::FileSetWriter files;
    // A saver whose writer failed is named by the commit, which then lands nothing. One that cut its
    // file short with its writer still sound would have the commit land the cut file: none is made.
    std::string failedTarget;
    const auto check = [&failedTarget](int result, const std::string &target) {
        if (result == CutShort && failedTarget.empty())
            failedTarget = target;
    };
    check(saveInstrTable(files), instrTablePath());
    check(saveTestProcs(files), testProcFilePath());
    check(saveEquipList(files), equipListPath());
    // A category file that cannot be read is left out after its own box; the others land all the same.
    updateCategoryFile(files);
    if (!failedTarget.empty()) {
        saveFailedBox(failedTarget);
        return false;
    }
    return commitSaves(files);
}

bool ReroduviImport::commitSaves(kv::FileSetWriter &files)
{
    if (files.commit())
        return true;
    if (files.failedTarget() == categoryPath())
        errorBox("An error occurred writing to the category designator file.", "Could not write to category file");
    else
        saveFailedBox(files.failedTarget());
    return false;
}

int ReroduviImport::saveInstrTable(kv::FileSetWriter &files)
{
    if (table.size() < MasterTableSize) {
        TInstr padding;
        padding.set(0, 0, std::string(TInstr::TextLength, ' ').c_str());
        table.resize(MasterTableSize, padding);
        step();
    }
    kv::SafeFileWriter &file = files.add(instrTablePath());
    return file.isOpen() ? writeInstructionFile(table, file) : -1;
}

int ReroduviImport::saveTestProcs(kv::FileSetWriter &files)
{
    TautosequenceFile asq;
    buildTestProcFile(procedures, asq);
    kv::SafeFileWriter &file = files.add(testProcFilePath());
    if (!file.isOpen())
        return -1;
    const int result = asq.write(file);
    return result != 0 && file.error().empty() ? CutShort : result;
}

int ReroduviImport::saveEquipList(kv::FileSetWriter &files)
{
    if (!equipLines)
        return 0;
    std::string bytes;
    for (const std::string &line : *equipLines)
        bytes += line;
    // With the note that tells the equipment list this eq.dat is the import's, not a damaged pair.
    return addImportedEqFile(files, equipListPath(), bytes) ? 0 : -1;
}

int ReroduviImport::updateCategoryFile(kv::FileSetWriter &files)
{
    TcategoryMap categories;
    if (readCategoryFile(categories, categoryPath()) != 0) {
        errorBox("An error occurred opening the category designator file.", "Could not open category file");
        return -1;
    }
    categories['Z'] = "Reroduvi32";
    writeCategoryFile(categories, files.add(categoryPath()));
    return 0;
}
