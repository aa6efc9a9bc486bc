#pragma once
// Asks what to do with a device ID that the import has already taken: rename it or skip the line.

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

class TEquipRecImportDup : public QDialog {
    Q_OBJECT

public:
    // deviceId is shown and, on Rename, replaced by the trimmed edit text; Skip sets skip to 1.
    TEquipRecImportDup(QWidget *owner, std::string &deviceId, int &skip);

    void BtnRenameClick();
    void BtnSkipClick();

    QLabel *LabelText;
    QLineEdit *EditDeviceID;
    QPushButton *BtnRename;
    QPushButton *BtnSkip;

private:
    std::string &deviceId_;
    int &skip_;
};
