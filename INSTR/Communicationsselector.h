#pragma once
// The communication settings dialog shown before every transfer: USB, Ethernet with an IPv4
// address, or one of the serial ports that can be opened now, each offered as its port name and the
// device it stands for ("COM33 (/dev/ttyUSB0)"). The last choice is kept in [COMM] of "KV480pc.ini"
// beside the program, the serial port as its number. Before an upload it shows a red warning panel.

#include <QDialog>
#include <cstdint>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TcommStruct;

// The numbers n of the serial ports COMn (n = 1 to 256) that can be opened exclusively now, in
// ascending order, ended by a 0, in an array of 257 integers; null when it cannot be allocated.
std::unique_ptr<int[]> listFreeComPorts();

class TcomSelectFrm : public QDialog {
    Q_OBJECT
public:
    TcomSelectFrm(QWidget *owner, bool showWarning);
    // The form the tester editors, the report generator and the other later plug-ins create: never
    // with the upload warning.
    explicit TcomSelectFrm(QWidget *owner);
    ~TcomSelectFrm() override;

    // The port name of the selected serial item ("COM12"); its item text also names the device the
    // port stands for. An entry that names no port gives its text ("<No Free Ports>"); nothing
    // selected gives "".
    std::string selectedPortName() const;
    // Copies the choice the dialog ended with into a request, as every caller does after Connect:
    // the link type; for Ethernet the four octets and the host's TCP port; for a serial port the
    // number of the selected "COMn" item (left as it was when the item names no port).
    void copyLinkChoice(TcommStruct &request, std::int32_t defaultPort) const;
    // True unless the serial port is chosen and its entry names no port ("<No Free Ports>", nothing
    // selected): a transfer without a port has nothing to open.
    bool hasLinkChoice() const;

    QLabel *lblTitle;
    QRadioButton *radUSB;
    QRadioButton *radEthernet;
    QRadioButton *radSerial;
    QLabel *lblEthernet;
    QLabel *lblSerialPort;
    QComboBox *serialPortSelector;
    QLineEdit *IP1;
    QLineEdit *IP2;
    QLineEdit *IP3;
    QLineEdit *IP4;
    QLabel *dot1;
    QLabel *dot2;
    QLabel *dot3;
    QPushButton *btnConnect;
    QPushButton *btnCancel;
    QFrame *pnlWarning;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label6;
    QLabel *Label7;

public slots:
    // Every way the dialog closes (Connect, Cancel, the window's close) passes here.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    void radUSBClick();
    void radEthernetClick();
    void radSerialClick();
    // True when the key must be discarded.
    bool IPKeyPress(QKeyEvent *key);
    void IPChange(QLineEdit *edit);
    void btnConnectClick();
    void btnCancelClick();
    void FormClose();

private:
    void buildForm();
    void placeForWarning(bool showWarning);
    void fillSerialPorts(int defaultSerial);
    void fitPortList();
    void readSettings();
    void setEthernetGroupEnabled(bool enabled);
    void setSerialGroupEnabled(bool enabled);
    QLineEdit *octetEdit(int i) const;
};
