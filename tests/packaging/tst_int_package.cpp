/*
 * Builds the Debian package from the build directory with cpack, unpacks it with dpkg-deb into a
 * temporary root, and checks the installed result. The checks cover the expected files and their
 * execute bits, valid desktop entries, programs that answer --help, a conversion that bundles
 * every installed icon, a Depends field covering each linked library, and a console that saves
 * under a temporary home when sent SIGTERM. initTestCase must succeed first, since it fills m_deb
 * and m_root, which every later slot reads. All paths live inside m_tmp, which is removed with the
 * test object.
 */
#include "FileBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// The Debian package as a user gets it: built by CPack from this build, unpacked into a temporary
// root, then its programs run from there with a temporary home.
class TestPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void expectedFiles_data();
    void expectedFiles();
    void desktopEntriesValidate();
    void helpExitsZero_data();
    void helpExitsZero();
    void convertsWithInstalledIcons();
    void dependsCoversNeededLibraries();
    void sigtermSavesInUserFolders();

private:
    // Outcome of one child process. code stays -1 when the program does not start or runs past its
    // timeout, and out and err then stay empty. code becomes -2 after a crash and otherwise holds
    // the exit code.
    struct Run {
        int code = -1;
        QByteArray out;
        QByteArray err;
    };
    static Run run(const QString &program, const QStringList &args, int timeoutMs = 60000,
                   const QString &cwd = QString());
    QStringList treeFiles() const;

    // Holds the package output, the unpacked root, the home and the conversion result.
    QTemporaryDir m_tmp;
    // Path of the single package file found after cpack; empty until initTestCase succeeds.
    QString m_deb;
    // Unpacked root standing in for /; package-relative paths are appended to it.
    QString m_root;
};

// Blocks until the child ends. The start wait is fixed at 10 s, while timeoutMs bounds only the
// run itself; output is read once, after the process has finished.
TestPackage::Run TestPackage::run(const QString &program, const QStringList &args, int timeoutMs,
                                  const QString &cwd)
{
    QProcess p;
    if (!cwd.isEmpty())
        p.setWorkingDirectory(cwd);
    p.start(program, args);
    Run r;
    if (!p.waitForStarted(10000))
        return r;
    // On timeout the child is killed and reaped before returning, so no process outlives the test,
    // and the result keeps code -1.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash has no meaningful exit code, so -2 keeps it apart from both a failed start and any
    // real code.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Lists every path under the unpacked root, hidden entries and directories included. The list is
// sorted so two listings compare equal exactly when the tree is unchanged.
QStringList TestPackage::treeFiles() const
{
    QStringList files;
    QDirIterator it(m_root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

void TestPackage::initTestCase()
{
    // Every tool the later slots call must exist. On CI (CI=true) a missing tool fails the run;
    // elsewhere QSKIP in initTestCase skips the whole test case.
    for (const char *tool : {"cpack", "dpkg-deb", "desktop-file-validate", "unzip", "objdump"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            if (qgetenv("CI") == "true")
                QFAIL(qPrintable(QString("%1 is needed (scripts/setup installs it)").arg(tool)));
            QSKIP(qPrintable(QString("%1 not installed").arg(tool)));
        }
    }
    QVERIFY(m_tmp.isValid());
    // cpack runs in the build directory with up to 900000 ms (15 minutes) and writes into
    // m_tmp/pkg rather than the build tree.
    const Run pack = run("cpack", {"-G", "DEB", "-B", m_tmp.path() + "/pkg"}, 900000, NIVARO_BINARY_DIR);
    // Only the last 2000 bytes of each stream are shown, keeping the failure message short.
    QVERIFY2(pack.code == 0, pack.out.right(2000) + pack.err.right(2000));
    const QStringList debs = QDir(m_tmp.path() + "/pkg").entryList({"nivaro_*.deb"}, QDir::Files);
    // Exactly one matching package must appear, so m_deb is never ambiguous.
    QCOMPARE(debs.size(), 1);
    m_deb = m_tmp.path() + "/pkg/" + debs.first();
    m_root = m_tmp.path() + "/root";
    // dpkg-deb -x unpacks only the file tree, without running maintainer scripts.
    const Run extract = run("dpkg-deb", {"-x", m_deb, m_root});
    QVERIFY2(extract.code == 0, extract.err);
}

void TestPackage::expectedFiles_data()
{
    // Each row pairs a root-relative path with whether it must carry the execute bit: the four
    // programs must, and every other file must not.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    for (const char *program : {"nivaro", "vantrel", "nivaro-cli", "nivaro-sim"})
        QTest::newRow(program) << QString("usr/bin/") + program << true;
    QTest::newRow("point icon") << "usr/share/nivaro/ICONS/99.png" << false;
    QTest::newRow("console entry") << "usr/share/applications/nivaro.desktop" << false;
    QTest::newRow("converter entry") << "usr/share/applications/vantrel.desktop" << false;
    // 8 sizes times 2 names add 16 rows. Size 48 with the second name, for example, gives the row
    // "vantrel 48 px" and the path usr/share/icons/hicolor/48x48/apps/vantrel.png.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        for (const char *name : {"nivaro", "vantrel"})
            QTest::addRow("%s %d px", name, size)
                << QString("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name) << false;
    QTest::newRow("copyright") << "usr/share/doc/nivaro/copyright" << false;
    QTest::newRow("changelog") << "usr/share/doc/nivaro/changelog.gz" << false;
}

void TestPackage::expectedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    // isFile is false both for a missing path and for a directory, so either case fails with the
    // path named.
    const QFileInfo info(m_root + '/' + path);
    QVERIFY2(info.isFile(), qPrintable(path));
    // The comparison runs both ways: a data file with an execute bit fails just as a program
    // without one does.
    QCOMPARE(info.isExecutable(), executable);
    // The build tree's marker would keep an installed console writing beside itself.
    QVERIFY(!QFile::exists(m_root + "/usr/bin/nivaro-build-tree"));
}

void TestPackage::desktopEntriesValidate()
{
    // For each desktop entry, desktop-file-validate must exit 0 and also print nothing on stdout,
    // so any printed notice fails the test too.
    for (const char *name : {"nivaro", "vantrel"}) {
        const QString entry = m_root + "/usr/share/applications/" + name + ".desktop";
        const Run check = run("desktop-file-validate", {entry});
        QVERIFY2(check.code == 0 && check.out.isEmpty(), check.out + check.err);
        QFile f(entry);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        // The trailing newline makes the match exact, so a Categories line with extra entries
        // fails.
        QVERIFY(text.contains("Categories=Science;Geoscience;Qt;\n"));
        for (const char *key : {"Name[zh_CN]=", "GenericName[zh_CN]=", "Comment[zh_CN]="})
            QVERIFY2(text.contains(key), key);
        // An argument would make the converter convert without its window.
        QVERIFY2(QRegularExpression("\nExec=[a-z]+\n").match(text).hasMatch(), text);
    }
}

void TestPackage::helpExitsZero_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("console") << "nivaro";
    QTest::newRow("converter") << "vantrel";
}

void TestPackage::helpExitsZero()
{
    QFETCH(QString, program);
    // The installed binaries under the unpacked root are run, not the build's. A crash gives -2
    // and fails the comparison.
    const Run help = run(m_root + "/usr/bin/" + program, {"--help"});
    QCOMPARE(help.code, 0);
    QVERIFY(!(help.out + help.err).isEmpty());
}

void TestPackage::convertsWithInstalledIcons()
{
    const QString log = QStringLiteral(NIVARO_SHARED_DATA "/nmea/bt451.log");
    if (!QFile::exists(log)) {
        if (qgetenv("CI") == "true")
            QFAIL("../shared/data is missing");
        QSKIP("../shared/data is not beside the checkout");
    }
    const QString kmz = m_tmp.path() + "/bt451.kmz";
    const Run convert = run(m_root + "/usr/bin/vantrel", {log, "-o", kmz}, 300000);
    QVERIFY2(convert.code == 0, convert.err);
    // unzip -Z1 prints one archive member name per line.
    const Run list = run("unzip", {"-Z1", kmz});
    QCOMPARE(list.code, 0);
    const QStringList entries = QString::fromUtf8(list.out).split('\n', Qt::SkipEmptyParts);
    const int icons = QDir(m_root + "/usr/share/nivaro/ICONS").entryList({"*.png"}, QDir::Files).size();
    // A zero count would let an archive without icons pass the equality below.
    QVERIFY(icons > 0);
    QCOMPARE(entries.filter(QRegularExpression("^ICONS/.+\\.png$")).size(), icons);
}

void TestPackage::dependsCoversNeededLibraries()
{
    // dpkg-deb -f prints the Depends value. Each comma-separated clause may list alternatives
    // joined by |, and each name is cut at its first space, so "libc6 (>= 2.34) | libfoo" adds
    // libc6 and libfoo.
    const Run field = run("dpkg-deb", {"-f", m_deb, "Depends"});
    QCOMPARE(field.code, 0);
    QSet<QString> depends;
    for (const QString &alternatives : QString::fromUtf8(field.out).split(','))
        for (const QString &one : alternatives.split('|'))
            depends << one.trimmed().section(' ', 0, 0);
    // The translations package is data rather than a linked library, so the NEEDED scan below
    // cannot catch its absence; it is checked by name.
    QVERIFY(depends.contains("qttranslations5-l10n"));

    for (const char *program : {"nivaro", "vantrel", "nivaro-cli", "nivaro-sim"}) {
        const QString binary = m_root + "/usr/bin/" + program;
        const Run headers = run("objdump", {"-p", binary});
        QCOMPARE(headers.code, 0);
        // With no RPATH or RUNPATH, an installed binary finds its libraries only through the
        // system loader's search.
        QVERIFY2(!headers.out.contains("RPATH") && !headers.out.contains("RUNPATH"), program);
        const Run ldd = run("ldd", {binary});
        QCOMPARE(ldd.code, 0);
        // Each NEEDED entry is resolved through ldd's output to a file, and then to its owning
        // package with dpkg -S.
        const auto needed =
            QRegularExpression("NEEDED\\s+(\\S+)").globalMatch(QString::fromUtf8(headers.out));
        for (auto it = needed; it.hasNext();) {
            const QString library = it.next().captured(1);
            // "name => /path (address)", or "/path/name (address)" for the loader.
            QString path;
            // The last matching line wins. A library with no matching line leaves path empty and
            // fails the check below.
            for (const QString &line : QString::fromUtf8(ldd.out).split('\n')) {
                const QString first = line.trimmed().section(' ', 0, 0);
                if (first == library)
                    path = line.trimmed().section(' ', 2, 2);
                else if (first.endsWith('/' + library))
                    path = first;
            }
            QVERIFY2(!path.isEmpty(), qPrintable(library));
            // dpkg -S fails when it did not record this exact path, for example when a path runs
            // through a symlinked directory. In that case the canonical path is tried next.
            Run owner = run("dpkg", {"-S", path});
            if (owner.code != 0)
                owner = run("dpkg", {"-S", QFileInfo(path).canonicalFilePath()});
            QVERIFY2(owner.code == 0, qPrintable(path));
            // dpkg -S prints "package:arch: path" or "package: path", so the text before the first
            // colon is the package name.
            const QString package = QString::fromUtf8(owner.out).section(':', 0, 0).trimmed();
            QVERIFY2(depends.contains(package),
                     qPrintable(QString("%1 needs %2 from %3").arg(program, library, package)));
        }
    }
}

// Starts the installed console offscreen with HOME and the XDG folders under m_tmp. Once its log
// shows the signal handling is ready, it sends SIGTERM and expects a clean exit, saved settings,
// the closing log line and an unchanged unpacked tree.
void TestPackage::sigtermSavesInUserFolders()
{
    const QString home = m_tmp.path() + "/home";
    QVERIFY(QDir().mkpath(home));
    // The listing is taken before the start, so any file the console creates inside the unpacked
    // tree shows up in the final comparison.
    const QStringList before = treeFiles();

    QProcess console;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_DATA_HOME", home + "/.local/share");
    env.insert("XDG_RUNTIME_DIR", m_tmp.path());
    // The offscreen platform lets the GUI console run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    console.setProcessEnvironment(env);
    console.setWorkingDirectory(home); // as a desktop start
    console.start(m_root + "/usr/bin/nivaro", {});
    QVERIFY(console.waitForStarted(10000));

    const QString log = home + "/.local/share/Brevant/Nivaro/nivaro.log";
    auto logText = [&]() { return fileBytes(log); };
    // A SIGTERM sent before this line appears could reach the default handler and end the process
    // abnormally, so the test waits up to 60 s for it.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("Closing on SIGINT and SIGTERM"), 60000);
    ::kill(pid_t(console.processId()), SIGTERM);
    QVERIFY(console.waitForFinished(30000));
    QCOMPARE(console.exitStatus(), QProcess::NormalExit);
    QCOMPARE(console.exitCode(), 0);

    QSettings saved(home + "/.config/Brevant/Nivaro/NivaroConfig.ini", QSettings::IniFormat);
    // A missing settings file yields an empty string here, so this also proves the file was
    // written.
    QCOMPARE(saved.value("Machine/version").toString(), QString("2100"));
    QVERIFY(saved.contains("Language/type"));
    QVERIFY(logText().contains("Log file removed."));
    QVERIFY2(!QFile::exists(home + "/nivaro.log"), "the log is not in the working directory");
    // An unchanged listing shows that every file the console wrote went under the temporary home.
    QCOMPARE(treeFiles(), before);
}

QTEST_GUILESS_MAIN(TestPackage)
#include "tst_int_package.moc"
