/*
 * Runs the command-line ttff campaign against the simulator on a pseudo-terminal and checks its
 * JSON output, script log and samples file against what the simulator reports about itself.
 * Program wraps a child process and gathers its stdout and stderr through signals, which only fire
 * while the event loop runs, so every wait goes through waitFor. Sim starts the simulator and
 * recovers each restart's no-fix time from its stderr, and Cli turns the tool's stdout into one
 * JSON object per line. ephemerisFrames cuts selected RTCM frames out of a capture to serve as the
 * assistance body.
 */
#include "Crc24q.h"
#include "FileBytes.h"
#include "SimProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

// nivaro-cli ttff against nivaro-sim on a pseudo-terminal: the campaign end to end with a real
// receiver stand-in, and the assistance path with the stand-in service on loopback.
namespace
{

struct Program {
    // The process is a member, so it lives and dies with the wrapper; the destructor below must
    // end it first.
    QProcess proc;
    // Everything the process wrote so far; these only grow when the event loop delivers the
    // ready-read signals.
    QByteArray out, err;

    void start(const QString &path, const QStringList &args,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        // The environment must be set before start, because a running process no longer takes it.
        proc.setProcessEnvironment(env);
        proc.start(path, args);
        QObject::connect(&proc, &QProcess::readyReadStandardOutput,
                         [this] { out += proc.readAllStandardOutput(); });
        QObject::connect(&proc, &QProcess::readyReadStandardError,
                         [this] { err += proc.readAllStandardError(); });
    }
    // Polls `done` every 50 ms; QTest::qWait spins the event loop, which is what lets the output
    // lambdas run and fill out and err.
    bool waitFor(const std::function<bool()> &done, int ms)
    {
        QElapsedTimer t;
        t.start();
        while (!done()) {
            if (t.elapsed() > ms)
                return false;
            QTest::qWait(50);
        }
        return true;
    }
    ~Program()
    {
        // SIGINT comes first so the program can end on its own; it is killed outright only if it
        // has not ended within 5 s.
        if (proc.state() != QProcess::NotRunning) {
            ::kill(pid_t(proc.processId()), SIGINT);
            if (!proc.waitForFinished(5000)) {
                proc.kill();
                proc.waitForFinished(5000);
            }
        }
    }
};

// The simulator on its pseudo-terminal, its diagnostics gathered as they come.
struct Sim {
    SimProcess child;
    QString pty;
    QByteArray err;
    bool begin(const QStringList &args)
    {
        if (!child.start(QStringLiteral(NIVARO_SIM_PATH), args, SimOptions{QString(), false}))
            return false;
        pty = child.port();
        QProcess *proc = child.process();
        // Takes whatever stderr is already buffered before connecting, so nothing the simulator
        // said during start-up is lost.
        err += proc->readAllStandardError();
        QObject::connect(proc, &QProcess::readyReadStandardError,
                         [this, proc] { err += proc->readAllStandardError(); });
        return true;
    }
    // No-fix seconds of each restart, in order, from the simulator's own lines.
    QList<double> restarts() const
    {
        QList<double> spans;
        // A line such as "restart (cold), no fix for 4.3 s" yields 4.3; restarts are returned in
        // the order they appear.
        QRegularExpression re(QStringLiteral("restart \\(\\w+\\), no fix for ([0-9.]+) s"));
        auto it = re.globalMatch(QString::fromLatin1(err));
        while (it.hasNext())
            spans << it.next().captured(1).toDouble();
        return spans;
    }
};

struct Cli : Program {
    // Blank lines are dropped; a line that is not valid JSON becomes an empty object, so its
    // fields read as missing.
    QList<QJsonObject> lines() const
    {
        QList<QJsonObject> objects;
        for (const QByteArray &l : out.split('\n')) {
            if (!l.trimmed().isEmpty())
                objects << QJsonDocument::fromJson(l).object();
        }
        return objects;
    }
    bool finished(int ms)
    {
        return waitFor([this] { return proc.state() == QProcess::NotRunning; }, ms);
    }
};

// Walks the capture byte by byte looking for RTCM 3 frames: a 0xD3 preamble, six zero reserved
// bits, a 10-bit length, the payload and a 24-bit CRC. Only frames whose CRC matches and whose
// 12-bit message number is in the list are copied, whole and in capture order.
QByteArray ephemerisFrames(const QByteArray &capture)
{
    static const QList<int> ephemeris{1019, 1020, 63, 1044, 1045, 1046};
    QByteArray frames;
    const auto *d = reinterpret_cast<const unsigned char *>(capture.constData());
    int i = 0;
    // Six bytes is the smallest possible frame: three header bytes and three CRC bytes around an
    // empty payload.
    while (i + 6 <= capture.size()) {
        if (d[i] == 0xD3 && (d[i + 1] & 0xFC) == 0) {
            // The length is the low two bits of byte 1 followed by byte 2: with bytes 0x00 and
            // 0x13 the payload is 19 bytes and the frame 25.
            const int length = ((d[i + 1] & 3) << 8) | d[i + 2];
            if (i + length + 6 <= capture.size()) {
                const quint32 crc =
                    (quint32(d[i + length + 3]) << 16) | (d[i + length + 4] << 8) | d[i + length + 5];
                // The CRC covers the header and payload, length + 3 bytes, and is stored
                // big-endian in the three bytes after them.
                if (crc24q(d + i, length + 3) == crc) {
                    // The message number is the first 12 payload bits: payload bytes 0x3F 0xB0
                    // give 0x3FB, that is 1019.
                    if (ephemeris.contains((d[i + 3] << 4) | (d[i + 4] >> 4)))
                        frames += capture.mid(i, length + 6);
                    // A checked frame is skipped whole, even when it is not copied, so its payload
                    // is never searched for a false preamble.
                    i += length + 6;
                    continue;
                }
            }
        }
        // On a stray 0xD3 or a CRC mismatch only one byte is skipped, so a real frame starting
        // inside the rejected span is still found.
        ++i;
    }
    return frames;
}

} // namespace

class TestIntTtff : public QObject
{
    Q_OBJECT

private slots:
    // Known no-fix times, spread test by test: every TTFF within [S - 0.5 s, S + 2 s] of the
    // simulator's own figure; a no-fix time past the timeout and a refused reset give timeouts.
    void aloneSeries_data()
    {
        QTest::addColumn<QStringList>("simArgs");
        QTest::addColumn<QStringList>("cliArgs");
        QTest::addColumn<int>("fixes");
        // In every row --count is the first CLI argument, which aloneSeries relies on to read the
        // number of tests.
        QTest::newRow("cold with jitter")
            << QStringList{"--ttff-cold", "4", "--ttff-jitter", "1.5", "--seed", "11"}
            << QStringList{"--count", "3", "--timeout", "7"} << 3;
        QTest::newRow("hot") << QStringList{"--ttff-hot", "2"}
                             << QStringList{"--count", "2", "--timeout", "5", "--reset", "$RESET,0,h0"} << 2;
        // A 9 s no-fix time against a 4 s timeout cannot produce a fix.
        QTest::newRow("no fix within the timeout")
            << QStringList{"--ttff-cold", "9"} << QStringList{"--count", "1", "--timeout", "4"} << 0;
        QTest::newRow("refused reset")
            << QStringList{"--ttff-cold", "1"}
            << QStringList{"--count", "1", "--timeout", "4", "--reset", "$RESET,x"} << 0;
    }

    void aloneSeries()
    {
        QFETCH(QStringList, simArgs);
        QFETCH(QStringList, cliArgs);
        QFETCH(int, fixes);
        QTemporaryDir dir;
        Sim sim;
        QVERIFY(sim.begin(simArgs));
        Cli cli;
        cli.start(QStringLiteral(NIVARO_CLI_PATH),
                  QStringList{"ttff", "--port", sim.pty, "--script-dir", dir.path()} + cliArgs);
        QVERIFY2(cli.finished(120000), cli.err.constData());
        QCOMPARE(cli.proc.exitCode(), 0);
        const QList<QJsonObject> lines = cli.lines();
        // cliArgs[1] is the value after --count in every data row.
        const int tests = cliArgs[1].toInt();
        // One JSON line for each test and one summary line after them.
        QCOMPARE(lines.size(), tests + 1);
        const QList<double> spans = sim.restarts();
        int fixed = 0;
        for (int i = 0; i < tests; ++i) {
            const QJsonObject &o = lines[i];
            QCOMPARE(o["test"].toInt(), i + 1);
            if (o["result"].toString() != "fix")
                continue;
            ++fixed;
            const double ttff = o["ttff_s"].toDouble();
            // The i-th restart in the simulator's stderr belongs to test i + 1; the measured TTFF
            // may be 0.5 s shorter or 2 s longer than the simulator's no-fix time.
            QVERIFY2(i < spans.size() && ttff >= spans[i] - 0.5 && ttff <= spans[i] + 2.0,
                     qPrintable(
                         QStringLiteral("test %1: %2 s for %3 s").arg(i + 1).arg(ttff).arg(spans.value(i))));
        }
        QCOMPARE(fixed, fixes);
        QCOMPARE(lines.last()["fixed"].toInt(), fixes);
        const QByteArray log = fileBytes(lines.last()["script_log"].toString());
        QVERIFY(log.endsWith("Finished test!\r\n"));
        QCOMPARE(log.count("\nTTFF:"), fixes);
        // The samples file holds one line per test plus one more line.
        QCOMPARE(fileBytes(lines.last()["samples_csv"].toString()).count('\n'), tests + 1);
    }

    // Assistant mode with the stand-in service serving the ephemeris frames of a real capture:
    // the receiver gets the reset, exactly the served bytes and the three sentences; the TTFF is
    // about 3 s (the injection) plus the assisted time.
    void assistantSeries()
    {
        const QByteArray capture = fileBytes(QStringLiteral(NIVARO_SHARED_DATA "/rtcm/rtcm3.2.log"));
        if (capture.isEmpty()) {
            if (qEnvironmentVariable("CI") == "true")
                QFAIL("../shared/data/rtcm is missing");
            QSKIP("../shared/data/rtcm is not there");
        }
        const QByteArray body = ephemerisFrames(capture);
        // The capture must yield a substantial body, otherwise the byte-for-byte checks below
        // would prove little.
        QVERIFY(body.size() > 1000);
        QTemporaryDir dir;
        const QString bodyFile = dir.filePath("body.bin"), record = dir.filePath("received.bin");
        QFile f(bodyFile);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(body) == body.size());
        f.close();
        Program service;
        service.start("/usr/bin/python3", {QStringLiteral(NIVARO_TESTS_DIR "/tools/agnss_server.py"), "ok",
                                           bodyFile, dir.filePath("request.bin")});
        // The service writes its port on the first line of stdout; the URL is built from that
        // line.
        QVERIFY(service.waitFor([&] { return service.out.contains('\n'); }, 10000));
        const QString url = QStringLiteral("127.0.0.1:") + QString::fromLatin1(service.out.trimmed());

        Sim sim;
        // A 40 s cold start far exceeds the CLI's 10 s timeout, so the fix can only come from the
        // assisted path.
        QVERIFY(sim.begin({"--ttff-cold", "40", "--ttff-assisted", "2", "--record", record}));
        Cli cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The password reaches the CLI only through the environment, never on the command line.
        env.insert("NIVARO_AGNSS_PASSWORD", "pw-e2e");
        cli.start(QStringLiteral(NIVARO_CLI_PATH),
                  {"ttff", "--port", sim.pty, "--script-dir", dir.path(), "--count", "1", "--timeout", "10",
                   "--assist", url, "--model", "m", "--device", "d", "--user", "u", "--systems", "GPS,BDS"},
                  env);
        QVERIFY2(cli.finished(60000), cli.err.constData());
        QCOMPARE(cli.proc.exitCode(), 0);
        const QList<QJsonObject> lines = cli.lines();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0]["result"].toString(), QString("fix"));
        QCOMPARE(lines[0]["assist_bytes"].toInt(), body.size());
        const double ttff = lines[0]["ttff_s"].toDouble();
        // Epochs fall on whole seconds: up to one more second, and some slack for a loaded machine.
        QVERIFY2(ttff >= 4.5 && ttff <= 8.0, qPrintable(QString::number(ttff)));
        // The simulator reports on stderr how many injected frames it took and that none were bad.
        QVERIFY(sim.err.contains("ephemeris), 0 bad"));
        // The receiver must get, in this order, the reset, exactly the served bytes and the three
        // sentences, with nothing in between.
        QCOMPARE(fileBytes(record),
                 QByteArray("$RESET,0,hFF\r\n") + body + "$aidinfo\r\n$cfgaid,0\r\n$cfgaid,1\r\n");
        const QStringList saved = QDir(dir.path()).entryList({"ephdata_*.dat"});
        QCOMPARE(saved.size(), 1);
        // The assistance data is also saved once to the script directory, identical to what was
        // served.
        QCOMPARE(fileBytes(dir.filePath(saved[0])), body);
        // The service saw the password in the request, but the CLI never wrote it to its own
        // output.
        QVERIFY(fileBytes(dir.filePath("request.bin")).contains("pw=pw-e2e"));
        QVERIFY(!cli.out.contains("pw-e2e") && !cli.err.contains("pw-e2e"));
    }

    // Killed mid-series: every finished test is already in the script log and the samples file.
    void killedMidSeries()
    {
        QTemporaryDir dir;
        Sim sim;
        QVERIFY(sim.begin({"--ttff-cold", "1"}));
        Cli cli;
        cli.start(QStringLiteral(NIVARO_CLI_PATH),
                  {"ttff", "--port", sim.pty, "--script-dir", dir.path(), "--count", "10", "--timeout", "3"});
        // The first JSON line means at least one test has finished before the kill.
        QVERIFY2(cli.waitFor([&] { return cli.out.count('\n') >= 1; }, 30000), cli.err.constData());
        ::kill(pid_t(cli.proc.processId()), SIGKILL);
        QVERIFY(cli.finished(5000));
        const QStringList logs = QDir(dir.path()).entryList({"*_script.log"});
        QCOMPARE(logs.size(), 1);
        QVERIFY(fileBytes(dir.filePath(logs[0])).contains("TTFF:"));
        const QStringList csv = QDir(dir.path()).entryList({"*_samples.csv"});
        QCOMPARE(csv.size(), 1);
        // A line starting with "1," after a newline is the first test's row.
        QVERIFY(fileBytes(dir.filePath(csv[0])).contains("\n1,"));
    }
};

// Unlike the scanner test, this one needs an application object, because QProcess output and the
// wait helpers depend on its event loop.
QTEST_GUILESS_MAIN(TestIntTtff)
#include "tst_int_ttff.moc"
