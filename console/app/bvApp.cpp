/*
 * Runs the console's main window. It builds actions, menus, toolbars, ten MDI sub-windows and a
 * nine-field status bar from tables, then wires the data paths between them. Received bytes go
 * from SerialLink through onBlockRead to TextRouter, which feeds the views through
 * rawTextReceived, debugEpochReceived and the NMEA decoder's signal; commands from the views
 * return through onSerialPortRequest. runMode (0 idle, 1 real time, 2 replay) and the connected
 * flag are the shared state most handlers test, and refreshStatusBar publishes runMode to the
 * global ::runMode. A lost device is handed to ReconnectWatch, and a loaded log is replayed by
 * ReplaySession through the same views.
 */
#include "bvApp.h"

#include "AboutDialog.h"
#include "AppInfo.h"
#include "DeviceMonitor.h"
#include "ExternalProcess.h"
#include "GoToEpochDialog.h"
#include "LanguageDialog.h"
#include "LoadingFileDlg.h"
#include "MachineId.h"
#include "PortSettingDlg.h"
#include "ReconnectWatch.h"
#include "RecordingSession.h"
#include "ReplayControls.h"
#include "ReplaySession.h"
#include "SaveDataDlg.h"
#include "SerialLink.h"
#include "SettingsCheck.h"

#include "CEPDialog.h"
#include "EvaluationReportDialog.h"
#include "ConfigurationView.h"
#include "CustomCommand.h"
#include "DGNSSClientWdt.h"
#include "DebugInfoView.h"
#include "MessagesView.h"
#include "OutputView.h"
#include "RecTraView.h"
#include "SatCN0View.h"
#include "SatDisView.h"
#include "TTFFMeter.h"
#include "TrackView.h"

#include "ReceiverState.h"
#include "TextRouter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>

namespace
{

// Must equal the QT_TRANSLATE_NOOP context "bvAppClass" used in the tables, so the strings marked
// there are found when translated at run time.
const char *const uiContext = "bvAppClass";

QString uiText(const char *text)
{
    return QCoreApplication::translate(uiContext, text);
}

// Bit flags combined per action row; DGNSS's Checkable | ToolTipText gives 5.
enum ActionFlag { Checkable = 1, Disabled = 2, ToolTipText = 4 };

// Takes a status field's place in the bar. A field whose text changes every second would
// otherwise have the whole bar laid out again each time; here only the field repaints. The bar
// still sizes it by its current text whenever it lays itself out.
class StatusFieldHolder : public QWidget
{
public:
    // The label becomes the holder's child and the holder takes its minimum size. The bar lays out
    // the holder, and only resizeEvent moves the label inside it.
    StatusFieldHolder(QLabel *field, QWidget *parent) : QWidget(parent), m_field(field)
    {
        field->setParent(this);
        setMinimumSize(field->minimumSize());
    }
    QSize sizeHint() const override { return m_field->sizeHint(); }
    QSize minimumSizeHint() const override { return m_field->minimumSizeHint(); }

protected:
    // The label fills the holder exactly, so a text change repaints only this area.
    void resizeEvent(QResizeEvent *) override { m_field->setGeometry(rect()); }

private:
    QLabel *m_field;
};

// A sub-window whose title is the main window's alone. QMdiSubWindow would take its widget's own
// title (a class name, a page keyword, an older language) whenever that changes.
class ViewSubWindow : public QMdiSubWindow
{
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    // Returning false without calling the base filter lets the widget handle its own event, while
    // the sub-window never copies the widget's new title.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::WindowTitleChange && object == widget())
            return false;
        return QMdiSubWindow::eventFilter(object, event);
    }
};

} // namespace

// The icons live in the static library; referencing them keeps the linker from dropping them.
static void initResources()
{
    // The argument is the base name of each resource collection file in the library.
    Q_INIT_RESOURCE(nivaro);
    Q_INIT_RESOURCE(language);
}

// Order matters. The watch exists before the actions because retranslateUi asks it. The language
// is settled before createWindows. The views exist before the signal connections below.
bvApp::bvApp(QWidget *parent) : QMainWindow(parent)
{
    initResources();
    translator = new QTranslator(this);
    qtTranslator = new QTranslator(this);
    // Created before createActions, because retranslateUi, which runs from there, asks it whether
    // a wait is in progress.
    reconnectWatch = new ReconnectWatch(this);

    setObjectName("bvAppClass");
    resize(1117, 454);
    setWindowIcon(QIcon(":/images/NivaroIcon.png"));
    setAttribute(Qt::WA_DeleteOnClose);

    createActions();
    createMenusAndToolBar();

    // Needed before createWindows, which hands it to the DGNSS client and the TTFF meter.
    appSettings = new QSettings(mainSettingsFilePath(), QSettings::IniFormat, this);

    // Chosen before the windows are built: some of Qt's own texts (the tab bars' scroll buttons)
    // are taken once, when a widget is made.
    const bool reset = checkSettings(*appSettings);
    const QString storedLanguage = appSettings->value("Language/type").toString();
    // Any stored value other than "0" or "1" asks again, for example a missing key or the 2 left
    // by clearLanguageSet. A reset by checkSettings also asks again.
    if (reset || (storedLanguage != "0" && storedLanguage != "1")) {
        // Asked without waiting; the window stays English until the answer. Unanswered or
        // cancelled, the next start is Chinese.
        language = 0;
        auto *dialog = new LanguageDialog(this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &LanguageDialog::settingOK, this, &bvApp::onChangeLanguage);
        dialog->show();
    } else if (storedLanguage == "1") {
        language = 1;
    } else {
        language = 0;
        // Stored "0" means Chinese, and its translator is installed before any view exists.
        loadChineseTranslation();
    }

    createWindows();

    // Built after createWindows. retranslateUi ran earlier without it, which is why it checks
    // playToolBar for null.
    playToolBar = new QToolBar(uiText(QT_TRANSLATE_NOOP("bvAppClass", "Play")), this);
    playToolBar->setObjectName("playToolBar");
    playSlider = new QSlider(Qt::Horizontal, playToolBar);
    playSlider->setObjectName("playSlider");
    playToolBar->addWidget(playSlider);
    addToolBar(Qt::BottomToolBarArea, playToolBar);
    playToolBar->hide();

    createStatusBar();

    textRouter = new TextRouter(this);
    recording = new RecordingSession(*textRouter, this);
    connect(recording, &RecordingSession::failed, this, &bvApp::recordingFailed);
    // Replay uses the router's own decoders, so replayed epochs reach the same views that live
    // data does.
    replay = new ReplaySession(EpochIndex, textRouter->nmeaDecoder, textRouter->debugDecoder, this);
    // Text handed over through epochText goes straight to the message and scatter views, not
    // through onRawText. The NMEA view, the configuration view and DGNSS forwarding therefore do
    // not see it; forwardText feeds the NMEA view.
    replay->window().epochText = [this](const QByteArray &text) {
        messagesView->feedData(text.constData());
        recTraView->feedData(text.constData());
    };
    replay->window().forwardText = [this](const QByteArray &text) {
        outputView->appendText(QString::fromLatin1(text));
    };
    // Each due replay step calls onTimer, which advances the replay by one step.
    connect(replay, &ReplaySession::stepDue, this, &bvApp::onTimer);
    connect(replay, &ReplaySession::cleared, this, &bvApp::clearReplayViews);
    connect(replay, &ReplaySession::epochShown, this, &bvApp::announceReplayEpoch);
    connect(replay, &ReplaySession::rewound, this, &bvApp::refreshStatusBar);
    connect(replay, &ReplaySession::controlsChanged, this, &bvApp::showReplayControls);
    connect(replay, &ReplaySession::readFailed, this, &bvApp::replayReadFailed);
    serialLink = new SerialLink(this);
    deviceMonitor = new DeviceMonitor(this);
    // Created without a parent, so the destructor deletes it.
    externalProcess = new ExternalProcess(QCoreApplication::applicationDirPath());

    connect(outputView, &OutputView::sendCmdRequest, this, &bvApp::onSerialPortRequest);
    connect(messagesView, &MessagesView::sendCmdRequest, this, &bvApp::onSerialPortRequest);
    connect(dgnssClient, &DGNSSClientWdt::sendCommand, this, &bvApp::onSerialPortRequest);
    connect(ttffMeter, &TTFFMeter::sendCommand, this, &bvApp::onSerialPortRequest);
    connect(ttffMeter, &TTFFMeter::sendBuildConnect, this, &bvApp::onBuildConnectTTFF);
    connect(outputView, &OutputView::windowHided, this, &bvApp::onSubWindowClosed);
    connect(satDisView, &SatDisView::windowHided, this, &bvApp::onSubWindowClosed);
    connect(debugInfoView, &DebugInfoView::windowHided, this, &bvApp::onSubWindowClosed);
    connect(trackView, &TrackView::windowHided, this, &bvApp::onSubWindowClosed);
    connect(satCN0View, &SatCN0View::windowHided, this, &bvApp::onSubWindowClosed);
    connect(messagesView, &MessagesView::windowHided, this, &bvApp::onSubWindowClosed);
    connect(recTraView, &RecTraView::windowHided, this, &bvApp::onSubWindowClosed);
    connect(configurationView, &ConfigurationView::windowHided, this, &bvApp::onSubWindowClosed);
    // The sub-window shows the chosen page or table in its title; the views retitle themselves
    // when the choice (or the language) changes.
    for (int id : {ConfigId, MessagesId}) {
        // Only these two views put a current entry into their title (see subWindowTitle). The
        // lambda rebuilds the whole title rather than copying the widget's own, which
        // ViewSubWindow ignores.
        connect(windows[id].widget, &QWidget::windowTitleChanged, this,
                [this, id] { windows[id].sub->setWindowTitle(subWindowTitle(id)); });
    }
    connect(dgnssClient, &DGNSSClientWdt::windowHided, this, &bvApp::onSubWindowClosed);
    connect(ttffMeter, &TTFFMeter::windowHided, this, &bvApp::onSubWindowClosed);

    CNemaDecoder *nmea = &textRouter->nmeaDecoder;
    // Each decoded NMEA message refreshes these three views. The TTFF meter is connected only
    // through onBuildConnectTTFF.
    connect(nmea, &CNemaDecoder::NMEAMessageReceived, satDisView, &SatDisView::updateView);
    connect(nmea, &CNemaDecoder::NMEAMessageReceived, trackView, &TrackView::showValue);
    connect(nmea, &CNemaDecoder::NMEAMessageReceived, satCN0View, &SatCN0View::updateView);
    connect(textRouter, &TextRouter::rawTextReceived, this, &bvApp::onRawText);
    connect(textRouter, &TextRouter::debugEpochReceived, this, &bvApp::onDebugEpoch);

    connect(playSlider, &QSlider::sliderPressed, this, &bvApp::onPlaySliderPressed);
    connect(playSlider, &QSlider::sliderReleased, this, &bvApp::onPlaySliderReleased);

    connect(serialLink, &SerialLink::blockRead, this, &bvApp::onBlockRead);
    connect(serialLink, &SerialLink::deviceLost, this, &bvApp::onDeviceLost);
    connect(deviceMonitor, &DeviceMonitor::portsChanged, this, &bvApp::onPortsChanged);
    // Both the window and the watch hear each device change: the window refreshes port lists, and
    // the watch looks for a lost device.
    connect(deviceMonitor, &DeviceMonitor::portsChanged, reconnectWatch, &ReconnectWatch::onPortsChanged);
    connect(reconnectWatch, &ReconnectWatch::deviceReturned, this, &bvApp::onDeviceReturned);
    connect(reconnectWatch, &ReconnectWatch::waitEnded, this, &bvApp::onReconnectWaitEnded);

    // The read timer runs only while received bytes wait for it, so an idle console sleeps.
    readTimer.setInterval(100);
    // Single shot, and started by readDeferred only when it is not already running, so at most one
    // tick is pending at a time.
    readTimer.setSingleShot(true);
    connect(&readTimer, &QTimer::timeout, this, &bvApp::onForceReadTimer);
    connect(serialLink, &SerialLink::readDeferred, this, [this] {
        if (!readTimer.isActive())
            readTimer.start();
    });
    // The run-time field is computed from startTime rather than by counting ticks, so a late tick
    // does not make the shown time drift.
    clockTimer.setInterval(1000);
    connect(&clockTimer, &QTimer::timeout, this, &bvApp::onTimeUpdate);

    showMaximized();
    clockTimer.start();
    startTime.start();
    setWindowTitle(AppInfo::mainWindowTitle);
    // The status fields keep their initial texts until the first block, connect or disconnect.
    ::runMode = static_cast<quint8>(runMode);
}

bvApp::~bvApp()
{
    // Stop the data path before the windows it feeds are destroyed.
    readTimer.stop();
    clockTimer.stop();
    // Closes any recording file before the window's children are torn down.
    stopRecording();
    serialLink->close();
    // These objects have no parent and are deleted here. Deleting a null pointer, for a dialog
    // never opened, does nothing.
    delete customCommandDialog;
    delete externalProcess;
    // A top-level window without parent: its destructor ends a running analysis.
    delete cepDialog;
    delete reportDialog;
}

void bvApp::createActions()
{
    using Slot = void (bvApp::*)();
    // One row per action: object name, untranslated text, icon base name under :/images, flags and
    // slot. A row with a null slot gets no triggered connection in the loop.
    const struct {
        const char *name;
        const char *text;
        const char *icon;
        int flags;
        Slot slot;
    } table[] = {
        {"action_Port", QT_TRANSLATE_NOOP("bvAppClass", "Connect SerialPort"), "connect", 0,
         &bvApp::connectPort},
        {"action_Save_Data", QT_TRANSLATE_NOOP("bvAppClass", "Save Data"), "save", 0, &bvApp::saveFile},
        {"action_Sat_View", QT_TRANSLATE_NOOP("bvAppClass", "Satellite View"), "satellite", Checkable,
         &bvApp::onSatDisView},
        {"action_DebugInfo_View", QT_TRANSLATE_NOOP("bvAppClass", "Channel Info"), "table", Checkable,
         &bvApp::onDebugInfoView},
        {"action_Output_View", QT_TRANSLATE_NOOP("bvAppClass", "NMEA View"), "output", Checkable,
         &bvApp::onOutputView},
        {"action_Track_View", QT_TRANSLATE_NOOP("bvAppClass", "Map View"), "map", Checkable,
         &bvApp::onTrackView},
        {"action_CN0_View", QT_TRANSLATE_NOOP("bvAppClass", "CN0 View"), "cn0", Checkable,
         &bvApp::onSatCN0View},
        {"actionSend_Xmodem", QT_TRANSLATE_NOOP("bvAppClass", "FW Updata"), "Xmodem", 0, &bvApp::onXModem},
        {"actionKMZ_Converter", QT_TRANSLATE_NOOP("bvAppClass", "KMZ Convert"), "kmzConvert", 0,
         &bvApp::onGEPlugins},
        {"action_Load_Data", QT_TRANSLATE_NOOP("bvAppClass", "Load Data"), "open-file", 0,
         &bvApp::onLoadData},
        {"action_Play", QT_TRANSLATE_NOOP("bvAppClass", "Start"), "play", Disabled, &bvApp::onPlay},
        {"action_Pause", QT_TRANSLATE_NOOP("bvAppClass", "Pause"), "pause", Disabled, &bvApp::onPause},
        {"actionFast_Forward", QT_TRANSLATE_NOOP("bvAppClass", "Forward"), "forward", Disabled,
         &bvApp::onFastForward},
        {"actionFast_Backward", QT_TRANSLATE_NOOP("bvAppClass", "Backward"), "backward", Disabled,
         &bvApp::onFastBackward},
        {"action_ResetLayout", QT_TRANSLATE_NOOP("bvAppClass", "Interface Reset(&R)"), "resetlayout", 0,
         &bvApp::onResetLayout},
        {"actionE_xit", QT_TRANSLATE_NOOP("bvAppClass", "Exit"), "exit", 0, nullptr},
        {"action_About", QT_TRANSLATE_NOOP("bvAppClass", "About Nivaro"), "about", 0, &bvApp::about},
        {"actionGo_To_Epoch", QT_TRANSLATE_NOOP("bvAppClass", "Goto Epoch"), "gotoepoch", Disabled,
         &bvApp::onGoToEpoch},
        {"actionMessages_View", QT_TRANSLATE_NOOP("bvAppClass", "Message Parse"), "messages", Checkable,
         &bvApp::onMessagesView},
        {"actionRecTra_View", QT_TRANSLATE_NOOP("bvAppClass", "Scatter View"), "recTra", Checkable,
         &bvApp::onRecTraView},
        {"actionTTFF", QT_TRANSLATE_NOOP("bvAppClass", "TTFF"), "time", 0, &bvApp::onTTFF},
        {"actionConfig_View", QT_TRANSLATE_NOOP("bvAppClass", "MSG Config View"), "configure", Checkable,
         &bvApp::onConfigView},
        {"actionDGNSS_View", QT_TRANSLATE_NOOP("bvAppClass", "DGNSS"), "DGNSS", Checkable | ToolTipText,
         &bvApp::onDGNSSView},
        {"action_ClearLanguage", QT_TRANSLATE_NOOP("bvAppClass", "Clear Language Config"), "clear", 0,
         &bvApp::clearLanguageSet},
        {"action_ColdReset", QT_TRANSLATE_NOOP("bvAppClass", "Cold Reset"), "coldreset", ToolTipText,
         &bvApp::onColdReset},
        {"action_HotReset", QT_TRANSLATE_NOOP("bvAppClass", "Hot Reset"), "hotreset", ToolTipText,
         &bvApp::onHotReset},
        {"action_Description", QT_TRANSLATE_NOOP("bvAppClass", "Contents"), "contents", 0, nullptr},
        {"action_ResetPlay", QT_TRANSLATE_NOOP("bvAppClass", "Restart"), "replay", Disabled | ToolTipText,
         &bvApp::onResetPlay},
        {"action_CustomCommand", QT_TRANSLATE_NOOP("bvAppClass", "Custom Command"), "customcmd", 0,
         &bvApp::customCommand},
        {"action_WarmReset", QT_TRANSLATE_NOOP("bvAppClass", "Warm Reset"), "warmreset", ToolTipText,
         &bvApp::onWarmReset},
        {"action_CEP", QT_TRANSLATE_NOOP("bvAppClass", "CEP"), "CEP", 0, &bvApp::onCEPDialog},
        {"action_EvaluationReport", QT_TRANSLATE_NOOP("bvAppClass", "Evaluation Report..."), "CEP", 0,
         &bvApp::onEvaluationReport},
    };
    for (const auto &row : table) {
        // The icon path is ":/images/<icon>.png". The text starts empty and is filled by
        // retranslateUi from the sourceText property.
        auto *a = new QAction(QIcon(QString(":/images/%1.png").arg(row.icon)), QString(), this);
        a->setObjectName(row.name);
        a->setCheckable(row.flags & Checkable);
        a->setEnabled(!(row.flags & Disabled));
        // Kept for retranslation after a language change.
        a->setProperty("sourceText", QByteArray(row.text));
        a->setProperty("toolTipIsText", bool(row.flags & ToolTipText));
        if (row.slot)
            connect(a, &QAction::triggered, this, row.slot);
    }
    // Exit has a null slot in the table and is connected here to close(), which runs closeEvent.
    QAction *exitAction = action("actionE_xit");
    exitAction->setShortcut(QKeySequence("Ctrl+X"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    // The menus do not exist yet at this call; createMenusAndToolBar calls retranslateUi again
    // once they do.
    retranslateUi();
}

QAction *bvApp::action(const char *objectName) const
{
    // Returns null for an unknown name, and most callers dereference the result unchecked, so
    // every name passed must be in the action table.
    return findChild<QAction *>(objectName, Qt::FindDirectChildrenOnly);
}

void bvApp::retranslateUi()
{
    // An action without the sourceText property keeps its texts unchanged.
    for (QAction *a : findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly)) {
        const QByteArray source = a->property("sourceText").toByteArray();
        if (source.isEmpty())
            continue;
        a->setText(uiText(source.constData()));
        a->setIconText(uiText(source.constData()));
        // Only the rows flagged ToolTipText get a translated tooltip set. The others keep Qt's
        // default tooltip, which follows the text.
        if (a->property("toolTipIsText").toBool())
            a->setToolTip(uiText(source.constData()));
    }
    // While connected, or waiting for the device to return, the connect action reads "Close Serial Port".
    if (connected || reconnectWatch->isWaiting())
        setConnectActionState(true);
    // Menus are looked up by object name; while they do not exist yet, findChild returns null and
    // they are skipped.
    const struct {
        const char *name;
        const char *title;
    } menus[] = {{"menu_Setup", QT_TRANSLATE_NOOP("bvAppClass", "File(&F)")},
                 {"menu_View", QT_TRANSLATE_NOOP("bvAppClass", "View(&V)")},
                 {"menuTools", QT_TRANSLATE_NOOP("bvAppClass", "Tools(&T)")},
                 {"menu_Transmit", QT_TRANSLATE_NOOP("bvAppClass", "Advanced(&R)")},
                 {"menu_Playback", QT_TRANSLATE_NOOP("bvAppClass", "Replay(&P)")},
                 {"menu_Layout", QT_TRANSLATE_NOOP("bvAppClass", "Layout(&L)")},
                 {"menu_About", QT_TRANSLATE_NOOP("bvAppClass", "Help(&H)")}};
    for (const auto &m : menus)
        if (auto *menu = findChild<QMenu *>(m.name))
            menu->setTitle(uiText(m.title));
    if (playToolBar)
        playToolBar->setWindowTitle(uiText(QT_TRANSLATE_NOOP("bvAppClass", "Play")));
}

void bvApp::createMenusAndToolBar()
{
    // "|" is a separator.
    const struct {
        const char *name;
        QStringList entries;
    } menus[] = {
        {"menu_Setup", {"action_Port", "action_Save_Data", "|", "actionE_xit"}},
        {"menu_View",
         {"action_Sat_View", "action_Output_View", "action_CN0_View", "actionMessages_View",
          "action_Track_View", "|", "action_DebugInfo_View", "actionConfig_View", "actionRecTra_View"}},
        {"menuTools", {"action_CEP", "action_EvaluationReport"}},
        {"menu_Transmit",
         {"actionSend_Xmodem", "actionKMZ_Converter", "actionTTFF", "|", "actionDGNSS_View", "|",
          "action_ClearLanguage", "action_CustomCommand"}},
        {"menu_Playback",
         {"action_Load_Data", "action_Play", "actionFast_Forward", "action_Pause", "actionFast_Backward",
          "action_ResetPlay", "|", "actionGo_To_Epoch"}},
        {"menu_Layout", {"action_ResetLayout"}},
        {"menu_About", {"action_About", "action_Description"}},
    };
    // Each menu is created with an empty title and named, so that retranslateUi can title it.
    for (const auto &m : menus) {
        QMenu *menu = menuBar()->addMenu(QString());
        menu->setObjectName(m.name);
        for (const QString &entry : m.entries) {
            if (entry == "|")
                menu->addSeparator();
            else
                menu->addAction(action(entry.toLatin1().constData()));
        }
    }

    // The toolbar holds the same QAction objects as the menus, so checked and enabled states set
    // anywhere show in both places.
    mainToolBar = addToolBar(QString());
    mainToolBar->setObjectName("mainToolBar");
    const QStringList tools = {"action_Port",
                               "action_Save_Data",
                               "|",
                               "action_ResetLayout",
                               "|",
                               "action_Sat_View",
                               "action_Output_View",
                               "action_CN0_View",
                               "actionMessages_View",
                               "action_Track_View",
                               "actionRecTra_View",
                               "action_DebugInfo_View",
                               "actionConfig_View",
                               "|",
                               "actionSend_Xmodem",
                               "actionKMZ_Converter",
                               "actionTTFF",
                               "actionDGNSS_View",
                               "action_ClearLanguage",
                               "|",
                               "action_Load_Data",
                               "action_Play",
                               "actionFast_Forward",
                               "action_Pause",
                               "actionFast_Backward",
                               "action_ResetPlay",
                               "actionGo_To_Epoch",
                               "|",
                               "action_ColdReset",
                               "action_HotReset",
                               "action_WarmReset"};
    for (const QString &entry : tools) {
        if (entry == "|")
            mainToolBar->addSeparator();
        else
            mainToolBar->addAction(action(entry.toLatin1().constData()));
    }
    // This second call gives the menus, which now exist, their titles.
    retranslateUi();
}

void bvApp::createWindows()
{
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName("mdiArea");
    // Without scroll bars the area's smallest size would be that of its largest window, shown or
    // not (the TTFF meter's), and the main window would outgrow a 1366 x 768 screen.
    mdiArea->setMinimumSize(320, 240);
    setCentralWidget(mdiArea);

    // Created without a parent; setWidget in the loop below reparents each view into its
    // sub-window.
    satDisView = new SatDisView;
    outputView = new OutputView;
    debugInfoView = new DebugInfoView;
    trackView = new TrackView;
    satCN0View = new SatCN0View;
    messagesView = new MessagesView;
    recTraView = new RecTraView;
    configurationView = new ConfigurationView;
    // appSettings must already exist here, since both tools read and write their settings through
    // it.
    dgnssClient = new DGNSSClientWdt(appSettings);
    ttffMeter = new TTFFMeter(appSettings);

    // One row per sub-window: id into windows, widget, toggling action, untranslated title,
    // settings group for placement and icon.
    const struct {
        int id;
        QWidget *widget;
        const char *action;
        const char *title;
        const char *group;
        const char *icon;
    } table[] = {
        {SatDisId, satDisView, "action_Sat_View", QT_TRANSLATE_NOOP("bvAppClass", "Satllite View"),
         "SatDisView", ":/images/satellite.png"},
        {OutputId, outputView, "action_Output_View", QT_TRANSLATE_NOOP("bvAppClass", "NMEA View"),
         "OutputView", ":/images/output.png"},
        {DebugInfoId, debugInfoView, "action_DebugInfo_View", QT_TRANSLATE_NOOP("bvAppClass", "Channel Info"),
         "DebugView", ":/images/table.png"},
        {TrackId, trackView, "action_Track_View", QT_TRANSLATE_NOOP("bvAppClass", "Map View"), "TrackView",
         ":/images/map.png"},
        {SatCN0Id, satCN0View, "action_CN0_View", QT_TRANSLATE_NOOP("bvAppClass", "CN0 View"), "SatCN0View",
         ":/images/cn0.png"},
        {MessagesId, messagesView, "actionMessages_View", QT_TRANSLATE_NOOP("bvAppClass", "Message Parse"),
         "MessageView", ":/images/messages.png"},
        {RecTraId, recTraView, "actionRecTra_View", QT_TRANSLATE_NOOP("bvAppClass", "Scatter View"),
         "RecTrajView", ":/images/recTra.png"},
        {ConfigId, configurationView, "actionConfig_View", QT_TRANSLATE_NOOP("bvAppClass", "MSG Config View"),
         "ConfigView", ":/images/configure.png"},
        {DGNSSId, dgnssClient, "actionDGNSS_View", QT_TRANSLATE_NOOP("bvAppClass", "DGNSS"), "DGNSSView",
         ":/images/DGNSS.png"},
        {TTFFId, ttffMeter, "actionTTFF", QT_TRANSLATE_NOOP("bvAppClass", "TTFF"), "TTFFView",
         ":/images/time.png"},
    };
    for (const auto &row : table) {
        WindowSlot &slot = windows[row.id];
        slot.widget = row.widget;
        // action() must find each name, so this loop depends on createActions having run.
        slot.action = action(row.action);
        slot.title = row.title;
        slot.group = row.group;
        slot.icon = row.icon;
        slot.sub = new ViewSubWindow;
        slot.sub->setWidget(row.widget);
        mdiArea->addSubWindow(slot.sub);
        // Closing a sub-window must only hide it: its window keeps its state for the whole run.
        slot.sub->setAttribute(Qt::WA_DeleteOnClose, false);
        // subWindowTitle also asks the configuration and message views for their current entry, so
        // those views must already exist.
        slot.sub->setWindowTitle(subWindowTitle(row.id));
        slot.sub->setWindowIcon(QIcon(row.icon));
        // Every sub-window starts hidden and unplaced, and takes its position the first time
        // showWindow runs.
        slot.sub->hide();
    }
}

namespace
{
// The status fields until the first refresh.
const char *const StatusInitial[9] = {QT_TRANSLATE_NOOP("bvAppClass", "disconnect"),
                                      QT_TRANSLATE_NOOP("bvAppClass", "no save"),
                                      QT_TRANSLATE_NOOP("bvAppClass", "over flow"),
                                      "GPfifo",
                                      "BDfifo",
                                      QT_TRANSLATE_NOOP("bvAppClass", "idle"),
                                      QT_TRANSLATE_NOOP("bvAppClass", "epoch"),
                                      QT_TRANSLATE_NOOP("bvAppClass", "epoch/total count"),
                                      ""};
} // namespace

void bvApp::createStatusBar()
{
    QStatusBar *bar = statusBar();
    // The wider of bar and window sets the width the fields are sized from.
    const int barWidth = qMax(bar->width(), width());
    // Each field's minimum width is a ninth of that width, capped at 100. The 1117-pixel start
    // size gives 124, capped to 100; fields 8 and 9 get half of that, 50.
    const int s = qMin(barWidth / 9, 100);
    // Field height is the bar's height less 5, and never under 16.
    const int l = qMax(bar->height() - 5, 16);
    for (int i = 0; i < 9; ++i) {
        auto *label = new QLabel(uiText(StatusInitial[i]), bar);
        label->setObjectName(QString("statusLabel%1").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
        label->setMinimumSize(i < 7 ? s : s / 2, l);
        // The run time changes every second.
        bar->addWidget(i == 8 ? new StatusFieldHolder(label, bar) : static_cast<QWidget *>(label), 1);
        // statusLabels keeps the label itself even for field 9, so setText reaches the label
        // inside its holder.
        statusLabels[i] = label;
    }
}

QMdiSubWindow *bvApp::subWindow(int windowId) const
{
    // Out-of-range ids give null instead of reading past the array.
    return windowId >= 0 && windowId < WindowSlots ? windows[windowId].sub : nullptr;
}

QAction *bvApp::windowAction(int windowId) const
{
    return windowId >= 0 && windowId < WindowSlots ? windows[windowId].action : nullptr;
}

QLabel *bvApp::statusField(int number) const
{
    // Fields are numbered 1 to 9 here, while statusLabels is indexed 0 to 8.
    return number >= 1 && number <= 9 ? statusLabels[number - 1] : nullptr;
}

QString bvApp::runTimeText(qint64 elapsedSeconds)
{
    // Negative input is clamped to 0. 3725 s gives hours 1, minutes 62 % 60 = 2 and seconds 5,
    // shown as "01:02:05" after the translated prefix. Hours do not wrap, so 100 h prints "100".
    const qint64 s = qMax<qint64>(elapsedSeconds, 0);
    return uiText(QT_TRANSLATE_NOOP("bvAppClass", "run time")) +
           QString::asprintf("%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

// Fallback placement for when the window's settings group has no pos or size. For a 1200 × 600
// viewport, SatDisId gets x 0, y 0, width 7 × 1200 / 30 = 280 and height 300; SatCN0Id starts at x
// 280 with width 320 and the full height.
QRect bvApp::defaultGeometry(int windowId, const QSize &viewport)
{
    const int w = viewport.width();
    const int h = viewport.height();
    switch (windowId) {
    case SatDisId:
        return QRect(0, 0, 7 * w / 30, h / 2);
    case OutputId:
        return QRect(0, h / 2, 7 * w / 30, h / 2);
    case DebugInfoId:
        return QRect(w / 2, 0, w - h / 2, h / 2);
    case TrackId:
        return QRect(w / 2, h / 2, w / 2, h / 2);
    case SatCN0Id:
        return QRect(7 * w / 30, 0, 8 * w / 30, h);
    case MessagesId:
        return QRect(w / 2, 0, w / 2, h / 2);
    case RecTraId:
        return QRect(7 * w / 30, h / 2, 8 * w / 30, h / 2);
    case ConfigId:
        return QRect(7 * w / 30, 0, w / 2, 3 * h / 4);
    case DGNSSId:
        return QRect(h / 2, h / 8, 576, 386);
    case TTFFId:
        return QRect(w / 2, 0, 853, 700);
    default:
        return QRect();
    }
}

QString bvApp::resetSentence(int type)
{
    // Reads the reset sentence for type from customcmd.ini at the settings location: 0 for hot, 1
    // for warm and 2 for cold, as the reset handlers below pass them.
    return CustomCommand::resetSentence(settingsFilePath("/customcmd.ini"), type);
}

// --- Sub-windows ---------------------------------------------------------------------------------

void bvApp::toggleWindow(int windowId)
{
    // The sub-window's visibility, not the action's checked state, decides whether this hides or
    // shows.
    WindowSlot &slot = windows[windowId];
    if (slot.sub->isVisible()) {
        if (windowId == TrackId)
            qDebug() << "visible";
        slot.sub->hide();
        // Hiding the configuration view also cuts its command connection, so it sends nothing to
        // the port while hidden.
        if (windowId == ConfigId)
            setConfigConnected(false);
        // Only checkable actions are unchecked; the TTFF action is not checkable.
        if (slot.action->isCheckable())
            slot.action->setChecked(false);
        return;
    }
    showWindow(windowId);
}

QString bvApp::subWindowTitle(int windowId) const
{
    // With a current entry E the title becomes "<translated title> - E"; an empty entry leaves the
    // plain translated title.
    QString title = uiText(windows[windowId].title);
    QString entry;
    if (windowId == ConfigId)
        entry = configurationView->currentEntry();
    else if (windowId == MessagesId)
        entry = messagesView->currentEntry();
    if (!entry.isEmpty())
        title += QStringLiteral(" - ") + entry;
    return title;
}

void bvApp::placeWindow(int windowId)
{
    WindowSlot &slot = windows[windowId];
    const QSize viewport = mdiArea->viewport()->size();
    const QRect fallback = defaultGeometry(windowId, viewport);
    // Stored pos and size under the window's group win over the fallback, and each key falls back
    // on its own.
    appSettings->beginGroup(slot.group);
    const QPoint pos = appSettings->value("pos", fallback.topLeft()).toPoint();
    const QSize size = appSettings->value("size", fallback.size()).toSize();
    appSettings->endGroup();
    slot.sub->move(pos);
    slot.sub->resize(size);
    // placed makes later shows keep wherever the user moved the window, and lets
    // saveWindowGeometry store it at close.
    slot.placed = true;
    if (windowId == DebugInfoId) {
        // Column widths come from the viewport. A 1200 × 600 viewport gives b = (1200 − 300) / 12
        // = 75, so columns 0 to 2 get 55, columns 4, 5, 6, 8 and 9 are hidden with width 0, and
        // the rest get 75.
        const int b = (viewport.width() - viewport.height() / 2) / 12;
        for (int c = 0; c < DebugInfoView::ColumnCount; ++c) {
            int width = b;
            if (c <= 2)
                width = b - 20;
            else if (c == 4 || c == 5 || c == 6 || c == 8 || c == 9)
                width = 0;
            debugInfoView->setColumnWidth(c, width);
        }
    }
}

void bvApp::showWindow(int windowId)
{
    WindowSlot &slot = windows[windowId];
    // Only the first show places the window; after that the sub-window stays where it was.
    if (!slot.placed)
        placeWindow(windowId);
    slot.sub->setWindowTitle(subWindowTitle(windowId));
    if (windowId == SatDisId)
        qDebug() << "non sat dis view" << slot.sub->windowTitle();
    slot.widget->show();
    slot.sub->show();
    if (slot.action->isCheckable())
        slot.action->setChecked(true);
    // Showing the configuration view connects its sendCommand to the port.
    if (windowId == ConfigId)
        setConfigConnected(true);
}

void bvApp::setConfigConnected(bool on)
{
    // Exactly one connection while the configuration window is shown, none while hidden.
    if (on && !configConnected)
        connect(configurationView, &ConfigurationView::sendCommand, this, &bvApp::onSerialPortRequest);
    else if (!on && configConnected)
        disconnect(configurationView, &ConfigurationView::sendCommand, this, &bvApp::onSerialPortRequest);
    // Because both branches test the flag first, repeated show or hide calls change nothing.
    configConnected = on;
}

void bvApp::onOutputView()
{
    toggleWindow(OutputId);
}

void bvApp::onSatDisView()
{
    toggleWindow(SatDisId);
}

void bvApp::onDebugInfoView()
{
    toggleWindow(DebugInfoId);
}

void bvApp::onTrackView()
{
    toggleWindow(TrackId);
}

void bvApp::onSatCN0View()
{
    toggleWindow(SatCN0Id);
}

void bvApp::onMessagesView()
{
    toggleWindow(MessagesId);
}

void bvApp::onConfigView()
{
    toggleWindow(ConfigId);
}

void bvApp::onRecTraView()
{
    toggleWindow(RecTraId);
}

void bvApp::onTTFF()
{
    toggleWindow(TTFFId);
}

void bvApp::onDGNSSView()
{
    toggleWindow(DGNSSId);
}

void bvApp::onSubWindowClosed(int windowID)
{
    // Ids that are negative, past TTFFId, or equal to 8 are ignored, and their actions keep their
    // checked state.
    if (windowID < 0 || windowID > TTFFId || windowID == 8)
        return;
    QAction *a = windows[windowID].action;
    if (a && a->isCheckable())
        a->setChecked(false);
    // A configuration view closing itself loses its command connection, just as a hide from the
    // menu does.
    if (windowID == ConfigId)
        setConfigConnected(false);
}

void bvApp::onResetLayout()
{
    const int w = mdiArea->viewport()->width();
    const int h = mdiArea->viewport()->height();
    // Each unchecked window of the five is opened by triggering its action, which runs
    // toggleWindow and its first placement; the geometry set below then overrides that placement.
    const int ids[] = {SatDisId, SatCN0Id, MessagesId, OutputId, TrackId};
    for (int id : ids)
        if (!windows[id].action->isChecked())
            windows[id].action->trigger();
    // Same fractions as defaultGeometry: a 1200-wide viewport splits at x 280 and x 600.
    windows[SatDisId].sub->setGeometry(0, 0, 7 * w / 30, h / 2);
    windows[SatCN0Id].sub->setGeometry(7 * w / 30, 0, 8 * w / 30, h);
    windows[MessagesId].sub->setGeometry(w / 2, 0, w / 2, h / 2);
    windows[OutputId].sub->setGeometry(0, h / 2, 7 * w / 30, h / 2);
    windows[TrackId].sub->setGeometry(w / 2, h / 2, w / 2, h / 2);
    // The scatter view is positioned and marked placed but not shown here, so a later show keeps
    // this place.
    windows[RecTraId].sub->setGeometry(7 * w / 30, h / 2, 8 * w / 30, h / 2);
    windows[RecTraId].placed = true;
    for (int id : ids)
        windows[id].sub->show();
}

void bvApp::saveWindowGeometry(int windowId)
{
    WindowSlot &slot = windows[windowId];
    // A window never shown leaves its group's stored values as they were.
    if (!slot.placed)
        return;
    const bool maximized = slot.sub->isMaximized();
    // Restored to normal size first, so pos and size record the normal geometry; isMaximized keeps
    // how the window was.
    if (maximized)
        slot.sub->showNormal();
    appSettings->beginGroup(slot.group);
    appSettings->setValue("isMaximized", maximized);
    appSettings->setValue("pos", slot.sub->pos());
    appSettings->setValue("size", slot.sub->size());
    appSettings->setValue("isVisible", slot.sub->isVisible());
    appSettings->endGroup();
    qDebug() << "Save" << slot.group << maximized << slot.sub->size();
}

void bvApp::closeEvent(QCloseEvent *event)
{
    // The recording is closed before the settings are written.
    stopRecording();
    // A 2 from clearLanguageSet is written back as 2, so the next start asks again.
    appSettings->setValue("Language/type", language);
    // These two keys are what checkSettings compares at the next start; without them every setting
    // would be cleared.
    appSettings->setValue("Machine/macID", currentMachineId());
    appSettings->setValue("Machine/version", AppInfo::buildNumber);
    // The two tool windows keep their place too, in the groups they are placed from.
    const int order[] = {TrackId,  SatDisId,   OutputId, DebugInfoId, SatCN0Id,
                         RecTraId, MessagesId, ConfigId, DGNSSId,     TTFFId};
    for (int id : order)
        saveWindowGeometry(id);
    // All groups written above go to disk before the tool windows and the external process are
    // closed.
    appSettings->sync();
    for (int id : {TTFFId, DGNSSId})
        if (windows[id].sub->isVisible())
            windows[id].widget->close();
    externalProcess->terminate();
    event->accept();
}

void bvApp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The status fields' texts depend on the state, so they are set again from it.
        if (statusBarRefreshed) {
            // Once any refresh has run, the state-dependent texts are rebuilt from the state.
            // Before that, the initial texts are translated again; statusLabels[0] is null only
            // before createStatusBar.
            refreshStatusBar();
        } else if (statusLabels[0]) {
            for (int i = 0; i < 9; ++i)
                statusLabels[i]->setText(uiText(StatusInitial[i]));
        }
        // Shown or hidden, every sub-window takes its translated title at once; where it stands
        // does not change.
        for (int id = 0; id < WindowSlots; ++id) {
            // The null check covers a language change that arrives before createWindows has filled
            // the slots.
            if (windows[id].sub)
                windows[id].sub->setWindowTitle(subWindowTitle(id));
        }
    }
    QMainWindow::changeEvent(event);
}

// --- Connection ----------------------------------------------------------------------------------

void bvApp::connectPort()
{
    // The same action closes: while connected, or while a lost device is awaited, a click ends the
    // connection and the wait.
    if (connected || reconnectWatch->isWaiting()) {
        closeSerialPort();
        refreshStatusBar();
        return;
    }
    // A running replay must be stopped first; answering No leaves everything as it was.
    if (runMode == 2) {
        // The message box runs its own event loop, in which the window may be closed and, through
        // WA_DeleteOnClose, deleted; the guard detects that.
        const QPointer<bvApp> alive(this);
        const auto answer = QMessageBox::warning(this, tr("serial config"), tr("stop replay?"),
                                                 QMessageBox::Yes | QMessageBox::No);
        if (!alive)
            return;
        if (answer != QMessageBox::Yes) {
            // The click toggled the action's checked state; this puts it back to the unconnected
            // look.
            setConnectActionState(false);
            return;
        }
        stopReplay();
        playToolBar->hide();
        setReplayActionsEnabled(true);
    }
    // The dialog is made once and reused, so its choices persist between openings.
    if (!portDialog)
        portDialog = new PortSettingDlg(appSettings, this);
    portDialog->show();
    // The window may be closed and deleted while the dialog's own event loop runs.
    const QPointer<bvApp> alive(this);
    const int result = portDialog->exec();
    if (!alive)
        return;
    if (result == QDialog::Accepted) {
        portName = portDialog->portText();
        baudRate = portDialog->baudRate();
        openSerialPort();
        // The choice is kept even when the port would not open, so the next dialog offers it again.
        portDialog->saveSelection();
        portDialog->hide();
    } else {
        // On Cancel the action is set to match the real connection state, which the click's toggle
        // may have changed.
        setConnectActionState(connected);
    }
    refreshStatusBar();
}

bool bvApp::connectTo(const QString &port, int baud)
{
    // A baud rate not offered by the port dialog is refused before anything is closed.
    if (PortSettingDlg::baudIndexOf(baud) < 0)
        return false;
    if (connected || reconnectWatch->isWaiting())
        closeSerialPort();
    portName = port;
    baudRate = baud;
    const bool ok = openSerialPort();
    if (ok) {
        // Only a successful open is stored, as the index into the dialog's baud list, so the
        // dialog offers it next time.
        appSettings->setValue("Port/Port", port);
        appSettings->setValue("Port/baudSel", PortSettingDlg::baudIndexOf(baud));
    }
    refreshStatusBar();
    return ok;
}

bool bvApp::openSerialPort()
{
    // If the link is still open, this call only closes it and returns false; nothing is opened.
    if (serialLink->isOpen()) {
        closeSerialPort();
        return false;
    }
    if (!serialLink->open(portName, baudRate)) {
        qWarning() << "Open Serial Port Error" << portName << serialLink->errorString();
        // Ensures the action shows "open" after a failure, whatever state its toggle left.
        setConnectActionState(false);
        QMessageBox::warning(this, tr("Open Serial Port"), tr("Open Serial Port Error"));
        return false;
    }
    connected = true;
    runMode = 1;
    // The watch takes the adapter's identity now, while the device is present.
    reconnectWatch->setConnected(portName);
    // A new connection starts from a clean receiver picture.
    outputView->clearTextBrower();
    recTraView->onClearAllTrack();
    setConnectActionState(true);
    // Each new connection shows and lays out the five main views.
    onResetLayout();
    // The tools learn the port state only through these signals.
    emit dgnssClient->sendComState(true);
    emit ttffMeter->sendComState(true);
    emit portStateChanged(true);
    return true;
}

void bvApp::closeSerialPort()
{
    // The watch stops first, so no later deviceReturned reopens the port.
    reconnectWatch->stop();
    serialLink->close();
    // Bytes the translator still holds will not be completed now: they go to the views and the
    // recording before it closes.
    textRouter->flushTranslator();
    connected = false;
    runMode = 0;
    setConnectActionState(false);
    // The recording ends on a full close. A loss with reconnect enabled does not come here and
    // keeps the recording (see onDeviceLost).
    stopRecording();
    emit dgnssClient->sendComState(false);
    emit ttffMeter->sendComState(false);
    emit portStateChanged(false);
}

void bvApp::setConnectActionState(bool open)
{
    QAction *a = action("action_Port");
    const QString text = open ? tr("Close Serial Port") : tr("open serialport");
    // While closed the action is not checkable, so it shows no checked state.
    a->setCheckable(open);
    a->setChecked(open);
    a->setText(text);
    a->setIconText(text);
    a->setToolTip(text);
    a->setIcon(QIcon(open ? ":/images/disconnect.png" : ":/images/connect.png"));
}

void bvApp::setReplayActionsEnabled(bool enabled)
{
    // Actions that need a live receiver are disabled during replay and enabled again when it
    // stops.
    for (const char *name :
         {"action_DebugInfo_View", "actionConfig_View", "actionSend_Xmodem", "actionKMZ_Converter",
          "actionTTFF", "actionDGNSS_View", "action_ColdReset", "action_HotReset", "action_WarmReset"})
        action(name)->setEnabled(enabled);
}

void bvApp::onDeviceLost(const QString &reason)
{
    // The link has closed itself; finish the disconnection so nothing keeps polling a dead port.
    qWarning() << "Receiver connection lost:" << portName << reason;
    connected = false;
    runMode = 0;
    // Reconnecting is on when the key is missing.
    if (appSettings->value("Port/reconnect", true).toBool()) {
        // The recording stays open for the device's return; what the translator holds is cut off.
        textRouter->flushTranslator();
        emit dgnssClient->sendComState(false);
        emit ttffMeter->sendComState(false);
        emit portStateChanged(false);
        // startWaiting does nothing if setConnected never recorded a path.
        reconnectWatch->startWaiting();
    } else {
        // With reconnecting off, this is an ordinary close, recording included.
        closeSerialPort();
    }
    refreshStatusBar();
    statusBar()->showMessage(tr("Connection to %1 lost: %2").arg(portName, reason), 10000);
}

void bvApp::onDeviceReturned(const QString &path)
{
    // Turns the watch's device path back into the form portName uses, a plain name or a full path.
    const QString name = ReconnectWatch::portNameFor(portName, path);
    // A failed opening (permissions not set yet) is tried again while the watch keeps looking.
    if (!serialLink->open(name, baudRate))
        return;
    qWarning() << "Receiver connection back:" << name << baudRate;
    portName = name;
    connected = true;
    runMode = 1;
    // Updates the identity at the new path, and stops the watch, ending its retries and its wait
    // limit.
    reconnectWatch->setConnected(portName);
    emit dgnssClient->sendComState(true);
    emit ttffMeter->sendComState(true);
    emit portStateChanged(true);
    refreshStatusBar();
    statusBar()->showMessage(tr("Connection to %1 restored").arg(portName), 10000);
}

void bvApp::onReconnectWaitEnded()
{
    qWarning() << "Receiver did not return:" << portName;
    // The wait limit ran out: a full close, which also ends a recording kept for the device's
    // return.
    closeSerialPort();
    refreshStatusBar();
}

void bvApp::onPortsChanged()
{
    qDebug() << "WM_DEVICECHANGE event";
    // The port dialog and the TTFF meter's port list are refreshed only while they are shown.
    if (portDialog && portDialog->isVisible())
        portDialog->onPortAddedOrRemoved();
    if (windows[TTFFId].sub->isVisible())
        ttffMeter->refreshPortList();
}

void bvApp::onReadData()
{
    serialLink->onReadyRead();
}

void bvApp::onForceReadTimer()
{
    serialLink->onForceReadTimer();
}

void bvApp::onBlockRead(const QByteArray &bytes)
{
    // Every block read updates the status bar, including the FIFO fields.
    textRouter->readBlock(bytes);
    refreshStatusBar();
}

void bvApp::dispatchText(const char *text)
{
    textRouter->dispatchText(text);
}

void bvApp::onRawText(const QByteArray &block)
{
    // Latin-1 maps each byte to one character, so binary bytes pass through unchanged.
    outputView->queueText(QString::fromLatin1(block));
    messagesView->feedData(block.constData());
    recTraView->feedData(block.constData());
    // The configuration view parses replies only while its window is visible.
    if (windows[ConfigId].sub->isVisible())
        configurationView->dispatchReceivedText(block.constData());
    // The receiver's output is passed on to the DGNSS client only when the client uses this same
    // port.
    if (dgnssClient->usesMainPort())
        dgnssClient->forwardReceiverGga(QString::fromLatin1(block.constData(), block.size()));
}

void bvApp::onDebugEpoch()
{
    debugInfoView->updateChannels();
}

void bvApp::onSerialPortRequest(QString string)
{
    // sender() is null for a direct call, which therefore takes the command path.
    QObject *from = sender();
    // Only the DGNSS client and the TTFF meter send raw data; every other sender sends command
    // sentences.
    const bool raw = from && (from == dgnssClient || from == ttffMeter);
    if (raw) {
        // Correction data is binary and arrives every second: log its size and an escaped start
        // so the log keeps one line per message and does not grow by the stream itself.
        qDebug() << "Cmd request:" << string.size() << "raw characters" << string.left(64);
    } else {
        qDebug().noquote() << "Cmd request:" << string;
    }
    if (!serialLink->isOpen()) {
        QMessageBox::warning(this, tr("send cmd"), tr("The serial port is not open!"));
        return;
    }
    // Raw data goes out unchanged in pieces, while a command gets a line end appended.
    if (raw) {
        const qint64 written = serialLink->writeRaw(string);
        // The corrections client counts what reached the port.
        if (from == dgnssClient && written > 0)
            emit dgnssClient->sendCmdByte(string.size());
        return;
    }
    serialLink->writeCommand(string);
}

void bvApp::sendResetCommand(int type)
{
    if (!serialLink->isOpen()) {
        QMessageBox::warning(this, tr("Warning"), tr("The serial port is not open!"));
        return;
    }
    // "\r\n" is appended here and the whole sent as Latin-1 bytes, so an empty sentence from the
    // file still sends the bare line end.
    serialLink->writeBytes((resetSentence(type) + "\r\n").toLatin1());
}

void bvApp::onColdReset()
{
    sendResetCommand(2);
}

void bvApp::onWarmReset()
{
    sendResetCommand(1);
}

void bvApp::onHotReset()
{
    sendResetCommand(0);
}

void bvApp::onBuildConnectTTFF(bool isConnect)
{
    CNemaDecoder *nmea = &textRouter->nmeaDecoder;
    // ttffConnected keeps a second connect from making the meter handle each message twice; a
    // disconnect with no connection simply returns false.
    if (isConnect) {
        if (!ttffConnected)
            connect(nmea, &CNemaDecoder::NMEAMessageReceived, ttffMeter, &TTFFMeter::onNMEAReceived);
        ttffConnected = true;
        qDebug() << isConnect << "build connect";
    } else {
        disconnect(nmea, &CNemaDecoder::NMEAMessageReceived, ttffMeter, &TTFFMeter::onNMEAReceived);
        ttffConnected = false;
        qDebug() << 0 << "disconnect";
    }
}

// --- Status bar and clock ------------------------------------------------------------------------

void bvApp::refreshStatusBar()
{
    // The NMEA decoder reads the published run mode.
    ::runMode = static_cast<quint8>(runMode);
    // Marks that the fields now show state, so a language change rebuilds them from it.
    statusBarRefreshed = true;

    // Field 1 shows port and baud while connected, the awaited device while waiting, and
    // "Disconnect" otherwise.
    if (connected)
        statusLabels[0]->setText(QString("%1 %2").arg(portName).arg(baudRate));
    else if (reconnectWatch->isWaiting())
        statusLabels[0]->setText(tr("Waiting for %1").arg(reconnectWatch->description()));
    else
        statusLabels[0]->setText(tr("Disconnect"));
    if (connected)
        setWindowTitle(QString(AppInfo::mainWindowTitle) + " - " + portName);

    QString save = tr("not save");
    // Field 2 shows the recording's split mode: 0 default, 1 epoch, 2 size.
    if (isRecording()) {
        switch (recording->mode()) {
        case 0:
            save = tr("default");
            break;
        case 1:
            save = tr("epoch");
            break;
        case 2:
            save = tr("size");
            break;
        default:
            break;
        }
    }
    statusLabels[1]->setText(save);

    // Fields 3 to 5 and 7 are taken from this one entry of DebugEpochHistory.
    const DebugEpoch &debug = DebugEpochHistory[300];
    QPalette palette = statusLabels[2]->palette();
    // Overflow turns field 3 red, otherwise pale cyan. A label paints its palette's Window colour
    // only with autoFillBackground on.
    if (debug.fifoOverflow != 0) {
        statusLabels[2]->setText(tr("error"));
        palette.setColor(QPalette::Window, QColor(255, 0, 0));
    } else {
        statusLabels[2]->setText(tr("ok"));
        palette.setColor(QPalette::Window, QColor(187, 255, 255));
    }
    statusLabels[2]->setAutoFillBackground(true);
    statusLabels[2]->setPalette(palette);
    // A FIFO count of -1 shows as "--".
    statusLabels[3]->setText(debug.gpsFifo == -1 ? QString("--") : QString::number(debug.gpsFifo));
    statusLabels[4]->setText(debug.bdsFifo == -1 ? QString("--") : QString::number(debug.bdsFifo));

    QString mode = tr("Idle");
    if (runMode == 1) {
        mode = tr("Realtime");
    } else if (runMode == 2) {
        static const char *const forward[4] = {QT_TR_NOOP("Play x1"), QT_TR_NOOP("Play x3"),
                                               QT_TR_NOOP("Play x5"), QT_TR_NOOP("Play x10")};
        static const char *const backward[4] = {QT_TR_NOOP("Play/Rollback"), QT_TR_NOOP("play/x3 back"),
                                                QT_TR_NOOP("play/x5 back"), QT_TR_NOOP("play/x10 back")};
        // Speed is clamped to 0..3, so it always indexes one of the four texts.
        const int speed = qBound(0, replay->speed(), 3);
        // States 0 and 1 both show a pause text; 2 is forward and 3 is backward at the current
        // speed.
        switch (replay->state()) {
        case 0:
            mode = tr("play/pause");
            break;
        case 1:
            mode = tr("Play/Pause");
            break;
        case 2:
            mode = tr(forward[speed]);
            break;
        case 3:
            mode = tr(backward[speed]);
            break;
        default:
            mode = tr("Replay");
            break;
        }
    }
    statusLabels[5]->setText(mode);
    statusLabels[6]->setText(QString::number(debug.pmendEpoch));
    const qint64 epoch = replay->epoch();
    const qint64 epochs = replay->epochs();
    // Field 8 shows "epoch/total" only in replay with both values non-zero, for example "15/300";
    // anything else shows "-1/0".
    statusLabels[7]->setText(runMode == 2 && epoch != 0 && epochs != 0 ? QString("%1/%2").arg(epoch).arg(epochs)
                                                                       : QString("-1/0"));

    // The slider follows the replay only while the user is not dragging it.
    if (playToolBar->isVisible() && runMode == 2 && !sliderPressed)
        playSlider->setValue(ReplayControls::sliderValue(epoch, epochs));
}

void bvApp::onTimeUpdate()
{
    // elapsed() counts milliseconds, so integer division gives whole seconds.
    statusLabels[8]->setText(runTimeText(startTime.elapsed() / 1000));
}

// --- Parts that arrive later: they do the least, and say so where a user would wonder ------------

void bvApp::clearLanguageSet()
{
    // Written at once, and again by the close event, so the next start asks again.
    language = 2;
    appSettings->setValue("Language/type", 2);
    appSettings->sync();
}

void bvApp::customCommand()
{
    qDebug() << "on set custom command";
    // Made once without a parent and deleted in the destructor; later calls only show and raise
    // it.
    if (!customCommandDialog)
        customCommandDialog = new CustomCommand(settingsFilePath("/customcmd.ini"));
    customCommandDialog->show();
    customCommandDialog->raise();
}

void bvApp::onCEPDialog()
{
    // Created on first use, a top-level window of its own that lives until the program ends.
    if (!cepDialog)
        cepDialog = new CEPDialog;
    cepDialog->show();
    cepDialog->raise();
    cepDialog->activateWindow();
}

void bvApp::onEvaluationReport()
{
    // Like the CEP window: made on first use, kept with its choices until the program ends.
    if (!reportDialog)
        reportDialog = new EvaluationReportDialog;
    reportDialog->show();
    reportDialog->raise();
    reportDialog->activateWindow();
}

void bvApp::sendCommand() {}

void bvApp::about()
{
    // A new box each time, not modal, gone when closed.
    auto *dialog = new AboutDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void bvApp::onXModem()
{
    // The warning runs its own event loop, and the window may be gone when it returns.
    const QPointer<bvApp> alive(this);
    QMessageBox::warning(this, tr("FW update"), tr("only support Zorind chip update FW!"));
    if (!alive)
        return;
    // Started with the unchanged system environment, unlike the converter below.
    externalProcess->start(QStringLiteral("BV_ComDownload"), QProcessEnvironment::systemEnvironment());
}

void bvApp::onGEPlugins()
{
    // The converter speaks Chinese only when the console that starts it does.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Language 0 is Chinese and gets zh_CN; 1 and 2 both get en.
    environment.insert(QStringLiteral("LANGUAGE"),
                       language == 0 ? QStringLiteral("zh_CN") : QStringLiteral("en"));
    externalProcess->start(QStringLiteral("vantrel"), environment);
}

void bvApp::onChangeLanguage(int type)
{
    // English needs nothing: a translation installed earlier stays until the program ends.
    if (type != 0) {
        // Any non-zero answer is kept as 1.
        language = 1;
        return;
    }
    language = 0;
    loadChineseTranslation();
}

void bvApp::loadChineseTranslation()
{
    // If the program's translation fails to load, neither translator is installed and the window
    // stays English.
    if (!translator->load(translationPath)) {
        qDebug() << "load language qm file fail!";
        return;
    }
    qDebug() << "load language qm file OK!";
    // Qt's own texts (standard buttons, file dialogs) from Debian's qttranslations5-l10n.
    if (qtTranslator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                           QStringLiteral("_"), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    // Every widget gets the language-change event and sets its texts again.
    QCoreApplication::installTranslator(translator);
}

// --- Recording -----------------------------------------------------------------------------------

bool bvApp::isRecording() const
{
    return recording->isRecording();
}

void bvApp::saveFile()
{
    QAction *save = action("action_Save_Data");
    // While the device is away, the action still ends a recording kept for its return.
    if (!connected && !isRecording()) {
        // Clears the check the click left on the action.
        save->setCheckable(false);
        QMessageBox::warning(this, uiText("Save Data"), tr("The serial port is not open!"));
        return;
    }
    // A click while recording stops the recording.
    if (isRecording()) {
        stopRecording();
        refreshStatusBar();
        return;
    }
    SaveDataDlg dialog(this);
    const QPointer<bvApp> alive(this);
    const int answer = dialog.exec();
    if (!alive)
        return;
    // The click toggled the action's checked state. It is reset here and set again only by a
    // successful startRecording.
    setSaveActionState(false);
    if (answer != QDialog::Accepted)
        return;
    if (dialog.filePath().isEmpty()) {
        QMessageBox::warning(this, uiText("Save Data"), tr("The file path can't be empty"));
        refreshStatusBar();
        return;
    }
    // mode is 0, 1 or 2, and limit is the count for that mode, 0 in mode 0.
    startRecording(dialog.filePath(), dialog.mode(), dialog.limit());
}

bool bvApp::startRecording(const QString &path, int mode, qint64 limit)
{
    // Only a live connection may start a recording, so this refuses during a reconnect wait.
    if (!connected) {
        QMessageBox::warning(this, uiText("Save Data"), tr("The serial port is not open!"));
        return false;
    }
    // A running recording is closed before the new one's checks, so a refusal below leaves no
    // recording at all.
    stopRecording();
    const RecordingSession::Obstacle obstacle = RecordingSession::obstacle(path, mode, limit);
    if (obstacle == RecordingSession::LimitTooSmall) {
        QMessageBox::warning(this, uiText("Save Data"), tr("Too Small"));
        return false;
    }
    if (obstacle == RecordingSession::SplitFilesExist) {
        // Numbered files are replaced one after the other without another word; ask once here.
        const QPointer<bvApp> alive(this);
        const auto answer = QMessageBox::question(this, uiText("Save Data"),
                                                  tr("%1 exists. Replace it and the numbered files after it?")
                                                      .arg(DataRecorder::splitFileName(path, 1)),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        // No is the default, and a closed box counts as No.
        if (!alive || answer != QMessageBox::Yes)
            return false;
    }
    if (!recording->start(path, mode, limit)) {
        QMessageBox::warning(this, uiText("Save Data"), recording->errorString());
        refreshStatusBar();
        return false;
    }
    setSaveActionState(true);
    refreshStatusBar();
    return true;
}

void bvApp::stopRecording()
{
    // wasRecording is read before stop, so the action resets only when something was actually
    // stopped. A failure to stop is shown later through the event queue.
    const bool wasRecording = recording->isRecording();
    if (!recording->stop())
        warnLater(uiText("Save Data"), recording->errorString());
    if (wasRecording)
        setSaveActionState(false);
}

void bvApp::recordingFailed(const QString &text)
{
    setSaveActionState(false);
    warnLater(uiText("Save Data"), text);
}

void bvApp::setSaveActionState(bool recordingOn)
{
    QAction *save = action("action_Save_Data");
    // While recording, the action reads "Cancel" with the file name in its tooltip; otherwise it
    // reads "Save Data".
    const QString text = recordingOn ? tr("Cancel") : uiText("Save Data");
    save->setCheckable(recordingOn);
    save->setChecked(recordingOn);
    save->setText(text);
    save->setIconText(text);
    save->setToolTip(recordingOn ? tr("Cancel: %1").arg(recording->fileName()) : text);
    save->setIcon(QIcon(recordingOn ? ":/images/save_cancel.png" : ":/images/save.png"));
}

// Logs at once and shows the box later from the event queue, so its modal loop does not run inside
// the caller.
void bvApp::warnLater(const QString &title, const QString &text)
{
    qWarning().noquote() << title << text;
    refreshStatusBar();
    QMetaObject::invokeMethod(
        this, [this, title, text] { QMessageBox::warning(this, title, text); }, Qt::QueuedConnection);
}

// --- Replay --------------------------------------------------------------------------------------

void bvApp::onLoadData()
{
    QAction *load = action("action_Load_Data");
    // Real time, or a wait for a lost device, must end before a log loads; answering No unchecks
    // the action and changes nothing else.
    if (runMode == 1 || reconnectWatch->isWaiting()) {
        const QPointer<bvApp> alive(this);
        const auto answer = QMessageBox::warning(this, tr("Load Log"), tr("stop real time?"),
                                                 QMessageBox::Yes | QMessageBox::No);
        if (!alive)
            return;
        if (answer != QMessageBox::Yes) {
            load->setChecked(false);
            return;
        }
        closeSerialPort();
    }
    // While replaying, the same action stops the replay instead of loading a new log.
    if (runMode == 2) {
        stopReplay();
        playToolBar->hide();
        setReplayActionsEnabled(true);
        refreshStatusBar();
        return;
    }
    load->setChecked(false);
    QString folder = appSettings->value("PlayBack/FilePath").toString();
    // The last folder is reused only while it is still a directory; otherwise the current
    // directory is used.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = ".";
    const QPointer<bvApp> alive(this);
    const QString path =
        QFileDialog::getOpenFileName(this, tr("open log file"), folder, tr("log file(*.log)"));
    if (!alive)
        return;
    // An empty path from a cancelled dialog still goes to loadLog, which then resets the slider,
    // shows the play bar and lays out the views without loading anything.
    loadLog(path);
}

bool bvApp::loadLog(const QString &path)
{
    // loadLog can also be called directly, so it repeats the closing steps, without asking.
    if (runMode == 1 || reconnectWatch->isWaiting())
        closeSerialPort();
    if (runMode == 2) {
        stopReplay();
        setReplayActionsEnabled(true);
    }
    bool loaded = false;
    if (!path.isEmpty()) {
        appSettings->setValue("PlayBack/FilePath", QFileInfo(path).absolutePath());
        appSettings->setValue("PlayBack/FileName", path);
        LoadingFileDlg dialog(this);
        const QPointer<bvApp> alive(this);
        // A result of 1 means the log loaded and switches runMode to 2; any other result sets it
        // to 0.
        const int result = dialog.run(path, QFileInfo(path).size());
        if (!alive)
            return false;
        const EpochIndexer::Outcome &outcome = dialog.outcome();
        replayEpochMarker = QString::fromLatin1(outcome.replayEpochMarker);
        runMode = result == 1 ? 2 : 0;
        // An error text is shown even when the load succeeded.
        if (!outcome.errorText.isEmpty())
            QMessageBox::warning(this, outcome.errorTitle, outcome.errorText);
        loaded = result == 1;
    }
    if (loaded) {
        clearReplayViews();
        // The replay is told EpochIndex.size() − 2 epochs, so an index of 302 entries gives 300.
        replay->begin(path, qint64(EpochIndex.size()) - 2);
        for (const char *name : {"action_Play", "action_Pause", "actionFast_Forward", "actionFast_Backward",
                                 "action_ResetPlay", "actionGo_To_Epoch"})
            action(name)->setEnabled(true);
        // Live-only actions are disabled for the replay.
        setReplayActionsEnabled(false);
        QAction *load = action("action_Load_Data");
        load->setCheckable(true);
        load->setChecked(true);
        showReplayControls();
    }
    refreshStatusBar();
    // Range and toolbar are set even after a failed load. Slider values map to epochs through
    // ReplayControls.
    playSlider->setRange(1, ReplayControls::sliderMaximum(replay->epochs()));
    playSlider->setSingleStep(1);
    playToolBar->show();
    emit trackView->windowStatus();
    onResetLayout();
    return loaded;
}

qint64 bvApp::replayEpoch() const
{
    return replay->epoch();
}

qint64 bvApp::replayEpochs() const
{
    return replay->epochs();
}

int bvApp::replayState() const
{
    return replay->state();
}

int bvApp::replayInterval() const
{
    return replay->interval();
}

void bvApp::onTimer()
{
    replay->step();
}

void bvApp::clearReplayViews()
{
    clearEpochHistory();
    clearDebugEpochHistory();
    outputView->clearTextBrower();
    recTraView->onClearAllTrack();
    emit textRouter->nmeaDecoder.NMEAMessageReceived();
    debugInfoView->updateChannels();
}

void bvApp::announceReplayEpoch()
{
    emit textRouter->nmeaDecoder.NMEAMessageReceived();
    debugInfoView->updateChannels();
    refreshStatusBar();
}

void bvApp::replayReadFailed(const QString &title, const QString &text)
{
    refreshStatusBar();
    QMessageBox::warning(this, title, text);
}

void bvApp::showReplayControls()
{
    using namespace ReplayControls;
    // Tooltips depend on state and speed. At most one action, the one checkedAction names, is
    // checkable and checked; the other three are neither.
    const quint8 state = quint8(replay->state());
    action("actionFast_Forward")->setToolTip(forwardTip(state, replay->speed()));
    action("actionFast_Backward")->setToolTip(backwardTip(state, replay->speed()));
    const char *const names[4] = {"action_Play", "action_Pause", "actionFast_Forward", "actionFast_Backward"};
    const int checked = checkedAction(state);
    for (int i = 0; i < 4; ++i) {
        action(names[i])->setCheckable(i == checked);
        action(names[i])->setChecked(i == checked);
    }
}

void bvApp::stopReplay()
{
    // runMode drops to 0 before the replay stops, and the four transport actions lose their
    // enabled, checked and checkable states.
    runMode = 0;
    replay->stop();
    for (const char *name : {"action_Play", "action_Pause", "actionFast_Forward", "actionFast_Backward"}) {
        action(name)->setEnabled(false);
        action(name)->setChecked(false);
        action(name)->setCheckable(false);
    }
    action("action_ResetPlay")->setEnabled(false);
    action("actionGo_To_Epoch")->setEnabled(false);
    QAction *load = action("action_Load_Data");
    load->setChecked(false);
    load->setCheckable(false);
}

void bvApp::applyControl(int controlAction)
{
    // Transport buttons do nothing outside replay.
    if (runMode != 2)
        return;
    // A refused control shows the warning, and the status bar refreshes either way.
    if (!replay->control(controlAction))
        QMessageBox::warning(this, tr("replay"), tr("replay not start"));
    refreshStatusBar();
}

void bvApp::onPlay()
{
    applyControl(ReplayControls::Start);
}

void bvApp::onPause()
{
    applyControl(ReplayControls::Pause);
}

void bvApp::onFastForward()
{
    applyControl(ReplayControls::Forward);
}

void bvApp::onFastBackward()
{
    applyControl(ReplayControls::Backward);
}

void bvApp::onResetPlay()
{
    applyControl(ReplayControls::Restart);
}

void bvApp::onGoToEpoch()
{
    // Going to an epoch needs a replay that has started and is not paused.
    if (runMode != 2 || replay->state() == ReplayControls::NotStarted || replay->state() == ReplayControls::Paused) {
        QMessageBox::warning(this, tr("replay"), tr("replay not start"));
        return;
    }
    GoToEpochDialog dialog(this);
    const QPointer<bvApp> alive(this);
    const int answer = dialog.exec();
    if (!alive || answer != QDialog::Accepted)
        return;
    goToEpoch(dialog.epoch());
}

bool bvApp::goToEpoch(qint64 n)
{
    if (runMode != 2)
        return false;
    // Epochs count from 1: with 300 epochs, 0 and 301 are refused.
    if (n < 1 || n > replay->epochs()) {
        QMessageBox::warning(this, tr("goto epoch"), tr("invalid epoch!"));
        return false;
    }
    return replay->goTo(n);
}

void bvApp::onPlaySliderPressed()
{
    sliderPressed = true;
}

void bvApp::onPlaySliderReleased()
{
    // A value of 0 is ignored. Other values turn into an epoch through sliderEpoch, and goToEpoch
    // refuses any out of range.
    const int v = playSlider->value();
    qDebug() << v << "pos";
    if (v != 0)
        goToEpoch(ReplayControls::sliderEpoch(v, replay->epochs()));
    // Cleared only after the jump, so refreshStatusBar during the jump does not move the slider
    // under the user's hand.
    sliderPressed = false;
}
