#pragma once
// The import's two transfers, each on its own link in its own worker thread under the progress dialog.
//
//   instruction download (before the conversions, when the option is on); no GKVI, GUIN is the first
//   command on the link:
//     "Initializing"; 25 "Getting Instructions" GUIN 174 blocks; 100 "Completed!"
//     a failed opening: "Could not initialize connection.\nOperation Canceled." (task-modal); a failed
//     GUIN: its step box (system-modal; an unforeseen exception by its own text), then "Could not get
//     instructions.\nOperation Canceled." (task-modal) unless the user cancelled.
//     The received table replaces the window's on the GUI thread once the transfer has completed.
//
//   upload (after the saves):
//     GKVI; 25 "Putting Instructions" PUIN 174; 50 "Putting Test Procedures" PTSP 500;
//     75 "Putting Equipment Records" PEQR 1536; 100 "Completed!"; system-modal step boxes.
//     The images are built when the request is made, before the thread starts.

#include "INSTR/TInstr.h"
#include "INSTR/TTestProc.h"
#include "INSTR/TcommStruct.h"
#include "INSTR/TransferThread.h"
#include "Plugins/Assetbook/EquipImage.h"

#include <cstdint>
#include <vector>

namespace importbridge {

inline constexpr std::uint32_t InstructionBlocks = 174;
inline constexpr std::uint32_t TestProcedureBlocks = 500;
inline constexpr std::size_t InstructionImageSize = InstructionBlocks * 264; // 45,936
inline constexpr std::size_t TestProcedureImageSize = TestProcedureBlocks * 264; // 132,000

class TdownloadInstrCommStruct : public TcommStruct {
public:
    explicit TdownloadInstrCommStruct(std::vector<TInstr> *table);
    // The 1,044 received records become the destination table.
    void apply() override;

    std::vector<TInstr> *table;
    std::vector<std::uint8_t> area; // zeroed before GUIN
};

class TdownloadInstrThread : public TtransferThread {
public:
    static constexpr const char *InvalidArgumentsText = "Invalid Arguments For TdownloadThread";
    // Created suspended; throws std::invalid_argument for a null host record or dialog.
    TdownloadInstrThread(bool createSuspended, _hostInfoStruct *hostInfo, TfrmProgress *dialog);

protected:
    std::vector<TtransferCommand> commands() override;
    bool sendsHandshake() const override { return false; }
    unsigned openBoxModality() const override { return kv::MB_TASKMODAL; }
    bool showsExceptionText() const override { return true; }

private:
    int getInstructions(TDataCommClass &dataComm);
};

class TuploadCommStruct : public TcommStruct {
public:
    // The three images: at most 1,044 instructions and 500 procedures (missing ones in the empty and
    // unused forms), the equipment slots by Assetbook's image builder (std::length_error past 18,432).
    TuploadCommStruct(const std::vector<TInstr> &table, const std::vector<TTestProc> &procedures,
                      const std::vector<EQUIP_RECORD> &equipment);
    void apply() override {}

    std::vector<std::uint8_t> instructionImage;
    std::vector<std::uint8_t> testProcedureImage;
    EquipmentImage equipmentImage;
};

class TuploadThread : public TtransferThread {
public:
    static constexpr const char *InvalidArgumentsText = "Invalid Arguments For TuploadThread";
    TuploadThread(bool createSuspended, _hostInfoStruct *hostInfo, TfrmProgress *dialog);

protected:
    std::vector<TtransferCommand> commands() override;

private:
    const TuploadCommStruct &request() const;
};

} // namespace importbridge
