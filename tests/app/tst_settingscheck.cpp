/*
 * Checks the start-up settings check against an INI file and a log, both kept in a fresh temporary
 * folder for each test. init makes that folder the working directory and routes Qt messages
 * through logMessageHandler, so each qDebug line lands in nivaro.log there, where logLines reads
 * it back. When the stored machine id and build version both match the current ones, checkSettings
 * returns false and leaves the settings and the log untouched. Any mismatch, a missing or padded
 * version, or an empty current id makes it return true, wipe every key from the file and restart
 * the log with the build lines.
 */
#include "AppInfo.h"
#include "LogHandler.h"
#include "SettingsCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestSettingsCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void firstStartRestartsLog();
    void sameMachineAndBuildKeepsEverything();
    void resetWipesEveryKey_data();
    void resetWipesEveryKey();
    void settingsFileBesideExecutable();

private:
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("NivaroConfig.ini")); }
    QStringList logLines() const;
    static void fillSettings(QSettings &settings, const QString &macId, const QString &version);

    // Recreated for each test so no settings or log carry over from one test to the next; it is
    // reset in cleanup only after the working directory has moved back out of it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    // The handler that was active before init, put back in cleanup so that later messages stop
    // going to a log in a folder that is then deleted.
    QtMessageHandler m_previous = nullptr;
};

void TestSettingsCheck::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldCwd = QDir::currentPath();
    // The folder must be the working directory before the handler is installed, because the tests
    // expect their qDebug lines in the nivaro.log that sits in m_dir.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_previous = qInstallMessageHandler(logMessageHandler);
}

void TestSettingsCheck::cleanup()
{
    qInstallMessageHandler(m_previous);
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

QStringList TestSettingsCheck::logLines() const
{
    QFile file(m_dir->filePath(QStringLiteral("nivaro.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Lines end in CR LF, so splitting leaves an empty last piece after the final line end, which
    // is dropped below.
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Keep only what follows the time stamp.
    for (QString &line : lines)
        line = line.mid(line.indexOf(QStringLiteral(") ")) + 2);
    return lines;
}

void TestSettingsCheck::fillSettings(QSettings &settings, const QString &macId, const QString &version)
{
    settings.setValue(QStringLiteral("Machine/macID"), macId);
    settings.setValue(QStringLiteral("Machine/version"), version);
    settings.setValue(QStringLiteral("Language/type"), 1);
    settings.setValue(QStringLiteral("Port/Port"), QStringLiteral("ttyUSB0"));
    settings.setValue(QStringLiteral("Port/baudSel"), 2);
    settings.setValue(QStringLiteral("PlayBack/FilePath"), QStringLiteral("/tmp"));
    settings.setValue(QStringLiteral("OutputView/pos"), QPoint(10, 20));
    settings.setValue(QStringLiteral("OutputView/isVisible"), true);
    // Flushed so that a second QSettings on the same path, opened later in the test, reads these
    // values from the file.
    settings.sync();
}

void TestSettingsCheck::firstStartRestartsLog()
{
    // What an earlier run and this start's first lines left in the log.
    qDebug() << "old run";
    qDebug() << "start ...";
    logBuildInfo();
    // Two lines come from the qDebug calls and two from logBuildInfo, the same version and
    // build-time lines the reset writes again below.
    QCOMPARE(logLines().size(), 4);

    QSettings settings(settingsPath(), QSettings::IniFormat);
    // An empty file holds no stored id or version, so the check counts as a reset and returns
    // true.
    QVERIFY(checkSettings(settings, QStringLiteral("02:42:ac:11:00:02")));

    const QStringList lines = logLines();
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), QStringLiteral("D: Log file removed."));
    QCOMPARE(lines.at(1), QStringLiteral("D: Ver: R3.0.0 Build 2100"));
    QCOMPARE(lines.at(2), QStringLiteral("D: Build Time: ") + AppInfo::buildDate() + QLatin1Char(' ') +
                              AppInfo::buildTime());
    // The day carries no leading zero or padding space, so a single-digit day takes exactly one
    // character.
    QVERIFY2(QRegularExpression(
                 QStringLiteral("^D: Build Time: [A-Z][a-z]{2} [1-9]\\d? \\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                 .match(lines.at(2))
                 .hasMatch(),
             qPrintable(lines.at(2)));
    // The identity is written back only when the window closes.
    QVERIFY(settings.allKeys().isEmpty());
}

void TestSettingsCheck::sameMachineAndBuildKeepsEverything()
{
    const QString id = QStringLiteral("02:42:ac:11:00:02");
    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        fillSettings(settings, id, QStringLiteral("2100"));
    }
    qDebug() << "first run";

    QSettings settings(settingsPath(), QSettings::IniFormat);
    const QStringList keysBefore = settings.allKeys();
    // Id and version both match, so false means nothing was reset.
    QVERIFY(!checkSettings(settings, id));
    qDebug() << "second run";

    QCOMPARE(settings.allKeys(), keysBefore);
    QCOMPARE(settings.value(QStringLiteral("Port/baudSel")).toInt(), 2);
    // No removal notice appears: the log written before the check is kept as it was.
    QCOMPARE(logLines(), QStringList({QStringLiteral("D: first run"), QStringLiteral("D: second run")}));
}

void TestSettingsCheck::resetWipesEveryKey_data()
{
    QTest::addColumn<QString>("storedId");
    QTest::addColumn<QString>("storedVersion");
    QTest::addColumn<QString>("currentId");

    const QString id = QStringLiteral("02:42:ac:11:00:02");
    QTest::newRow("older build") << id << QStringLiteral("2000") << id;
    QTest::newRow("version edited by hand") << id << QStringLiteral("2100 ") << id;
    QTest::newRow("version missing") << id << QString() << id;
    QTest::newRow("copied from another machine")
        << QStringLiteral("00:1b:21:3a:4f:10") << QStringLiteral("2100") << id;
    // An empty current id counts as a mismatch even when the stored id is set.
    QTest::newRow("machine without network") << id << QStringLiteral("2100") << QString();
}

void TestSettingsCheck::resetWipesEveryKey()
{
    QFETCH(QString, storedId);
    QFETCH(QString, storedVersion);
    QFETCH(QString, currentId);

    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        fillSettings(settings, storedId, storedVersion);
    }
    qDebug() << "old run";

    {
        QSettings settings(settingsPath(), QSettings::IniFormat);
        QVERIFY(checkSettings(settings, currentId));
        QVERIFY(settings.allKeys().isEmpty());
    }
    // Gone from the file too, not only from the object.
    QSettings reread(settingsPath(), QSettings::IniFormat);
    QCOMPARE(reread.allKeys(), QStringList());
    QCOMPARE(logLines().value(0), QStringLiteral("D: Log file removed."));
    // The removal notice followed by the version and build-time lines, exactly as on a first
    // start.
    QCOMPARE(logLines().size(), 3);
}

void TestSettingsCheck::settingsFileBesideExecutable()
{
    // The test's own folder (the build tree) is writable, so the files sit next to it.
    const QString dir = QCoreApplication::applicationDirPath();
    // A leading slash in the file name makes no difference to the resulting path.
    QCOMPARE(settingsFilePath(QStringLiteral("/customcmd.ini")), dir + QStringLiteral("/customcmd.ini"));
    QCOMPARE(settingsFilePath(QStringLiteral("customcmd.ini")), dir + QStringLiteral("/customcmd.ini"));
    QCOMPARE(mainSettingsFilePath(), dir + QStringLiteral("/NivaroConfig.ini"));
}

QTEST_GUILESS_MAIN(TestSettingsCheck)
#include "tst_settingscheck.moc"
