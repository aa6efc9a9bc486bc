#pragma once
// Printing the equipment list: all records, the selected rows or the rows the grid shows, each as a
// block of label and value lines, several blocks to a page under a three-line header and above the
// page number. Which optional fields are printed is kept in [PRINT] of the settings file.

#include "Plugins/Assetbook/EquipRowOrder.h"
#include "Plugins/Assetbook/TequipRec.h"

#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kv {
class Printer;
}

class TEquipRecPrint : public QDialog {
    Q_OBJECT

public:
    TEquipRecPrint(QWidget *owner, const std::vector<TequipRec> *records, const std::vector<std::uint32_t> *rowIndex,
                   const std::vector<std::uint32_t> *selected, const TestProcTitles *testProcTitles);

    void btnOKClick();
    void btnCancelClick();
    void saveFieldChoice();
    void printRecords();
    // Every way the dialog closes saves the field choice.
    void done(int result) override;

    QGroupBox *radGroupPrint;
    QRadioButton *radPrintAll;
    QRadioButton *radPrintSelected;
    QRadioButton *radPrintFiltered;
    QGroupBox *grpColumns;
    QListWidget *cbLstFields;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    // Page geometry of the last job, in printer units.
    int lineHeight = 0;
    int linesPerPage = 0;
    int blocksPerPage = 0;

private:
    void buildForm();
    std::vector<std::uint32_t> positionsToPrint() const;
    bool ticked(int item) const;
    void printListHeader(kv::Printer &printer, int &line);
    void printRecordBlock(kv::Printer &printer, int &line, std::uint32_t position);
    void printField(kv::Printer &printer, int line, const std::string &label, const std::string &value);

    const std::vector<TequipRec> &records_;
    const std::vector<std::uint32_t> &rowIndex_;
    const std::vector<std::uint32_t> &selected_;
    const TestProcTitles &titles_;
};
