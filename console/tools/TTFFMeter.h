#pragma once

#include <QDialog>

class CampaignClock;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSettings;
class QTableWidget;
class QTimer;
class RXNAgnss;
class SecretStore;
class SerialLink;
class TTFFCampaign;

// Time-to-first-fix test tool. Sub-window id 10. The series itself runs in TTFFCampaign; this
// window holds the form, the second serial port and the assistance client, and shows progress.
// While a test waits for fixes it asks the main window for the decoder's NMEAMessageReceived
// through sendBuildConnect.
class TTFFMeter : public QDialog
{
    Q_OBJECT
public:
    explicit TTFFMeter(QSettings *settings, QWidget *parent = nullptr);
    ~TTFFMeter() override;

    bool mainPortIsOpen() const { return mainPortOpen; }
    // Refills the port list, keeping the name shown when it is still there.
    void refreshPortList();
    TTFFCampaign *campaign() const { return series; }
    RXNAgnss *assistanceClient() const { return client; }

signals:
    void sendComState(bool isOpen);
    void sendCommand(QString cmd);
    void sendBuildConnect(bool isConnect);
    void windowHided(int id);

public slots:
    void onTestModeRadio();
    void onRefPosRadio();
    void onResetTypeCombo();
    void onGetMainComState(bool isOpen);
    void onChooseSaveScriptPathButton();
    void onStartTestButton();
    void onTransitPortRadio();
    void onNMEAReceived();
    void onConnectNewPort();
    void onRTCMReady(QByteArray data);
    void onRXNStateUpdate(int state);
    void onGetEph();
    void onExportButton();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Escape would only hide the dialog inside its sub-window, leaving an empty frame.
    void reject() override;

private:
    void buildForm();
    void retranslateUi();
    void restoreSettings();
    void saveSettings();
    void warn(const QString &title, const QString &text);
    int systemMask() const;
    void setRunning(bool running);
    void refreshPhaseLine();
    void showAgnssState();
    void refreshStatistics();
    void releaseOtherPort();
    void applyClient();

    QSettings *settings;
    bool mainPortOpen = false;
    CampaignClock *clock;
    TTFFCampaign *series;
    RXNAgnss *client;
    SecretStore *secrets;
    SerialLink *otherPort; // the second port, open while connected
    QTimer *phaseTimer;

    QGroupBox *ParaGroupBox, *TestModeGroupBox, *AssitGroupBox, *PortGroupBox, *NetGroupBox, *RefPosGroupBox,
        *groupBox_4;
    QComboBox *ResetTypeCombo, *PortComboBox, *BaudComboBox;
    QLineEdit *CmdEdit, *TestNumEdit, *PerTestTimeEdit, *IPAddressEdit, *ModelIDEdit, *DeviceIDEdit,
        *UserNameEdit, *PasswordEdit, *ExtractTimeEdit, *RefLonEdit, *RefLatEdit, *CurTestStatueEdit,
        *MeanTTFFEdit, *ScriptFilePathEdit;
    QRadioButton *SelfRadioBtn, *AssitRadioBtn, *NewPortRadioBtn, *MainPortRadioBtn, *MeanRadioBtn,
        *FixRadioBtn;
    QCheckBox *AgnssGPSCheck, *AgnssQZSCheck, *AgnssBDSCheck, *AgnssGLOCheck, *AgnssGALCheck;
    QPushButton *ConnectButton, *GetEph, *SaveScriptPathButton, *StartTestButton, *ExportButton;
    QLabel *AGNSSInfo, *PhaseLabel, *StatsLabel;
    int agnssState = 0; // the assistance service's last state, shown in AGNSSInfo
    QLabel *resetModeLabel, *testNumLabel, *perTestLabel, *urlLabel, *modelLabel, *deviceLabel, *userLabel,
        *passwordLabel, *extractLabel, *lonLabel, *latLabel, *statusLabel, *meanLabel;
    QProgressBar *ProgressBar;
    QTableWidget *ResultTableWidget;
    QString parentScriptFilePath;
};
