#pragma once

#include "GgaForwarder.h"
#include "NtripProtocol.h"
#include "RtcmScanner.h"
#include "Wgs84.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QWidget>

class QComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QTcpSocket;
class SecretStore;
class SerialLink;

// Relays differential corrections from a TCP server or an NTRIP caster into the receiver, through
// the main port (written by the main window) or a second serial port, optionally saving them and
// reporting a position to the caster as GGA. Sub-window id 9.
//
// A caster that goes away is called again every 10 s until it answers, is refused, or Stop.
class DGNSSClientWdt : public QWidget
{
    Q_OBJECT
public:
    enum StreamState { Stopped, Connecting, Answering, Relaying, Reconnecting };
    static constexpr int RetryMs = 10000;
    static constexpr int ServerTimeoutMs = 5000;
    static constexpr int ShortHoldMs = 500;

    explicit DGNSSClientWdt(QSettings *settings, QWidget *parent = nullptr);
    ~DGNSSClientWdt() override;

    // True while the corrections go out through the main receiver port; the main window then
    // hands every received block to forwardReceiverGga.
    bool usesMainPort() const { return mainPortRoute; }
    void forwardReceiverGga(const QString &text);

    bool mainPortIsOpen() const { return mainPortOpen; }
    StreamState streamState() const { return state; }
    int reconnectAttempts() const { return attempts; }
    qint64 inputByteCount() const { return inputBytes; }
    qint64 outputByteCount() const { return outputBytes; }
    const RtcmScanner::Stats &health() const { return scanner.stats(); }

signals:
    void windowHided(int id);
    void sendCommand(QString cmd);
    void sendComState(bool isOpen);
    void sendCmdByte(int size);

public slots:
    void onSaveFileCheck();
    void onSaveFileButton();
    void onInOptButton();
    void onOutOptButton();
    void onInComboBox();
    void onStartButton();
    void onStopButtion();
    void onBuildNetConnect();
    void onStopNetConnect();
    void onReadNetBlock();
    void onTimerOut();
    void onSendTimerOut();
    void onServerTimerOut();
    void onGetComState(bool isOpen);
    void onGetSendCmdSize(int size);
    void onReadPortData(const QByteArray &bytes);
    void onNmeaComboChange();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildForm();
    void retranslate();
    void readSettings();
    void writeSettings();
    void relay(const QByteArray &block);
    void connectSocket();
    void lost(const QString &why);
    void refuse(const QString &reason);
    void scheduleReport(qint64 nowMs);
    void showState();
    void setRunning(bool running);

    QSettings *settings;
    SecretStore *secrets;

    // Form
    QGroupBox *groupBox;
    QComboBox *NmeaComboBox;
    QLineEdit *NMEACycleEdit, *LatEdit, *LonEdit, *HgtEdit;
    QLabel *label_10, *label_nmea, *label_cycle, *label_pos;
    QCheckBox *SaveFileCheck;
    QLineEdit *SaveFileEdit;
    QPushButton *SaveFileButton;
    QLabel *label, *label_2, *label_3, *label_4, *label_5, *label_7;
    QComboBox *InComboBox, *OutComboBox;
    QPushButton *InOptButton, *OutOptButton;
    QLabel *SendByteLabel, *RecByteLabel;
    QProgressBar *progressBar;
    QLabel *PortLabel;
    QLabel *StateLabel;
    QLabel *HealthLabel;
    QPushButton *StartButton, *StopButton, *CloseButton;

    // Configuration
    bool mainPortOpen = false;
    int inputType = 0;
    bool inputConfigured = false;
    QString host, mountPoint, user, password;
    int port = 0;
    int outputRoute = -1;
    bool outputConfigured = false;
    QString outPortName;
    int outBaudRate = 115200;
    bool mainPortRoute = false;
    bool saveToFile = false;
    QString saveFileName;
    int reportMode = 0;
    int reportCycleMs = 0;
    double latitude = 0, longitude = 0, height = 0;
    Wgs84::Geodetic reportGeodetic; // the report position, back from ECEF or as typed at 0,0,0

    // Run
    StreamState state = Stopped;
    int attempts = 0;
    qint64 inputBytes = 0, outputBytes = 0;
    bool requestSent = false;
    bool mainPortSkipped = false;
    bool saveFailed = false;
    QTcpSocket *socket;
    QTimer pollTimer, sendTimer, serverTimer, retryTimer;
    qint64 nextReportMs = 0;
    int pollTicks = 0;
    QFile saveFile;
    SerialLink *secondPort = nullptr;
    NtripAnswer answer;
    RtcmScanner scanner;
    GgaForwarder forwarder;
    QElapsedTimer clock;
    QElapsedTimer shortSince; // since when fewer than 10 bytes wait on the socket
};
