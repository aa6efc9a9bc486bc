#include "INSTR/Communicationsselector.h"

#include "INSTR/LinkKinds.h"
#include "INSTR/TcommStruct.h"
#include "Platform/AnsiText.h"
#include "Platform/MessageBox.h"
#include "Platform/Modal.h"
#include "Platform/Paths.h"
#include "Platform/SerialPort.h"
#include "Platform/TIniFile.h"
#include "Platform/WindowFrame.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr const char *SettingsFile = "KV480pc.ini";
constexpr const char *CommSection = "COMM";
constexpr int ComPortCount = 256;

constexpr int FormWidth = 281;
constexpr int PortListLeft = 118;
constexpr int PortListWidth = 140;
constexpr int ButtonWidth = 80;
constexpr int ButtonGap = 16;
constexpr int WarningTop = 176;
constexpr int ButtonsTop = 326;  // with the warning
constexpr int ButtonsMargin = 12; // between the buttons and what stands above them, as without the warning
constexpr int WarningPanelHeight = ButtonsTop - ButtonsMargin - WarningTop;
constexpr int WarningLineHeight = 17;

// "COM12" -> 12: three characters, then a decimal number. False when no number follows.
bool scanPortNumber(const std::string &text, int &number)
{
    char c1 = 0, c2 = 0, c3 = 0;
    int n = 0;
    if (std::sscanf(text.c_str(), "%c%c%c%d", &c1, &c2, &c3, &n) != 4)
        return false;
    number = n;
    return true;
}

std::string comPortName(int n)
{
    return "COM" + std::to_string(n);
}

// "COM33 (/dev/ttyUSB0)": a number alone does not tell a user which adapter it is.
QString portItemText(const std::string &portName)
{
    return QString::fromStdString(portName) + " (" + QFile::decodeName(kv::serialDevicePath(portName).c_str()) + ")";
}

QLabel *warningLine(QFrame *panel, const char *name, const char *text, int top, int pointSizeDelta)
{
    auto *label = new QLabel(text, panel);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + pointSizeDelta);
    label->setFont(font);
    label->setStyleSheet("color: yellow;");
    label->setGeometry(12, top, FormWidth - 24, WarningLineHeight + 2 * pointSizeDelta);
    return label;
}

} // namespace

std::unique_ptr<int[]> listFreeComPorts()
{
    std::unique_ptr<int[]> ports(new (std::nothrow) int[ComPortCount + 1]());
    if (!ports)
        return nullptr;
    int count = 0;
    for (int n = 1; n <= ComPortCount; ++n) {
        // The probe asks for the port exclusively, so a port another program holds is not free.
        const kv::SerialHandle handle = kv::openSerialPort(comPortName(n));
        if (handle == kv::INVALID_SERIAL_HANDLE)
            continue;
        ports[count++] = n;
        kv::closeSerialPort(handle);
    }
    return ports;
}

TcomSelectFrm::TcomSelectFrm(QWidget *owner, bool showWarning)
    : QDialog(owner)
{
    buildForm();
    readSettings();
    placeForWarning(showWarning);
}

TcomSelectFrm::TcomSelectFrm(QWidget *owner)
    : TcomSelectFrm(owner, false)
{
}

TcomSelectFrm::~TcomSelectFrm() = default;

void TcomSelectFrm::buildForm()
{
    setObjectName("comSelectFrm");
    setWindowTitle("Communication Settings");

    lblTitle = new QLabel("Select Connection Type", this);
    lblTitle->setObjectName("lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 4);
    lblTitle->setFont(titleFont);
    lblTitle->setGeometry(16, 8, FormWidth - 32, 26);

    radUSB = new QRadioButton("USB", this);
    radUSB->setObjectName("radUSB");
    radUSB->setGeometry(24, 40, 120, 20);
    radUSB->setChecked(true);

    radEthernet = new QRadioButton("Ethernet", this);
    radEthernet->setObjectName("radEthernet");
    radEthernet->setGeometry(24, 66, 120, 20);

    lblEthernet = new QLabel("IP Address:", this);
    lblEthernet->setObjectName("lblEthernet");
    lblEthernet->setGeometry(44, 92, 72, 20);

    QLineEdit **octets[] = {&IP1, &IP2, &IP3, &IP4};
    QLabel **dots[] = {&dot1, &dot2, &dot3};
    for (int i = 0; i < 4; ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QString("IP%1").arg(i + 1));
        edit->setMaxLength(3);
        edit->setGeometry(118 + 38 * i, 90, 30, 22);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { IPChange(edit); });
        *octets[i] = edit;
        if (i < 3) {
            auto *dot = new QLabel(".", this);
            dot->setObjectName(QString("dot%1").arg(i + 1));
            dot->setGeometry(150 + 38 * i, 92, 6, 20);
            *dots[i] = dot;
        }
    }

    radSerial = new QRadioButton("Serial Port", this);
    radSerial->setObjectName("radSerial");
    radSerial->setGeometry(24, 118, 120, 20);

    lblSerialPort = new QLabel("Port:", this);
    lblSerialPort->setObjectName("lblSerialPort");
    lblSerialPort->setGeometry(44, 144, 40, 20);

    serialPortSelector = new QComboBox(this);
    serialPortSelector->setObjectName("serialPortSelector");
    serialPortSelector->setEditable(false);
    serialPortSelector->setGeometry(PortListLeft, 142, PortListWidth, 22);

    btnConnect = new QPushButton("Connect", this);
    btnConnect->setObjectName("btnConnect");
    btnConnect->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");

    pnlWarning = new QFrame(this);
    pnlWarning->setObjectName("pnlWarning");
    pnlWarning->setFrameShape(QFrame::NoFrame);
    pnlWarning->setAutoFillBackground(true);
    pnlWarning->setStyleSheet("QFrame#pnlWarning { background-color: red; }");
    Label1 = warningLine(pnlWarning, "Label1", "WARNING:", 4, 3);
    Label2 = warningLine(pnlWarning, "Label2", "Please make sure all test results have", 28, 0);
    Label3 = warningLine(pnlWarning, "Label3", "been downloaded prior to uploading", 28 + WarningLineHeight, 0);
    Label4 = warningLine(pnlWarning, "Label4", "any new or changed instructions.", 28 + 2 * WarningLineHeight, 0);
    Label5 = warningLine(pnlWarning, "Label5", "Failure to do so could invalidate any", 83, 0);
    Label6 = warningLine(pnlWarning, "Label6", "test results in the Analyzer's memory", 83 + WarningLineHeight, 0);
    Label7 = warningLine(pnlWarning, "Label7", "that have not been downloaded.", 83 + 2 * WarningLineHeight, 0);

    setTabOrder(radUSB, radEthernet);
    setTabOrder(radEthernet, IP1);
    setTabOrder(IP1, IP2);
    setTabOrder(IP2, IP3);
    setTabOrder(IP3, IP4);
    setTabOrder(IP4, radSerial);
    setTabOrder(radSerial, serialPortSelector);
    setTabOrder(serialPortSelector, btnConnect);
    setTabOrder(btnConnect, btnCancel);

    connect(radUSB, &QRadioButton::clicked, this, &TcomSelectFrm::radUSBClick);
    connect(radEthernet, &QRadioButton::clicked, this, &TcomSelectFrm::radEthernetClick);
    connect(radSerial, &QRadioButton::clicked, this, &TcomSelectFrm::radSerialClick);
    connect(btnConnect, &QPushButton::clicked, this, &TcomSelectFrm::btnConnectClick);
    connect(btnCancel, &QPushButton::clicked, this, &TcomSelectFrm::btnCancelClick);
}

// The form is as wide as its design, or wider when the port list had to grow for its items.
void TcomSelectFrm::placeForWarning(bool showWarning)
{
    const int formWidth = std::max(FormWidth, serialPortSelector->geometry().right() + 1 +
                                                  (FormWidth - PortListLeft - PortListWidth));
    const int buttonTop = showWarning ? ButtonsTop : WarningTop;
    const int buttonsLeft = (formWidth - 2 * ButtonWidth - ButtonGap) / 2;
    btnConnect->setGeometry(buttonsLeft, buttonTop, ButtonWidth, 25);
    btnCancel->setGeometry(buttonsLeft + ButtonWidth + ButtonGap, buttonTop, ButtonWidth, 25);
    pnlWarning->setGeometry(0, showWarning ? WarningTop : 0, formWidth, WarningPanelHeight);
    pnlWarning->setVisible(showWarning);
    kv::setFixedOuterSize(*this, formWidth, showWarning ? 430 : 280);
}

void TcomSelectFrm::readSettings()
{
    const kv::TIniFile ini(kv::programPath(SettingsFile));
    fillSerialPorts(ini.ReadInteger(CommSection, "DEFAULTSERIAL", 0));
    fitPortList();

    IP1->setText(kv::fromAnsi(ini.ReadString(CommSection, "IP1", "127")));
    IP2->setText(kv::fromAnsi(ini.ReadString(CommSection, "IP2", "0")));
    IP3->setText(kv::fromAnsi(ini.ReadString(CommSection, "IP3", "0")));
    IP4->setText(kv::fromAnsi(ini.ReadString(CommSection, "IP4", "1")));

    int method = ini.ReadInteger(CommSection, "DEFAULTCOMMMETHOD", 1);
    if (method == 3 && !radSerial->isEnabled())
        method = 1;
    switch (method) {
    case 2:
        radEthernet->setChecked(true);
        radEthernetClick();
        break;
    case 3:
        radSerial->setChecked(true);
        radSerialClick();
        break;
    default:
        radUSB->setChecked(true);
        radUSBClick();
        break;
    }
}

void TcomSelectFrm::fillSerialPorts(int defaultSerial)
{
    const std::unique_ptr<int[]> ports = listFreeComPorts();
    if (!ports || ports[0] == 0) {
        radSerial->setChecked(false);
        radSerial->setEnabled(false);
        lblSerialPort->setEnabled(false);
        serialPortSelector->addItem("<No Free Ports>");
        serialPortSelector->setEnabled(false);
        return;
    }
    int selected = -1;
    for (int i = 0; ports[i] != 0; ++i) {
        const std::string name = comPortName(ports[i]);
        serialPortSelector->addItem(portItemText(name), QString::fromStdString(name));
        if (ports[i] == defaultSerial)
            selected = i;
    }
    serialPortSelector->setCurrentIndex(selected >= 0 ? selected : 0);
}

void TcomSelectFrm::fitPortList()
{
    serialPortSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    serialPortSelector->resize(std::max(PortListWidth, serialPortSelector->sizeHint().width()),
                               serialPortSelector->height());
}

void TcomSelectFrm::setEthernetGroupEnabled(bool enabled)
{
    lblEthernet->setEnabled(enabled);
    for (int i = 0; i < 4; ++i)
        octetEdit(i)->setEnabled(enabled);
    for (QLabel *dot : {dot1, dot2, dot3})
        dot->setEnabled(enabled);
}

// The serial group stays disabled when no port is free: there is nothing to choose.
void TcomSelectFrm::setSerialGroupEnabled(bool enabled)
{
    const bool available = radSerial->isEnabled();
    lblSerialPort->setEnabled(enabled && available);
    serialPortSelector->setEnabled(enabled && available);
}

void TcomSelectFrm::radUSBClick()
{
    setEthernetGroupEnabled(false);
    setSerialGroupEnabled(false);
}

void TcomSelectFrm::radEthernetClick()
{
    setEthernetGroupEnabled(true);
    setSerialGroupEnabled(false);
}

void TcomSelectFrm::radSerialClick()
{
    setEthernetGroupEnabled(false);
    setSerialGroupEnabled(true);
}

QLineEdit *TcomSelectFrm::octetEdit(int i) const
{
    QLineEdit *const edits[] = {IP1, IP2, IP3, IP4};
    return edits[i];
}

bool TcomSelectFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 4; ++i)
            if (watched == octetEdit(i))
                return IPKeyPress(static_cast<QKeyEvent *>(event));
    }
    return QDialog::eventFilter(watched, event);
}

bool TcomSelectFrm::IPKeyPress(QKeyEvent *key)
{
    // Only typed characters are filtered: backspace, editing keys and the dialog's keys (Tab, Enter,
    // Escape) carry no printable character and pass.
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint())
        return false;
    return !(text[0] >= u'0' && text[0] <= u'9');
}

void TcomSelectFrm::IPChange(QLineEdit *edit)
{
    if (!isVisible() || edit->text().size() != 3)
        return;
    for (QWidget *next = edit->nextInFocusChain(); next && next != edit; next = next->nextInFocusChain()) {
        if (next->window() == this && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() &&
            next->isVisibleTo(this)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TcomSelectFrm::btnConnectClick()
{
    if (radEthernet->isChecked()) {
        for (int i = 0; i < 4; ++i) {
            QLineEdit *edit = octetEdit(i);
            bool converted = false;
            const int value = edit->text().toInt(&converted);
            if (!converted) {
                // What the application shows for a text that is not a number; the dialog stays.
                kv::messageBox("'" + kv::toAnsi(edit->text()) + "' is not a valid integer value",
                               kv::toAnsi(QApplication::applicationName()), kv::MB_OK | kv::MB_ICONSTOP);
                return;
            }
            if (value > 255 || value < 0) {
                kv::messageBox("Invalid IP Address!", "Error", kv::MB_OK | kv::MB_ICONSTOP);
                edit->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    done(kv::mrOk);
}

void TcomSelectFrm::btnCancelClick()
{
    done(kv::mrCancel);
}

void TcomSelectFrm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TcomSelectFrm::FormClose()
{
    // Nothing here may keep the dialog from closing.
    try {
        kv::TIniFile ini(kv::programPath(SettingsFile));
        if (radUSB->isChecked()) {
            ini.WriteInteger(CommSection, "DEFAULTCOMMMETHOD", 1);
        } else if (radEthernet->isChecked()) {
            ini.WriteInteger(CommSection, "DEFAULTCOMMMETHOD", 2);
            ini.WriteString(CommSection, "IP1", kv::toAnsi(IP1->text()));
            ini.WriteString(CommSection, "IP2", kv::toAnsi(IP2->text()));
            ini.WriteString(CommSection, "IP3", kv::toAnsi(IP3->text()));
            ini.WriteString(CommSection, "IP4", kv::toAnsi(IP4->text()));
        } else if (radSerial->isChecked()) {
            ini.WriteInteger(CommSection, "DEFAULTCOMMMETHOD", 3);
            int n = 1;
            scanPortNumber(selectedPortName(), n);
            ini.WriteInteger(CommSection, "DEFAULTSERIAL", n);
        }
    } catch (...) {
    }
}

bool TcomSelectFrm::hasLinkChoice() const
{
    if (radUSB->isChecked() || radEthernet->isChecked())
        return true;
    int n = 0;
    return scanPortNumber(selectedPortName(), n);
}

std::string TcomSelectFrm::selectedPortName() const
{
    const int index = serialPortSelector->currentIndex();
    if (index < 0)
        return std::string();
    const QVariant name = serialPortSelector->itemData(index);
    return kv::toAnsi(name.isValid() ? name.toString() : serialPortSelector->itemText(index));
}

void TcomSelectFrm::copyLinkChoice(TcommStruct &request, std::int32_t defaultPort) const
{
    if (radUSB->isChecked()) {
        request.linkType = LinkUSB;
        return;
    }
    if (radEthernet->isChecked()) {
        request.linkType = LinkEthernet;
        for (int i = 0; i < 4; ++i)
            request.ipAddress[i] = static_cast<std::uint32_t>(octetEdit(i)->text().toInt());
        request.tcpPort = static_cast<std::uint32_t>(defaultPort);
        return;
    }
    request.linkType = LinkSerial;
    int n = 0;
    if (scanPortNumber(selectedPortName(), n))
        request.comPort = static_cast<std::uint32_t>(n);
}
