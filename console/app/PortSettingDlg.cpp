/*
 * Fills an editable port combo from a lister, the system's serial ports by default, and selects
 * the stored port and baud index from QSettings. It keeps that choice across refreshes. A stored
 * or typed name with a slash is a device path that no list holds, so it is kept as edit text
 * rather than replaced by the first entry. saveSelection writes port, baud index and reconnect
 * back under Port/; the constructor only reads them.
 */
#include "PortSettingDlg.h"

#include "ui_PortSettingDlg.h"

#include <QDebug>
#include <QEvent>
#include <QSerialPortInfo>
#include <QSettings>
#include <QSignalBlocker>

namespace
{

// A typed device path: the system never lists it, so a refresh must not take it away.
bool isDevicePath(const QString &port)
{
    return port.contains(QLatin1Char('/'));
}

} // namespace

PortSettingDlg::PortSettingDlg(QSettings *settings, QWidget *parent, std::function<QStringList()> portLister)
    : QDialog(parent), ui(new Ui::PortDialog), m_settings(settings), m_portLister(std::move(portLister))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    fillPorts();
    // Without settings the stored port is empty, so selectPort falls back to the first listed
    // port.
    const QString stored = m_settings ? m_settings->value(QStringLiteral("Port/Port")).toString() : QString();
    selectPort(stored);

    int baudSel = m_settings ? m_settings->value(QStringLiteral("Port/baudSel"), 0).toInt() : 0;
    // A stored index outside the combo's items, for example 5 with three rates, falls back to 0.
    if (baudSel < 0 || baudSel >= ui->BaudRateCombo->count())
        baudSel = 0;
    ui->BaudRateCombo->setCurrentIndex(baudSel);
    if (m_settings)
        ui->reconnectCheck->setChecked(m_settings->value(QStringLiteral("Port/reconnect"), true).toBool());

    m_portName = ui->PortNumCombo->currentText();
    m_baudIndex = baudSel;
    qDebug() << "Port setting:" << m_portName << "baud index:" << m_baudIndex;
}

PortSettingDlg::~PortSettingDlg()
{
    delete ui;
}

QStringList PortSettingDlg::baudRates()
{
    return {QStringLiteral("9600"), QStringLiteral("115200"), QStringLiteral("230400")};
}

int PortSettingDlg::baudIndexOf(int baudRate)
{
    return baudRates().indexOf(QString::number(baudRate));
}

QString PortSettingDlg::portText() const
{
    return ui->PortNumCombo->currentText().trimmed();
}

int PortSettingDlg::baudIndex() const
{
    return ui->BaudRateCombo->currentIndex();
}

int PortSettingDlg::baudRate() const
{
    return ui->BaudRateCombo->currentText().toInt();
}

bool PortSettingDlg::reconnect() const
{
    return ui->reconnectCheck->isChecked();
}

void PortSettingDlg::saveSelection()
{
    m_portName = portText();
    m_baudIndex = baudIndex();
    if (!m_settings)
        return;
    m_settings->setValue(QStringLiteral("Port/Port"), m_portName);
    m_settings->setValue(QStringLiteral("Port/baudSel"), m_baudIndex);
    m_settings->setValue(QStringLiteral("Port/reconnect"), reconnect());
}

void PortSettingDlg::onPortAddedOrRemoved()
{
    const QString selected = portText();
    // Blocks the combo's signals so that clearing and refilling it does not report the passing
    // selection changes.
    const QSignalBlocker blocker(ui->PortNumCombo);
    fillPorts();
    const int index = ui->PortNumCombo->findText(selected);
    if (index >= 0) {
        ui->PortNumCombo->setCurrentIndex(index);
    } else if (isDevicePath(selected)) {
        ui->PortNumCombo->setEditText(selected);
    } else {
        // The signal goes out before the selection moves to the first entry, or to none when the
        // list is empty.
        emit onSendPortState();
        ui->PortNumCombo->setCurrentIndex(ui->PortNumCombo->count() > 0 ? 0 : -1);
    }
}

QStringList PortSettingDlg::systemPorts()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        if (!info.portName().isEmpty())
            names << info.portName();
    }
    return names;
}

QStringList PortSettingDlg::listPorts() const
{
    QStringList names = m_portLister ? m_portLister() : systemPorts();
    // Empty names from a custom lister are dropped; systemPorts already skips them.
    names.removeAll(QString());
    return names;
}

void PortSettingDlg::fillPorts()
{
    ui->PortNumCombo->clear();
    ui->PortNumCombo->addItems(listPorts());
}

void PortSettingDlg::selectPort(const QString &port)
{
    // An empty port is never looked up; it falls through to the first entry when there is one.
    const int index = port.isEmpty() ? -1 : ui->PortNumCombo->findText(port);
    if (index >= 0)
        ui->PortNumCombo->setCurrentIndex(index);
    else if (isDevicePath(port))
        ui->PortNumCombo->setEditText(port);
    else if (ui->PortNumCombo->count() > 0)
        ui->PortNumCombo->setCurrentIndex(0);
}

void PortSettingDlg::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // retranslateUi renews the texts of the generated form when the application's language
    // changes.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
