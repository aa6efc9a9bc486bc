#include "Plugins/Defiraplan/TDefiraplanFrame.h"

#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Defiraplan/TDefiraAutoseqEditor.h"
#include "Plugins/Defiraplan/TDefiraTableEditor.h"

#include "Platform/Modal.h"

#include <algorithm>

TesterInstrument defiraInstrument()
{
    TesterInstrument defira;
    defira.recordSize = TDefAutoSeq::Size;
    defira.wireRecordSize = TDefAutoSeq::Size;
    defira.recordCount = 24;
    defira.defaultRecord = [] {
        const TDefAutoSeq record;
        return TesterRecord(record.bytes.begin(), record.bytes.end());
    };
    defira.listText = [](const TesterRecord &bytes) {
        TDefAutoSeq record;
        std::copy_n(bytes.begin(), std::min(bytes.size(), record.bytes.size()), record.bytes.begin());
        return record.getListText();
    };
    defira.autoSeqFile = "Data\\defira.asq";
    defira.tableFile = "Data\\dfx.dat";
    defira.tableSize = DefiraTableSize;
    defira.settingsFile = "defiraeditor.ini";
    defira.title = "Defira Autosequences";
    defira.editTableHint = "Edit Test Table";
    defira.downloadQuestion =
        "Downloading data will replace existing Defira Tests and Autosequences.\nAre you sure you want to download?";
    defira.downloadCaption = "Download Defira Data?";
    defira.helpFile = "DefiraEditorHelp.chm";
    defira.helpTopic = "DefiraEditorHelp.html";
    defira.getTable = {"GDIN", 25, "Dowloading Proprietary Instruction Table"};
    defira.getAutoSeqs = {"GDFB", 8, "Dowloading Defira Autosequences"};
    defira.putTable = {"PDIN", 25, "Uploading Proprietary Instructions"};
    defira.putAutoSeqs = {"PDFB", 8, "Uploading Defira Autosequences"};
    defira.tableRetrieveFailure = "Could not retrieve Proprietary Instruction Table.";
    defira.autoSeqRetrieveFailure = "Could not retrieve Defira Autosequences.";
    defira.editAutoSeq = [](QWidget *owner, TesterRecord &record, int sequenceNumber) {
        TDefiraAutoseqEditor editor(owner, defiraInstrument(), &record, sequenceNumber);
        return kv::showModal(editor) == QDialog::Accepted;
    };
    // The table editor reads and writes "Data\dfx.dat" itself.
    defira.editTable = [](QWidget *owner) {
        TDefiraTableEditor editor(owner);
        kv::showModal(editor);
    };
    return defira;
}

TDefiraplanFrame::TDefiraplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : TTesterAutoseqFrame(owner, hostInfo, hostPaths, defiraInstrument())
{
    setObjectName("DefiraplanFrame");
}
