#ifndef PORTSETTINGDLG_H
#define PORTSETTINGDLG_H

#include <QDialog>
#include <QStringList>
#include <functional>

class QSettings;

namespace Ui
{
class PortDialog;
}

// "Serial Port Config": chooses the port and the baud rate. The port list comes from the
// system; the combo is editable so a device path that is not enumerated (a pseudo-terminal,
// a Bluetooth port) can be typed. Initial choice from Port/Port and Port/baudSel; the owner
// calls saveSelection() after the port opened.
class PortSettingDlg : public QDialog
{
    Q_OBJECT
public:
    // portLister supplies the port names; the system's serial ports when empty.
    explicit PortSettingDlg(QSettings *settings, QWidget *parent = nullptr,
                            std::function<QStringList()> portLister = {});
    ~PortSettingDlg() override;

    static QStringList baudRates(); // "9600", "115200", "230400"
    // Index of a baud rate in that list, -1 when it is not offered.
    static int baudIndexOf(int baudRate);

    QString portText() const; // the port combo's text: a listed name or a typed path
    int baudIndex() const;
    int baudRate() const; // the chosen rate as a number
    // "Reconnect when the device returns" (Port/reconnect, on by default).
    bool reconnect() const;

    // Port/Port = portText(), Port/baudSel = baudIndex(), Port/reconnect = reconnect().
    void saveSelection();

signals:
    // A refresh of the port list no longer found the selected port.
    void onSendPortState();

public slots:
    // Refills the port list, keeping the selection when it is still there (or when it is a
    // typed path, which the system never lists); otherwise selects the first entry.
    void onPortAddedOrRemoved();

protected:
    void changeEvent(QEvent *event) override;

private:
    static QStringList systemPorts();
    QStringList listPorts() const;
    void fillPorts();
    void selectPort(const QString &port);

    Ui::PortDialog *ui;
    QSettings *m_settings;
    std::function<QStringList()> m_portLister;
    QString m_portName;
    int m_baudIndex = 0;
};

#endif // PORTSETTINGDLG_H
