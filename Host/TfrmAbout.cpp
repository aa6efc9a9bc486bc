#include "Host/TfrmAbout.h"

#include "Host/Pictures.h"
#include "Platform/Version.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include <algorithm>

TfrmAbout *frmAbout = nullptr;

namespace {

const char *const kAboutCaption = "About KV480pc";

// The width a push button needs for a caption at its font, as the style lays the button out.
int buttonWidthFor(const QPushButton *button, const QString &caption)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = caption;
    const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, caption);
    return button->style()->sizeFromContents(QStyle::CT_PushButton, &option, text, button).width();
}

// Labels span the whole 288-wide page with their text centred; each is as high as its pixel size
// plus 10, so 24 gives 34.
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

    pages = new QStackedWidget(this);
    pages->setObjectName("pages");
    pages->setGeometry(0, 0, 288, 266);
    pageAbout = new QWidget(pages);
    pageAbout->setObjectName("pageAbout");
    pages->addWidget(pageAbout);

    Label1 = makeLabel(pageAbout, "Label1", "KV480pc", 12, 24, true);
    Image1 = new QLabel(pageAbout);
    Image1->setObjectName("Image1");
    Image1->setPixmap(logoPicture(QSize(64, 64)));
    Image1->setGeometry(112, 52, 64, 64);
    lblVersion =
        makeLabel(pageAbout, "lblVersion", "Version " + QString::fromStdString(kv::productVersion()), 128, 15);
    lblCopyright = makeLabel(pageAbout, "lblCopyright", QString::fromStdString(kv::legalCopyright()), 156, 11);
    makeLabel(pageAbout, "lblMaker", "Veltano Systems", 190, 11);
    makeLabel(pageAbout, "lblProduct", "KV480 Electrical Safety Analyzer", 211, 11);

    PanelMore = new QFrame(pages);
    PanelMore->setObjectName("PanelMore");
    PanelMore->setAutoFillBackground(true);
    PanelMore->setFrameShape(QFrame::NoFrame);
    auto *moreLayout = new QVBoxLayout(PanelMore);
    auto *heading = new QLabel("Acknowledgements", PanelMore);
    QFont headingFont("Tahoma");
    headingFont.setPixelSize(15);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    moreLayout->addWidget(heading, 0, Qt::AlignHCenter);
    // Broken by hand, so that no line ends at the hyphen of 7-Zip.
    auto *thanks = new QLabel("Built with Qt, Boost, SimpleIni, libftdi\nand 7-Zip.", PanelMore);
    thanks->setAlignment(Qt::AlignHCenter);
    thanks->setWordWrap(true);
    moreLayout->addWidget(thanks);
    auto *logo = new QLabel(PanelMore);
    logo->setPixmap(logoPicture(QSize(48, 48)));
    moreLayout->addWidget(logo, 0, Qt::AlignHCenter);
    moreLayout->addStretch();
    pages->addWidget(PanelMore);

    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    BtnMore = new QPushButton("More", this);
    BtnMore->setObjectName("BtnMore");
    // The More button reads "About KV480pc" while the acknowledgements are up: it is as wide as the
    // longer caption needs, and the pair stays in the middle of the box.
    const int moreWidth = std::max(75, buttonWidthFor(BtnMore, kAboutCaption));
    const int left = (width() - moreWidth - 15 - 75) / 2;
    BtnMore->setGeometry(left, 276, moreWidth, 25);
    btnOK->setGeometry(left + moreWidth + 15, 276, 75, 25);

    connect(btnOK, &QPushButton::clicked, this, &TfrmAbout::btnOKClick);
    connect(BtnMore, &QPushButton::clicked, this, &TfrmAbout::BtnMoreClick);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    // The base show runs first; FormShow then resets the page on every show, not only the first.
    QDialog::showEvent(event);
    FormShow();
}

void TfrmAbout::FormShow()
{
    pages->setCurrentWidget(pageAbout);
}

void TfrmAbout::btnOKClick()
{
    try {
        // Hides rather than closes, so the one box is kept for later shows; any exception is
        // swallowed.
        hide();
    } catch (...) {
    }
}

void TfrmAbout::BtnMoreClick()
{
    // The current page, not the caption, decides which way the click goes.
    if (pages->currentWidget() == PanelMore) {
        pages->setCurrentWidget(pageAbout);
        BtnMore->setText("More");
    } else {
        pages->setCurrentWidget(PanelMore);
        BtnMore->setText(kAboutCaption);
    }
}
