#pragma once
// The report viewer: a window of its own that shows the text reports of a selection of test
// records (or a report saved earlier) in a read-only fixed-pitch text, prints them and saves them
// as text files and as a CSV index. Each viewer holds its own copy of its records, so a later
// download does not change it.

#include "Plugins/Reportloom/ReportText.h"
#include "Plugins/Reportloom/TestRecords.h"

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QPlainTextEdit;
class QToolBar;
class TSaveProgressForm;

class TTestReportDisplayForm : public QMainWindow {
    Q_OBJECT
public:
    // An empty viewer.
    explicit TTestReportDisplayForm(QWidget *owner);
    // The reports of the selected records (data indexes into records, in the order given).
    TTestReportDisplayForm(QWidget *owner, const std::vector<int> &selection, const KVI &kvi,
                           const std::vector<TEST_REC> &records, const std::vector<PR_DATA> &items, bool linked);
    // A saved report file; throws std::runtime_error when it cannot be opened.
    TTestReportDisplayForm(QWidget *owner, const std::string &fileName);
    ~TTestReportDisplayForm() override;

    void generateReport();
    void loadSettings();
    void saveSettings();
    void saveToText();
    void saveToCSV();
    void BtnPrintClick();
    void BtnSaveTextClick() { saveToText(); }
    void BtnSaveCSVClick() { saveToCSV(); }
    void mmHelpClick();

    const std::vector<ReportLines> &reports() const { return reports_; }
    const std::vector<TEST_REC> &viewerRecords() const { return records_; }

    QPlainTextEdit *MemoDisplay;
    QToolBar *ToolBar1;
    QAction *tbSaveToText;
    QAction *tbSaveToCSV;
    QAction *tbPrint;
    QAction *mmSaveToText;
    QAction *mmSaveToCSV;
    QAction *mmPrint;
    QAction *mmHelp;

signals:
    // The user closed the window; its owner frees it.
    void closed(TTestReportDisplayForm *viewer);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    void showReports();
    // The folder of the last save, with a trailing separator.
    std::string saveDirectory() const;
    void setSaveDirectory(const std::string &folder);
    bool writeOrReport(const std::string &path, const ReportLines &lines);

    std::string settingsPath;
    std::vector<int> selection_;
    KVI kvi_{};
    std::vector<TEST_REC> records_; // in selection order
    std::vector<PR_DATA> items_;
    bool linked_ = false;
    std::vector<ReportLines> reports_;
    std::unique_ptr<TSaveProgressForm> progress_;
};
