// The cases of the data benchmark. A new case is a function that prepares its input and returns the
// work, and one line in the table at the end.

#include "tools/kvdatabench/DataBenchCase.h"

#include "INSTR/InstrTable.h"
#include "INSTR/InstrTableStore.h"
#include "INSTR/TautosequenceFile.h"
#include "Plugins/Reportloom/ReportFiles.h"
#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Assetbook/EquipFiles.h"
#include "Plugins/Assetbook/EquipGridModel.h"
#include "Plugins/Assetbook/EquipRowOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace databench {
namespace {

// The file cases run at the largest file their readers take: the reader refuses a larger one.
constexpr std::size_t LargestInstructionRecords = LargestInstructionFile / sizeof(_instructionStruct);
constexpr std::size_t ProcedureSteps = 96;
constexpr std::size_t LargestProcedureRecords =
    (LargestAutosequenceFile - AsqHeaderSize) / (AsqRecordFixedSize + 2 * ProcedureSteps);

// An instruction file of `size` records, written and read back whole: the save and load of the
// instruction table, up to the most entries a step word can name.
Work instructionFile(std::size_t size, const std::string &dir)
{
    std::vector<TInstr> table(size);
    for (std::size_t i = 0; i < size; ++i) {
        char text[48];
        std::snprintf(text, sizeof text, "Instruction %zu", i);
        table[i].set(static_cast<char>('A' + i % 26), static_cast<char>('a' + i % 26), text);
    }
    const std::string path = dir + "mit.dat";
    return [table, path] {
        std::vector<TInstr> back;
        if (writeInstructionFile(table, path) != 0 || readInstructionFile(back, path) != 0 ||
            !sameInstructionTable(back, table))
            failCase("instruction file round trip");
    };
}

bool sameRecords(const TautosequenceFile &a, const TautosequenceFile &b)
{
    return std::equal(a.records.begin(), a.records.end(), b.records.begin(), b.records.end(),
                      [](const TautosequenceFileStorage &x, const TautosequenceFileStorage &y) {
                          return std::memcmp(x.title1, y.title1, sizeof x.title1) == 0 &&
                                 std::memcmp(x.title2, y.title2, sizeof x.title2) == 0 && x.portBaud == y.portBaud &&
                                 x.steps == y.steps;
                      });
}

// An autosequence file of `size` records of 96 steps each (a test procedure file), written and read
// back whole, up to the largest file the reader takes.
Work autosequenceFile(std::size_t size, const std::string &dir)
{
    TautosequenceFile file;
    file.records.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        std::snprintf(file.records[i].title1, AsqTitleSize, "Procedure %zu", i);
        file.records[i].steps.assign(ProcedureSteps, static_cast<std::uint16_t>(i % 1044 + 1));
    }
    const std::string path = dir + "testProc.asq";
    return [file, path]() mutable {
        TautosequenceFile back;
        if (file.write(path) != 0 || back.read(path) != 0 || !sameRecords(back, file))
            failCase("autosequence file round trip");
    };
}

// Copies a text into a record's field, NUL-ended when it is shorter.
template <std::size_t N>
void setText(char (&field)[N], const std::string &text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N));
}

// `size` test records (170 at full size) with the safety sections of all nine standards, ECG steps
// and procedure sections whose items add up to 3,072, turned into text reports and saved one file
// per record.
Work reportGeneration(std::size_t size, const std::string &dir)
{
    constexpr std::size_t itemsPerRecord = MAX_PROCEDURE_ITEMS / MAX_TEST_RECORDS + 1; // 19
    KVI kvi{};
    std::strcpy(kvi.serialNumber, "SN12345");
    kvi.recordCount = static_cast<std::uint16_t>(size);
    kvi.itemCount = MAX_PROCEDURE_ITEMS;
    std::vector<TEST_REC> records(size);
    for (std::size_t i = 0; i < size; ++i) {
        TEST_REC &r = records[i];
        setText(r.deviceId, "DEV" + std::to_string(i));
        setText(r.parentId, "P" + std::to_string(i / 3));
        setText(r.date, "Jan 05 2004");
        setText(r.time, "14:" + std::to_string(10 + i / 60 % 50) + ":" + std::to_string(10 + i % 50));
        r.safetyPresent = r.leakagePresent = r.appliedPartPresent = r.auxPresent = r.pointToPointPresent = 1;
        r.standard = static_cast<std::uint16_t>(i % 9);
        r.directMethod = i % 2;
        r.peCount = 10;
        for (int g = 0; g < 5; ++g) {
            setText(r.groups[g].name, "GRP" + std::to_string(g));
            r.groups[g].inUse = 1;
            r.groups[g].partCount = 2;
            r.groups[g].firstPart = r.groups[g].lastPart = static_cast<std::uint16_t>(2 * g);
            r.groups[g].lastPart += 1;
            r.groups[g].type = static_cast<std::uint16_t>(g % 3);
        }
        r.ecgPresent = 1;
        for (int k = 0; k < 24; ++k)
            r.ecgSteps[k] = {static_cast<std::uint8_t>(k * 5 + 1), 'P'};
        r.procPresent = 1;
        r.firstItem = static_cast<std::uint16_t>(std::min(i * itemsPerRecord, std::size_t(MAX_PROCEDURE_ITEMS - 1)));
        r.lastItem = static_cast<std::uint16_t>(std::min((i + 1) * itemsPerRecord - 1, std::size_t(MAX_PROCEDURE_ITEMS - 1)));
    }
    std::vector<PR_DATA> items(MAX_PROCEDURE_ITEMS);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].step = static_cast<std::uint16_t>(i % 1044 + 1);
        items[i].result = 'P';
        setText(items[i].text, "Reading " + std::to_string(i));
    }
    InstructionTables tables;
    tables.masterPresent = true;
    tables.master.resize(1044);
    for (std::size_t i = 0; i < tables.master.size(); ++i) {
        tables.master[i][0] = 'A';
        tables.master[i][1] = 'K';
        std::snprintf(tables.master[i].data() + 2, 42, "Inspection step %zu", i + 1);
    }
    return [=] {
        std::vector<ReportLines> reports;
        for (std::size_t i = 0; i < records.size(); ++i)
            reports.push_back(generateRecordReport(kvi, records[i], static_cast<int>(i), items, tables));
        SaveNames names;
        for (const ReportFile &file : textFilePlan(records, false)) {
            if (!writeReportFile(dir + names.unique(file.name), reports[file.records.front()]))
                failCase("report file not written");
        }
    };
}

// An equipment list of `size` records with every text at its full width and texts that differ early,
// so that sorts compare real bytes; procedures spread over 1 to 500.
std::vector<TequipRec> equipmentList(std::size_t size)
{
    std::vector<TequipRec> records(size);
    for (std::size_t i = 0; i < size; ++i) {
        const std::size_t mixed = (i * 7919) % size;
        for (int field = 0; field < TequipRec::FieldCount; ++field) {
            const std::size_t width = TequipRec::FieldSizes[static_cast<std::size_t>(field)] - 1;
            std::string text = std::string(1, static_cast<char>((mixed % 2) ? 'a' + mixed % 26 : 'A' + mixed % 26))
                + std::to_string(mixed);
            text.resize(width, static_cast<char>('a' + field));
            records[i].setField(text.c_str(), field);
        }
        records[i].setTestProc(static_cast<std::uint16_t>(mixed % 500 + 1));
    }
    return records;
}

TestProcTitles procedureTitles()
{
    TestProcTitles titles;
    for (int n = 1; n <= 500; ++n)
        titles[n] = (n % 2 ? "Zeta check " : "alpha check ") + std::to_string(n * 37 % 500);
    return titles;
}

std::vector<std::uint32_t> allRows(std::size_t size)
{
    std::vector<std::uint32_t> rows(size);
    for (std::size_t i = 0; i < size; ++i)
        rows[i] = static_cast<std::uint32_t>(i);
    return rows;
}

// The list as the frame holds it after loading its files, which are written into dir.
std::vector<TequipRec> loadedList(std::size_t size, const std::string &dir)
{
    const std::string eq = dir + "eq.dat", info = dir + "eqinfo.dat";
    std::vector<TequipRec> records;
    if (TequipRecToFile(equipmentList(size), static_cast<std::uint32_t>(size), eq.c_str(), info.c_str()) != 0
        || TequipRecFromFile(records, EquipRecordLimit, eq, info) != 0)
        failCase("equipment list written and loaded");
    return records;
}

Work equipmentLoad(std::size_t size, const std::string &dir)
{
    const std::string eq = dir + "eq.dat", info = dir + "eqinfo.dat";
    if (TequipRecToFile(equipmentList(size), static_cast<std::uint32_t>(size), eq.c_str(), info.c_str()) != 0)
        failCase("equipment list written");
    return [eq, info, size] {
        std::vector<TequipRec> records;
        if (TequipRecFromFile(records, EquipRecordLimit, eq, info) != 0 || records.size() != size)
            failCase("equipment list load");
    };
}

Work equipmentSave(std::size_t size, const std::string &dir)
{
    return [records = equipmentList(size), eq = dir + "eq.dat", info = dir + "eqinfo.dat"] {
        if (TequipRecToFile(records, static_cast<std::uint32_t>(records.size()), eq.c_str(), info.c_str()) != 0)
            failCase("equipment list save");
    };
}

// Sorting every row by one field, from the list order.
std::function<Work(std::size_t, const std::string &)> equipmentSort(TfieldDesignator field)
{
    return [field](std::size_t size, const std::string &dir) -> Work {
        return [records = loadedList(size, dir), titles = procedureTitles(), field] {
            std::vector<std::uint32_t> rows = allRows(records.size());
            sortRowIndex(records, titles, field, true, rows);
        };
    };
}

Work equipmentSearch(std::size_t size, const std::string &dir)
{
    return [records = loadedList(size, dir), titles = procedureTitles()] {
        RecordSearch search;
        search.general = "7a"; // found in some control numbers, none of the other texts
        if (searchRecords(records, titles, search).empty())
            failCase("equipment search found nothing");
    };
}

// Every cell of the grid read through its model, as a full repaint of all rows would.
Work equipmentGrid(std::size_t size, const std::string &dir)
{
    return [records = loadedList(size, dir), titles = procedureTitles()] {
        const std::vector<std::uint32_t> rows = allRows(records.size());
        EquipGridModel model(records, rows, titles, nullptr);
        model.setColumns({FieldRecordNumber, 0, 1, 2, 3, FieldTestProc, FieldTestProcTitle, 4, 5, 6},
                         std::vector<std::string>(10, "title"));
        std::size_t characters = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                characters += static_cast<std::size_t>(model.data(model.index(row, column), Qt::DisplayRole).toString().size());
        if (characters == 0)
            failCase("equipment grid empty");
    };
}

} // namespace

const std::vector<DataBenchCase> &dataBenchCases()
{
    // name, item, full size, target ms at full size, case
    static const std::vector<DataBenchCase> cases = {
        {"instruction file", "record", LargestInstructionRecords, 300, instructionFile},
        {"autosequence file", "record", LargestProcedureRecords, 250, autosequenceFile},
        {"report generation", "record", MAX_TEST_RECORDS, 1000, reportGeneration},
        {"equipment list load", "record", EquipRecordLimit, 1000, equipmentLoad},
        {"equipment list save", "record", EquipRecordLimit, 1000, equipmentSave},
        {"equipment sort by text", "record", EquipRecordLimit, 1000, equipmentSort(1)},
        {"equipment sort by procedure", "record", EquipRecordLimit, 1000, equipmentSort(FieldTestProc)},
        {"equipment sort by title", "record", EquipRecordLimit, 1000, equipmentSort(FieldTestProcTitle)},
        {"equipment search", "record", EquipRecordLimit, 1000, equipmentSearch},
        {"equipment grid refill", "row", EquipRecordLimit, 1000, equipmentGrid},
    };
    return cases;
}

} // namespace databench
