#pragma once
// What makes the generic tester autosequence list frame and the tester transfers the frame and the
// transfers of one tester (Perfuva, Defira, Saturix): its record, files, commands and texts. Each
// tester plug-in fills one of these; nothing else in the generic code knows which tester it serves.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

// One autosequence record in memory and in the autosequence file. Its first wireSize bytes are what
// the analyzer holds; any bytes after them are kept on this side only.
using TesterRecord = std::vector<std::uint8_t>;

// One get or put of the tester transfers: "GIIN" with 20 blocks, shown as "Dowloading ...".
struct TesterCommand {
    std::string letters; // four letters; the carriage return is added on the wire
    std::uint32_t blocks;
    std::string status;
};

struct TesterInstrument {
    // Record class: sizes in memory and on the wire, the default record and its list text.
    std::size_t recordSize = 88;
    std::size_t wireRecordSize = 88;
    int recordCount = 12;
    std::function<TesterRecord()> defaultRecord;
    std::function<std::string(const TesterRecord &)> listText;

    // Files, relative to the program directory.
    std::string autoSeqFile;  // "Data\\perfuva.asq"
    std::string tableFile;    // "Data\\pfv.dat"
    std::size_t tableSize = 5280;
    std::string settingsFile; // "perfuvaeditor.ini"

    // Texts of the frame.
    std::string title;            // "Perfuva Autosequences"
    std::string titleName = "lblTitle"; // object name of the title inside Panel1
    std::string titleFont;        // empty: the frame's own font
    std::string editTableButton = "tbEditTable"; // object name of the table editor's tool button
    std::string editTableCaption; // shown beside its image; empty: the image alone
    std::string editTableHint;    // "Edit Instruction Table"
    std::string downloadQuestion;
    std::string downloadCaption;
    std::string helpFile;  // "PerfuvaEditorHelp.chm", beside the program
    std::string helpTopic; // "PerfuvaEditorHelp.html"

    // Transfers: the table first, then the autosequences.
    TesterCommand getTable;
    TesterCommand getAutoSeqs;
    TesterCommand putTable;
    TesterCommand putAutoSeqs;
    std::string tableRetrieveFailure;   // "Could not retrieve Proprietary Instruction Table."
    std::string autoSeqRetrieveFailure; // "Could not retrieve Perfuva Autosequences."

    // The editors the frame opens; a frame without them keeps their buttons disabled. editAutoSeq
    // edits one record (sequence number 1-based) and returns true when it changed it (OK).
    std::function<bool(QWidget *owner, TesterRecord &record, int sequenceNumber)> editAutoSeq;
    std::function<void(QWidget *owner)> editTable;

    std::size_t autoSeqImageSize() const { return wireRecordSize * std::size_t(recordCount); }
};
