/*
 * Declares the receiver configuration pages for satellite systems, measurement and navigation
 * rates, saving, clearing, restarting and single answer lines, all built on CfgBaseWidget from a
 * parent, an item text and the command tree. CFGSysWidget and CFGnavWidget read settings back and
 * write them, so they override onPollCurMsg, fillControls and onSendCfgMsg. The save, clear and
 * reset pages override onSendCfgMsg only. CfgLinePage overrides onPollCurMsg only, and its two
 * subclasses add nothing but retranslate. Every class here except CfgLinePage overrides
 * retranslate.
 */
#pragma once

#include "CfgBaseWidget.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

// Satellite systems used.
class CFGSysWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGSysWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    // Each slot takes the new checked state of the box in checks that it is named after.
    void onGpsCheck(bool isCheck);
    void onBd2Check(bool isCheck);
    void onGloCheck(bool isCheck);
    void onGalCheck(bool isCheck);
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    // These override hooks of CfgBaseWidget, so the base class decides when they are called.
    bool fillControls(const QStringList &fields) override;
    void retranslate() override;

private:
    void rebuild();

    QCheckBox *checks[4]; // GPSCheck, BD2Check, GLOCheck, GALCheck
    QLabel *headings[2];
};

// Measurement and positioning periods, atmospheric corrections.
class CFGnavWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGnavWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    // The rate slots receive the chosen combo text rather than an index.
    void onMeasRateCombo(QString str);
    void onNavRateCombo(QString str);
    void onIonoCheck(bool isCheck);
    void onTropoCheck(bool isCheck);
    void onPollCurMsg() override;
    void onSendCfgMsg() override;

protected:
    bool fillControls(const QStringList &fields) override;
    void retranslate() override;

private:
    void rebuild(const QString &meas, const QString &nav);

    QComboBox *MeasRateCombo;
    QComboBox *NavRateCombo;
    QCheckBox *IonoCheck;
    QCheckBox *TropoCheck;
    QGroupBox *correctionsGroup;
    QLabel *measLabel;
    QLabel *navLabel;
};

// Stores the current configuration in the receiver.
class CFGSaveWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGSaveWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onSendCfgMsg() override;

protected:
    void retranslate() override;
};

// Clears the current configuration.
class CFGClearWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    CFGClearWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    void onSendCfgMsg() override;

protected:
    void retranslate() override;
};

// Restarts the receiver hot, warm or cold.
class ResetWidget : public CfgBaseWidget
{
    Q_OBJECT
public:
    ResetWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

public slots:
    // Each slot receives the toggled state of its own radio button.
    void onHotStartRadio(bool isCheck);
    void onWarmStartRadio(bool isCheck);
    void onColdStartRadio(bool isCheck);
    void onSendCfgMsg() override;

protected:
    void retranslate() override;

private:
    QGroupBox *modesGroup;
    QRadioButton *HotStartRadio;
    QRadioButton *WarmStartRadio;
    QRadioButton *ColdStartRadio;
};

// Shows one whole answer line: product information or antenna status.
class CfgLinePage : public CfgBaseWidget
{
    Q_OBJECT
public:
    // The last three arguments are taken only here; no member of this class keeps them.
    CfgLinePage(QWidget *parent, const QString &itemText, QTreeWidget *tree, const char *keyword,
                const char *lineName, bool withNote);

public slots:
    void onPollCurMsg() override;

protected:
    // These are protected so that the subclasses' retranslate can set their texts.
    QLabel *lineLabel;
    QLineEdit *answerLine;
};

class PDTInfoWidget : public CfgLinePage
{
    Q_OBJECT
public:
    PDTInfoWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

protected:
    void retranslate() override;
};

class AntstatWidget : public CfgLinePage
{
    Q_OBJECT
public:
    AntstatWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree);

protected:
    void retranslate() override;
};
