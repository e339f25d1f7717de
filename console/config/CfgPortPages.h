/*
 * Declares the serial port, message output and NMEA pages, each a CfgBaseWidget that overrides the
 * query and send slots and retranslate. The port and message pages also override fillControls to
 * load an answer's fields into their controls.
 */
#pragma once

#include "CfgBaseWidget.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// Serial port page: baud rate and the protocols accepted and emitted on a port.
class CFGPrtWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGPrtWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void portString(QString str);
    void baudRateString(QString str);
    void onInputBrevant(bool isCheck);
    void onInputRtcm23(bool isCheck);
    void onInputRtcm32(bool isCheck);
    void onInputMap(bool isCheck);
    void onOutputBrevant(bool isCheck);
    void onOutputNMEA(bool isCheck);
    void onOutputReserve(bool isCheck);
    void onOutputDebug(bool isCheck);
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    bool fillControls(const QStringList &fields) override;
    void retranslate() override;

private:
    int inputMask() const;
    int outputMask() const;
    void rebuild(int change, const QString &port, const QString &baud);

    QComboBox *PortCombo;
    QComboBox *BaudRateCombo;
    QGroupBox *inputGroup;
    QGroupBox *outputGroup;
    QLabel *portLabel;
    QLabel *baudLabel;
    // These arrays are indexed in the same order as inputBits and outputBits in the source, so any
    // change of order has to be made in both places.
    QCheckBox *inputChecks[4];
    QCheckBox *outputChecks[4];
    // The port value written into the sentence: empty for the current-port item, otherwise the
    // item's last character. Only portString sets it.
    QString portField;
};

// Message output page: one message (or a whole class) on or off, and its rate.
class CFGMsgWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGMsgWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    bool fillControls(const QStringList &fields) override;
    void retranslate() override;

private slots:
    // A class change reloads the ID and rate lists before rebuilding, while ID and rate changes
    // only rebuild.
    void onMsgClassCombo(int index);
    void onMsgIDCombo(int index);
    void onRateCombo(int index);

private:
    int messageClass() const;
    int messageIndex() const; // -1 for the empty item (all messages)
    void rebuild();

    QComboBox *MsgClassCombo;
    QComboBox *MsgIDCombo;
    QComboBox *RateCombo;
    QLabel *labels[3];
};

// NMEA page: NMEA version and, on inertial products, the 5 Hz output.
class CFGNmeaWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGNmeaWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

    // Mirrors the product radios, is written by their slots, and decides whether the 5 Hz value
    // follows the version in the sentence.
    bool isInsProduct = false;

public slots:
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    void retranslate() override;

private slots:
    void onINSProductRadio(bool isCheck);
    void onOtherProductRadio(bool isCheck);
    void onNmeaVerCombo(QString str);
    void onInsNmeaOpenCombo(QString str);

private:
    QGroupBox *productGroup;
    QRadioButton *INSProductRadio;
    QRadioButton *OtherProductRadio;
    QComboBox *NmeaVerCombo;
    QComboBox *InsNmeaOpenCombo;
    QLabel *versionLabel;
    QLabel *rateLabel;
};
