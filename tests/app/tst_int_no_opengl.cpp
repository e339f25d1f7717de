/*
 * Runs the console as a separate process with no display, using the offscreen platform, against
 * the simulator on a pseudo-terminal linked into a temporary directory. The test waits until the
 * web engine helper shows up among the console's descendant processes, lets everything run 15 s,
 * then sends SIGTERM and expects a normal exit with code 0. Afterwards it checks the recording and
 * the console's log, both written into the temporary directory.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The console where no OpenGL context can be made (no X server, offscreen): it starts, connects
// to the simulated receiver, records and shows every view, the map page drawn in software, and
// closes normally on SIGTERM.
class TestIntNoOpenGL : public QObject
{
    Q_OBJECT

private slots:
    void runsWithEveryViewWithoutOpenGL();
};

// Command lines of the process and every process below it.
static QStringList processTree(qint64 pid)
{
    // Breadth-first: the list grows while the loop runs, so every child found is visited in its
    // turn, and a process that has already exited is skipped because its files cannot be read.
    QStringList lines;
    QList<qint64> pids{pid};
    for (int i = 0; i < pids.size(); ++i) {
        QFile cmdline(QString("/proc/%1/cmdline").arg(pids[i]));
        if (cmdline.open(QIODevice::ReadOnly))
            lines << QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' '));
        const QStringList tasks =
            QDir(QString("/proc/%1/task").arg(pids[i])).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &task : tasks) {
            QFile children(QString("/proc/%1/task/%2/children").arg(pids[i]).arg(task));
            if (children.open(QIODevice::ReadOnly)) {
                for (const QByteArray &child : children.readAll().split(' ')) {
                    if (!child.trimmed().isEmpty())
                        pids << child.trimmed().toLongLong();
                }
            }
        }
    }
    return lines;
}

void TestIntNoOpenGL::runsWithEveryViewWithoutOpenGL()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess sim;
    sim.start(QStringLiteral(NIVARO_SIM_PATH), {"--link", dir.filePath("tty")});
    QVERIFY(sim.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath("tty")), 10000);

    QProcess console;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes these variables so the console finds no display and is not steered by rendering
    // settings from the caller's environment.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QUICK_BACKEND", "QTWEBENGINE_CHROMIUM_FLAGS"})
        env.remove(QString::fromLatin1(name));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    console.setProcessEnvironment(env);
    // The console writes its own log into its working directory; nivaro.log is read from there at
    // the end.
    console.setWorkingDirectory(dir.path());
    // The console's output is passed straight into the test's output; nothing here reads it.
    console.setProcessChannelMode(QProcess::ForwardedChannels);
    console.start(QStringLiteral(NIVARO_BINARY_DIR "/console/app/nivaro"),
                  {"--port", dir.filePath("tty"), "--baud", "115200", "--record", dir.filePath("rec.log"),
                   "--show", "sky,cn0,scatter,channels,nmea,map,messages"});
    QVERIFY(console.waitForStarted());
    // The map page's browser engine runs beside the console.
    QTRY_VERIFY_WITH_TIMEOUT(processTree(console.processId()).join('\n').contains("QtWebEngineProcess"),
                             15000);
    // The console runs for 15 s, which must be enough for at least ten recorded epochs, counted
    // further down by "GGA,".
    QTest::qWait(15000);
    QCOMPARE(console.state(), QProcess::Running);
    ::kill(pid_t(console.processId()), SIGTERM);
    QVERIFY(console.waitForFinished(30000));
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    QCOMPARE(console.exitCode(), 0);
    sim.terminate();
    QVERIFY(sim.waitForFinished(10000));

    QFile record(dir.filePath("rec.log"));
    QVERIFY(record.open(QIODevice::ReadOnly));
    QVERIFY2(record.readAll().count("GGA,") >= 10, "fewer than 10 epochs recorded in 15 s");

    QFile logFile(dir.filePath("nivaro.log"));
    QVERIFY(logFile.open(QIODevice::ReadOnly));
    const QByteArray log = logFile.readAll();
    for (const QByteArray &line : log.split('\n'))
        QVERIFY2(!line.contains(") F:"), line.constData());
    // The notice that the map is drawn in software must be logged exactly once.
    QCOMPARE(log.count("No OpenGL context can be made: the map page is drawn in software"), 1);
}

QTEST_GUILESS_MAIN(TestIntNoOpenGL)
#include "tst_int_no_opengl.moc"
