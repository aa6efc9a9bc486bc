/*
 * Describes the Saturix instrument to the generic tester autosequence frame: the record class and
 * size, twelve records, the autosequence and table files, the four transfer commands, the texts
 * and two editing callbacks. The frame calls editAutoSeq with one record's bytes: they become a
 * Tsatautoseq, the record is edited in a modal TSaturixAutoseqEditor, and the bytes are replaced
 * only when that editor ends with OK. editTable opens the test table editor modally, and whatever
 * it writes happens inside that editor.
 */
#include "Plugins/Saturixplan/TSaturixFrame.h"

#include "Platform/Modal.h"
#include "Plugins/Perfuvaplan/TesterRecordBytes.h"
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"

TesterInstrument saturixInstrument()
{
    TesterInstrument saturix;
    useRecordClass<Tsatautoseq>(saturix, Tsatautoseq::RecordSize);
    saturix.recordCount = 12;
    saturix.autoSeqFile = "Data\\saturix.asq";
    saturix.tableFile = "Data\\sin.dat";
    saturix.tableSize = 5280;
    saturix.title = "Saturix Autosequences";
    saturix.titleName = "Panel2";
    saturix.titleFont = "Tahoma";
    saturix.editTableButton = "tbEditTestTable";
    saturix.editTableCaption = "Edit Test Table";
    saturix.editTableHint = "Open Test Table Editor";
    saturix.downloadQuestion =
        "Downloading data will replace existing Saturix Tests and Autosequences.\nAre you sure you want to download?";
    saturix.downloadCaption = "Download Saturix Data?";
    saturix.helpFile = "SaturixEditorHelp.chm";
    saturix.helpTopic = "SaturixEditorHelp.html";
    saturix.getTable = {"GOIN", 20, "Dowloading Proprietary Instruction Table"};
    saturix.getAutoSeqs = {"GPOX", 4, "Dowloading Saturix Autosequences"};
    saturix.putTable = {"POIN", 20, "Uploading Proprietary Instructions"};
    saturix.putAutoSeqs = {"PPOX", 4, "Uploading Saturix Autosequences"};
    saturix.tableRetrieveFailure = "Could not retrieve Proprietary Instruction Table.";
    saturix.autoSeqRetrieveFailure = "Could not retrieve Saturix Autosequences.";
    // The editor works on this local copy, so a cancelled edit leaves bytes exactly as they came
    // in.
    saturix.editAutoSeq = [](QWidget *owner, TesterRecord &bytes, int sequenceNumber) {
        Tsatautoseq record = recordOfBytes<Tsatautoseq>(bytes);
        bool accepted = false;
        {
            TSaturixAutoseqEditor editor(owner, &record, &sequenceNumber);
            accepted = kv::showModal(editor) == kv::mrOk;
        }
        // The return value tells the frame whether the record changed.
        if (accepted)
            bytes = bytesOfRecord(record);
        return accepted;
    };
    saturix.editTable = [](QWidget *owner) {
        TSaturixTableEditor editor(owner);
        kv::showModal(editor);
    };
    return saturix;
}

// All Saturix behaviour comes from the instrument description; the frame only adds its object
// name.
TSaturixFrame::TSaturixFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : TTesterAutoseqFrame(owner, hostInfo, hostPaths, saturixInstrument())
{
    setObjectName("SaturixFrame");
}
