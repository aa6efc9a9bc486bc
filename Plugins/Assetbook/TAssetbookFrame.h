#pragma once
// The equipment list's working screen: the record search, the grid of records with its columns
// chosen in Options, New, Copy, Delete and the record editor, and Return, which saves the list.
//
// The list lives in memory while the frame is shown; Return and unloading write the two list files
// only when the list changed since it was last loaded or saved (and Return creates them on a first
// start, when neither is there). While the list differs from the files the host's unsaved-data flag
// is up. Files that loaded with lines dropped, that disagree without being the data import's
// hand-over (EquipFiles.h), or could not be loaded at all, hold what the user cannot see: the save
// that replaces them first keeps them beside themselves (eq.dat.bad, eqinfo.dat.bad; see
// Platform/DamagedFileKeeper.h).

#include "Platform/DamagedFileKeeper.h"
#include "Platform/HostRecords.h"
#include "Platform/Tkv480Frame.h"
#include "Platform/UnsavedData.h"
#include "Plugins/Assetbook/AssetbookSettings.h"
#include "Plugins/Assetbook/EquipGridModel.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <QPixmap>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SortArrowHeader;
class TcommStruct;
class TfrmEqRecEditor;

class TAssetbookFrame : public Tkv480Frame {
    Q_OBJECT

public:
    // Loads the list and the test procedure titles at once; their boxes appear here.
    TAssetbookFrame(QWidget *owner, _hostInfoStruct *hostInfo, _hostPathStruct *hostPaths);
    ~TAssetbookFrame() override;

    void refreshFrame() override;

    // Files.
    void loadRecords();
    void saveRecords();
    void loadTestProcTitles();

    // Shown rows, columns and sorting.
    void resetRowIndex();
    void loadDisplayOptions();
    void buildColumnMaps();
    TfieldDesignator columnField(int column) const;
    std::string columnTitle(TfieldDesignator field) const;
    void fillGrid();
    void refreshGrid();
    void sortRows();
    void loadGridLayout();
    void saveGridLayout();
    // Columns the user has not sized yet take the width their title and their texts need.
    void fitColumnsWithoutSavedWidth();
    void applySearch();

    // Upload: the link the user chooses (false when cancelled), then the packed list sent; 0 when
    // the upload completed, 1 when it failed, was cancelled or could not start.
    bool getCommSettings(TcommStruct &choice);
    int uploadRecords(const TcommStruct &choice, const std::vector<EQUIP_RECORD> &packed);

    // Handlers.
    void btnAddClick();
    void btnCopyClick();
    void btnDeleteClick();
    void btnOptionsClick();
    void btnPrintClick();
    void BtnUploadClick();
    void BtnImportClick();
    void BtnHelpClick();
    void BtnExitClick();
    void btnSearchClick();
    void btnClearSearchClick();
    void tblEqRecDblClick(const QModelIndex &index);
    void tblEqRecKeyUp(int key);
    void tblEqRecMouseDown(int column);

    // The grid's current row as the editor moves it: 1-based data rows, 0 when none.
    int currentGridRow() const;
    void setCurrentGridRow(int row);
    int gridRowCount() const; // title row included
    // Selected data rows, 0-based model rows, top to bottom.
    std::vector<int> selectedRows() const;
    // Selects model rows first..last.
    void selectRows(int first, int last);
    // The cell text of a shown row and column, as the grid shows it.
    std::string cellText(int row, int column) const;

    // Raises the host's unsaved-data flag while the list differs from the files, lowers it after.
    void updateUnsavedFlag();

    // Controls, named as the form names them.
    QGroupBox *grpSearch;
    QLabel *lblDescSearch;
    QLabel *lblManufacturerSearch;
    QLabel *lblModelSearch;
    QLabel *lblGeneralSearch;
    QLineEdit *txtDescSearch;
    QLineEdit *txtManufacturerSearch;
    QLineEdit *txtModelSearch;
    QLineEdit *txtGeneralSearch;
    QPushButton *btnSearch;
    QPushButton *btnClearSearch;
    QTableView *tblEqRec;
    QPushButton *btnAdd;
    QPushButton *btnCopy;
    QPushButton *btnDelete;
    QWidget *Panel1;
    QPushButton *btnOptions;
    QPushButton *btnPrint;
    QPushButton *BtnUpload;
    QPushButton *btnImport;
    QPushButton *BtnHelp;
    QPushButton *BtnExit;

    _hostInfoStruct *hostInfo = nullptr;
    _hostPathStruct *hostPaths = nullptr;
    std::string eqInfoPath;
    std::string eqDatPath;
    TestProcTitles testProcTitles;
    std::vector<TequipRec> records;
    std::vector<std::uint32_t> rowIndex;
    TfrmEqRecEditor *recordEditor = nullptr;
    assetbook::DisplayOptions display;
    std::string searchGeneral, searchDescription, searchManufacturer, searchModel;
    int sortColumn = 0;
    bool sortAscending = true;
    bool searchActive = false;
    std::map<TfieldDesignator, int> fieldColumns;
    std::map<int, TfieldDesignator> columnFields;
    // The title row's sort arrows, made once with the frame.
    QPixmap sortUpBitmap;
    QPixmap sortDownBitmap;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void connectHandlers();
    void editRecord(std::uint32_t position);
    void showSortArrow();
    // Whether the list differs from what the files held when it was last loaded or saved.
    bool listChanged() const;
    void rememberSavedList();

    EquipGridModel *model_ = nullptr;
    SortArrowHeader *header_ = nullptr;
    std::vector<TequipRec> savedRecords_;
    // What the last load of the list files found, and the copy kept before they are replaced.
    kv::DamagedFileKeeper damagedFiles_;
    kv::UnsavedData unsaved_;
};
