/*
 * Loads the inspection sequences from the autosequence file, using unused sequences for padding
 * and on a failed read.
 */
#include "INSTR/InspectionSequencesFile.h"

#include "INSTR/AutosequenceFiles.h"
#include "INSTR/TautosequenceFile.h"
#include "Platform/MessageBox.h"

int loadInspectionSequences(INSP_AUTO &inspection)
{
    Tautosequence unused;
    unused.setUnused();
    TautosequenceFile file;
    const int result = file.read(inspectionFilePath());
    // Any nonzero read result is handed back to the caller unchanged.
    if (result == 0) {
        parseInspectionFile(file, inspection);
        // The list, the tree and the transfer images rely on exactly 18 sequences.
        inspection.resize(InspectionSequenceCount, unused);
        return 0;
    }
    kv::messageBox("Warning!! Corrupt Inspection Procedure List\nPlease restore the list from the KV480.",
                   "Inspection Procedure Error", kv::MB_OK | kv::MB_ICONSTOP | kv::MB_TASKMODAL);
    // assign discards whatever the sequences held before, leaving exactly 18 unused ones.
    inspection.assign(InspectionSequenceCount, unused);
    return result;
}
