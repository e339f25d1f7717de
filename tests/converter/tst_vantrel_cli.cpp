// The vantrel program on the command line: exit codes, messages and outputs.
#include "NmeaText.h"

#include <QtTest>

namespace
{

// Holds the outcome of one run: code stays -1 if the program did not start or did not finish
// within 120 s, and becomes -2 if it crashed.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program at the build-time path VANTREL_EXE and collects both output streams once it has
// exited.
Run vantrel(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(VANTREL_EXE), args);
    Run r;
    if (!p.waitForStarted() || !p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Splits on newlines and drops empty pieces, so a trailing newline adds no line.
QStringList linesOf(const QString &text)
{
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestVantrelCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void converts();
    void options();
    void unreadableLog();
    void unwritableOutput();
    void iconsBesideOrShared_data();
    void iconsBesideOrShared();
    void badArguments_data();
    void badArguments();

private:
    // One temporary folder serves the whole test case and is removed with the test object.
    QTemporaryDir m_tmp;
    // Path of the shared log, under a folder and file name that both contain spaces.
    QString m_log;
};

void TestVantrelCli::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QDir().mkpath(m_tmp.path() + QStringLiteral("/a folder"));
    m_log = m_tmp.path() + QStringLiteral("/a folder/drive 1.log");
    QFile f(m_log);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Writes ten seconds, 08:30:10 to 08:30:19, each with an RMC and a GGA at one fixed position.
    for (int s = 10; s < 20; ++s) {
        const QByteArray t = "0830" + QByteArray::number(s) + ".00";
        f.write(nmeaLine("GPRMC," + t + ",A,3110.0000,N,12130.0000,E,1.0,90.0,150324,,,A"));
        f.write(nmeaLine("GPGGA," + t + ",3110.0000,N,12130.0000,E,1,07,0.9,12.3,M,8.0,M,,"));
    }
}

void TestVantrelCli::converts()
{
    // Without -o, the output goes beside the log, with .kmz in place of .log.
    const Run r = vantrel({m_log});
    QCOMPARE(r.code, 0);
    const QString kmz = m_tmp.path() + QStringLiteral("/a folder/drive 1.kmz");
    QVERIFY(QFile::exists(kmz));
    QVERIFY(r.err.contains(QStringLiteral("100%")));
    QVERIFY(linesOf(r.err).last().startsWith("vantrel: wrote '" + kmz + "' (10 points, "));
    // No other file, hidden or not, may be left in the folder.
    QCOMPARE(
        QDir(m_tmp.path() + QStringLiteral("/a folder")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({"drive 1.kmz", "drive 1.log"}));
    // The output is removed so that later tests find the folder as it was set up.
    QVERIFY(QFile::remove(kmz));
}

void TestVantrelCli::options()
{
    const QString out = m_tmp.path() + QStringLiteral("/elsewhere.kml");
    const Run r = vantrel({m_log, "--kml-only", "-o", out, "--icon-color", "red", "--line-size", "5",
                           "--replay", "--no-cn0-table", "--no-satinview"});
    QCOMPARE(r.code, 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // KML colours are written aabbggrr, so opaque red is ff0000ff.
    const QByteArray kml = f.readAll();
    // The line follows the icon colour unless it is given.
    QVERIFY(kml.contains("\t\t\t<color>ff0000ff</color>\r\n\t\t\t<width>5</width>"));
    // With --replay, each point carries a time; the last of the ten is 08:30:19 UTC.
    QVERIFY(kml.contains("<when>2024-03-15T08:30:19Z</when>"));
    QVERIFY(!kml.contains("<table"));
    QVERIFY(!kml.contains("<IMG"));
    // One Tag placemark per point, so ten.
    QCOMPARE(kml.count("<name>Tag"), 10);
}

void TestVantrelCli::unreadableLog()
{
    const QString missing = m_tmp.path() + QStringLiteral("/no such.log");
    const Run r = vantrel({missing});
    // A read failure exits with 1 and puts the system message after the path.
    QCOMPARE(r.code, 1);
    QCOMPARE(linesOf(r.err),
             QStringList("vantrel: cannot read log '" + missing + "': No such file or directory"));
}

void TestVantrelCli::unwritableOutput()
{
    const QString folder = m_tmp.path() + QStringLiteral("/not there");
    // A missing output folder also gives exit code 1.
    Run r = vantrel({m_log, "-o", folder + "/out.kmz"});
    QCOMPARE(r.code, 1);
    QCOMPARE(linesOf(r.err),
             QStringList("vantrel: cannot write in '" + folder + "': No such file or directory"));

    // A read-only folder, where permissions apply (not as root).
    const QString ro = m_tmp.path() + QStringLiteral("/read only");
    QDir().mkpath(ro);
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    QFile probe(ro + QStringLiteral("/probe"));
    // If the probe can be written, permissions are not enforced, for example as root, and the
    // check is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
    } else {
        r = vantrel({m_log, "-o", ro + "/out.kmz"});
        QCOMPARE(r.code, 1);
        QCOMPARE(linesOf(r.err), QStringList("vantrel: cannot write in '" + ro + "': Permission denied"));
    }
    // Write access is restored so that the temporary folder can be deleted.
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestVantrelCli::iconsBesideOrShared_data()
{
    QTest::addColumn<QString>("iconsAt"); // relative to the prefix; the program is in bin/
    QTest::newRow("beside the program") << "bin/ICONS";
    QTest::newRow("installed under share") << "share/nivaro/ICONS";
}

void TestVantrelCli::iconsBesideOrShared()
{
    QFETCH(QString, iconsAt);
    // Icons that the build placed beside the program.
    const QString built = QFileInfo(QStringLiteral(VANTREL_EXE)).absolutePath() + QStringLiteral("/ICONS");
    const QStringList icons = QDir(built).entryList({"*.png"}, QDir::Files);
    QVERIFY(!icons.isEmpty());

    QTemporaryDir prefix;
    // A fresh prefix holds a copy of the program in bin and the icons at one of the two places.
    QVERIFY(QDir().mkpath(prefix.path() + "/bin") && QDir().mkpath(prefix.path() + '/' + iconsAt));
    const QString program = prefix.path() + "/bin/vantrel";
    QVERIFY(QFile::copy(QStringLiteral(VANTREL_EXE), program));
    for (const QString &icon : icons)
        QVERIFY(QFile::copy(built + '/' + icon, prefix.path() + '/' + iconsAt + '/' + icon));

    const QString kmz = prefix.path() + "/out.kmz";
    QProcess p;
    p.start(program, {m_log, "-o", kmz});
    QVERIFY(p.waitForFinished(120000));
    QCOMPARE(p.exitCode(), 0);
    QProcess list;
    // unzip -Z1 lists the archive's entry names, one per line.
    list.start("unzip", {"-Z1", kmz});
    QVERIFY2(list.waitForFinished(30000), "unzip is needed");
    const QStringList entries =
        QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // Every icon must be packed under ICONS/, wherever it was found.
    QCOMPARE(entries.filter(QRegularExpression("^ICONS/.+\\.png$")).size(), icons.size());
}

void TestVantrelCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Each row gives the expected first line of stderr for a usage error.
    QTest::newRow("unknown option") << QStringList{"x.log", "--fast"} << "vantrel: unknown option '--fast'";
    QTest::newRow("unknown colour") << QStringList{"x.log", "--line-color", "Pink"}
                                    << "vantrel: unknown colour 'Pink'";
    QTest::newRow("line size out of range") << QStringList{"x.log", "--line-size", "129"}
                                            << "vantrel: line size '129' is not a whole number from 0 to 128";
    QTest::newRow("missing value") << QStringList{"x.log", "-o"} << "vantrel: option -o needs a value";
    QTest::newRow("two logs") << QStringList{"x.log", "y.log"}
                              << "vantrel: one log at a time ('y.log' is extra)";
    QTest::newRow("no log") << QStringList{"--course"} << "vantrel: no log given";
}

void TestVantrelCli::badArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const Run r = vantrel(args);
    // Usage errors exit with 2, while read and write failures exit with 1.
    QCOMPARE(r.code, 2);
    QCOMPARE(linesOf(r.err).value(0), message);
}

QTEST_GUILESS_MAIN(TestVantrelCli)
#include "tst_vantrel_cli.moc"
