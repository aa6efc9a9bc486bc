#pragma once
// The about box: the program's version and copyright line from the build, and a panel of
// acknowledgements behind the More button. Created once at start-up and shown modelessly.
//
// The upper part of the box holds one of two pages: the program's name, version and maker, or the
// acknowledgements panel in their place. The More button changes page and its own caption; showing
// the box brings the first page back and leaves the caption as it is.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;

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

private:
    QStackedWidget *pages;
    QWidget *pageAbout;
};

// The one about box.
extern TfrmAbout *frmAbout;
