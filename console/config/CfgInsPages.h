#pragma once

#include "CfgBaseWidget.h"

class QComboBox;

// Integrated navigation: mode and the sources of inertial, odometer and map data.
class CFGInsWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGInsWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    void retranslate() override;

private slots:
    void onModeCombo(QString str);
    void onImuTypeCombo(QString str);
    void onOdoTypeCombo(QString str);
    void onMapTypeCombo(QString str);

private:
    void rebuild(int changed, const QString &text);

    QComboBox *combos[4]; // ModeCombo, ImuTypeCombo, OdoTypeCombo, MapTypeCombo
};

// Installation angles of the sensor, or automatic installation.
class CFGRotatWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGRotatWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    void retranslate() override;

private slots:
    void onChangeAnglex(QString str);
    void onChangeAngley(QString str);
    void onChangeAnglez(QString str);
    void onAngleModeCombo(QString str);

private:
    void rebuild(int changed, const QString &modeText);

    QLineEdit *edits[3]; // AnglexEdit, AngleyEdit, AnglezEdit
    QComboBox *AngleModeCombo;
    QLabel *angleLabels[3];
    QLabel *modeLabel;
    QLabel *picture;
};

// Lever arms of the sensor and the antenna from the vehicle reference point, rear-axle length.
class CFGLarmWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGLarmWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    void retranslate() override;

private slots:
    void onChangeIMUx(QString str);
    void onChangeIMUy(QString str);
    void onChangeIMUz(QString str);
    void onChangeGNSSx(QString str);
    void onChangeGNSSy(QString str);
    void onChangeGNSSz(QString str);
    void onChangeWheelBase(QString str);

private:
    void rebuild(int changed);

    QLineEdit *edits[7];
    QLabel *descriptions[7];
    QLabel *headings[2];
};

// Which odometer signal level means forward.
class CFGOdofwdWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGOdofwdWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    void retranslate() override;

private slots:
    void onFWDTypeCombo(QString str);

private:
    QComboBox *FWDCombo;
    QLabel *levelLabel;
};
