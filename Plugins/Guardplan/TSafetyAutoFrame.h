#pragma once
// The safety autosequence editor: the 24 sequences of the analyzer, one shown at a time on the page
// of its standard profile, with its title, the data file, printing and the two transfers.
//
// The records live in one table per loaded plug-in (safetyAutos()). The page shown is the working
// state of the selected record: every operation that reads the records for output or saving first
// stores the page into it (updateCurrentAutoSequence), and so does every change of the selection, so
// that no page change is lost.
//
// The data file is read at construction and at every showing; a file that cannot be read leaves the
// records as they were (the defaults at construction) and nothing is written over it until the user
// has changed something, while a missing file is written at the first save. The plug-in's claim on
// the host's unsaved-data flag rises with any change the user makes and falls after a good save or a
// reload; a failed save says so and keeps it up.

#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"
#include "PluginComponents/SequenceDataFile.h"
#include "Plugins/Guardplan/SafetyTransfers.h"

#include <QComboBox>
#include <functional>

class QLabel;
class QPushButton;
class TSafetyAutoPages;
struct _hostInfoStruct;
struct _hostPathStruct;

// The plug-in's 24 records.
guardplan::SafetyAutoTable &safetyAutos();

// The sequence list: a drop-down list that tells before it opens.
class TSequenceSelector : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;
    std::function<void()> dropDown;
};

class TSafetyAutoFrame : public Tkv480Frame {
    Q_OBJECT

public:
    TSafetyAutoFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TSafetyAutoFrame() override;

    void refreshFrame() override;

    // Stores the shown page into record `index` (below 0 counts as 0); titles are not touched.
    void updateCurrentAutoSequence(int index);
    // Shows the selected record on the page of its standard (a standard above 8 on IEC 60601's).
    void showCurrentAutoSequence();
    void sequenceSelectorDropDown();
    void sequenceSelectorChange();
    void standardSelectorChange(QComboBox *sender);
    void btnAutoSeqTitleClick();
    void btnRestoreClick();
    // Stores the page and writes the file: true when the file now holds the records.
    bool btnBackupClick();
    void btnExitClick();
    void btnHelpClick();
    void btnPrintClick();
    void btnUploadClick();
    void btnDownloadClick();
    void FrameResize();

    bool dataUnsaved() const { return unsaved_.raised(); }
    int currentStandard = 0;

    QLabel *lblAutoSequence;
    TSequenceSelector *sequenceSelector;
    QPushButton *btnAutoSeqTitle;
    TSafetyAutoPages *pages;
    QPushButton *btnRestore;
    QPushButton *btnBackup;
    QPushButton *btnUpload;
    QPushButton *btnDownload;
    QPushButton *btnPrint;
    QPushButton *btnHelp;
    QPushButton *btnExit;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void fillSequenceSelector(int cut);
    QString sequenceItem(int index, int cut) const;
    int selectedIndex() const;
    // The settings dialog for a transfer: false when the user cancelled; else the link is in request.
    bool chooseLink(TcommStruct &request);
    void watchUserChanges();

    _hostInfoStruct *hostInfo;
    _hostPathStruct *hostPaths;
    kv::UnsavedData unsaved_;
    SequenceDataFile file_;
    int shownIndex_ = 0;
};
