#pragma once
// "Importbridge Options": the instruction download switch and the conversion table in a grid of 89
// rows, one per medTester autosequence A1 to A89, with the analyzer sequence that replaces it. Every
// change acts at once on the converter window's options; there is no Cancel. The dialog writes only
// its own layout ([CONVERT_GRID] and [OPTIONS_FORM] of "Importbridge.ini").

#include "Plugins/Importbridge/ImportOptions.h"
#include "Plugins/Importbridge/SequenceCatalogue.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QTableWidget;
class QWidget;

class TReroduviOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 6;
    static constexpr int DataRows = ConvertEntryCount;

    TReroduviOptions(QWidget *owner, _importOptionsStruct *options);
    ~TReroduviOptions() override;

    // Builds the dialog and shows it modally; when the sequence catalogue cannot be read (its box
    // has been shown) the dialog never appears and the result is mrAbort.
    static int execute(QWidget *owner, _importOptionsStruct *options);
    bool catalogueLoaded() const { return catalogueLoaded_; }

    // The grid's text of a cell, data rows from 0.
    QString cellText(int dataRow, int column) const;
    // Entry indices of the selection's top and bottom rows; the current row when nothing is selected.
    std::pair<int, int> selectedEntries() const;

    QWidget *PanelTop;
    QLabel *labelGeneral;
    QCheckBox *cbDownloadInstr;
    QLabel *labelConversion;
    QTableWidget *sgConvert;
    QWidget *PanelButtons;
    QPushButton *btnEdit;
    QPushButton *btnOK;
    QMenu *PopupMenuConvertGrid;

    SequenceCatalogue catalogue;

    void openConvertEditor();
    void fillConvertGrid();
    void fillConvertRow(int dataRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void cbDownloadInstrClick();
    void sgConvertDblClick(int row, int column);
    // A right-button press at a point of the grid's viewport; true when it was on a data cell.
    bool sgConvertMouseDown(const QPoint &at);
    void loadLayout();
    void saveLayout();
    void fitColumns();
    void fitWidth();

    _importOptionsStruct *options;
    bool catalogueLoaded_ = false;
    bool savedWidths_[ColumnCount] = {};
    bool wasCentred_ = false;
};
