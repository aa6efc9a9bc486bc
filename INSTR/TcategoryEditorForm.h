#pragma once
// The small dialog in which the user names a free category letter (new category) or renames or
// clears the name of a letter (edit category). It writes into the caller's category map on OK only
// and touches no file; the instruction table editor saves the map when it closes with OK.

#include "INSTR/Categories.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TcategoryEditorForm : public QDialog {
    Q_OBJECT

public:
    // designator: the letter selected in the caller's category list, '@' (the character before 'A')
    // when it stands on "no category". edit: rename that letter instead of naming a free one.
    TcategoryEditorForm(TcategoryMap *categoryMap, char designator, bool edit, QWidget *owner = nullptr);

    QLabel *Label1;
    QLineEdit *txtName;
    QLabel *Label2;
    QComboBox *categoryDesignator;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();
    void btnCancelClick();
    void categoryDesignatorChange();

private:
    void buildForm();
    void listFreeDesignators(char preselected);

    TcategoryMap *categoryMap_;
};

// Shows the dialog modally: 0 when it closed with OK, -1 otherwise or when the map is null (then no
// dialog is shown).
int runCategoryEditor(TcategoryMap *categoryMap, char designator, bool edit);
