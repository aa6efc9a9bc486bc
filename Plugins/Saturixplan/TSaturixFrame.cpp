#include "Plugins/Saturixplan/TSaturixFrame.h"

#include "Platform/Modal.h"
#include "Plugins/Saturixplan/TSaturixAutoseqEditor.h"
#include "Plugins/Saturixplan/TSaturixTableEditor.h"
#include "Plugins/Saturixplan/Tsatautoseq.h"

#include <algorithm>

TesterInstrument saturixInstrument()
{
    TesterInstrument saturix;
    saturix.recordSize = Tsatautoseq::Size;
    saturix.wireRecordSize = Tsatautoseq::RecordSize;
    saturix.recordCount = 12;
    saturix.defaultRecord = [] {
        const Tsatautoseq record;
        return TesterRecord(record.bytes.begin(), record.bytes.end());
    };
    saturix.listText = [](const TesterRecord &bytes) {
        Tsatautoseq record;
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()), record.bytes.begin());
        return record.getListText();
    };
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
    saturix.editAutoSeq = [](QWidget *owner, TesterRecord &bytes, int sequenceNumber) {
        Tsatautoseq record;
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()), record.bytes.begin());
        bool accepted = false;
        {
            TSaturixAutoseqEditor editor(owner, &record, &sequenceNumber);
            accepted = kv::showModal(editor) == kv::mrOk;
        }
        if (accepted)
            bytes.assign(record.bytes.begin(), record.bytes.end());
        return accepted;
    };
    saturix.editTable = [](QWidget *owner) {
        TSaturixTableEditor editor(owner);
        kv::showModal(editor);
    };
    return saturix;
}

TSaturixFrame::TSaturixFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : TTesterAutoseqFrame(owner, hostInfo, hostPaths, saturixInstrument())
{
    setObjectName("SaturixFrame");
}
