/*
 * Runs the built console executable as a child process and checks its command line from outside.
 * The help text must print without any display. Invalid options must end the process with a given
 * exit code and a stderr message. SIGTERM and SIGINT must end it normally after it has rewritten
 * its settings file. initTestCase fills in the executable path and the temporary directory that
 * every later test uses as the child's working directory. The signal test waits for a line in the
 * log the child writes there before it sends the signal.
 */
#include "FileBytes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The console's command line, run as a user would run it.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void helpNeedsNoDisplay();
    void badOptionsStopBeforeTheWindow_data();
    void badOptionsStopBeforeTheWindow();
    void closingSignalsSaveLikeExit_data();
    void closingSignalsSaveLikeExit();

private:
    QString m_program;
    QTemporaryDir m_dir;
};

void TestStartup::initTestCase()
{
    // The path is fixed at build time; QVERIFY2 prints it when the build has not produced the
    // executable.
    m_program = QStringLiteral(NIVARO_BINARY_DIR "/console/app/nivaro");
    QVERIFY2(QFile::exists(m_program), qPrintable(m_program));
    // Each child runs in this directory, so files it writes relative to its working directory,
    // such as the log read below, stay out of the source tree.
    QVERIFY(m_dir.isValid());
}

void TestStartup::helpNeedsNoDisplay()
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With every display variable removed, a GUI platform could not start, so exit code 0 requires
    // --help to be answered before any window setup.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(m_program, {QStringLiteral("--help")});
    // A child that hung while waiting for a display fails here after ten seconds instead of
    // blocking the run.
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QByteArray help = process.readAllStandardOutput();
    QVERIFY2(help.contains("--port <NAME>"), help.constData());
    QVERIFY2(help.contains("--baud <N>"), help.constData());
    QVERIFY(help.contains("230400"));
}

void TestStartup::badOptionsStopBeforeTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    // Range and consistency errors exit with 2, while the parser's unknown-option error exits with
    // 1; messages are matched as substrings.
    QTest::newRow("baud not offered") << QStringList{"--port", "/tmp/ttyA", "--baud", "57600"} << 2
                                      << QByteArray("--baud must be 9600, 115200 or 230400");
    QTest::newRow("baud not a number")
        << QStringList{"--port", "ttyUSB0", "--baud", "fast"} << 2 << QByteArray("--baud must be");
    QTest::newRow("baud without port")
        << QStringList{"--baud", "9600"} << 2 << QByteArray("--baud needs --port");
    // A port of only whitespace counts as missing.
    QTest::newRow("empty port") << QStringList{"--port", " "} << 2 << QByteArray("--port needs");
    QTest::newRow("unknown option") << QStringList{"--speed", "9600"} << 1 << QByteArray("Unknown option");
}

void TestStartup::badOptionsStopBeforeTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen lets the program start a window if it got past the option checks, so a missing
    // check shows up as a wrong exit code or text rather than a platform failure.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(m_program, arguments);
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QByteArray errors = process.readAllStandardError();
    QVERIFY2(errors.contains(message), errors.constData());
}

void TestStartup::closingSignalsSaveLikeExit_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void TestStartup::closingSignalsSaveLikeExit()
{
    QFETCH(int, signalNumber);
    // The settings file sits beside the executable, so its time before the run is the baseline; an
    // invalid time means the file did not exist yet.
    const QString settings = QFileInfo(m_program).absolutePath() + QStringLiteral("/NivaroConfig.ini");
    const QDateTime before = QFileInfo(settings).lastModified();
    const QString log = m_dir.filePath(QStringLiteral("nivaro.log"));
    // Removing the previous row's log keeps the wait below from matching old text.
    QFile::remove(log);

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(m_dir.path());
    process.start(m_program, QStringList());
    QVERIFY(process.waitForStarted(10000));
    auto logText = [&]() { return fileBytes(log); };
    // The signal is sent only after the program logs that it handles both signals; sent earlier,
    // the default action would kill it and fail the NormalExit check.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("Closing on SIGINT and SIGTERM"), 60000);
    QTest::qWait(1100); // a coarse file clock must see the settings change
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QDateTime after = QFileInfo(settings).lastModified();
    QVERIFY(after.isValid() && (!before.isValid() || after > before));
    QCOMPARE(QSettings(settings, QSettings::IniFormat).value("Machine/version").toString(), QString("2100"));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
