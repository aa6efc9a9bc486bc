#include "tests/Importbridge/fuzz/ImportFuzzHarness.h"

#include "INSTR/InstrTableStore.h"
#include "Platform/MessageBox.h"
#include "Platform/Paths.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Importbridge/ReroduviImport.h"
#include "Plugins/Importbridge/ReroduviLines.h"
#include "Plugins/Importbridge/SequenceCatalogue.h"

#include <algorithm>
#include <array>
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

ReroduviImport modelOn(const std::string &input)
{
    write(scratch().input(), reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
    ReroduviImport model;
    model.itmPath = model.lstPath = model.idnPath = scratch().input();
    return model;
}

// The input, and the same input followed by the zeros of an export whose end was never written,
// which must convert alike: zeros are empty lines, whatever came before them.
std::array<std::string, 2> withAndWithoutZeros(const std::uint8_t *data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    return {input, input + std::string(10000, '\0')};
}

struct ConvertedItems {
    int result;
    std::vector<TInstr> table;
    std::vector<std::uint32_t> items;
};

ConvertedItems convertItems(const std::string &input)
{
    ReroduviImport model = modelOn(input);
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
        return {result, model.table, model.convertedItems};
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
    return {result, model.table, model.convertedItems};
}

// The procedures as the file holds them, and the conversion's result.
std::string convertLists(const std::string &input, std::uint8_t items)
{
    ReroduviImport model = modelOn(input);
    for (std::uint32_t k = 0; k < items; ++k)
        model.convertedItems.push_back(1000 + k);
    const int result = model.convertCheckLists();
    require(result == 0 || result == -1);
    require(model.procedures.size() == 500);
    std::string converted(1, static_cast<char>(result));
    for (const TTestProc &procedure : model.procedures) {
        require(procedure.title[TTestProc::TitleLength] == 0 && procedure.portBaud == 0);
        for (std::uint16_t step : procedure.steps)
            require(step == 0 || step == 0xFFFF || (step >= 1000 && step < 1000 + items));
        converted.append(reinterpret_cast<const char *>(&procedure), sizeof procedure);
    }
    return converted;
}

// The equipment lines and slots, and the conversion's result.
std::string convertDevices(const std::string &input)
{
    ReroduviImport model = modelOn(input);
    const int result = model.convertEquipment();
    require(result == 0 || result == -1);
    std::string converted(1, static_cast<char>(result));
    if (!model.equipLines)
        return converted;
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
        converted += line;
        converted.append(reinterpret_cast<const char *>(&slot), sizeof slot);
    }
    return converted;
}

} // namespace

void checkItems(const std::uint8_t *data, std::size_t size)
{
    const auto inputs = withAndWithoutZeros(data, size);
    const ConvertedItems converted = convertItems(inputs[0]);
    const ConvertedItems withZeros = convertItems(inputs[1]);
    require(converted.result == withZeros.result && converted.items == withZeros.items &&
            sameInstructionTable(converted.table, withZeros.table));
}

void checkLists(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return;
    const auto inputs = withAndWithoutZeros(data + 1, size - 1);
    require(convertLists(inputs[0], data[0]) == convertLists(inputs[1], data[0]));
}

void devices(const std::uint8_t *data, std::size_t size)
{
    const auto inputs = withAndWithoutZeros(data, size);
    require(convertDevices(inputs[0]) == convertDevices(inputs[1]));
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
