#ifndef SERIALOPTDIALOG_H
#define SERIALOPTDIALOG_H

#include <QDialog>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QSettings;

// Output stream settings of the corrections client: the receiver's main port or a second serial
// port with its baud rate. Settings group "SerialOptPara".
class SerialOptDialog : public QDialog
{
    Q_OBJECT
public:
    SerialOptDialog(QSettings *settings, QWidget *parent = nullptr);

    bool useNewPort() const;
    QString portName() const;
    int baudRate() const; // 115200 when the baud text is not a number

public slots:
    void onUsePortRadio();
    void onOkButton();

private:
    QSettings *settings;
    QRadioButton *MainPortRadioBtn;
    QRadioButton *NewPortRadioBtn;
    QGroupBox *PortGroupBox;
    QComboBox *PortComboBox;
    QComboBox *BaudComboBox;
};

#endif // SERIALOPTDIALOG_H
