/*
 * Plays a real log once through the simulator on a linked pseudo-terminal, records it with the
 * console in files split by epoch, and checks that the joined files equal the command-line
 * translation of the bytes the simulator saved as sent. The console runs as its own process in the
 * temporary directory. When the simulator ends, the console loses its device, and SIGTERM then
 * closes it.
 */
#include "SimProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The console started with --port and --record on a simulated receiver playing a real log once:
// the recording holds exactly the text of the bytes sent, split every two epochs.
class TestIntRecord : public QObject
{
    Q_OBJECT

private slots:
    void recordsWhatTheReceiverSent();
};

void TestIntRecord::recordsWhatTheReceiverSent()
{
    const QString log = QStringLiteral(NIVARO_SHARED_DATA "/nmea/ublox-f9p-hpnmea.log");
    // Without the log the case is skipped; with CI=true that becomes a failure.
    if (!QFile::exists(log)) {
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing");
        QSKIP("real logs in ../shared/data/nmea are missing");
    }
    QTemporaryDir dir;
    const QString sent = dir.filePath("sent.bin");
    SimProcess sim;
    QVERIFY(sim.start(QStringLiteral(NIVARO_SIM_PATH),
                      {"--log", log, "--once", "--sent", sent, "--link", dir.filePath("tty")},
                      SimOptions{QStringLiteral("230400"), false}));
    // start has to come back only once the link exists, which this checks.
    QVERIFY(QFile::exists(dir.filePath("tty")));

    QProcess console;
    console.setWorkingDirectory(dir.path());
    console.start(QStringLiteral(NIVARO_BINARY_DIR "/console/app/nivaro"),
                  {"--port", dir.filePath("tty"), "--baud", "230400", "--record", dir.filePath("rec.log"),
                   "--record-mode", "epoch", "--record-limit", "2"});
    QVERIFY(console.waitForStarted());
    // The simulator ends once the whole log is out; the console then loses its device.
    QVERIFY(sim.process()->waitForFinished(60000));
    QCOMPARE(sim.process()->exitCode(), 0);
    ::kill(pid_t(console.processId()), SIGTERM);
    QVERIFY(console.waitForFinished(20000));
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);

    QProcess translate;
    // The command-line tool turns the bytes that were sent into the text the recording should
    // hold.
    translate.start(QStringLiteral(NIVARO_BINARY_DIR "/cli/nivaro-cli"), {"translate", sent});
    QVERIFY(translate.waitForFinished(20000));
    const QByteArray expected = translate.readAllStandardOutput();
    // More than 1000 bytes shows the translation produced real output.
    QVERIFY(expected.size() > 1000);

    QByteArray joined;
    // Sorted by name, so the numbered files come in order; with a limit of 2 the log has to fill
    // at least three.
    const QStringList files = QDir(dir.path()).entryList({"rec_*.log"}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 3);
    for (int i = 0; i < files.size(); ++i) {
        // Names must run from rec_001.log with no gaps.
        QCOMPARE(files[i], QString::asprintf("rec_%03d.log", i + 1));
        QFile part(dir.filePath(files[i]));
        QVERIFY(part.open(QIODevice::ReadOnly));
        const QByteArray bytes = part.readAll();
        // Every file but the last holds exactly two epochs, counted by "GGA,"; the last one may
        // hold fewer.
        if (i + 1 < files.size())
            QCOMPARE(bytes.count("GGA,"), 2);
        joined += bytes;
    }
    QVERIFY(joined == expected);
}

QTEST_GUILESS_MAIN(TestIntRecord)
#include "tst_int_record.moc"
