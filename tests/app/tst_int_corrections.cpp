#include "DgnssDriver.h"
#include "FileBytes.h"
#include "LogHandler.h"
#include "RtcmFrame.h"
#include "SettingsCheck.h"
#include "bvApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <signal.h>

namespace
{

const char NetnsMark[] = "NIVARO_IN_NETNS";

// A program started by the test and stopped by its pid.
struct Program {
    QProcess proc;
    ~Program() { stop(SIGKILL); }
    void stop(int sig)
    {
        if (proc.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(proc.processId()), sig);
        if (!proc.waitForFinished(5000)) {
            proc.kill();
            proc.waitForFinished(3000);
        }
    }
};

// nivaro-sim on its pseudo-terminal; path is where to connect.
bool startSim(Program &p, QString &path, const QStringList &args)
{
    p.proc.start(QStringLiteral(NIVARO_SIM_PATH), args);
    if (!p.proc.waitForStarted(5000) || !p.proc.waitForReadyRead(5000))
        return false;
    const QByteArray first = p.proc.readLine().trimmed();
    path = QString::fromLatin1(first.mid(12));
    return first.startsWith("nivaro-sim: ");
}

quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// True once the program listening on port has taken on every connection made to it (its accept
// queue is empty) and at least one is open: bytes it relays from then on reach that client.
bool acceptedAll(quint16 port)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    bool listening = false, queueEmpty = false, open = false;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 5 || !f[1].endsWith(local))
            continue;
        if (f[3] == "0A") { // listening: rx_queue is the accept queue
            listening = true;
            queueEmpty = f[4].endsWith(":00000000");
        } else if (f[3] == "01") {
            open = true;
        }
    }
    return listening && queueEmpty && open;
}

} // namespace

// A real caster (RTKLIB's str2str) inside a private network namespace: its corrections reach one
// simulated receiver through the main port and another through a second port, byte for byte.
class TestIntCorrections : public QObject
{
    Q_OBJECT

private:
    quint16 p1 = 0, p2 = 0, p3 = 0;
    QString password;
    Program str2str;
    QTcpSocket base; // the reference station feeding the caster; GGA reports come back here
    // Every message box of the run is answered and kept here, so an unexpected one fails the
    // test instead of waiting for a click.
    QTimer boxAnswerer;
    QStringList boxes;

    bool startCaster()
    {
        str2str.proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        str2str.proc.start("str2str", {"-in", QString("tcpsvr://:%1").arg(p1), "-out",
                                       QString("ntripc://user:%1@:%2/MOUNT").arg(password).arg(p2), "-out",
                                       QString("tcpsvr://:%1").arg(p3), "-b", "1"});
        if (!str2str.proc.waitForStarted(5000))
            return false;
        // The caster listens once it accepts the station.
        return QTest::qWaitFor(
            [&] {
                if (base.state() != QAbstractSocket::ConnectedState) {
                    base.abort();
                    base.connectToHost(QHostAddress::LocalHost, p1);
                    base.waitForConnected(200);
                }
                return base.state() == QAbstractSocket::ConnectedState;
            },
            10000);
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty(NetnsMark))
            QSKIP("runs inside its own network namespace (see main)");
        if (QStandardPaths::findExecutable("str2str").isEmpty()) {
            if (qgetenv("CI") == "true")
                QFAIL("str2str (rtklib) is missing");
            QSKIP("str2str (rtklib) is not installed");
        }
        installLogHandler();
        removeLogFile();
        // Fresh settings: the window starts in English whatever an earlier test chose.
        QFile::remove(mainSettingsFilePath());
        boxAnswerer.setInterval(50);
        connect(&boxAnswerer, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible()) {
                    boxes << box->text();
                    box->done(0);
                }
            }
        });
        boxAnswerer.start();
        p1 = freePort();
        p2 = freePort();
        p3 = freePort();
        password = QString::number(QRandomGenerator::global()->generate64(), 36);
        QVERIFY(startCaster());
    }

    void cleanupTestCase() { str2str.stop(SIGINT); }

    void relayReportRefuseReconnect()
    {
        const QByteArray stream = rtcmCapture("rtcm3.2.log");
        QVERIFY(!stream.isEmpty());
        QTemporaryDir dir;
        Program simA, simB;
        QString pathA, pathB;
        QVERIFY(startSim(simA, pathA, {"--record", dir.filePath("a.bin"), "--seed", "3"}));
        QVERIFY(startSim(simB, pathB, {"--record", dir.filePath("b.bin"), "--seed", "4"}));

        // Through the main window's port, reporting the receiver's own GGA.
        auto *app = new bvApp;
        QVERIFY(app->connectTo(pathA, 115200));
        auto *viaMain = qobject_cast<DGNSSClientWdt *>(app->subWindow(bvApp::DGNSSId)->widget());
        QVERIFY(viaMain);
        configureInput(*viaMain, 1, "127.0.0.1", QString::number(p2), "MOUNT", "user", password);
        configureOutput(*viaMain, false);
        viaMain->findChild<QComboBox *>("NmeaComboBox")->setCurrentIndex(1);
        viaMain->onStartButton();

        // Plain TCP into a second serial port, saved to a file.
        QSettings settings(dir.filePath("second.ini"), QSettings::IniFormat);
        DGNSSClientWdt second(&settings);
        configureInput(second, 0, "127.0.0.1", QString::number(p3));
        configureOutput(second, true, pathB);
        second.findChild<QCheckBox *>("SaveFileCheck")->setChecked(true);
        second.findChild<QLineEdit *>("SaveFileEdit")->setText(dir.filePath("saved.log"));
        second.onStartButton();

        // The stream goes in only once the caster has taken both clients on (the NTRIP client has
        // its "ICY 200 OK"); bytes before that would reach nobody.
        QVERIFY(QTest::qWaitFor([&] { return viaMain->streamState() == DGNSSClientWdt::Relaying; }, 20000));
        QVERIFY(QTest::qWaitFor(
            [&] { return second.streamState() == DGNSSClientWdt::Relaying && acceptedAll(p3); }, 20000));
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));
        QCOMPARE(base.write(stream), qint64(stream.size()));
        QVERIFY(
            QTest::qWaitFor([&] { return fileBytes(dir.filePath("a.bin")).size() >= stream.size(); }, 30000));
        QVERIFY(
            QTest::qWaitFor([&] { return fileBytes(dir.filePath("b.bin")).size() >= stream.size(); }, 30000));
        QCOMPARE(fileBytes(dir.filePath("a.bin")), stream);
        QCOMPARE(fileBytes(dir.filePath("b.bin")), stream);
        second.onStopButtion();
        QCOMPARE(fileBytes(dir.filePath("saved.log")), stream);
        QStringList types;
        for (auto it = viaMain->health().types.cbegin(); it != viaMain->health().types.cend(); ++it)
            types += QString("%1:%2").arg(it.key()).arg(it.value());
        QCOMPARE(types.join(' '), QString("63:13 1007:3 1008:3 1019:32 1020:24 1033:3 1044:1 1045:9 1046:9 "
                                          "1077:23 1087:24 1097:24 1107:24"));
        QCOMPARE(viaMain->health().frames, second.health().frames);

        // The receiver's GGA (differential now) comes back to the station through the caster.
        QByteArray reports;
        QVERIFY(QTest::qWaitFor(
            [&] {
                reports += base.readAll();
                return reports.contains("$GNGGA,") && reports.indexOf("\r\n", reports.indexOf("$GNGGA,")) > 0;
            },
            20000));
        const int at = reports.indexOf("$GNGGA,");
        const QList<QByteArray> gga = reports.mid(at, reports.indexOf("\r\n", at) - at).split(',');
        QVERIFY(gga.size() >= 15);
        QVERIFY(gga[6] == "1" || gga[6] == "2");

        // Wrong password and unknown mount point: refused with the reason, nothing relayed.
        for (const auto &[mount, pass, reason] :
             {std::make_tuple(QString("MOUNT"), QString("wrong"), QString("password")),
              std::make_tuple(QString("NOSUCH"), password, QString("mount point"))}) {
            QSettings s(dir.filePath("refused.ini"), QSettings::IniFormat);
            DGNSSClientWdt refused(&s);
            configureInput(refused, 1, "127.0.0.1", QString::number(p2), mount, "user", pass);
            configureOutput(refused, false);
            emit refused.sendComState(true);
            QSignalSpy relayed(&refused, &DGNSSClientWdt::sendCommand);
            refused.onStartButton();
            QVERIFY(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 20000));
            QCOMPARE(refused.streamState(), DGNSSClientWdt::Stopped);
            const QString box = boxes.takeFirst();
            QVERIFY2(box.startsWith("input stream error") && box.contains(reason) && boxes.isEmpty(),
                     qPrintable(box));
            QCOMPARE(relayed.count(), 0);
            QCOMPARE(refused.inputByteCount(), qint64(0));
        }

        // The caster goes away: the window says so and calls again, at most twice in 12 s.
        str2str.stop(SIGINT);
        QVERIFY(
            QTest::qWaitFor([&] { return viaMain->streamState() == DGNSSClientWdt::Reconnecting; }, 5000));
        QTest::qWait(12000);
        QVERIFY2(viaMain->reconnectAttempts() >= 1 && viaMain->reconnectAttempts() <= 2,
                 qPrintable(QString::number(viaMain->reconnectAttempts())));
        QVERIFY(viaMain->findChild<QLabel *>("StateLabel")->text().contains("reconnecting"));
        // Back again: relaying resumes.
        base.abort();
        QVERIFY(startCaster());
        QVERIFY(QTest::qWaitFor([&] { return viaMain->streamState() == DGNSSClientWdt::Relaying; },
                                DGNSSClientWdt::RetryMs + 20000));
        const qint64 before = viaMain->inputByteCount();
        QCOMPARE(base.write(stream), qint64(stream.size()));
        QVERIFY(QTest::qWaitFor([&] { return viaMain->inputByteCount() >= before + stream.size(); }, 30000));
        QCOMPARE(viaMain->streamState(), DGNSSClientWdt::Relaying);
        viaMain->onStopButtion();
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join('|')));

        // Neither the settings nor the log hold the password or its Base64.
        app->close();
        delete app;
        const QByteArray encoded = QByteArray("user:" + password.toLatin1()).toBase64();
        for (const QString &file : {QCoreApplication::applicationDirPath() + "/NivaroConfig.ini",
                                    logFileName(), dir.filePath("second.ini")}) {
            const QByteArray text = fileBytes(file);
            QVERIFY2(!text.contains(password.toLatin1()) && !text.contains(encoded), qPrintable(file));
        }
        QVERIFY(fileBytes(logFileName()).contains("stop Network connect"));
    }
};

// str2str listens on every interface: the test runs itself again inside a private network
// namespace (unshare -rn, loopback up) and reports that run's outcome.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(NetnsMark) &&
        QProcess::execute("unshare", {"-rn", "sh", "-c", "ip link set lo up"}) == 0) {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        QProcess inner;
        inner.setProcessChannelMode(QProcess::ForwardedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(NetnsMark, "1");
        inner.setProcessEnvironment(env);
        inner.start("unshare", QStringList{"-rn", "sh", "-c", "ip link set lo up && exec \"$0\" \"$@\"",
                                           QString::fromLocal8Bit(argv[0])} +
                                   args);
        inner.waitForFinished(-1);
        return inner.exitStatus() == QProcess::NormalExit ? inner.exitCode() : 1;
    }
    // Without user namespaces the test skips rather than open a caster on every interface.
    QApplication app(argc, argv);
    TestIntCorrections test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_int_corrections.moc"
