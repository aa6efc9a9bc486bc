#pragma once
// The equipment record editor: the seven texts of one record of the frame's list and its test
// procedure, chosen from the procedures of "Data\testProc.asq". Previous and Next move the frame's
// grid and edit the record of the new row without leaving the dialog. The editor changes the frame's
// list in place and never touches the list files.

#include "Plugins/Assetbook/EquipGridModel.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWidget;
class TAssetbookFrame;
class SortArrowHeader;

class TfrmEqRecEditor : public QDialog {
    Q_OBJECT

public:
    TfrmEqRecEditor(QWidget *owner, TAssetbookFrame &frame, std::vector<TequipRec> &records,
                    const TestProcTitles &testProcTitles, const std::vector<std::uint32_t> &rowIndex);
    ~TfrmEqRecEditor() override;

    // Shows the record at position, after storing the texts of the one shown; -1 shows the current
    // record again as stored.
    void gotoRecord(int position);

    void btnPrevClick();
    void btnNextClick();
    void btnOkClick();
    void btnCancelClick();
    void btnSearchClick();
    void btnClearSearchClick();
    void lstTestProcClick(int row);
    void lstTestProcMouseDown(int column);

    void done(int result) override;

    QLabel *lblEquipRecDetails;
    QScrollArea *scrlDetails;
    QLineEdit *txtControlNum;
    QLineEdit *txtManufacturer;
    QLineEdit *txtModel;
    QPlainTextEdit *txtDescription;
    QLabel *lblCustom1;
    QLabel *lblCustom2;
    QLabel *lblCustom3;
    QPlainTextEdit *txtCustom1;
    QPlainTextEdit *txtCustom2;
    QPlainTextEdit *txtCustom3;
    QWidget *PanelTestProcedure;
    QLabel *txtTestProcedure;
    QTableWidget *lstTestProc;
    QLineEdit *txtTestProcSearch;
    QPushButton *btnSearch;
    QPushButton *btnClearSearch;
    QWidget *PanelControls;
    QPushButton *btnPrev;
    QPushButton *btnNext;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    std::vector<int> procList;
    int currentRecord = 0;
    int procSortColumn = 0;
    bool procSortAscending = false;
    int editCancelled = 0;
    // The title row's sort arrows, made once with the dialog.
    QPixmap sortUpBitmap;
    QPixmap sortDownBitmap;

private:
    void buildForm();
    void connectHandlers();
    void loadGridSettings();
    void saveGridSettings();
    void allUsedProcedures();
    void sortProcList();
    void fillProcGrid();
    void showRecord(int position);
    void storeFields();
    void showDetails();
    // The list refilled after a search, a clear or a sort; the fields keep what was typed.
    void refreshProcList();
    std::string procedureText(int number) const;
    QString fieldText(int designator) const;

    TAssetbookFrame &frame_;
    std::vector<TequipRec> &records_;
    const TestProcTitles &titles_;
    const std::vector<std::uint32_t> &rowIndex_;
    std::array<std::string, 3> customNames_;
    // The procedure the user clicked since the record was shown, 0 for none.
    int chosenProc_ = 0;
    SortArrowHeader *procHeader_ = nullptr;
};
