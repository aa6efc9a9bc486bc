#pragma once
// The import wizard's second dialog: the start row split into columns, which column feeds which
// record field (with a preview of the start row's value), and Import, which runs the import and
// replaces the frame's list with the records read.

#include "Plugins/Assetbook/EquipCsv.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <QDialog>
#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class TImportProgress;

class TEquipRecImport : public QDialog {
    Q_OBJECT

public:
    // result receives 0 when an import ran, 1 after Cancel, 2 after Back.
    TEquipRecImport(QWidget *owner, const CsvImportOptions &options, std::vector<TequipRec> *records, int *result);
    ~TEquipRecImport() override;

    // Whether the file could be read up to the start row. A file that could not (missing, not a
    // file, unreadable) is not one to map: its columns are unknown, not 0. The caller shows
    // showUnreadFile() in place of this dialog.
    bool fileRead() const;
    void showUnreadFile() const;

    void loadColumnMap();
    void fillColumnChoices();
    void saveColumnMap();
    void cbChange(int field);
    void BtnBackClick();
    void BtnCancelClick();
    void BtnImportClick();
    // Every way the dialog closes saves the column choices.
    void done(int result) override;

    QLabel *LabelInstruction;
    QLabel *LabelNumOfColumns;
    std::array<QLabel *, CsvFieldCount> labels{};
    std::array<QComboBox *, CsvFieldCount> combos{};
    std::array<QLabel *, CsvFieldCount> previews{};
    QPushButton *BtnBack;
    QPushButton *BtnCancel;
    QPushButton *BtnImport;

    CsvImportOptions options;
    std::array<int, CsvFieldCount> columnMap{};
    int columnCount = 0;
    kv::DataFileReader::Status fileStatus = kv::DataFileReader::Status::Missing;
    std::vector<std::string> previewFields;

private:
    void buildForm();
    void enableImport();
    // The end of a run that took records: its warnings, the list replaced.
    void finishRun(const CsvImportOutcome &outcome);
    // The finished progress dialog, modal until the user presses OK.
    void waitForOk(TImportProgress &progress);

    std::vector<TequipRec> *records_;
    int *result_;
};
