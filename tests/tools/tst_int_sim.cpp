#include "PtyPair.h"
#include "ReceiverState.h"
#include "SimProcess.h"
#include "SimText.h"
#include "TextRouter.h"

#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <functional>

namespace
{

// The real nivaro-sim on its pseudo-terminal, read and written as the console would.
class SimRun
{
public:
    ~SimRun() { stop(); }

    // Exactly `args`: the simulator's own baud rate and no recording beside the test's.
    bool start(const QStringList &args)
    {
        if (!child.start(QStringLiteral(NIVARO_SIM_PATH), args, SimOptions{QString(), false}))
            return false;
        path = QFile::encodeName(child.port());
        return open();
    }

    bool open()
    {
        fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        termios t;
        tcgetattr(fd, &t);
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
        return true;
    }

    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    void stop()
    {
        close();
        child.stop();
    }

    QProcess &proc() const { return *child.process(); }

    void send(const QByteArray &bytes)
    {
        sent += bytes;
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }

    // Reads into `received` until `done` holds or the time is up; true if it held.
    bool readUntil(const std::function<bool()> &done, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > timeoutMs)
                return false;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
                char buf[8192];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) {
                    received.append(buf, int(n));
                    router.readBlock(QByteArray(buf, int(n)));
                }
            }
        }
        return true;
    }

    SimProcess child;
    QByteArray path;
    int fd = -1;
    QByteArray received, sent;
    TextRouter router;
};

// Complete text lines of the received bytes that look like NMEA-style sentences.
QList<QByteArray> sentencesIn(const QByteArray &bytes)
{
    QList<QByteArray> out;
    for (const QByteArray &line : bytes.split('\n')) {
        const int dollar = line.indexOf("$G");
        if (dollar >= 0 && line.endsWith('\r') && line.indexOf('*', dollar) > 0)
            out += line.mid(dollar).trimmed();
    }
    return out;
}

} // namespace

class TestIntSim : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        runMode = 1;
        replayEpochMarker = QStringLiteral("RMC");
        ttffClock = &monotonicMs;
    }

    // One session the way a console uses the receiver: read epochs, query, set, reset, reconnect.
    void consoleSession()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath(QStringLiteral("received.bin"));
        SimRun sim;
        QVERIFY(sim.start({"--record", record, "--seed", "5", "--ttff-cold", "3"}));
        QSignalSpy nmea(&sim.router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived);
        QSignalSpy debug(&sim.router, &TextRouter::debugEpochReceived);

        // Epochs arrive, parse with good checksums and decode in the console's decoders.
        QVERIFY(sim.readUntil([&] { return nmea.count() >= 2 && debug.count() >= 2; }, 5000));
        const QList<QByteArray> lines = sentencesIn(sim.received);
        QVERIFY(lines.size() > 20);
        for (const QByteArray &line : lines)
            QVERIFY2(SimText::hasValidChecksum(line), line.constData());
        QCOMPARE(int(NmeaEpochHistory.newest().gga.quality), 1);
        QVERIFY(NmeaEpochHistory.newest().satellites.size() > 10);
        QVERIFY(DebugEpochHistory.newest().gpsFifo > 0);
        QVERIFY(DebugEpochHistory.newest().pmendEpoch > 0);

        // A query gets its parameter report, a setting "$OK", nonsense "$Fail".
        sim.received.clear();
        sim.send("$cfgnav\r\n");
        QVERIFY(sim.readUntil([&] { return sim.received.contains("$CFGNAV,1000,1000,3*04\r\n"); }, 3000));
        sim.send("$CFGNAV,1000,500,3\r\n$cfgnav\r\n");
        QVERIFY(sim.readUntil([&] { return sim.received.contains("$CFGNAV,1000,500,3*"); }, 3000));
        QVERIFY(sim.received.contains("$OK\r\n"));
        sim.send("$nonsense,1\r\n");
        QVERIFY(sim.readUntil([&] { return sim.received.contains("$Fail\r\n"); }, 3000));

        // A cold restart: banner, epochs without a fix, then a fix.
        sim.received.clear();
        const int before = nmea.count();
        sim.send("$reset,0,hff\r\n");
        QVERIFY(sim.readUntil([&] { return sim.received.contains("\r\nRV330"); }, 3000));
        QVERIFY(sim.received.contains("Copyright (c)"));
        QVERIFY(sim.readUntil([&] { return nmea.count() > before + 1; }, 3000));
        QCOMPARE(int(NmeaEpochHistory.newest().gga.quality), 0);
        QVERIFY(sim.readUntil([&] { return NmeaEpochHistory.newest().gga.quality == 1; }, 6000));
        QVERIFY(ttffMs >= 2500 && ttffMs < 5000);

        // The console goes away and comes back: the receiver is still there.
        sim.close();
        QTest::qWait(300);
        QCOMPARE(sim.proc().state(), QProcess::Running);
        QVERIFY(sim.open());
        sim.received.clear();
        QVERIFY(sim.readUntil([&] { return sim.received.contains("$GNGGA,"); }, 3000));

        // Everything the console sent was recorded byte for byte.
        QFile rec(record);
        QVERIFY(rec.open(QIODevice::ReadOnly));
        QCOMPARE(rec.readAll(), sim.sent);

        // SIGTERM ends it cleanly.
        sim.close();
        sim.proc().terminate();
        QVERIFY(sim.proc().waitForFinished(3000));
        QCOMPARE(sim.proc().exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.proc().exitCode(), 0);
    }

    // At 9600 baud the line carries at most about 960 bytes a second, whatever the receiver has to
    // say (less while it waits for the next epoch after dropping some).
    void slowLineIsSlow()
    {
        SimRun sim;
        QVERIFY(sim.start({"--baud", "9600"}));
        QVERIFY(sim.readUntil([&] { return !sim.received.isEmpty(); }, 3000));
        sim.received.clear();
        QElapsedTimer timer;
        timer.start();
        sim.readUntil([] { return false; }, 3000);
        const double rate = sim.received.size() * 1000.0 / timer.elapsed();
        QVERIFY2(rate > 400 && rate < 1100, qPrintable(QString::number(rate)));
        // Epochs that do not fit are dropped whole: those that arrive still decode.
        QVERIFY(sim.received.contains("$GNGGA,"));
    }

    void linkAndHelp()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("ttySIM"));
        SimRun sim;
        QVERIFY(sim.start({"--link", link}));
        QCOMPARE(QFileInfo(link).symLinkTarget(), QString::fromLatin1(sim.path));
        sim.close();
        ::kill(pid_t(sim.proc().processId()), SIGINT); // as Ctrl+C in a terminal
        QVERIFY(sim.proc().waitForFinished(3000));
        QCOMPARE(sim.proc().exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.proc().exitCode(), 0);
        QVERIFY(!QFileInfo::exists(link) && !QFileInfo(link).isSymLink());

        // An existing regular file is never replaced by the link.
        QFile keep(link);
        QVERIFY(keep.open(QIODevice::WriteOnly));
        keep.write("keep");
        keep.close();
        QProcess refused;
        refused.start(QStringLiteral(NIVARO_SIM_PATH), {"--link", link});
        QVERIFY(refused.waitForFinished(5000));
        QVERIFY(refused.exitCode() != 0);
        QVERIFY(keep.open(QIODevice::ReadOnly));
        QCOMPARE(keep.readAll(), QByteArray("keep"));

        QProcess help;
        help.start(QStringLiteral(NIVARO_SIM_PATH), {"--help"});
        QVERIFY(help.waitForFinished(5000));
        const QByteArray text = help.readAllStandardOutput();
        for (const char *option : {"--device", "--link", "--baud", "--log", "--record", "--seed",
                                   "--ttff-hot", "--ttff-warm", "--ttff-cold"})
            QVERIFY2(text.contains(option), option);
    }

    // --device: the receiver on an existing line, here one end of a socat pair.
    void deviceMode()
    {
        if (PtyPair::socatPath().isEmpty()) {
            if (qgetenv("CI") == "true")
                QFAIL("socat is missing");
            QSKIP("socat not installed");
        }
        PtyPair pair;
        QVERIFY(pair.start(false)); // the far end is read below as the console would
        const QString a = pair.linkPath(), b = pair.peerPath();

        SimRun sim;
        QVERIFY(
            sim.child.start(QStringLiteral(NIVARO_SIM_PATH), {"--device", a}, SimOptions{QString(), false}));
        QCOMPARE(sim.child.port(), a);
        sim.path = QFile::encodeName(b);
        QVERIFY(sim.open());
        QVERIFY(sim.readUntil([&] { return sim.received.contains("$GNGGA,"); }, 4000));
        sim.send("$cfgsys\r\n");
        QVERIFY(sim.readUntil([&] { return sim.received.contains("$CFGSYS,h1111*"); }, 3000));
        sim.stop();
        QVERIFY(pair.stop());
    }

    // --rate plays epochs faster (a log too); at the end the program says what it sent and dropped.
    void rateAndTotals()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("rate.log"));
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3; ++i)
            f.write(SimText::sentence("GPGGA,12000" + QByteArray::number(i) +
                                      ".00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        f.close();
        SimRun sim;
        QVERIFY(sim.start({"--log", log, "--rate", "5", "--baud", "230400"}));
        QVERIFY(sim.readUntil([&] { return sim.received.contains("GPGGA"); }, 3000));
        QElapsedTimer timer;
        timer.start();
        const int before = sim.received.count("GPGGA");
        sim.readUntil([] { return false; }, 2000);
        const double perSecond = (sim.received.count("GPGGA") - before) * 1000.0 / timer.elapsed();
        QVERIFY2(perSecond > 3 && perSecond < 6.5, qPrintable(QString::number(perSecond)));
        sim.close();
        sim.proc().terminate();
        QVERIFY(sim.proc().waitForFinished(5000));
        QCOMPARE(sim.proc().exitCode(), 0);
        const QByteArray err = sim.proc().readAllStandardError();
        const QRegularExpression totals(
            "nivaro-sim: sent (\\d+) bytes, (\\d+) epochs; dropped (\\d+) epochs");
        const QRegularExpressionMatch m = totals.match(QString::fromLatin1(err));
        QVERIFY2(m.hasMatch(), err.constData());
        QVERIFY(m.captured(1).toLongLong() >= sim.received.size());
        QVERIFY(m.captured(2).toInt() >= sim.received.count("GPGGA"));
        QCOMPARE(m.captured(3).toInt(), 0);

        for (const char *bad : {"0", "11", "fast"}) {
            QProcess refused;
            refused.start(QStringLiteral(NIVARO_SIM_PATH), {"--rate", bad});
            QVERIFY(refused.waitForFinished(5000));
            QVERIFY2(refused.exitCode() != 0, bad);
        }
    }

    // A recorded log plays epoch by epoch, one a second.
    void playsLog()
    {
        QTemporaryDir dir;
        const QString log = dir.filePath(QStringLiteral("short.log"));
        QFile f(log);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3; ++i) {
            const QByteArray t = "12000" + QByteArray::number(i) + ".00";
            f.write(SimText::sentence("GPRMC," + t + ",A,4807.038,N,01131.000,E,0.0,0.0,010126,,,A"));
            f.write(SimText::sentence("GPGGA," + t + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"));
        }
        f.close();
        SimRun sim;
        QVERIFY(sim.start({"--log", log}));
        QVERIFY(sim.readUntil([&] { return sim.received.contains("GPGGA,120000.00"); }, 3000));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(sim.readUntil([&] { return sim.received.contains("GPGGA,120002.00"); }, 4000));
        QVERIFY(timer.elapsed() > 1500); // two epochs later, not all at once
        QVERIFY(sim.readUntil([&] { return sim.received.count("GPGGA,120000.00") == 2; }, 3000)); // again
    }
};

QTEST_GUILESS_MAIN(TestIntSim)
#include "tst_int_sim.moc"
