/*
 * Lets the user choose where the corrections client sends its output: the receiver's main port or
 * another serial port with a baud rate. The constructor builds the form, lists the serial ports
 * and restores the last choice from the "SerialOptPara" settings group. OK writes the choice back
 * and accepts, while Cancel leaves the settings untouched. The caller reads useNewPort, portName
 * and baudRate after the dialog closes.
 */
#include "SerialOptDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSettings>
#include <QVBoxLayout>

SerialOptDialog::SerialOptDialog(QSettings *settings, QWidget *parent) : QDialog(parent), settings(settings)
{
    setObjectName("SerialOptDialog");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Serial port setting"));
    resize(338, 195);

    MainPortRadioBtn = new QRadioButton(tr("Use the main interface serial port"), this);
    MainPortRadioBtn->setObjectName("MainPortRadioBtn");
    NewPortRadioBtn = new QRadioButton(tr("Use other serial ports"), this);
    NewPortRadioBtn->setObjectName("NewPortRadioBtn");
    PortGroupBox = new QGroupBox(tr("Serial Port Setting"), this);
    PortGroupBox->setObjectName("PortGroupBox");
    PortComboBox = new QComboBox(PortGroupBox);
    PortComboBox->setObjectName("PortComboBox");
    // Pseudo-terminals and some adapters are not listed: a device path may be typed.
    PortComboBox->setEditable(true);
    BaudComboBox = new QComboBox(PortGroupBox);
    BaudComboBox->setObjectName("BaudComboBox");
    BaudComboBox->addItems({"9600", "115200", "230400"});
    auto *form = new QFormLayout(PortGroupBox);
    form->addRow(tr("Serial Port Number"), PortComboBox);
    form->addRow(tr("Raud Rate"), BaudComboBox);
    auto *ok = new QPushButton(tr("OK"), this);
    ok->setObjectName("OkButton");
    ok->setDefault(true);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName("CancelButton");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MainPortRadioBtn);
    layout->addWidget(NewPortRadioBtn);
    layout->addWidget(PortGroupBox);
    layout->addLayout(buttons);

    // The ports are listed before the settings are read, so a saved name can be matched against an
    // existing item.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (!info.portName().isEmpty())
            PortComboBox->addItem(info.portName());
    settings->beginGroup("SerialOptPara");
    const bool newPort = settings->value("bUseNewPort", true).toBool();
    const QString name = settings->value("PortName", QString()).toString();
    // The baud rate is stored as an index into BaudComboBox, not as a number. The default index 5
    // lies past the three items.
    const int baud = settings->value("iBaudRate", 5).toInt();
    settings->endGroup();
    (newPort ? NewPortRadioBtn : MainPortRadioBtn)->setChecked(true);
    // A saved name that is not currently listed is put back as edit text only when it starts with
    // '/', that is, when it is a typed device path.
    const int at = PortComboBox->findText(name, Qt::MatchExactly);
    if (at >= 0)
        PortComboBox->setCurrentIndex(at);
    else if (!name.isEmpty() && name.startsWith('/'))
        PortComboBox->setEditText(name);
    // An index outside 0..2 clears the selection. The text is then empty, so baudRate returns
    // 115200 (for example, with nothing saved the index is 5, giving -1, then "", then 115200).
    BaudComboBox->setCurrentIndex(baud >= 0 && baud < BaudComboBox->count() ? baud : -1);
    // Called once by hand because the toggled connection is made only afterwards, so the group box
    // already matches the restored radio button.
    onUsePortRadio();

    connect(MainPortRadioBtn, &QRadioButton::toggled, this, &SerialOptDialog::onUsePortRadio);
    connect(ok, &QPushButton::clicked, this, &SerialOptDialog::onOkButton);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool SerialOptDialog::useNewPort() const
{
    return NewPortRadioBtn->isChecked();
}

QString SerialOptDialog::portName() const
{
    return PortComboBox->currentText();
}

int SerialOptDialog::baudRate() const
{
    bool ok = false;
    const int baud = BaudComboBox->currentText().toInt(&ok);
    // "230400" gives 230400. Empty or non-numeric edit text gives 115200.
    return ok ? baud : 115200;
}

void SerialOptDialog::onUsePortRadio()
{
    PortGroupBox->setEnabled(NewPortRadioBtn->isChecked());
}

void SerialOptDialog::onOkButton()
{
    settings->beginGroup("SerialOptPara");
    settings->setValue("bUseNewPort", useNewPort());
    settings->setValue("PortName", portName());
    // The index is stored, matching how the constructor reads "iBaudRate" back.
    settings->setValue("iBaudRate", BaudComboBox->currentIndex());
    settings->endGroup();
    accept();
}
