/*
 * Tests the reconnection watch and the console with a pseudo-terminal that disappears and comes
 * back. init gives each case a fresh socat pair and a datagram socket pair: the monitor reads one
 * end, and announce writes kernel-style "add" events into the other, so the test chooses when the
 * watch hears of a change. loseDevice opens a link, marks it as connected, wires deviceLost to
 * startWaiting and unplugs the pair, which leaves the watch waiting. The cases then replug,
 * announce or stop, and check deviceReturned and waitEnded. The last two cases drive the full main
 * window. cleanup restores any message handler, closes the window, deletes the monitor and closes
 * the test's socket end before stopping the pair.
 */
#include "DeviceMonitor.h"
#include "PtyPair.h"
#include "ReconnectWatch.h"
#include "SerialLink.h"
#include "SettingsCheck.h"
#include "TextRouter.h"
#include "bvApp.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <unistd.h>

// A receiver on a pseudo-terminal whose path comes and goes (socat with link=), as a device that
// is unplugged and plugged in again. Pseudo-terminals raise no device events, so the watch hears
// kernel-format events from the test through the device monitor's own event socket.
class TestIntReconnect : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void portNameFor_data();
    void portNameFor();
    void watchFollowsDevice_data();
    void watchFollowsDevice();
    void waitRunsOut();
    void stopWhileWaiting();

    void recordingGoesOnAcrossReconnection();
    void disconnectWhileWaiting();

private:
    // Connects a link to the pair, lets the device go and starts the watch on the loss.
    void loseDevice(SerialLink &link, ReconnectWatch &watch);
    // A kernel event saying a tty came, as the monitor would hear for a USB adapter.
    void announce();

    // One pair serves each case; init starts it and cleanup stops it.
    PtyPair m_pair;
    QPointer<bvApp> m_app;
    // Index 0 is handed to the monitor, which closes it when deleted; index 1 is the test's end,
    // closed in cleanup.
    int m_events[2] = {-1, -1};
    // Made without a parent in init, so cleanup has to delete it.
    DeviceMonitor *m_monitor = nullptr;
};

// Warnings collected while captureWarnings is installed; only recordingGoesOnAcrossReconnection
// reads them.
static QStringList s_warnings;
static QtMessageHandler s_previousHandler = nullptr;

// Keeps the text of warnings and passes every message on to the handler that was installed before,
// so the output still appears as usual.
static void captureWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        s_warnings << text;
    if (s_previousHandler)
        s_previousHandler(type, context, text);
}

void TestIntReconnect::initTestCase()
{
    // Without socat every case is skipped; with CI=true that becomes a failure instead.
    if (PtyPair::socatPath().isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL("socat is needed for the reconnection tests (install the socat package)");
        QSKIP("socat not installed: no pseudo-terminal pair for the reconnection tests");
    }
}

void TestIntReconnect::init()
{
    QVERIFY2(m_pair.start(), "socat did not make a pseudo-terminal pair");
    // Datagram sockets keep each send as a separate message, like kernel events; SOCK_CLOEXEC
    // keeps the descriptors out of any process started later, such as a second pair.
    QVERIFY(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, m_events) == 0);
    m_monitor = new DeviceMonitor(m_events[0], nullptr);
}

void TestIntReconnect::cleanup()
{
    // Puts the previous handler back in case a case failed before it could do so itself.
    if (s_previousHandler) {
        qInstallMessageHandler(s_previousHandler);
        s_previousHandler = nullptr;
    }
    if (m_app) {
        m_app->close();
        QTRY_VERIFY(m_app.isNull());
    }
    delete m_monitor; // closes its end
    m_monitor = nullptr;
    ::close(m_events[1]);
    m_pair.stop();
}

void TestIntReconnect::announce()
{
    // Builds a NUL-separated event: an "add@" header with the device path, then KEY=value fields
    // for action, path, subsystem tty and device name. The device it names is not the
    // pseudo-terminal, so the watch only learns that the ports changed.
    const QByteArray path = "/devices/pci0000:00/usb1/1-1/1-1:1.0/ttyUSB0/tty/ttyUSB0";
    QByteArray event = "add@" + path + '\0';
    event += "ACTION=add" + QByteArray(1, '\0') + "DEVPATH=" + path + '\0';
    event += "SUBSYSTEM=tty" + QByteArray(1, '\0') + "DEVNAME=ttyUSB0" + QByteArray(1, '\0');
    // The whole event has to go out in a single send.
    QCOMPARE(::send(m_events[1], event.constData(), size_t(event.size()), 0), ssize_t(event.size()));
}

void TestIntReconnect::loseDevice(SerialLink &link, ReconnectWatch &watch)
{
    // Opens at 230400 baud; the cases that reopen the link use the same rate.
    QVERIFY(link.open(m_pair.linkPath(), 230400));
    // The watch is told the connected path before the loss, so it knows which device to wait for.
    watch.setConnected(m_pair.linkPath());
    QSignalSpy lost(&link, &SerialLink::deviceLost);
    // Connected before unplugging, so the loss itself starts the wait; the link has up to 5 s to
    // notice it.
    connect(&link, &SerialLink::deviceLost, &watch, &ReconnectWatch::startWaiting);
    QVERIFY(m_pair.unplug());
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(watch.isWaiting());
}

void TestIntReconnect::portNameFor_data()
{
    QTest::addColumn<QString>("connectedAs");
    QTest::addColumn<QString>("returnedAt");
    QTest::addColumn<QString>("reopenAs");
    // A bare name stays bare ("ttyUSB0" gives "ttyUSB1"), a /dev path stays a path, and a link
    // path is kept unchanged.
    QTest::newRow("plain name stays plain") << "ttyUSB0"
                                            << "/dev/ttyUSB1"
                                            << "ttyUSB1";
    QTest::newRow("device path stays a path") << "/dev/ttyUSB0"
                                              << "/dev/ttyUSB1"
                                              << "/dev/ttyUSB1";
    QTest::newRow("link") << "/tmp/gnss"
                          << "/tmp/gnss"
                          << "/tmp/gnss";
}

void TestIntReconnect::portNameFor()
{
    QFETCH(QString, connectedAs);
    QFETCH(QString, returnedAt);
    QFETCH(QString, reopenAs);
    QCOMPARE(ReconnectWatch::portNameFor(connectedAs, returnedAt), reopenAs);
    // devicePath maps the reopen name back to the device path, for example "ttyUSB1" to
    // "/dev/ttyUSB1".
    QCOMPARE(ReconnectWatch::devicePath(reopenAs), returnedAt);
}

void TestIntReconnect::watchFollowsDevice_data()
{
    QTest::addColumn<bool>("adapter");      // the device has a USB identity
    QTest::addColumn<QString>("returnsAs"); // "same path", "other path", "other adapter"
    QTest::addColumn<bool>("followed");

    // A pseudo-terminal with no identity is followed back to its path, an adapter is followed even
    // at another path, and a different adapter at the old path is not followed.
    QTest::newRow("pty, same path") << false << "same path" << true;
    QTest::newRow("adapter, same path") << true << "same path" << true;
    QTest::newRow("adapter as ttyUSB1") << true << "other path" << true;
    QTest::newRow("another adapter at the path") << true << "other adapter" << false;
}

void TestIntReconnect::watchFollowsDevice()
{
    QFETCH(bool, adapter);
    QFETCH(QString, returnsAs);
    QFETCH(bool, followed);

    // ours and theirs differ in every field; theirs has an empty last field.
    const PortIdentity ours{QStringLiteral("0403"), QStringLiteral("6001"), QStringLiteral("A50285BI")};
    const PortIdentity theirs{QStringLiteral("067b"), QStringLiteral("2303"), QString()};
    PtyPair other;
    QList<PresentPort> present;
    // The lister reports ours at the link path only for an adapter, so the watch records an
    // identity at the loss only in those rows, as the check after loseDevice confirms.
    if (adapter)
        present = {{m_pair.linkPath(), ours}};

    ReconnectWatch watch;
    // The lambda captures present by reference, so every later change to present changes what the
    // watch lists.
    watch.setPortLister([&present] { return present; });
    watch.setPathCheckInterval(0); // only the event may lead to the device
    connect(m_monitor, &DeviceMonitor::portsChanged, &watch, &ReconnectWatch::onPortsChanged);
    SerialLink link;
    loseDevice(link, watch);
    QCOMPARE(watch.identity(), adapter ? ours : PortIdentity());
    // Cleared after the loss: the device stays out of the list until it comes back.
    present.clear();
    QSignalSpy returned(&watch, &ReconnectWatch::deviceReturned);

    QString expected = m_pair.linkPath();
    // For "other path" the old path stays gone and a second pair appears carrying ours; otherwise
    // the original path comes back, carrying theirs for "other adapter" and ours for the rest.
    if (returnsAs == "other path") {
        QVERIFY(other.start());
        expected = other.linkPath();
        present = {{expected, ours}};
    } else {
        QVERIFY(m_pair.replug());
        if (adapter)
            present = {{m_pair.linkPath(), returnsAs == "other adapter" ? theirs : ours}};
    }
    // Nothing moves before the device monitor says something changed.
    QTest::qWait(300);
    // With path checks off, 300 ms without an event must not bring the device back.
    QCOMPARE(returned.count(), 0);

    QElapsedTimer clock;
    clock.start();
    announce();
    // The case that is not followed waits 2.5 s, longer than the 2 s the followed cases get, and
    // the watch must still be waiting at the end.
    if (!followed) {
        QTest::qWait(2500);
        QCOMPARE(returned.count(), 0);
        QVERIFY(watch.isWaiting());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(returned.count() >= 1, 2000);
    // The return has to come within 2 s of the event.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    // The signal's first argument is the port name to reopen.
    QCOMPARE(returned.first().first().toString(), expected);

    // Reopened with the same settings, the device talks again.
    QVERIFY(link.open(returned.first().first().toString(), 230400));
    // Marking the reopened port as connected ends the wait.
    watch.setConnected(link.portName());
    QVERIFY(!watch.isWaiting());
    // Writes from the far end of whichever pair came back.
    QSerialPort *peer = returnsAs == "other path" ? other.peer() : m_pair.peer();
    peer->write("$GPGGA,back*00\r\n");
    peer->flush();
    // The spy is created before the event loop runs again, so the block produced by this write is
    // still caught.
    QSignalSpy blocks(&link, &SerialLink::blockRead);
    QTRY_VERIFY_WITH_TIMEOUT(blocks.count() >= 1, 3000);
    // The first block must hold the whole sentence unchanged.
    QCOMPARE(blocks.first().first().toByteArray(), QByteArray("$GPGGA,back*00\r\n"));
}

void TestIntReconnect::waitRunsOut()
{
    ReconnectWatch watch;
    // With a 400 ms limit, waitEnded must fire within 3 s, and the watch stops waiting.
    watch.setWaitLimit(400);
    connect(m_monitor, &DeviceMonitor::portsChanged, &watch, &ReconnectWatch::onPortsChanged);
    SerialLink link;
    loseDevice(link, watch);
    QSignalSpy ended(&watch, &ReconnectWatch::waitEnded);
    QSignalSpy returned(&watch, &ReconnectWatch::deviceReturned);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 3000);
    QVERIFY(!watch.isWaiting());

    // A return after the wait is not followed.
    QVERIFY(m_pair.replug());
    // Once the wait has ended, a replug plus an event brings no return within 1.5 s, and waitEnded
    // does not fire a second time.
    announce();
    QTest::qWait(1500);
    QCOMPARE(returned.count(), 0);
    QCOMPARE(ended.count(), 1);
}

void TestIntReconnect::stopWhileWaiting()
{
    ReconnectWatch watch;
    // The 100 ms path check would find the replugged path by itself; after stop, neither the check
    // nor the event leads to a return, and stop emits no waitEnded.
    watch.setPathCheckInterval(100);
    connect(m_monitor, &DeviceMonitor::portsChanged, &watch, &ReconnectWatch::onPortsChanged);
    SerialLink link;
    loseDevice(link, watch);
    QSignalSpy returned(&watch, &ReconnectWatch::deviceReturned);
    QSignalSpy ended(&watch, &ReconnectWatch::waitEnded);
    watch.stop();
    QVERIFY(m_pair.replug());
    announce();
    QTest::qWait(1000);
    QCOMPARE(returned.count(), 0);
    QCOMPARE(ended.count(), 0);
}

namespace
{

QByteArray nmeaEpoch(int n)
{
    // The time field carries n modulo 60 as two digits, so n = 9 gives "000009.00"; the checksums
    // are fixed text, not computed.
    return QStringLiteral("$GPRMC,0000%1.00,A,3000.0000,N,12000.0000,E,0.0,0.0,010125,,,A*00\r\n"
                          "$GPGGA,0000%1.00,3000.0000,N,12000.0000,E,1,08,1.0,10.0,M,0.0,M,,*00\r\n")
        .arg(n % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

// Everything the recording wrote: the numbered files one after the other.
QByteArray recorded(const QString &path)
{
    // From ".../track.log", chopped(4) drops ".log" and "_001.log", "_002.log" and so on are
    // appended; reading stops at the first file that will not open.
    QByteArray all;
    for (int i = 1;; ++i) {
        QFile file(QString(path).chopped(4) + QStringLiteral("_%1.log").arg(i, 3, 10, QLatin1Char('0')));
        if (!file.open(QIODevice::ReadOnly))
            return all;
        all += file.readAll();
    }
}

} // namespace

// The console itself, with its own device monitor: a pseudo-terminal's path is found by the
// watch's path check.
void TestIntReconnect::recordingGoesOnAcrossReconnection()
{
    QFile::remove(mainSettingsFilePath());
    s_warnings.clear();
    // The handler goes in before the window exists, so the window's warnings are caught from the
    // start.
    s_previousHandler = qInstallMessageHandler(captureWarnings);
    m_app = new bvApp;
    bvApp *app = m_app;
    app->resize(1200, 800);
    app->showNormal();
    QVERIFY(app->connectTo(m_pair.linkPath(), 230400));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.log"));
    QVERIFY(app->startRecording(path, 1, 3));
    QByteArray dispatched;
    // Collects every block the router dispatched, to compare with what the recording holds.
    connect(app->router(), &TextRouter::textDispatched, this,
            [&dispatched](const QByteArray &block) { dispatched += block; });

    int epoch = 0;
    // Each epoch is written and flushed 30 ms after the one before, then 300 ms let the console
    // take it in; epoch keeps counting across calls, so the second feed sends epochs 5 to 9.
    const auto feed = [&](int epochs) {
        for (int i = 0; i < epochs; ++i) {
            m_pair.peer()->write(nmeaEpoch(epoch++));
            m_pair.peer()->flush();
            QTest::qWait(30);
        }
        QTest::qWait(300);
    };
    feed(5);
    QVERIFY(m_pair.unplug());
    // After the unplug the console must drop the connection but keep recording, show that it waits
    // for the path, and still offer to close the port.
    QTRY_VERIFY_WITH_TIMEOUT(!app->isConnected(), 5000);
    QVERIFY(app->isRecording());
    QCOMPARE(app->statusField(1)->text(), QStringLiteral("Waiting for %1").arg(m_pair.linkPath()));
    QCOMPARE(app->findChild<QAction *>("action_Port")->text(), QStringLiteral("Close Serial Port"));

    QVERIFY(m_pair.replug());
    QElapsedTimer clock;
    clock.start();
    // Waits up to 3 s, but the reconnection has to take less than 2 s.
    QTRY_VERIFY_WITH_TIMEOUT(app->isConnected(), 3000);
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    // The link comes back at the rate it was opened with.
    QCOMPARE(app->link()->baudRate(), 230400);
    QCOMPARE(app->statusField(1)->text(), QStringLiteral("%1 230400").arg(m_pair.linkPath()));
    feed(5);
    // Saving ends the recording; the handler is then put back so later messages are not collected.
    app->findChild<QAction *>("action_Save_Data")->trigger();
    QVERIFY(!app->isRecording());
    qInstallMessageHandler(s_previousHandler);
    s_previousHandler = nullptr;

    // The translator keeps the last bytes back until more come; the rest went through.
    QVERIFY(dispatched.contains("$GPGGA,000009.00"));
    // Across the reconnection, the recorded files joined in order must equal exactly what was
    // dispatched.
    QCOMPARE(recorded(path), dispatched);
    // The loss and the return each log exactly one warning.
    QCOMPARE(s_warnings.filter(QStringLiteral("Receiver connection lost")).size(), 1);
    QCOMPARE(s_warnings.filter(QStringLiteral("Receiver connection back")).size(), 1);
}

void TestIntReconnect::disconnectWhileWaiting()
{
    QFile::remove(mainSettingsFilePath());
    m_app = new bvApp;
    bvApp *app = m_app;
    app->showNormal();
    QVERIFY(app->connectTo(m_pair.linkPath(), 115200));
    QTemporaryDir dir;
    QVERIFY(app->startRecording(dir.filePath(QStringLiteral("a.log")), 0, 0));
    QVERIFY(m_pair.unplug());
    QTRY_VERIFY_WITH_TIMEOUT(!app->isConnected(), 5000);
    QVERIFY(app->isRecording());

    // Closing the port while the watch waits must end the recording and show the closed state; a
    // replug 2 s later must then bring no connection, so the wait has stopped too.
    app->findChild<QAction *>("action_Port")->trigger();
    QVERIFY(!app->isRecording());
    QCOMPARE(app->statusField(1)->text(), QStringLiteral("Disconnect"));
    QCOMPARE(app->findChild<QAction *>("action_Port")->text(), QStringLiteral("open serialport"));
    QVERIFY(m_pair.replug());
    QTest::qWait(2000);
    QVERIFY(!app->isConnected());
}

QTEST_MAIN(TestIntReconnect)
#include "tst_int_reconnect.moc"
