#ifndef BVAPP_H
#define BVAPP_H

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QTimer>

class QAction;
class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QSettings;
class QSlider;
class QToolBar;
class QTranslator;

class ConfigurationView;
class CustomCommand;
class CEPDialog;
class EvaluationReportDialog;
class ReplaySession;
class DGNSSClientWdt;
class DebugInfoView;
class DeviceMonitor;
class ExternalProcess;
class MessagesView;
class OutputView;
class PortSettingDlg;
class ReconnectWatch;
class RecordingSession;
class RecTraView;
class SatCN0View;
class SatDisView;
class SerialLink;
class TTFFMeter;
class TextRouter;
class TrackView;

// The console's main window: owns the settings, the serial link, the text routing with both
// decoders, and one instance of every monitoring and tool window, each in its own sub-window of
// mdiArea. Sub-window ids: 0 sky, 1 NMEA text, 2 channel info, 3 map, 4 C/N0, 5 messages,
// 6 scatter, 7 configuration, 9 corrections client, 10 TTFF meter (8 is unused).
class bvApp : public QMainWindow
{
    Q_OBJECT
public:
    enum WindowId {
        SatDisId = 0,
        OutputId = 1,
        DebugInfoId = 2,
        TrackId = 3,
        SatCN0Id = 4,
        MessagesId = 5,
        RecTraId = 6,
        ConfigId = 7,
        DGNSSId = 9,
        TTFFId = 10,
        WindowSlots = 11
    };

    explicit bvApp(QWidget *parent = nullptr);
    ~bvApp() override;

    // Connects as an accepted port dialog would: opens the port, stores Port/Port and
    // Port/baudSel, refreshes the status bar. port is a port name or a device path; baud one of
    // 9600, 115200, 230400. False (with the warning box) when the port cannot be opened.
    bool connectTo(const QString &port, int baud);
    bool isConnected() const { return connected; }

    // Hands one NUL-terminated block of translated text to the routing (views, decoders).
    void dispatchText(const char *text);

    // "run time" followed by hh:mm:ss; hours are not wrapped at 24.
    static QString runTimeText(qint64 elapsedSeconds);
    // Default place of a sub-window in a viewport of the given size (integer arithmetic).
    static QRect defaultGeometry(int windowId, const QSize &viewport);
    // The reset sentence stored in "/customcmd.ini" for type 0 hot, 1 warm, 2 cold, or its default.
    static QString resetSentence(int type);

    // Starts recording as an accepted recording dialog does (mode 0 one file, 1 every `limit`
    // epochs, 2 every `limit` MiB); false after its warning.
    bool startRecording(const QString &path, int mode, qint64 limit);
    bool isRecording() const;
    // Loads a log for replay as the Load Data file dialog does once a file is chosen.
    bool loadLog(const QString &path);
    // Jumps to epoch n (1 .. the number of epochs) as the slider does; false after a warning.
    bool goToEpoch(qint64 n);
    qint64 replayEpoch() const;
    qint64 replayEpochs() const;
    int replayState() const;
    // Interval of the running replay timer, 0 when it is stopped.
    int replayInterval() const;

    QSettings *settings() const { return appSettings; }
    QMdiArea *area() const { return mdiArea; }
    QMdiSubWindow *subWindow(int windowId) const;
    QAction *windowAction(int windowId) const;
    // Status-bar field 1 to 9.
    QLabel *statusField(int number) const;
    SerialLink *link() const { return serialLink; }
    TextRouter *router() const { return textRouter; }

signals:
    void portStateChanged(bool isOpen);

private slots:
    void connectPort();
    void saveFile();
    void clearLanguageSet();
    void customCommand();
    void onCEPDialog();
    void onEvaluationReport();
    void onOutputView();
    void onSatDisView();
    void onDebugInfoView();
    void onTrackView();
    void onSatCN0View();
    void onMessagesView();
    void onConfigView();
    void onRecTraView();
    void onTTFF();
    void onBuildConnectTTFF(bool isConnect);
    void sendCommand();
    void onReadData();
    void about();
    void onSubWindowClosed(int windowID);
    void onLoadData();
    void onTimer();
    void onPlay();
    void onPause();
    void onFastForward();
    void onFastBackward();
    void onResetPlay();
    void onGoToEpoch();
    void onSerialPortRequest(QString string);
    void onXModem();
    void onGEPlugins();
    void onResetLayout();
    void onForceReadTimer();
    void onTimeUpdate();
    void onPlaySliderPressed();
    void onPlaySliderReleased();
    void onDGNSSView();
    void onColdReset();
    void onHotReset();
    void onWarmReset();
    void onChangeLanguage(int type);

    void onBlockRead(const QByteArray &bytes);
    void onRawText(const QByteArray &block);
    void onDebugEpoch();
    void onDeviceLost(const QString &reason);
    void onDeviceReturned(const QString &path);
    void onReconnectWaitEnded();
    void onPortsChanged();
    void recordingFailed(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct WindowSlot {
        QWidget *widget = nullptr;
        QMdiSubWindow *sub = nullptr;
        QAction *action = nullptr;
        const char *title = nullptr; // untranslated, context "bvAppClass"
        const char *group = nullptr; // settings group of its geometry
        const char *icon = nullptr;
        bool placed = false; // its first showing (or a layout reset) gave it its geometry
    };

    void createActions();
    void createMenusAndToolBar();
    void createWindows();
    void createStatusBar();
    void retranslateUi();
    QAction *action(const char *objectName) const;

    void toggleWindow(int windowId);
    void showWindow(int windowId);
    // The table's title in the current language; the configuration and messages views add
    // " - " and their chosen entry.
    QString subWindowTitle(int windowId) const;
    void placeWindow(int windowId);
    void saveWindowGeometry(int windowId);
    void setConfigConnected(bool on);

    bool openSerialPort();
    void closeSerialPort();
    void setConnectActionState(bool open);
    void setReplayActionsEnabled(bool enabled);
    void sendResetCommand(int type);
    void stopRecording();
    void setSaveActionState(bool recordingOn);
    // A warning box shown once the current event (the data path, a disconnection) is done.
    void warnLater(const QString &title, const QString &text);
    void applyControl(int controlAction);
    void stopReplay();
    // What the replay session asks to show.
    void clearReplayViews();
    void announceReplayEpoch();
    void showReplayControls();
    void replayReadFailed(const QString &title, const QString &text);
    void refreshStatusBar();

    // Loads and installs the built-in Chinese translation and Qt's own; logs whether it loaded.
    void loadChineseTranslation();

    // Language: 0 Chinese, 1 English, 2 ask at the next start (Language/type).
    QTranslator *translator = nullptr;
    QTranslator *qtTranslator = nullptr;
    int language = 2;
    QString translationPath = QStringLiteral(":/language/nivaro_zh.qm");

    QSettings *appSettings = nullptr;
    QMdiArea *mdiArea = nullptr;

    SatDisView *satDisView = nullptr;
    OutputView *outputView = nullptr;
    DebugInfoView *debugInfoView = nullptr;
    TrackView *trackView = nullptr;
    SatCN0View *satCN0View = nullptr;
    MessagesView *messagesView = nullptr;
    RecTraView *recTraView = nullptr;
    ConfigurationView *configurationView = nullptr;
    CustomCommand *customCommandDialog = nullptr; // created on first use, no parent
    DGNSSClientWdt *dgnssClient = nullptr;
    CEPDialog *cepDialog = nullptr;
    EvaluationReportDialog *reportDialog = nullptr;
    TTFFMeter *ttffMeter = nullptr;
    WindowSlot windows[WindowSlots];

    QToolBar *mainToolBar = nullptr;
    QToolBar *playToolBar = nullptr;
    QSlider *playSlider = nullptr;
    bool sliderPressed = false;
    QLabel *statusLabels[9] = {};
    bool statusBarRefreshed = false; // the initial texts were replaced by refreshStatusBar

    // Replay and recording state shown in the status bar.
    int runMode = 0; // 0 idle, 1 realtime, 2 replay
    RecordingSession *recording = nullptr;
    ReplaySession *replay = nullptr;

    TextRouter *textRouter = nullptr;
    SerialLink *serialLink = nullptr;
    DeviceMonitor *deviceMonitor = nullptr;
    // After a lost device, waits for it to come back (Port/reconnect).
    ReconnectWatch *reconnectWatch = nullptr;
    PortSettingDlg *portDialog = nullptr;
    QString portName;
    int baudRate = 115200;
    bool connected = false;
    bool configConnected = false;
    bool ttffConnected = false;

    // The last program started from the Advanced menu; terminated when the window closes.
    ExternalProcess *externalProcess = nullptr;

    QTimer readTimer;
    QTimer clockTimer;
    QElapsedTimer startTime;
};

#endif // BVAPP_H
