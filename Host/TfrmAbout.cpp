#include "Host/TfrmAbout.h"

#include "Host/Pictures.h"
#include "Platform/Version.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout *frmAbout = nullptr;

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, int top, int pixelSize, bool bold = false)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font("Tahoma");
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setGeometry(0, top, 288, pixelSize + 10);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName("frmAbout");
    setWindowTitle("About KV480pc");
    setFixedSize(288, 312);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Label1 = makeLabel(this, "Label1", "KV480pc", 12, 24, true);
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(logoPicture(QSize(64, 64)));
    Image1->setGeometry(112, 52, 64, 64);
    lblVersion = makeLabel(this, "lblVersion", "Version " + QString::fromStdString(kv::productVersion()), 128, 15);
    lblCopyright = makeLabel(this, "lblCopyright", QString::fromStdString(kv::legalCopyright()), 156, 11);
    makeLabel(this, "lblMaker", "Veltano Systems", 190, 11);
    makeLabel(this, "lblProduct", "KV480 Electrical Safety Analyzer", 208, 11);

    PanelMore = new QFrame(this);
    PanelMore->setObjectName("PanelMore");
    PanelMore->setGeometry(0, 0, 289, 266);
    PanelMore->setAutoFillBackground(true);
    PanelMore->setFrameShape(QFrame::NoFrame);
    auto *moreLayout = new QVBoxLayout(PanelMore);
    auto *heading = new QLabel("Acknowledgements", PanelMore);
    QFont headingFont("Tahoma");
    headingFont.setPixelSize(15);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    moreLayout->addWidget(heading, 0, Qt::AlignHCenter);
    auto *thanks = new QLabel("Built with Qt, Boost, SimpleIni, libftdi and 7-Zip.", PanelMore);
    thanks->setWordWrap(true);
    moreLayout->addWidget(thanks);
    auto *logo = new QLabel(PanelMore);
    logo->setPixmap(logoPicture(QSize(48, 48)));
    moreLayout->addWidget(logo, 0, Qt::AlignHCenter);
    moreLayout->addStretch();
    PanelMore->hide();

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnOK->setGeometry(152, 276, 75, 25);
    BtnMore = new QPushButton("More", this);
    BtnMore->setObjectName("BtnMore");
    BtnMore->setGeometry(62, 276, 75, 25);

    connect(btnOK, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);
    connect(BtnMore, &QPushButton::clicked, this, &TfrmAbout::BtnMoreClick);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAbout::FormShow()
{
    PanelMore->hide();
}

void TfrmAbout::btnOKClick()
{
    try {
        hide();
    } catch (...) {
    }
}

void TfrmAbout::BtnMoreClick()
{
    if (PanelMore->isVisible()) {
        PanelMore->hide();
        BtnMore->setText("More");
    } else {
        PanelMore->show();
        PanelMore->raise();
        BtnMore->setText("About KV480pc");
    }
}
