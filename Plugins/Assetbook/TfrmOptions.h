#pragma once
// The options dialog: which optional columns the equipment grid shows, and the names of the three
// custom fields. OK writes them to the settings file; Cancel writes nothing.

#include <QDialog>
#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmOptions : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOptions(QWidget *owner);

    QGroupBox *grpDisplayColumns;
    QCheckBox *chkDescription;
    QCheckBox *chkManufacturer;
    QCheckBox *chkModel;
    QCheckBox *chkTitle;
    QCheckBox *chkCustom1;
    QCheckBox *chkCustom2;
    QCheckBox *chkCustom3;
    QGroupBox *grpCustomFields;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLineEdit *txtCustom1;
    QLineEdit *txtCustom2;
    QLineEdit *txtCustom3;
    QPushButton *btnOK;
    QPushButton *btnCancel;

    void btnOKClick();

private:
    void buildForm();
};
