/*
 * Defines the request and thread pairs for two transfers. The download fetches the instruction
 * table, which apply() decodes into TInstr entries. The upload sends instructions, test procedures
 * and equipment records, which are encoded into images when its request is built. Each thread
 * lists its steps through commands() and reaches its request by casting the progress dialog's
 * transferRequest(), so the dialog must carry a request of the matching type.
 */
#include "Plugins/Importbridge/ImportTransfers.h"

#include "INSTR/InstrTable.h"
#include "INSTR/Progress.h"

#include <algorithm>
#include <span>

namespace importbridge {

TdownloadInstrCommStruct::TdownloadInstrCommStruct(std::vector<TInstr> *table)
    : table(table), area(InstructionImageSize, 0)
{
    direction = 1;
}

void TdownloadInstrCommStruct::apply()
{
    // Cleared before resizing, so every entry is rebuilt from the received image rather than kept
    // from before.
    table->clear();
    table->resize(MasterTableSize);
    // Entry i is decoded from bytes i * 44 through i * 44 + 43.
    for (std::size_t i = 0; i < MasterTableSize; ++i)
        (*table)[i].fromBytes(std::span<const std::uint8_t, 44>(area.data() + i * 44, 44));
}

// The bool argument is unused.
TdownloadInstrThread::TdownloadInstrThread(bool, _hostInfoStruct *hostInfo, TfrmProgress *dialog)
    : TtransferThread(dialog, hostInfo, InvalidArgumentsText)
{
}

std::vector<TtransferCommand> TdownloadInstrThread::commands()
{
    return {{true, "Getting Instructions", 25, [this](TDataCommClass &dc) { return getInstructions(dc); },
             TtransferBox{"Could not get instructions.\nOperation Canceled.", "Error", kv::MB_ICONSTOP,
                          kv::MB_TASKMODAL}}};
}

int TdownloadInstrThread::getInstructions(TDataCommClass &dataComm)
{
    // The request comes from the progress dialog; the thread does not store it.
    auto *request = static_cast<TdownloadInstrCommStruct *>(dialog->transferRequest());
    return getStep(dataComm, "GUIN\r", request->area.data(), InstructionBlocks, "Get Data Command");
}

TuploadCommStruct::TuploadCommStruct(const std::vector<TInstr> &table, const std::vector<TTestProc> &procedures,
                                     const std::vector<EQUIP_RECORD> &equipment)
    : instructionImage(InstructionImageSize), testProcedureImage(TestProcedureImageSize),
      equipmentImage(buildEquipmentImage(equipment))
{
    direction = 0;
    TInstr empty;
    empty.clear();
    // Slots past the end of table get a cleared instruction, and entries beyond MasterTableSize
    // are not sent.
    for (std::size_t i = 0; i < MasterTableSize; ++i)
        (i < table.size() ? table[i] : empty)
            .toBytes(std::span<std::uint8_t, 44>(instructionImage.data() + i * 44, 44));
    TTestProc unused;
    unused.setUnused();
    // Procedures are padded the same way, with an unused record, up to TestProcedureBlocks, each
    // in its own 264-byte slot.
    for (std::size_t i = 0; i < TestProcedureBlocks; ++i)
        (i < procedures.size() ? procedures[i] : unused)
            .toRecord(std::span<std::uint8_t, TTestProc::WireSize>(testProcedureImage.data() + i * 264, 264));
}

TuploadThread::TuploadThread(bool, _hostInfoStruct *hostInfo, TfrmProgress *dialog)
    : TtransferThread(dialog, hostInfo, InvalidArgumentsText)
{
}

const TuploadCommStruct &TuploadThread::request() const
{
    return *static_cast<const TuploadCommStruct *>(dialog->transferRequest());
}

std::vector<TtransferCommand> TuploadThread::commands()
{
    const char *words = "Put Data Command";
    // The steps send instructions first, then procedures, then equipment records, all with the
    // same error words.
    return {
        {true, "Putting Instructions", 25,
         [this, words](TDataCommClass &dc) {
             return putStep(dc, "PUIN\r", request().instructionImage.data(), InstructionBlocks, words);
         }},
        {true, "Putting Test Procedures", 50,
         [this, words](TDataCommClass &dc) {
             return putStep(dc, "PTSP\r", request().testProcedureImage.data(), TestProcedureBlocks, words);
         }},
        {true, "Putting Equipment Records", 75,
         [this, words](TDataCommClass &dc) {
             return putStep(dc, "PEQR\r", request().equipmentImage.data(), EquipImageBlocks, words);
         }},
    };
}

} // namespace importbridge
