#pragma once
// The safety limits editor: five pages of limit boxes, one per standard, over the five current
// limit tables, with the built-in default tables beside them.
//
// Values travel between boxes, tables and the file at fixed points only: boxes to the current
// tables through saveAllPages() (Return, before each transfer, after each load); tables to the
// boxes after a load, after a completed download and for the shown page by Set All To Default and
// Revert All; the current tables to "DATA\limits.dat" on Return. Between them the frame holds its
// claim on the host's unsaved-data flag while edits or downloaded values have not been written.

#include "Components/Limitkit/LimitTable.h"
#include "PluginComponents/DataFileState.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"
#include "Plugins/Limitplan/LimitsFile.h"

#include <cstdint>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TSafetyLimitsEdit;

class TLimitplanFrame : public Tkv480Frame {
    Q_OBJECT
public:
    // Builds the pages, fills the default tables and loads the file (or the defaults).
    TLimitplanFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TLimitplanFrame() override;

    // The host shows the frame: the file's content replaces whatever the boxes held.
    void refreshFrame() override;

    void initLimitBoxes();
    void loadLimits();
    // Reads the file over the current tables; a file that is there but cannot be read is reported
    // in a box and leaves them as they were.
    limitplan::LimitsFileRead readLimitsFile();
    // Writes the current tables; a failure is reported in a box and gives false.
    bool writeLimitsFile();
    void showTablePage(int page, const LimitTables &tables);
    void showTables(const LimitTables &tables);
    void savePage(int page);
    void saveAllPages();

    // The settings step of a transfer: true when a link was chosen; the choice is kept below.
    bool getCommSettings();

    // Handlers.
    void btnUploadClick();
    void btnDownloadClick();
    void btnDefaultSettingsClick();
    void btnUndoClick();
    void btnHelpClick();
    void btnExitClick();
    // Prepares the pop-up menu for the box it opens on.
    void PopupMenuEditPopup(TSafetyLimitsEdit *box);
    void pmUndoClick();
    void pmSetDefaultLimitClick();
    void pmRevertClick();
    void pmCutClick();
    void pmCopyClick();
    void pmPasteClick();
    void pmDeleteClick();
    void pmSelectAllClick();

    // Every box of a page, in the order the page shows them.
    std::vector<TSafetyLimitsEdit *> pageBoxes(int page) const;
    TSafetyLimitsEdit *popupBox() const { return popupBox_; }

    // Controls, named as the form names them.
    QTabWidget *PageControlLimits;
    std::vector<QWidget *> pages; // TabSheet601, TabSheetAAMI, TabSheetVDE, TabSheetTR, TabSheet610
    QPushButton *btnUpload;
    QPushButton *btnDownload;
    QPushButton *btnDefaultSettings;
    QPushButton *btnUndo;
    QPushButton *btnHelp;
    QPushButton *btnExit;
    QMenu *PopupMenuEdit;
    QAction *pmUndo;
    QAction *pmSetDefaultLimit;
    QAction *pmRevert;
    QAction *pmCut;
    QAction *pmCopy;
    QAction *pmPaste;
    QAction *pmDelete;
    QAction *pmSelectAll;

    LimitTables currentTables{};
    LimitTables defaultTables{};

    // The link choice of the last settings step.
    std::uint8_t linkType = 0;
    std::uint32_t ipAddress[4] = {0, 0, 0, 0};
    std::uint32_t tcpPort = 60601;
    std::uint32_t comPort = 0;

    const kv::UnsavedData &unsavedData() const { return unsaved_; }

private:
    void buildForm();
    QWidget *buildPage(int page);
    void buildButtons();
    void buildPopupMenu();
    void connectBox(TSafetyLimitsEdit *box);
    // The tables a download brought, shown on every page.
    void takeDownloadedTables(const LimitTables &received);

    _hostInfoStruct *hostInfo_;
    _hostPathStruct *hostPaths_;
    kv::UnsavedData unsaved_;
    TSafetyLimitsEdit *popupBox_ = nullptr;
    // A file that is there but could not be read, or holds more than the five tables, is not written
    // over until something changed, and that save keeps it beside itself first.
    DataFileState limitsFile_;
};
