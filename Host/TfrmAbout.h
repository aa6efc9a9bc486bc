#pragma once
// The about box: the program's version and copyright line from the build, and a panel of
// acknowledgements behind the More button. Created once at start-up and shown modelessly.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *owner = nullptr);

    QLabel *Label1;
    QLabel *Image1;
    QLabel *lblVersion;
    QLabel *lblCopyright;
    QFrame *PanelMore;
    QPushButton *btnOK;
    QPushButton *BtnMore;

    void FormShow();
    void btnOKClick();
    void BtnMoreClick();

protected:
    void showEvent(QShowEvent *event) override;
};

// The one about box.
extern TfrmAbout *frmAbout;
