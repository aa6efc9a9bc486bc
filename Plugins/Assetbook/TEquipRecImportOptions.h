#pragma once
// The import wizard's first dialog: the file, its delimiter, the row the data start at and whether
// fields are quoted. Continue opens the column mapping; its end decides how this dialog ends:
// modal result 1 after an import ran, 2 after Cancel.

#include "Plugins/Assetbook/TequipRec.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TEquipRecImportOptions : public QDialog {
    Q_OBJECT

public:
    TEquipRecImportOptions(QWidget *owner, std::vector<TequipRec> *records);

    // The delimiter of a choice index: comma, blank, tab, vertical bar, semicolon, the user's
    // character; a comma for any other index.
    char delimiterChar(int index) const;

    void BtnBrowseClick();
    void EnableBtnContinue();
    void BtnContinueClick();
    void BtnCancelClick();
    // Every way the dialog closes writes its settings.
    void done(int result) override;

    QLineEdit *EditFilename;
    QPushButton *BtnBrowse;
    QComboBox *ComboBoxDelimiter;
    QLineEdit *EditDelimiter;
    QSpinBox *SpinEditStartRow;
    QCheckBox *CheckBoxQuotes;
    QPushButton *BtnContinue;
    QPushButton *BtnCancel;

private:
    void buildForm();

    std::vector<TequipRec> *records_;
};
