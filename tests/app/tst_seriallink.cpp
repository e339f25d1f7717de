#include "EventCounter.h"
#include "PtyPair.h"
#include "SerialLink.h"

#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTest>
#include <QThread>

#include <sys/resource.h>

// Drives SerialLink over a real pair of pseudo-terminals made by socat: the link opens one end
// by its path, the test plays the receiver on the other.
class TestSerialLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openByPathAndExchange();
    void openFailure();
    void smallArrivalsWaitForTimer();
    void largeArrivalsReadOnReadyRead();
    void timerWithoutPortReadsFirstArrivalAtOnce();
    void writeCommand_data();
    void writeCommand();
    void writeRawInPieces_data();
    void writeRawInPieces();
    void lostDeviceClosesOnceWithoutSpinning();
    void fullDeviceIsNoLoss();

private:
    // Anything beyond what was expected would be a fault too.
    QByteArray readPeer(int expected, int timeoutMs = 3000)
    {
        return m_pair.readPeer(expected, timeoutMs, 50);
    }
    QString linkPath() const { return m_pair.linkPath(); }
    QSerialPort *peer() const { return m_pair.peer(); }

    PtyPair m_pair;
};

void TestSerialLink::initTestCase()
{
    if (PtyPair::socatPath().isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL("socat is needed for the serial link tests (install the socat package)");
        QSKIP("socat not installed: no pseudo-terminal pair for the serial link tests");
    }
}

void TestSerialLink::init()
{
    QVERIFY2(m_pair.start(), "socat did not make a pseudo-terminal pair");
}

void TestSerialLink::cleanup()
{
    m_pair.stop();
}

void TestSerialLink::openByPathAndExchange()
{
    SerialLink link;
    QSignalSpy blocks(&link, &SerialLink::blockRead);
    QVERIFY2(link.open(linkPath(), 115200), qPrintable(link.errorString()));
    QVERIFY(link.isOpen());
    QCOMPARE(link.portName(), linkPath());
    QCOMPARE(link.baudRate(), 115200);

    peer()->write("$GPGGA,hello*00\r\n");
    QVERIFY(peer()->waitForBytesWritten(1000));
    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            link.onForceReadTimer();
            for (const auto &args : blocks)
                received += args.at(0).toByteArray();
            blocks.clear();
            return received.size() >= 17;
        }(),
        3000);
    QCOMPARE(received, QByteArray("$GPGGA,hello*00\r\n"));

    link.writeCommand(QStringLiteral("$cfgmsg"));
    QCOMPARE(readPeer(9), QByteArray("$cfgmsg\r\n"));

    link.close();
    QVERIFY(!link.isOpen());
    link.writeCommand(QStringLiteral("$after"));
    QCOMPARE(link.writeRaw(QStringLiteral("raw")), qint64(-1));
    QVERIFY(!link.writeBytes("bytes"));
    QCOMPARE(readPeer(1, 200), QByteArray());
}

void TestSerialLink::openFailure()
{
    SerialLink link;
    QVERIFY(!link.open(m_pair.filePath(QStringLiteral("missing")), 9600));
    QVERIFY(!link.isOpen());
    QVERIFY(!link.errorString().isEmpty());
    link.onForceReadTimer(); // harmless without a port
    link.onReadyRead();
}

void TestSerialLink::smallArrivalsWaitForTimer()
{
    SerialLink link;
    QSignalSpy blocks(&link, &SerialLink::blockRead);
    QSignalSpy deferred(&link, &SerialLink::readDeferred);
    QVERIFY(link.open(linkPath(), 230400));
    link.onForceReadTimer(); // a timer tick while open: no read is pending any more

    const QByteArray burst(300, 'a');
    peer()->write(burst);
    QVERIFY(peer()->waitForBytesWritten(1000));
    // The owner is asked for a tick; nothing is read before it.
    QTRY_VERIFY_WITH_TIMEOUT(deferred.count() > 0, 3000);
    QTest::qWait(300);
    QCOMPARE(blocks.count(), 0);

    // What follows stays with the system until the tick, which takes it all in, in order; it
    // does not even wake the port meanwhile.
    EventCounter wakeUps(QEvent::SockAct);
    int watched = 0;
    for (QSocketNotifier *notifier : link.findChildren<QSocketNotifier *>()) {
        if (notifier->type() == QSocketNotifier::Read) {
            notifier->installEventFilter(&wakeUps);
            ++watched;
        }
    }
    QVERIFY(watched > 0);
    const QByteArray more(2000, 'b');
    peer()->write(more);
    QVERIFY(peer()->waitForBytesWritten(1000));
    QTest::qWait(300);
    QCOMPARE(blocks.count(), 0);
    QCOMPARE(wakeUps.count(), 0);

    deferred.clear();
    link.onForceReadTimer();
    QCOMPARE(blocks.count(), 1);
    QCOMPARE(blocks.at(0).at(0).toByteArray(), burst + more);

    // A tick that read something asks for the next one and leaves the port deaf until then,
    // even to a large arrival: the stream is running.
    QCOMPARE(deferred.count(), 1);
    const QByteArray streamed(1500, 'd');
    peer()->write(streamed);
    QVERIFY(peer()->waitForBytesWritten(1000));
    QTest::qWait(300);
    QCOMPARE(blocks.count(), 1);
    QCOMPARE(wakeUps.count(), 0);
    link.onForceReadTimer();
    QCOMPARE(blocks.count(), 2);
    QCOMPARE(blocks.at(1).at(0).toByteArray(), streamed);

    deferred.clear();
    link.onForceReadTimer(); // nothing new: no empty block, and no further tick asked for
    QCOMPARE(blocks.count(), 2);
    QCOMPARE(deferred.count(), 0);

    // After a tick that found nothing the port listens again: a large arrival is read without
    // waiting for one.
    const QByteArray large(1500, 'c');
    peer()->write(large);
    QVERIFY(peer()->waitForBytesWritten(1000));
    QThread::msleep(200); // all of it there before the link looks
    QTRY_COMPARE_WITH_TIMEOUT(blocks.count(), 3, 3000);
    QCOMPARE(blocks.at(2).at(0).toByteArray(), large);

    // Opened again, the first arrival is read at once, without a tick in between.
    deferred.clear();
    QVERIFY(link.open(linkPath(), 230400));
    peer()->write("$OK\r\n");
    QVERIFY(peer()->waitForBytesWritten(1000));
    QTRY_COMPARE_WITH_TIMEOUT(blocks.count(), 4, 3000);
    QCOMPARE(deferred.count(), 0);
}

void TestSerialLink::largeArrivalsReadOnReadyRead()
{
    SerialLink link;
    QSignalSpy blocks(&link, &SerialLink::blockRead);
    QVERIFY(link.open(linkPath(), 230400));
    link.onForceReadTimer();

    QByteArray data;
    for (int i = 0; data.size() < 6000; ++i)
        data += "$GPGSV,3," + QByteArray::number(i) + ",12,01,40,083,46*7A\r\n";
    peer()->write(data);
    QVERIFY(peer()->waitForBytesWritten(1000));
    // Let it pile up before the link looks, so the first arrival it sees is a large one.
    QThread::msleep(500);

    // Without a timer tick, only ready-read can read, and only blocks of 1000 bytes or more.
    QTRY_VERIFY_WITH_TIMEOUT(blocks.count() > 0, 3000);
    QTest::qWait(200);
    for (const auto &args : blocks) {
        const int size = args.at(0).toByteArray().size();
        QVERIFY2(size >= 1000, qPrintable(QString::number(size)));
    }
    // The timer collects what is left.
    QByteArray received;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            link.onForceReadTimer();
            received.clear();
            for (const auto &args : blocks)
                received += args.at(0).toByteArray();
            return received.size() >= data.size();
        }(),
        3000);
    QCOMPARE(received, data);
}

void TestSerialLink::timerWithoutPortReadsFirstArrivalAtOnce()
{
    SerialLink link;
    QSignalSpy blocks(&link, &SerialLink::blockRead);
    link.onForceReadTimer(); // ticks while disconnected leave a read pending
    QVERIFY(link.open(linkPath(), 9600));

    peer()->write("$OK\r\n");
    QVERIFY(peer()->waitForBytesWritten(1000));
    QTRY_COMPARE_WITH_TIMEOUT(blocks.count(), 1, 3000);
    QCOMPARE(blocks.at(0).at(0).toByteArray(), QByteArray("$OK\r\n"));

    // That read used up the pending request: the next small arrival waits for the timer.
    peer()->write("$OK\r\n");
    QVERIFY(peer()->waitForBytesWritten(1000));
    QTest::qWait(200);
    QCOMPARE(blocks.count(), 1);
}

void TestSerialLink::writeCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("query") << QStringLiteral("$cfgprt") << QByteArray("$cfgprt\r\n");
    QTest::newRow("setting") << QStringLiteral("$CFGPRT,1,0,115200,3,3")
                             << QByteArray("$CFGPRT,1,0,115200,3,3\r\n");
    QTest::newRow("latin-1") << QString::fromUtf8("$é") << QByteArray("$\xe9\r\n");
    QTest::newRow("empty sends nothing") << QString() << QByteArray();
}

void TestSerialLink::writeCommand()
{
    QFETCH(QString, command);
    QFETCH(QByteArray, sent);
    SerialLink link;
    QVERIFY(link.open(linkPath(), 115200));
    link.writeCommand(command);
    QCOMPARE(readPeer(qMax(1, sent.size()), sent.isEmpty() ? 300 : 3000), sent);
}

void TestSerialLink::writeRawInPieces_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("fullPieces");
    QTest::addColumn<qint64>("lastWrite");
    QTest::newRow("2500") << 2500 << 2 << qint64(454);
    QTest::newRow("exactly two pieces") << 2046 << 2 << qint64(1023);
    QTest::newRow("shorter than a piece") << 10 << 0 << qint64(10);
    QTest::newRow("empty") << 0 << 0 << qint64(0);
}

void TestSerialLink::writeRawInPieces()
{
    QFETCH(int, size);
    QFETCH(int, fullPieces);
    QFETCH(qint64, lastWrite);

    QString data;
    for (int i = 0; i < size; ++i)
        data += QLatin1Char(char(i % 256 == 0 ? 1 : i % 256)); // every byte value, no line end added
    SerialLink link;
    QVERIFY(link.open(linkPath(), 115200));
    for (int i = 0; i < fullPieces; ++i)
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("1023 %1").arg(i)));
    QCOMPARE(link.writeRaw(data), lastWrite);
    QCOMPARE(readPeer(qMax(1, size), size ? 3000 : 300), data.toLatin1());
}

void TestSerialLink::lostDeviceClosesOnceWithoutSpinning()
{
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::deviceLost);
    QSignalSpy blocks(&link, &SerialLink::blockRead);
    QVERIFY(link.open(linkPath(), 115200));

    // The far end goes away as when a receiver is unplugged.
    QVERIFY(m_pair.unplug());
    QTRY_COMPARE_WITH_TIMEOUT(lost.count(), 1, 5000);
    QVERIFY(!link.isOpen());
    const QString reason = lost.at(0).at(0).toString();
    QVERIFY2(!reason.isEmpty() && reason != QLatin1String("Unknown error"), qPrintable(reason));

    // A port left open would report its error in a tight loop; measure this process's CPU time
    // over a quiet second while the owner's timer keeps ticking.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    for (int i = 0; i < 10; ++i) {
        link.onForceReadTimer();
        QTest::qWait(100);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    auto ms = [](const rusage &u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
               (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
    };
    const double cpuMs = ms(after) - ms(before);
    QVERIFY2(cpuMs < 300, qPrintable(QStringLiteral("%1 ms of CPU in one idle second").arg(cpuMs)));
    QCOMPARE(lost.count(), 1);
    QVERIFY(!link.isOpen());

    // The link can be opened again once the device is back.
    QVERIFY(m_pair.start());
    QVERIFY(link.open(linkPath(), 115200));
    link.writeCommand(QStringLiteral("$again"));
    QCOMPARE(readPeer(8), QByteArray("$again\r\n"));
    QCOMPARE(lost.count(), 1);
}

void TestSerialLink::fullDeviceIsNoLoss()
{
    SerialLink link;
    QSignalSpy lost(&link, &SerialLink::deviceLost);
    QVERIFY(link.open(linkPath(), 115200));
    // Far more than the pseudo-terminals hold while the receiver does not read.
    QByteArray sent;
    for (int i = 0; i < 64; ++i) {
        const QByteArray piece(4096, char('a' + i % 26));
        QVERIFY(link.writeBytes(piece));
        sent += piece;
    }
    QCOMPARE(readPeer(sent.size(), 20000), sent);
    QCOMPARE(lost.count(), 0);
    QVERIFY(link.isOpen());
}

QTEST_GUILESS_MAIN(TestSerialLink)
#include "tst_seriallink.moc"
