/*
 * Integration tests that start the simulated receiver before each test, open a console window
 * connected to its port, and check the status bar fields, the NMEA view, the bytes the simulator
 * records, and TTFF results. init deletes the saved settings and starts the simulator; cleanup
 * closes any window, waits until it is destroyed, and then stops the simulator, so each test
 * begins with a fresh window and receiver. connectedWindow builds and connects the window, and
 * waitRecorded polls the simulator's recording. In commandFunnel, a message handler installed only
 * around the send collects debug lines for the checks on chunking and logging.
 */
#include "bvApp.h"

#include "DGNSSClientWdt.h"
#include "OutputView.h"
#include "ReceiverState.h"
#include "SettingsCheck.h"
#include "SimProcess.h"
#include "TTFFCampaign.h"
#include "TTFFMeter.h"
#include "TextRouter.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

// The console against the simulated receiver over a real pseudo-terminal: what a user sees in the
// status bar, and what the receiver gets from the command funnel (the simulator records it).
class TestIntConsole : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void liveEpochsFillStatusBar();
    void typedCommandReachesReceiver();
    void commandFunnel_data();
    void commandFunnel();
    void simulatorGoneClosesConnection();
    void ttffSeriesFromWindow();

private:
    QByteArray waitRecorded(int minSize, int timeoutMs = 5000) const;
    bvApp *connectedWindow();

    SimProcess m_sim;
    QPointer<bvApp> m_app;
};

// Filled by captureDebug, which is a plain function with no object to write to, so the lines are
// kept in a static.
static QStringList s_debugLines;
// The handler that was active before captureDebug, restored right after the send.
static QtMessageHandler s_previousHandler = nullptr;

static void captureDebug(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only debug-level text is kept, but every message still goes on to the previous handler so
    // normal output appears.
    if (type == QtDebugMsg)
        s_debugLines << text;
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

void TestIntConsole::initTestCase()
{
    // A missing simulator skips the tests locally but fails them when CI is "true", so a broken
    // build is not reported as skipped.
    if (!QFileInfo(QStringLiteral(NIVARO_SIM_PATH)).isExecutable()) {
        if (qgetenv("CI") == "true")
            QFAIL("nivaro-sim was not built");
        QSKIP("nivaro-sim was not built");
    }
}

void TestIntConsole::init()
{
    // Removing the main settings file and the custom command file makes each window start from
    // defaults.
    QFile::remove(mainSettingsFilePath());
    QFile::remove(settingsFilePath(QStringLiteral("/customcmd.ini")));
    QVERIFY2(m_sim.start(QStringLiteral(NIVARO_SIM_PATH)), "nivaro-sim did not start");
}

void TestIntConsole::cleanup()
{
    if (m_app) {
        m_app->close();
        // Polls until the window has been deleted after close; only then is the simulator stopped.
        QTRY_VERIFY(m_app.isNull());
    }
    m_sim.stop();
}

QByteArray TestIntConsole::waitRecorded(int minSize, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms until minSize bytes arrive or the timeout passes. On timeout it still
    // returns what was recorded, so the caller's compare shows the shortfall.
    while (m_sim.recorded().size() < minSize && clock.elapsed() < timeoutMs)
        QTest::qWait(20);
    // Nothing more than expected may follow (a stray line end would).
    QTest::qWait(200);
    return m_sim.recorded();
}

bvApp *TestIntConsole::connectedWindow()
{
    // The QPointer lets cleanup find this window even when connectTo fails and nullptr is
    // returned.
    m_app = new bvApp;
    m_app->resize(1200, 800);
    m_app->showNormal();
    if (!m_app->connectTo(m_sim.port(), 115200))
        return nullptr;
    return m_app;
}

void TestIntConsole::liveEpochsFillStatusBar()
{
    bvApp *app = connectedWindow();
    QVERIFY(app);
    QSignalSpy epochs(&app->router()->nmeaDecoder, &CNemaDecoder::NMEAMessageReceived);
    QTRY_VERIFY_WITH_TIMEOUT(epochs.count() >= 3, 10000);

    QCOMPARE(app->statusField(1)->text(), m_sim.port() + " 115200");
    QCOMPARE(app->statusField(6)->text(), QString("Realtime"));
    // runMode is global state: 1 while connected, and 0 after the port closes in
    // simulatorGoneClosesConnection.
    QCOMPARE(runMode, quint8(1));
    QCOMPARE(app->windowTitle(), "Nivaro R3.0.0 - " + m_sim.port());

    // The newest epoch carries the simulator's time and position.
    const NmeaEpoch &newest = NmeaEpochHistory[300];
    QVERIFY(newest.gga.hour >= 0);
    QVERIFY(!newest.satellites.isEmpty());

    // Diagnostic frames feed the FIFO and epoch fields.
    QTRY_VERIFY_WITH_TIMEOUT(app->statusField(7)->text() != "-1", 5000);
    bool number = false;
    QVERIFY(app->statusField(7)->text().toInt(&number) >= 0 && number);
    QVERIFY(app->statusField(4)->text().toInt(&number) >= 0 && number);
    QVERIFY(app->statusField(5)->text().toInt(&number) >= 0 && number);
    QVERIFY(app->statusField(3)->text() == "ok" || app->statusField(3)->text() == "error");
    QCOMPARE(app->statusField(8)->text(), QString("-1/0"));

    // The raw text reached the NMEA view.
    auto *output = app->findChild<OutputView *>();
    QVERIFY(output);
    QTRY_VERIFY_WITH_TIMEOUT(output->display()->toPlainText().contains("GGA,"), 3000);
}

void TestIntConsole::typedCommandReachesReceiver()
{
    bvApp *app = connectedWindow();
    QVERIFY(app);
    auto *output = app->findChild<OutputView *>();
    QVERIFY(output);
    QLineEdit *line = output->commandLine();
    QTest::keyClicks(line, "$pdtinfo");
    QTest::keyClick(line, Qt::Key_Return);

    // Exactly the typed text plus CR LF. The extra 200 ms in waitRecorded would catch any further
    // byte.
    QCOMPARE(waitRecorded(10), QByteArray("$pdtinfo\r\n"));
    // The answer comes back through the same path.
    QTRY_VERIFY_WITH_TIMEOUT(output->display()->toPlainText().contains("$PDTINFO,"), 5000);
}

void TestIntConsole::commandFunnel_data()
{
    // from picks which widget emits the text; raw says whether it goes out as is or as one command
    // line ending in CR LF.
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("raw");
    QTest::newRow("corrections client, raw") << "dgnss" << true;
    QTest::newRow("TTFF meter, raw") << "ttff" << true;
    QTest::newRow("NMEA view, one command") << "output" << false;
}

void TestIntConsole::commandFunnel()
{
    QFETCH(QString, from);
    QFETCH(bool, raw);
    bvApp *app = connectedWindow();
    QVERIFY(app);

    QString text;
    // Cycles A..Z until at least 2500 characters exist; truncate keeps exactly 2500.
    for (int i = 0; text.size() < 2500; ++i)
        text += QChar('A' + i % 26);
    text.truncate(2500);

    s_debugLines.clear();
    // Installed only around the emit and the wait, so only this send's debug lines are captured.
    s_previousHandler = qInstallMessageHandler(captureDebug);
    if (from == "dgnss")
        emit app->findChild<DGNSSClientWdt *>()->sendCommand(text);
    else if (from == "ttff")
        emit app->findChild<TTFFMeter *>()->sendCommand(text);
    else
        emit app->findChild<OutputView *>()->sendCmdRequest(text);
    // The raw paths expect 2500 bytes; the one-command path adds "\r\n", giving 2502.
    const QByteArray got = waitRecorded(raw ? 2500 : 2502);
    qInstallMessageHandler(s_previousHandler);

    if (raw) {
        QCOMPARE(got, text.toLatin1());
        // Two full pieces of 1023, then the remaining 454.
        QVERIFY2(s_debugLines.contains("1023 0"), qPrintable(s_debugLines.join(" | ")));
        // 2500 = 1023 + 1023 + 454, so full pieces 0 and 1 are logged and there is no piece 2.
        QVERIFY(s_debugLines.contains("1023 1"));
        QVERIFY(!s_debugLines.contains("1023 2"));
        // The log names the size and keeps to one short line instead of the data itself.
        const QStringList requests = s_debugLines.filter("Cmd request:");
        QCOMPARE(requests.size(), 1);
        QVERIFY2(requests.first().contains("2500 raw characters"), qPrintable(requests.first()));
        // The raw request is logged by size only, so its log line stays short.
        QVERIFY(requests.first().size() < 200);
    } else {
        QCOMPARE(got, text.toLatin1() + "\r\n");
        QVERIFY(!s_debugLines.contains("1023 0"));
        // The command path logs the whole text after "Cmd request: ".
        QVERIFY(s_debugLines.contains("Cmd request: " + text));
    }
}

void TestIntConsole::simulatorGoneClosesConnection()
{
    bvApp *app = connectedWindow();
    QVERIFY(app);
    // Without waiting for the device to return, as the console was before it could.
    app->settings()->setValue("Port/reconnect", false);
    // Spies are set before the kill, so the single transition to disconnected is counted.
    QSignalSpy portState(app, &bvApp::portStateChanged);
    QSignalSpy epochs(&app->router()->nmeaDecoder, &CNemaDecoder::NMEAMessageReceived);
    QTRY_VERIFY_WITH_TIMEOUT(epochs.count() >= 1, 10000);

    m_sim.process()->kill();
    m_sim.process()->waitForFinished(3000);
    QTRY_VERIFY_WITH_TIMEOUT(!app->isConnected(), 5000);
    // Exactly one port state change is reported, carrying false.
    QCOMPARE(portState.count(), 1);
    QCOMPARE(portState.at(0).at(0).toBool(), false);
    QCOMPARE(app->findChild<QAction *>("action_Port")->text(), QString("open serialport"));
    QVERIFY(app->statusBar()->currentMessage().contains(m_sim.port()));
    QCOMPARE(runMode, quint8(0));

    // A port left open would report its error in a tight loop: the process must stay idle.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    QTest::qWait(1000);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Adds user and system CPU time in milliseconds. Under 400 ms during the 1 s wait counts as
    // idle.
    auto ms = [](const rusage &u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
               (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    };
    QVERIFY2(ms(after) - ms(before) < 400,
             qPrintable(QString("%1 ms of CPU in 1 s").arg(ms(after) - ms(before))));
    // Still one signal a second later, so the port was not reopened or reported again.
    QCOMPARE(portState.count(), 1);
    // The status bar says it plainly once the message is gone.
    QCOMPARE(app->statusField(1)->text(), QString("Disconnect"));
}

// A TTFF series started from the console's own window on the simulator: each TTFF lies within
// [S - 0.5 s, S + 2 s] of the simulator's own no-fix time S for that restart.
void TestIntConsole::ttffSeriesFromWindow()
{
    // The simulator is started again with a cold no-fix time, jitter and a fixed seed, so the
    // restart spans vary but repeat from run to run.
    QVERIFY(m_sim.start(QStringLiteral(NIVARO_SIM_PATH),
                        {"--ttff-cold", "3", "--ttff-jitter", "1", "--seed", "7"}));
    bvApp *app = connectedWindow();
    QVERIFY(app);
    auto *meter = app->findChild<TTFFMeter *>();
    QVERIFY(meter);
    QTemporaryDir dir;
    // Two tests of 8 each, with the script log written into the temporary directory.
    meter->findChild<QLineEdit *>("TestNumEdit")->setText("2");
    meter->findChild<QLineEdit *>("PerTestTimeEdit")->setText("8");
    meter->findChild<QLineEdit *>("ScriptFilePathEdit")->setText(dir.path());
    meter->findChild<QPushButton *>("StartTestButton")->click();
    // The campaign must be running right after the click; the next line waits up to 90 s for it to
    // end.
    QVERIFY(meter->campaign()->isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!meter->campaign()->isRunning(), 90000);

    QList<double> spans;
    // The simulator prints each restart's no-fix span on stderr, in order, giving one value per
    // test.
    QRegularExpression re(QStringLiteral("restart \\(cold\\), no fix for ([0-9.]+) s"));
    auto it = re.globalMatch(QString::fromLocal8Bit(m_sim.process()->readAllStandardError()));
    while (it.hasNext())
        spans << it.next().captured(1).toDouble();
    QCOMPARE(spans.size(), 2);
    auto *table = meter->findChild<QTableWidget *>("ResultTableWidget");
    for (int i = 0; i < 2; ++i) {
        const QTableWidgetItem *item = table->item(i, 0);
        QVERIFY(item);
        const double ttff = item->text().toDouble();
        // For example, S = 3.4 accepts any TTFF from 2.9 to 5.4.
        QVERIFY2(ttff >= spans[i] - 0.5 && ttff <= spans[i] + 2.0,
                 qPrintable(QStringLiteral("test %1: %2 s for %3 s").arg(i + 1).arg(ttff).arg(spans[i])));
    }
    QCOMPARE(table->item(1, 1)->text(), QString("100.00%"));
    // The receiver got exactly one reset command per test and nothing else.
    QCOMPARE(m_sim.recorded(), QByteArray("$RESET,0,hFF\r\n$RESET,0,hFF\r\n"));
    QFile log(meter->campaign()->scriptLogPath());
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The script log must end with the finish line, so the campaign ran to completion rather than
    // stopping early.
    QVERIFY(log.readAll().endsWith("Finished test!\r\n"));
}

QTEST_MAIN(TestIntConsole)
#include "tst_int_console.moc"
