/*
 * Describes the Perfuva tester to the generic autosequence list frame. perfuvaInstrument fills a
 * TesterInstrument with the record class, file names, tester commands, texts and two editor
 * callbacks. The frame constructor passes it to TTesterAutoseqFrame, which runs the list from it.
 */
#include "Plugins/Perfuvaplan/TPerfuvaplanFrame.h"

#include "Plugins/Perfuvaplan/TPerAutoSeq.h"
#include "Plugins/Perfuvaplan/TPerfuvaAutoseqEditor.h"
#include "Plugins/Perfuvaplan/TPerfuvaTableEditor.h"

#include "Platform/Modal.h"
#include "Plugins/Perfuvaplan/TesterRecordBytes.h"

TesterInstrument perfuvaInstrument()
{
    TesterInstrument perfuva;
    useRecordClass<TPerAutoSeq>(perfuva);
    perfuva.recordCount = 12;
    perfuva.autoSeqFile = "Data\\perfuva.asq";
    perfuva.tableFile = "Data\\pfv.dat";
    // 120 slots of 44 bytes each: the 5 head slots and the 115 slots the table editor writes, so
    // 120 × 44 = 5280.
    perfuva.tableSize = 5280;
    perfuva.settingsFile = "perfuvaeditor.ini";
    perfuva.title = "Perfuva Autosequences";
    perfuva.editTableHint = "Edit Instruction Table";
    perfuva.downloadQuestion =
        "Downloading data will replace existing Perfuva Tests and Autosequences.\nAre you sure you want to download?";
    perfuva.downloadCaption = "Download Perfuva Data?";
    perfuva.helpFile = "PerfuvaEditorHelp.chm";
    perfuva.helpTopic = "PerfuvaEditorHelp.html";
    perfuva.getTable = {"GIIN", 20, "Dowloading Proprietary Instruction Table"};
    perfuva.getAutoSeqs = {"GIVP", 4, "Dowloading Perfuva Autosequences"};
    perfuva.putTable = {"PIIN", 20, "Uploading Proprietary Instructions"};
    perfuva.putAutoSeqs = {"PIVP", 4, "Uploading Perfuva Autosequences"};
    perfuva.tableRetrieveFailure = "Could not retrieve Proprietary Instruction Table.";
    perfuva.autoSeqRetrieveFailure = "Could not retrieve Perfuva Autosequences.";
    // Builds a fresh instrument for each editor and returns true only when the dialog is accepted.
    perfuva.editAutoSeq = [](QWidget *owner, TesterRecord &record, int sequenceNumber) {
        TPerfuvaAutoseqEditor editor(owner, perfuvaInstrument(), &record, sequenceNumber);
        return kv::showModal(editor) == QDialog::Accepted;
    };
    // The dialog result is ignored because the table editor writes the file itself on closing, and
    // only when it holds a whole table.
    perfuva.editTable = [](QWidget *owner) {
        TPerfuvaTableEditor editor(owner);
        kv::showModal(editor);
    };
    return perfuva;
}

TPerfuvaplanFrame::TPerfuvaplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : TTesterAutoseqFrame(owner, hostInfo, hostPaths, perfuvaInstrument())
{
    setObjectName("PerfuvaplanFrame");
}
