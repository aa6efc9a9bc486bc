#pragma once
// "Sequence Conversion Editor": picks the analyzer sequence that replaces one medTester
// autosequence, or a run of them, in the converter window's table. Nothing changes before OK; OK
// with no type or no number chosen changes nothing either.

#include "Plugins/Importbridge/ImportOptions.h"
#include "Plugins/Importbridge/SequenceCatalogue.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class TAutoConvertEditor : public QDialog {
    Q_OBJECT
public:
    // firstIndex <= lastIndex: the entries of the rows selected, from 0.
    TAutoConvertEditor(QWidget *owner, const SequenceCatalogue &catalogue, _seqConvertStruct *options,
                       int firstIndex, int lastIndex);

    QLabel *labelConvertTo;
    QLabel *labelSeqType;
    QComboBox *cbSeqType;
    QLabel *labelSeqNum;
    QComboBox *cbSeqNum;
    QPushButton *btnOK;
    QPushButton *btnCancel;

private:
    void buildForm();
    void fillCBSeqType();
    void fillCBSeqNum();
    void selectCurrent();
    void btnOKClick();

    const SequenceCatalogue &catalogue;
    _seqConvertStruct *options;
    int firstIndex;
    int lastIndex;
};
