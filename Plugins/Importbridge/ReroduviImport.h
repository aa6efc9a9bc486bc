#pragma once
// The data of one Reroduvi32 import and its steps, without a window: the converter window owns one
// and runs the steps in order (read or download the instruction table, room check, the three
// conversions, the saves). Progress goes out through callbacks, boxes through kv::messageBox.
//
// What the conversions build stays in memory until the saves; nothing is written to a file before
// them, and then every file of the run lands together or none does.

#include "INSTR/AutosequenceSets.h"
#include "INSTR/InstrTable.h"
#include "INSTR/TInstr.h"
#include "Plugins/Assetbook/TequipRec.h"
#include "Plugins/Importbridge/ImportOptions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kv {
class FileSetWriter;
}

class ReroduviImport {
public:
    ReroduviImport();

    // Progress: called once for every converted item, list line and device, and once when the
    // table is padded before saving.
    std::function<void()> stepProgress;
    // Lets the window handle its pending events (Cancel, Close) between converted items.
    std::function<void()> processMessages;

    // Reads "DATA\mit.dat" into the table, cut to 1,044 entries; 0, or -1 when the file cannot be
    // opened (the table is left as it was).
    int readInstrFile();
    // A table longer than the analyzer's 1,044 entries loses the entries past them, as every loader
    // of the table does; run on a read or downloaded table before the room check.
    void cutTable();

    // The reads of the ITM file, the read that meets its end included (lines + 1 after a final line
    // break), reads of zeros left out; -1 when the file cannot be opened. The count stops past
    // MostItmLineReads reads, as the conversion does: no table has room for more, so a larger count
    // (a file of megabytes) fails the room check all the same, and lines after so many reads of
    // zeros are never converted.
    int countItmLines() const;
    static constexpr int MostItmLineReads = static_cast<int>(MasterTableSize) + 1;
    // Table entries that are empty or of category 'Z'.
    int countFreeSlots() const;
    // Whether the check items fit: the reads less the header line against the free entries.
    bool roomForCheckItems() const;

    // The three conversions: 0 when the file was read to its end (or the table or device list is
    // full, or the check items were read as far as a table has room for), -1 when it could not be
    // opened, its first line is wrong or the run was cancelled; the first two show their box.
    int convertCheckItems();
    int convertCheckLists();
    int convertEquipment();

    // The saves of a run land together or not at all: each saver writes its file into the run's set,
    // and commitSaves() renames them only when every one was written whole. saveAll() is the run's
    // order: the instruction table, the test procedures, the equipment list, category 'Z'.
    bool saveAll();
    static constexpr int CutShort = -4;
    // Every file of the set, or none: false after the box of the first file that failed ("Could not
    // save file\n<path>\n\nImport aborted.", or the category file's own box).
    bool commitSaves(kv::FileSetWriter &files);
    int saveInstrTable(kv::FileSetWriter &files); // "Data\mit.dat", padded to 1,044 entries; 0, -1 or -2
    // "Data\testProc.asq"; 0, -1, -3, or CutShort when more procedures or steps than the file counts
    // stopped the write with the writer sound.
    int saveTestProcs(kv::FileSetWriter &files);
    // "Data\eq.dat", CR LF lines, and beside it the note that names what the import wrote (so the
    // equipment list takes the old eqinfo.dat as replaced, not damaged); 0 (also with no list yet) or -1.
    int saveEquipList(kv::FileSetWriter &files);
    // Category 'Z' named "Reroduvi32" in "DATA\catdes.dat": 0, or -1 after its box when the file
    // cannot be read; it is then left out and the other files are saved all the same.
    int updateCategoryFile(kv::FileSetWriter &files);

    void loadOptions() { loadImportOptions(options); }
    bool saveOptions() const { return saveImportOptions(options); }

    // The paths of "MTEXPORT.ITM", "MTEXPORT.LST" and "MTEXPORT.IDN" of the chosen account.
    std::string itmPath, lstPath, idnPath;
    std::vector<TInstr> table;
    // For each converted check item in file order, the number (index + 1) of its instruction.
    std::vector<std::uint32_t> convertedItems;
    TEST_PROCEDURE procedures;
    std::vector<EQUIP_RECORD> equipRecords;
    // The lines of "Data\eq.dat", line ends included; none until the first equipment conversion.
    std::unique_ptr<std::vector<std::string>> equipLines;
    bool cancel = false;
    _importOptionsStruct options;

private:
    void step() const;
    void yield() const;
};

// What the equipment conversion says when the list holds more devices than the analyzer does.
inline constexpr char EquipmentListTooLongText[] =
    "The equipment list holds more than 18432 devices.\nOnly the first 18432 were imported.";
inline constexpr char EquipmentListTooLongCaption[] = "Equipment list too long";
