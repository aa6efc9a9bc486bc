#pragma once
// The report generator's working screen: the test records of the last download in a sortable,
// searchable multi-select list, the download itself, and the way into the report viewers.
//
// The records live only in memory, from a completed download until the plug-in is unloaded; a
// download replaces the identification block, the records and the procedure items together, and
// only once it has completed. The frame never touches the host's unsaved-data flag: nothing it holds
// is the user's unsaved work.

#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Plugins/Reportloom/TestRecords.h"

#include <QPixmap>
#include <QPointer>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;
class TTestReportDisplayForm;
class TkvStringGrid;
namespace reportloom {
class TdownloadCommStruct;
}

class TReportloomFrame : public Tkv480Frame {
    Q_OBJECT

public:
    TReportloomFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TReportloomFrame() override;

    // The record store.
    int recordCount() const;
    int itemCount() const;
    const KVI &identification() const { return kvi; }
    const std::vector<TEST_REC> &testRecords() const { return records; }
    const std::vector<PR_DATA> &procedureItems() const { return items; }
    // Replaces the store with a completed download and shows it: the search is emptied, the list
    // filled and sorted, the current row selected.
    void replaceRecords(const KVI &identification, const std::vector<TEST_REC> &received,
                        const std::vector<PR_DATA> &receivedItems);

    // The data indexes of the selected rows, in display order.
    std::vector<int> selectedRecords() const;

    // The report viewers the frame has opened and not yet seen closed.
    const std::vector<std::unique_ptr<TTestReportDisplayForm>> &openViewers() const { return viewers; }
    void openViewer(std::unique_ptr<TTestReportDisplayForm> viewer);
    void viewerClosed(TTestReportDisplayForm *viewer);

    // Handlers, named as the form names them.
    void BtnDownloadClick();
    void BtnViewClick();
    void sgReportsDblClick(int row);
    void BtnOpenClick();
    void EditSearchChange();
    void ImageSearchCancelClick();
    void sgReportsHeaderClick(int col);
    void pmSelectAllClick();
    void BtnHelpClick();
    void BtnExitClick();

    // The list: every record in the display list; the cells of the display list; its order.
    void fillDisplayList();
    void fillGrid();
    void sortGrid();

    // Controls, named as the form names them.
    QLabel *TitlePanel;
    QToolBar *ToolBar1;
    QToolButton *tbView;
    QCheckBox *CheckBoxLinked;
    QLabel *LabelSearch;
    QLineEdit *EditSearch;
    QLabel *ImageSearchCancel;
    TkvStringGrid *sgReports;
    QMenu *pmReports;
    QAction *pmView;
    QAction *pmSelectAll;
    QLabel *LabelTestRecCount;
    QPushButton *BtnOpen;
    QPushButton *BtnDownload;
    QPushButton *BtnHelp;
    QPushButton *BtnExit;

signals:
    // View, double click and Enter: the records to show in a report viewer, with the linked choice.
    void viewRequested(const std::vector<int> &records, bool linked);
    // Open Existing: a saved report that exists.
    void openRequested(const QString &path);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void loadSettings();
    void saveSettings();
    void drawResultCell(QPainter &painter, int col, int row, const QRect &rect, unsigned state);
    void showCellHint(const QPoint &pos);
    // The instruction tables that came with the last download and its three raw dumps, in the DATA
    // folder: all of them land, or none does.
    void writeDownloadFiles(const reportloom::TdownloadCommStruct &request);

    _hostInfoStruct *hostInfo = nullptr;
    _hostPathStruct *hostPaths = nullptr;
    std::string settingsPath;
    QPixmap passImage, failImage, newImage, searchCancelActive, searchCancelInactive;

    KVI kvi{};
    std::vector<TEST_REC> records;
    std::vector<PR_DATA> items;
    std::vector<std::unique_ptr<TTestReportDisplayForm>> viewers;
    // Closed viewers waiting for their deferred deletion; the frame deletes any still here when it
    // goes, so that no window of this module outlives it.
    std::vector<QPointer<TTestReportDisplayForm>> closedViewers;
};
