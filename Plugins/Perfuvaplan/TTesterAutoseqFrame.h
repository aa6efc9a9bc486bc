#pragma once
// The working screen of a tester plug-in: the tester's autosequences in a list, copied over one
// another by copy and paste or by dragging, and moved to and from the analyzer together with the
// tester's test table. What tester it serves is all in its TesterInstrument.
//
// Files: the autosequence file is read at every showing and written only by "Return To Main
// Window"; the test table file is read fresh by every upload and updated in place (never created)
// by a completed download. The record vector always holds the tester's full count of records: a
// file that cannot be read leaves the records as they were (defaults the first time), and a short
// file leaves defaults where it ends.
//
// Between a change and Return's save the frame keeps its claim on the host's unsaved-data flag up.
// Return writes what it read whole (a short file keeps its bytes and gains defaults where it ended)
// and creates a missing file. A file that exists but could not be read, or that holds bytes past the
// records, is written only after the records were changed, and that save first keeps it beside
// itself (Platform/DamagedFileKeeper.h); defaults never replace what the user had.

#include "Platform/DamagedFileKeeper.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"
#include "Plugins/Perfuvaplan/TesterInstrument.h"

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPoint;
class QPushButton;
class QFrame;
class QToolBar;
class QToolButton;
class TcommStruct;
class TesterAutoseqList;

class TTesterAutoseqFrame : public Tkv480Frame {
    Q_OBJECT

public:
    TTesterAutoseqFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths,
                        TesterInstrument instrument);
    ~TTesterAutoseqFrame() override;

    // Reloads the autosequence file; the host calls it right before it shows the frame.
    void refreshFrame() override;

    void loadAutoSeqFile();
    // True when the file was written.
    bool saveAutoSeqFile();
    void refreshList();

    // The communication settings step before a transfer, its choice copied into the request: false
    // when the user cancelled or the choice cannot serve a link (after its box).
    bool getCommSettings(TcommStruct &request);
    // The test table file into table (its box and false when it cannot be read whole), and the
    // records' wire parts into autoSeqs.
    bool readInstrFile(std::vector<std::uint8_t> &table, std::vector<std::uint8_t> &autoSeqs);
    // The table over the start of the existing test table file (its box when there is none or it
    // cannot be written), then the received records over the records' wire parts.
    void writeInstrFile(const std::vector<std::uint8_t> &table, const std::vector<std::uint8_t> &autoSeqs);

    // Handlers.
    // The autosequence editor on the selected record, and the test table editor.
    void tbEditAutoSeqClick();
    void tbEditTableClick();
    void tbCopyClick();
    void tbPasteClick();
    void btnUploadClick();
    void btnDownloadClick();
    void btnHelpClick();
    void btnExitClick();
    // Dragging inside the list: whether a drop from source at point is accepted (marking the row),
    // the drop itself, and the end of the drag.
    bool lstAutoSeqDragOver(QObject *source, const QPoint &point);
    void lstAutoSeqDragDrop(const QPoint &point);
    void lstAutoSeqEndDrag();

    const TesterInstrument &instrument() const { return instrument_; }
    // The records in list order; editors change them in place and call recordsChanged().
    std::vector<TesterRecord> records;
    void recordsChanged();
    int dragMark() const { return dragMark_; }
    bool hasCopy() const;

    // Controls, named as the form names them.
    QFrame *Panel1;
    QLabel *lblTitle;
    QToolBar *tbAutoSeq;
    QToolButton *tbEditAutoSeq;
    QToolButton *tbCopy;
    QToolButton *tbPaste;
    QToolButton *tbEditTable;
    TesterAutoseqList *lstAutoSeq;
    QFrame *pnlButtons;
    QPushButton *btnUpload;
    QPushButton *btnDownload;
    QPushButton *btnHelp;
    QPushButton *btnExit;

    _hostInfoStruct *hostInfo = nullptr;
    _hostPathStruct *hostPaths = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void buildPaths();
    int selectedRow() const;
    void copyRecord(const TesterRecord &from, TesterRecord &to);
    void showInternalError() const;

    TesterInstrument instrument_;
    std::string tablePath_;
    std::string autoSeqPath_;
    std::string settingsPath_;
    TesterRecord copyBuffer_;
    int dragMark_ = -1;
    // What the last load of the autosequence file found.
    kv::DamagedFileKeeper damagedFile_;
    bool changed_ = false;
    kv::UnsavedData unsaved_;
};
