/*
 * Describes the Defira tester to the shared autosequence frame. defiraInstrument fills one
 * TesterInstrument with the record class, record count, file names, transfer commands and texts.
 * It also sets two editor callbacks, and the frame's constructor passes the finished instrument to
 * TTesterAutoseqFrame. The autosequence callback reports whether its editor was accepted, while
 * the table callback reports nothing.
 */
#include "Plugins/Defiraplan/TDefiraplanFrame.h"

#include "Plugins/Defiraplan/DefiraTestTable.h"
#include "Plugins/Defiraplan/TDefAutoSeq.h"
#include "Plugins/Defiraplan/TDefiraAutoseqEditor.h"
#include "Plugins/Defiraplan/TDefiraTableEditor.h"

#include "Platform/Modal.h"
#include "Plugins/Perfuvaplan/TesterRecordBytes.h"

TesterInstrument defiraInstrument()
{
    TesterInstrument defira;
    // The record class is set before the counts and file names that describe its table.
    useRecordClass<TDefAutoSeq>(defira);
    defira.recordCount = 24;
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
        // The instrument is built afresh on every call, so each editor gets its own copy of these
        // settings.
        TDefiraAutoseqEditor editor(owner, defiraInstrument(), &record, sequenceNumber);
        // Only an accepted editor counts as a change; cancelling or closing returns false.
        return kv::showModal(editor) == QDialog::Accepted;
    };
    // The table editor reads and writes "Data\dfx.dat" itself.
    defira.editTable = [](QWidget *owner) {
        TDefiraTableEditor editor(owner);
        // The dialog's result is dropped here because the editor itself decides whether to write
        // the table file.
        kv::showModal(editor);
    };
    return defira;
}

TDefiraplanFrame::TDefiraplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths)
    : TTesterAutoseqFrame(owner, hostInfo, hostPaths, defiraInstrument())
{
    setObjectName("DefiraplanFrame");
}
