#pragma once
// "KV480pc Importbridge": the converter window. It finds the Reroduvi32 installation and account,
// runs the import on its ReroduviImport (link check, instruction download or file, room check, the
// three conversions, backup, saves, upload), and opens the options and the help.
//
// The import run, as the user sees it on the progress panel:
//   "Downloading instructions..." (when the option is on), "Importing instructions...",
//   "Importing procedures...", "Importing equipment records...", "Backing up data...",
//   "Saving data...", "Import finished successfully." (stays until OK; the upload follows).
// A run that ends early returns to the idle panel without a box of its own. Nothing is written before
// "Saving data...", and not at all when the backup failed; the files of the run then land together or
// none does: the first that cannot be written ends the run with "Could not save file\n<path>\n\n
// Import aborted." (or the category file's box) and no upload.
// While a run or a link check is in progress, Import, Export, Options and Browse are disabled; Close
// sets the cancel flag, which the conversions see between lines.

#include "Plugins/Importbridge/ReroduviImport.h"
#include "Plugins/Importbridge/ReroduviLink.h"
#include "Plugins/Importbridge/Export/TmupExport.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TImportbridgeFrame;
struct _hostInfoStruct;
struct _hostPathStruct;

class TReroduviForm : public QWidget {
    Q_OBJECT
public:
    TReroduviForm(TImportbridgeFrame *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TReroduviForm() override;

    void findReroduviDirectory();
    void resetProgress();
    int backupData();
    bool running() const { return running_; }

    QWidget *PanelConvert;
    QLabel *LabelDesc;
    QLineEdit *EditDir;
    QPushButton *BtnBrowse;
    QLabel *LabelAccount;
    QComboBox *ComboAccount;
    QPushButton *BtnOptions;
    QWidget *PanelProgress;
    QLabel *LabelProgress;
    QProgressBar *ProgressBarSave;
    QPushButton *BtnOK;
    QPushButton *BtnCancel;
    QPushButton *BtnImport;
    QPushButton *BtnExport;
    QPushButton *BtnHelp;
    QPushButton *BtnExit;

    ReroduviImport model;
    LinkChoice link;

    // The handlers, public so that the frame and the tests reach them as the buttons do.
    void BtnImportClick();
    void BtnExportClick();
    void BtnOptionsClick();
    void BtnBrowseClick();
    void BtnHelpClick();
    void BtnExitClick();
    void EditDirChange();
    void DirChange();

    int startInstrDownload();
    int startUpload();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    bool runImport();
    void setProgressText(const char *text);
    void setRunning(bool running);
    void closingSteps(bool returnHome);

    TImportbridgeFrame *frame;
    _hostInfoStruct *hostInfo;
    _hostPathStruct *hostPaths;
    bool running_ = false;
    // The export of test records and its MUP window. Close during a generation only cancels it;
    // the window closes once the export has returned.
    importbridge::TmupExport mupExport{this};
    bool closeAfterExport_ = false;
};
