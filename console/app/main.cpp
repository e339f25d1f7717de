#include "AppInfo.h"
#include "ExitSignals.h"
#include "LogHandler.h"
#include "MachineId.h"
#include "MapRendering.h"
#include "PortSettingDlg.h"
#include "SettingsCheck.h"
#include "bvApp.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QPixmap>
#include <QPointer>
#include <QSettings>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <unistd.h>

namespace
{

struct StartupConnection {
    QString port;
    int baud = 115200;
    bool setViews = false;
    QStringList views; // action names of the views --show asks for
    QString recordPath;
    int recordMode = 0;
    qint64 recordLimit = 0;
    QString replayPath;
    bool play = false;
};

// --show names and the menu entries that toggle those views.
const struct {
    const char *name;
    const char *action;
} viewActions[] = {{"sky", "action_Sat_View"},          {"cn0", "action_CN0_View"},
                   {"scatter", "actionRecTra_View"},    {"channels", "action_DebugInfo_View"},
                   {"nmea", "action_Output_View"},      {"map", "action_Track_View"},
                   {"messages", "actionMessages_View"}, {"config", "actionConfig_View"},
                   {"dgnss", "actionDGNSS_View"}};

// Toggles the view entries, as a user would, so exactly the asked-for views are open.
void showOnly(QWidget *window, const QStringList &actions)
{
    for (const auto &view : viewActions) {
        auto *action = window->findChild<QAction *>(QLatin1String(view.action));
        if (action && action->isChecked() != actions.contains(QLatin1String(view.action)))
            action->trigger();
    }
}

class Options
{
public:
    Options()
        : port(QStringLiteral("port"),
               QStringLiteral("Connect at start-up to the serial port NAME: a port name such as ttyUSB0, "
                              "or a device path such as /dev/ttyUSB0 or a pseudo-terminal."),
               QStringLiteral("NAME")),
          baud(QStringLiteral("baud"),
               QStringLiteral("Baud rate for --port: 9600, 115200 or 230400 (default 115200)."),
               QStringLiteral("N"), QStringLiteral("115200")),
          show(QStringLiteral("show"),
               QStringLiteral(
                   "Open exactly these views after start-up (and after connecting), comma-separated: "
                   "sky, cn0, scatter, channels, nmea, map, messages, config, dgnss; \"none\" closes them "
                   "all."),
               QStringLiteral("LIST")),
          record(QStringLiteral("record"),
                 QStringLiteral("With --port, record what is received into PATH as the Save Data dialog "
                                "does."),
                 QStringLiteral("PATH")),
          recordMode(QStringLiteral("record-mode"),
                     QStringLiteral("default (one file), epoch (a new file every N epochs) or size (every N "
                                    "MiB)."),
                     QStringLiteral("MODE"), QStringLiteral("default")),
          recordLimit(QStringLiteral("record-limit"), QStringLiteral("N for --record-mode epoch or size."),
                      QStringLiteral("N")),
          replay(QStringLiteral("replay"), QStringLiteral("Load LOG for replay as Load Data does."),
                 QStringLiteral("LOG")),
          play(QStringLiteral("play"), QStringLiteral("With --replay, start playing at once."))
    {
        parser.setApplicationDescription(QStringLiteral("Console for evaluating GNSS receivers."));
        parser.addHelpOption();
        parser.addOption(port);
        parser.addOption(baud);
        parser.addOption(show);
        parser.addOptions({record, recordMode, recordLimit, replay, play});
    }

    QCommandLineParser parser;
    const QCommandLineOption port;
    const QCommandLineOption baud;
    const QCommandLineOption show;
    const QCommandLineOption record;
    const QCommandLineOption recordMode;
    const QCommandLineOption recordLimit;
    const QCommandLineOption replay;
    const QCommandLineOption play;
};

// Chinese stored and the settings kept by the window's check (a reset asks, in English).
bool startsInChinese()
{
    const QSettings settings(mainSettingsFilePath(), QSettings::IniFormat);
    return settingsKept(settings, currentMachineId()) &&
           settings.value(QStringLiteral("Language/type")).toString() == QLatin1String("0");
}

bool asksForHelp(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all")
            return true;
    }
    return false;
}

// --port NAME [--baud N]: connect at start-up as the port dialog would. False after printing
// why when the options make no sense.
bool parseOptions(const QCoreApplication &app, StartupConnection &connection)
{
    Options options;
    options.parser.process(app); // --help and unknown options end the program here

    if (options.parser.isSet(options.baud) && !options.parser.isSet(options.port)) {
        std::fputs("nivaro: --baud needs --port\n", stderr);
        return false;
    }
    bool isNumber = false;
    const int baud = options.parser.value(options.baud).toInt(&isNumber);
    if (!isNumber || PortSettingDlg::baudIndexOf(baud) < 0) {
        std::fputs("nivaro: --baud must be 9600, 115200 or 230400\n", stderr);
        return false;
    }
    connection.port = options.parser.value(options.port).trimmed();
    if (options.parser.isSet(options.port) && connection.port.isEmpty()) {
        std::fputs("nivaro: --port needs a port name or device path\n", stderr);
        return false;
    }
    connection.baud = baud;
    connection.setViews = options.parser.isSet(options.show);
    const QString list = options.parser.value(options.show).trimmed();
    for (const QString &name : list.split(',', Qt::SkipEmptyParts)) {
        const QString wanted = name.trimmed();
        if (wanted == QLatin1String("none") && list == wanted)
            break;
        bool known = false;
        for (const auto &view : viewActions) {
            if (wanted == QLatin1String(view.name)) {
                connection.views << QLatin1String(view.action);
                known = true;
            }
        }
        if (!known) {
            std::fprintf(stderr, "nivaro: --show does not know the view \"%s\"\n", qPrintable(wanted));
            return false;
        }
    }
    if (connection.setViews && connection.views.isEmpty() && list != QLatin1String("none")) {
        std::fputs("nivaro: --show needs a list of views or \"none\"\n", stderr);
        return false;
    }

    const QCommandLineParser &p = options.parser;
    auto refuse = [](const char *why) {
        std::fprintf(stderr, "nivaro: %s\n", why);
        return false;
    };
    if (p.isSet(options.record) && !p.isSet(options.port))
        return refuse("--record needs --port");
    if ((p.isSet(options.recordMode) || p.isSet(options.recordLimit)) && !p.isSet(options.record))
        return refuse("--record-mode and --record-limit go with --record");
    if (p.isSet(options.replay) && p.isSet(options.port))
        return refuse("--replay and --port exclude each other");
    if (p.isSet(options.play) && !p.isSet(options.replay))
        return refuse("--play needs --replay");
    const QStringList modes = {"default", "epoch", "size"};
    connection.recordMode = int(modes.indexOf(p.value(options.recordMode)));
    if (connection.recordMode < 0)
        return refuse("--record-mode must be default, epoch or size");
    if (connection.recordMode > 0) {
        bool ok = false;
        connection.recordLimit = p.value(options.recordLimit).toLongLong(&ok);
        if (!ok || connection.recordLimit <= 0)
            return refuse("--record-limit must be a whole number above 0");
    } else if (p.isSet(options.recordLimit)) {
        return refuse("--record-limit goes with --record-mode epoch or size");
    }
    connection.recordPath = p.value(options.record);
    connection.replayPath = p.value(options.replay);
    connection.play = p.isSet(options.play);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (asksForHelp(argc, argv)) {
        // Help needs no display.
        QCoreApplication app(argc, argv);
        StartupConnection unused;
        parseOptions(app, unused);
        return 0;
    }

    // The map view's browser engine shares the window's GL contexts; Chromium refuses its sandbox
    // to root, so a console started as root runs the map page without it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    installLogHandler();

    StartupConnection connection;
    if (!parseOptions(app, connection))
        return 2;

    QCoreApplication::setOrganizationName(QLatin1String(AppInfo::organizationName));
    QCoreApplication::setApplicationName(QLatin1String(AppInfo::applicationName));
    // Ties the window to nivaro.desktop (its icon and name in the desktop's task list).
    QGuiApplication::setDesktopFileName(QStringLiteral("nivaro"));

    // The picture and the translation live in the application library's resources.
    Q_INIT_RESOURCE(nivaro);
    Q_INIT_RESOURCE(language);
    // The splash speaks the language the window will start in; the window has its own translator.
    QTranslator splashTranslator;
    if (startsInChinese() && splashTranslator.load(QStringLiteral(":/language/nivaro_zh.qm")))
        app.installTranslator(&splashTranslator);
    QPixmap picture(QStringLiteral(":/images/brevant.png"));
    if (!picture.isNull())
        picture = picture.scaledToWidth(500, Qt::FastTransformation);
    auto *splash = new QSplashScreen(picture);
    splash->show();
    splash->showMessage(QCoreApplication::translate("main", "Setting up the main window..."),
                        Qt::AlignTop | Qt::AlignRight, Qt::black);

    qDebug() << "start ...";
    logBuildInfo();

    // The window deletes itself when it is closed.
    QPointer<bvApp> window = new bvApp;
    // Without OpenGL (no X server, a remote session without GLX) the map page draws in software.
    // After the window, which starts the diagnostic log afresh; before its first web view.
    MapRendering::setUp();
    splash->showMessage(QCoreApplication::translate("main", "Establishing connections..."),
                        Qt::AlignTop | Qt::AlignRight, Qt::black);
    window->show();
    splash->finish(window);
    delete splash;
    app.removeTranslator(&splashTranslator);

    // Ctrl+C, kill and the end of a desktop session close the window as Exit does, so what it
    // saves on closing is saved.
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::received, window.data(), &QWidget::close);
    qDebug() << "Closing on SIGINT and SIGTERM";

    if (!connection.port.isEmpty() || !connection.replayPath.isEmpty()) {
        // From the event loop, so a failure's warning box has its window.
        QTimer::singleShot(0, window, [window, connection]() {
            if (!window)
                return;
            if (!connection.port.isEmpty() && window->connectTo(connection.port, connection.baud) &&
                !connection.recordPath.isEmpty())
                window->startRecording(connection.recordPath, connection.recordMode, connection.recordLimit);
            if (!connection.replayPath.isEmpty() && window->loadLog(connection.replayPath) && connection.play)
                window->findChild<QAction *>("action_Play")->trigger();
        });
    }
    if (connection.setViews) {
        // After connecting, which lays the windows out afresh.
        QTimer::singleShot(0, window, [window, connection]() {
            if (window)
                showOnly(window, connection.views);
        });
    }
    return app.exec();
}
