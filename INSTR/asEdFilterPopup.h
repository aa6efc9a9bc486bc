#pragma once
// The filter dialog of the instruction lists: one category and one op code (basic page) or any set
// of them (advanced page). It writes the choice straight into the owner's Tfilter while the user
// works; the owner applies the filter only when the dialog closes with OK.

#include "INSTR/Categories.h"
#include "INSTR/Tfilter.h"
#include "INSTR/TinstStruct.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;

class TinstructionFilterForm : public QDialog {
    Q_OBJECT

public:
    // Throws std::invalid_argument("Invalid Instruction Name List") when definitions is null.
    // Registers definitions for the op-code name lookups.
    TinstructionFilterForm(QWidget *owner, Tfilter *filter, TcategoryMap *categoryMap,
                           const TinstMap *definitions, bool includeOpCodeA);

    QPushButton *btnOk;
    QPushButton *btnCancel;
    QTabWidget *filterSelect;
    QWidget *TabSheet1;
    QWidget *TabSheet2;
    QComboBox *lstBasicCat;
    QComboBox *lstBasicOp;
    QListWidget *lstAdvCat;
    QPushButton *btnSelectAllCat;
    QListWidget *lstAdvOp;
    QPushButton *btnSelectAllOp;

    void btnOkClick();
    void btnCancelClick();
    void lstBasicCatChange();
    void lstBasicOpChange();
    void lstAdvCatClick();
    void lstAdvOpClick();
    void btnSelectAllCatClick();
    void btnSelectAllOpClick();
    void filterSelectChange();

    // The op codes in the order the op-code lists show them.
    const std::vector<char> &opCodeList() const { return opCodeList_; }

private:
    void buildForm();
    void fillCategoryLists(TcategoryMap &categoryMap);
    void fillOpCodeLists();
    void tickAll(QListWidget *list);

    Tfilter *filter_ = nullptr;
    std::vector<char> opCodeList_;
    const TinstMap *definitions_ = nullptr;
};

// The text a category list shows for a letter: its description, or the letter itself when it has
// none, so that no row of a list is blank.
QString categoryListText(TcategoryMap &categoryMap, char letter);
