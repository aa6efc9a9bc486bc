#pragma once
// The ECG sequence editor: the six waveform sequences of the analyzer's ECG simulator, one shown at
// a time, built from the 40 simulator waveforms at three scales, retitled, kept in the data file,
// printed and moved to and from the analyzer.
//
// The records live in one table per loaded plug-in (ecgAutos()), which the transfers work on. The
// sequence list shows exactly the steps of the chosen record (EcgSteps.h): list item i is slot i,
// and every edit goes through the step rules, so the record always keeps the form the analyzer
// plays.
//
// The data file is read at construction and at every showing; a file that cannot be read leaves the
// table as it was (the defaults at construction) and nothing is written over it until the user has
// changed something or a download has completed, while a missing file is written at the first
// save. The plug-in's claim on the host's unsaved-data flag rises with every edit and falls after a
// good save or reload; a failed save says so and keeps it up, so the host asks before it closes.

#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"
#include "PluginComponents/SequenceDataFile.h"
#include "Plugins/Cardioplan/EcgTransfers.h"

#include <QListWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TcomSelectFrm;
struct _hostInfoStruct;
struct _hostPathStruct;

// The plug-in's six records.
cardioplan::EcgAutoTable &ecgAutos();

// Appends "%c - " of the local time and the text as one line to "ecgerr.log" in the current
// directory; a null text writes the stamp alone. Nothing is written when the file cannot be opened.
void logEcgError(const char *text);

// A list box that asks before it takes a drop, and hands the drop's source to its owner.
class TDropListBox : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;
    std::function<bool(QObject *source)> dragOver;
    std::function<void(QObject *source)> dragDrop;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class TecgAutoFrame : public Tkv480Frame {
    Q_OBJECT

public:
    TecgAutoFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TecgAutoFrame() override;

    void refreshFrame() override;

    void sequenceSelectorChange();
    void btnAutoSeqTitleClick();
    void btnAddClick();
    bool autoSequenceListDragOver(QObject *source) const;
    void autoSequenceListDragDrop(QObject *source);
    void btnRemoveClick();
    void btnTopClick();
    void btnUpClick();
    void btnDownClick();
    void btnBottomClick();
    void btnDeleteClick();
    void btnRestoreClick();
    // Writes the file: true when it now holds the table (or an unreadable file was rightly kept).
    bool btnBackupClick();
    void btnUploadClick();
    void btnDownloadClick();
    void btnPrintClick();
    void btnHelpClick();
    void btnExitClick();

    bool dataUnsaved() const { return unsaved_.raised(); }

    QLabel *lblSequence;
    QComboBox *sequenceSelector;
    QPushButton *btnAutoSeqTitle;
    QLabel *lblWaveforms;
    QListWidget *waveformList;
    QGroupBox *radRelScale;
    QButtonGroup *scaleButtons;
    QLabel *lblSequenceList;
    TDropListBox *autoSequenceList;
    QPushButton *btnAdd;
    QPushButton *btnRemove;
    QPushButton *btnDelete;
    QPushButton *btnTop;
    QPushButton *btnUp;
    QPushButton *btnDown;
    QPushButton *btnBottom;
    QLabel *lblHint;
    QPushButton *btnRestore;
    QPushButton *btnBackup;
    QPushButton *btnUpload;
    QPushButton *btnDownload;
    QPushButton *btnPrint;
    QPushButton *btnHelp;
    QPushButton *btnExit;

private:
    void buildForm();
    QWidget *buildMiddle();
    QWidget *buildSequenceColumn();
    void connectHandlers();
    QString sequenceItem(int index) const;
    void fillSequenceSelector();
    void fillSequenceList();
    int currentIndex() const;
    _ECG_AUTO &current();
    int scaleIndex() const;
    // Asks about a duplicate unless switched off: false when the user answered No.
    bool confirmDuplicate();
    // Moves the chosen step to `to` and chooses it there; false when nothing moved.
    bool moveChosenStep(int to);
    // The settings dialog for a transfer: false when the user cancelled or no link was chosen; else
    // the link is in request.
    bool chooseLink(TcommStruct &request);

    _hostInfoStruct *hostInfo;
    _hostPathStruct *hostPaths;
    kv::UnsavedData unsaved_;
    SequenceDataFile file_;
};
