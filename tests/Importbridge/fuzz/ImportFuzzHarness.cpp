#include "tests/Importbridge/fuzz/ImportFuzzHarness.h"

#include "INSTR/InstrTableStore.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Importbridge/ReroduviImport.h"
#include "Plugins/Importbridge/ReroduviLines.h"
#include "Plugins/Importbridge/SequenceCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace importfuzz {
namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// A program directory of this process with its Data folder, removed at exit.
struct Scratch {
    Scratch()
    {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvimport-XXXXXX";
        require(::mkdtemp(pattern.data()) != nullptr);
        dir = pattern + "/";
        require(::mkdir((dir + "Data").c_str(), 0700) == 0);
        kv::setProgramDir(dir);
        kv::setMessageBoxHandler([](const kv::MessageBoxCall &) { return static_cast<int>(kv::IDOK); });
    }
    ~Scratch()
    {
        std::remove(input().c_str());
        std::remove((dir + "Data/senConvert.dat").c_str());
        ::rmdir((dir + "Data").c_str());
        ::rmdir(dir.c_str());
    }
    std::string input() const { return dir + "input.txt"; }
    std::string dir;
};

Scratch &scratch()
{
    static Scratch files;
    return files;
}

void write(const std::string &path, const std::uint8_t *data, std::size_t size)
{
    std::FILE *f = std::fopen(path.c_str(), "wb");
    require(f && (size == 0 || std::fwrite(data, 1, size, f) == size));
    std::fclose(f);
}

ReroduviImport modelOn(const std::uint8_t *data, std::size_t size)
{
    write(scratch().input(), data, size);
    ReroduviImport model;
    model.itmPath = model.lstPath = model.idnPath = scratch().input();
    return model;
}

} // namespace

void checkItems(const std::uint8_t *data, std::size_t size)
{
    ReroduviImport model = modelOn(data, size);
    model.table.resize(40);
    for (std::size_t i = 0; i < model.table.size(); ++i) {
        if (i % 3 == 0)
            model.table[i].clear();
        else
            model.table[i].set(i % 3 == 1 ? 'Z' : 'A', 'P', "OLD");
    }
    const int free = model.countFreeSlots();
    const std::vector<TInstr> before = model.table;
    require(model.countItmLines() >= 1);
    const int result = model.convertCheckItems();
    require(result == 0 || result == -1);
    require(model.table.size() == 40);
    if (result == -1) {
        // Nothing cancels here: the file was refused and the table is as it was.
        require(sameInstructionTable(before, model.table));
        return;
    }
    require(model.countFreeSlots() == free);
    std::size_t zEntries = 0;
    for (const TInstr &entry : model.table) {
        if (entry.category == 'Z') {
            ++zEntries;
            require(entry.opCode != 0 && std::memchr(entry.text, 0, sizeof entry.text) != nullptr);
            require(std::strlen(entry.text) <= TInstr::TextLength);
        }
    }
    require(zEntries == model.convertedItems.size());
    for (std::uint32_t number : model.convertedItems)
        require(number >= 1 && number <= 40 && model.table[number - 1].category == 'Z');
}

void checkLists(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    ReroduviImport model = modelOn(data + 1, size - 1);
    for (std::uint32_t k = 0; k < data[0]; ++k)
        model.convertedItems.push_back(1000 + k);
    const int result = model.convertCheckLists();
    require(result == 0 || result == -1);
    require(model.procedures.size() == 500);
    for (const TTestProc &procedure : model.procedures) {
        require(procedure.title[TTestProc::TitleLength] == 0 && procedure.portBaud == 0);
        for (std::uint16_t step : procedure.steps)
            require(step == 0 || step == 0xFFFF || (step >= 1000 && step < 1000 + data[0]));
    }
}

void devices(const std::uint8_t *data, std::size_t size)
{
    ReroduviImport model = modelOn(data, size);
    const int result = model.convertEquipment();
    require(result == 0 || result == -1);
    if (!model.equipLines)
        return;
    require(model.equipLines->size() == model.equipRecords.size());
    for (std::size_t i = 0; i < model.equipRecords.size(); ++i) {
        const EQUIP_RECORD &slot = model.equipRecords[i];
        require(slot.terminator == 0 && slot.filler[0] == 0xFF && slot.filler[1] == 0xFF);
        const unsigned number = slot.testProc[0] | slot.testProc[1] << 8;
        require(number >= 1 && number <= 500);
        const std::string &line = (*model.equipLines)[i];
        require(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0);
        _EQDAT parsed;
        require(parseEqLine(std::string_view(line).substr(0, line.size() - 2), parsed));
        require(parsed.testProc == number);
        require(parsed.controlNumber.size() <= 17);
    }
}

void convertTable(const std::uint8_t *data, std::size_t size)
{
    write(scratch().dir + "Data/senConvert.dat", data, size);
    _importOptionsStruct options;
    loadImportOptions(options);
    const std::string image = toConvertTable(options);
    require(image.size() == ConvertTableSize);
    const std::size_t taken = std::min(size, ConvertTableSize);
    require(std::memcmp(image.data(), data, taken) == 0);
    require(std::all_of(image.begin() + static_cast<long>(taken), image.end(), [](char c) { return c == 0; }));

    SequenceCatalogue catalogue;
    catalogue.safetyTitles.assign(24, "SAFETY");
    catalogue.inspectionTitles.assign(18, "INSPECTION");
    catalogue.testerNames.assign(5, "TESTER");
    catalogue.testerTitles.assign(5, std::vector<std::string>(12, "SEQUENCE"));
    for (int k = 0; k < ConvertEntryCount; ++k) {
        const _seqConvertStruct &entry = options.convert[k];
        const bool knownType = entry.seqType >= 0 && entry.seqType <= 6;
        require(!checkitemGroupName(entry.checkitem).empty());
        require((instructionName(entry) == "Unknown Instruction") == !knownType);
        require((catalogue.sequenceTypeName(entry.seqType) == "Unknown Sequence Type") == !knownType);
        const std::string title = catalogue.sequenceTitle(entry.seqType, entry.seqNum);
        require(!title.empty());
        require(!sequenceCallName(options, "A" + std::to_string(k + 1)).empty());
    }
}

} // namespace importfuzz
