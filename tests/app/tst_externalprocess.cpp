/*
 * Tests how ExternalProcess finds and starts programs, and how the console's menu actions use it,
 * by running real shell scripts made by standIn under a root whose path contains a blank. Each
 * script writes one record file per run into m_records and then keeps running until it gets TERM.
 * records() waits for and parses those files, and adds every pid it reads to m_started. cleanup()
 * later kills whichever of those pids is still alive, restores PATH and removes the settings file.
 * init() empties the records folder so each test counts only the files its own starts produced.
 */
#include "ExternalProcess.h"
#include "LogHandler.h"
#include "MachineId.h"
#include "SettingsCheck.h"
#include "bvApp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <signal.h>

// The programs of the Advanced menu, started for real: stand-in scripts in a folder whose name
// holds a blank write down their pid, arguments, LANGUAGE and where their fds 0 to 2 lead, then
// wait to be terminated.
class TestExternalProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void locate_data();
    void locate();
    void startsDetachedWithoutPipes_data();
    void startsDetachedWithoutPipes();
    void missingProgramWritesOneWarning();
    void twoStartsThenCloseEndsOnlyTheLast();
    void firmwareBoxComesFirst();

private:
    // One parsed record file: values holds every key=value line plus "name", the program name
    // taken from the file name, and pid is the "pid" value converted to a number (0 if missing).
    struct Record {
        qint64 pid = 0;
        QMap<QString, QString> values;
    };
    // Writes an owner-executable script called name into dir, creating dir if needed, and returns
    // its path, or an empty string when the file cannot be opened for writing.
    QString standIn(const QString &dir, const QString &name);
    // Polls for up to 300 × 50 ms, about 15 s, until at least expected record files exist, then
    // returns all of them sorted by pid; it can return fewer, so callers check the size.
    QList<Record> records(int expected);
    // True only while /proc holds the pid and its state is not zombie, so an exited but unreaped
    // child counts as gone.
    static bool isRunning(qint64 pid);

    QTemporaryDir m_tmp;
    QString m_root; // holds a blank
    QString m_records;
    // PATH as it was at start; the tests overwrite it with qputenv and cleanup puts it back.
    QByteArray m_path;
    // Pids of every program seen in a record; each records() call appends all the pids it reads
    // again, so one pid can appear more than once.
    QList<qint64> m_started;
};

QString TestExternalProcess::standIn(const QString &dir, const QString &name)
{
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    // The record goes to a .tmp file and is renamed to .rec only when complete, so records(),
    // which globs *.rec, never parses a half-written file. basename plus $$ gives each run its own
    // file. $# is the argument count, "${LANGUAGE-unset}" writes "unset" only when the variable is
    // absent, and readlink on /proc/$$/fd/N shows where fds 0 to 2 lead.
    f.write("#!/bin/sh\n"
            "out=\"" +
            m_records.toUtf8() +
            "/$(basename \"$0\").$$\"\n"
            "fds=$(for n in 0 1 2; do echo \"fd$n=$(readlink /proc/$$/fd/$n)\"; done)\n"
            "printf 'pid=%s\\nargs=%s\\nLANGUAGE=%s\\n%s\\n' $$ $# \"${LANGUAGE-unset}\" \"$fds\" > "
            "\"$out.tmp\"\n"
            "mv \"$out.tmp\" \"$out.rec\"\n"
            "trap 'exit 0' TERM\n"
            "while :; do sleep 1; done\n");
    f.close();
    // Owner read, write and execute only; without the execute bit the program could not be
    // started.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QList<TestExternalProcess::Record> TestExternalProcess::records(int expected)
{
    QDir dir(m_records);
    // The loop stops as soon as expected files are present, so a fast start costs at most one 50
    // ms wait.
    for (int i = 0; i < 300 && dir.entryList({"*.rec"}, QDir::Files).size() < expected; ++i)
        QTest::qWait(50);
    QList<Record> list;
    for (const QString &name : dir.entryList({"*.rec"}, QDir::Files)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        Record r;
        // The part before the first dot, e.g. "vantrel.4321.rec" gives "vantrel".
        r.values.insert("name", name.section('.', 0, 0));
        for (const QByteArray &line : f.readAll().split('\n')) {
            const int eq = line.indexOf('=');
            // eq > 0 skips lines without '=' and lines with an empty key; "fd0=/dev/null" gives
            // key "fd0", value "/dev/null".
            if (eq > 0)
                r.values.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
        }
        r.pid = r.values.value("pid").toLongLong();
        m_started << r.pid;
        list << r;
    }
    // Sorting by pid does not order the records by start time, so
    // twoStartsThenCloseEndsOnlyTheLast picks the second program by comparing pids, not by
    // position.
    std::sort(list.begin(), list.end(), [](const Record &a, const Record &b) { return a.pid < b.pid; });
    return list;
}

bool TestExternalProcess::isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    // The stat line is "pid (comm) state ..."; comm may itself contain ')' and blanks, so the last
    // ')' is searched and +2 skips ") " to the state letter.
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

void TestExternalProcess::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // The blank in "tools with blank" makes every script path and records path contain a space.
    m_root = m_tmp.path() + QStringLiteral("/tools with blank");
    m_records = m_root + QStringLiteral("/records");
    QVERIFY(QDir().mkpath(m_records));
    m_path = qgetenv("PATH");
    // No settings from an earlier run reach the first test.
    QFile::remove(mainSettingsFilePath());
}

void TestExternalProcess::init()
{
    QDir(m_records).removeRecursively();
    QDir().mkpath(m_records);
}

void TestExternalProcess::cleanup()
{
    // SIGKILL ends the scripts even though they trap TERM; pids that have already exited are
    // skipped.
    for (qint64 pid : qAsConst(m_started))
        if (isRunning(pid))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    m_started.clear();
    qputenv("PATH", m_path);
    QFile::remove(mainSettingsFilePath());
}

void TestExternalProcess::locate_data()
{
    QTest::addColumn<QStringList>("files"); // under the fixture: "beside/x", "path/x", "cwd/rel/x"
    QTest::addColumn<QString>("pathVariable");
    QTest::addColumn<QString>("expected"); // relative to the fixture, empty for none

    // "@" in the PATH column is replaced by the fixture root in locate(), e.g. "@/path" becomes
    // "<tmp>/a b/path".
    QTest::newRow("beside") << QStringList{"beside/prog"} << ""
                            << "beside/prog";
    QTest::newRow("beside wins over PATH") << QStringList{"beside/prog", "path/prog"} << "@/path"
                                           << "beside/prog";
    QTest::newRow("PATH only") << QStringList{"path/prog"} << "/nonexistent:@/path"
                               << "path/prog";
    // The working directory is root/cwd during the lookup, so a search of the relative entry "rel"
    // would find cwd/rel/prog; the empty expectation shows it is not searched.
    QTest::newRow("relative entry is not searched") << QStringList{"cwd/rel/prog"} << "rel"
                                                    << "";
    // ":" holds two empty entries; treating them as the working directory would find cwd/prog.
    QTest::newRow("empty entry is not the working directory") << QStringList{"cwd/prog"} << ":"
                                                              << "";
    // A trailing '!' marks a file written without the execute bit.
    QTest::newRow("not executable is skipped") << QStringList{"beside/prog!", "path/prog"} << "@/path"
                                               << "path/prog";
    QTest::newRow("missing") << QStringList{} << "@/path"
                             << "";
}

void TestExternalProcess::locate()
{
    QFETCH(QStringList, files);
    QFETCH(QString, pathVariable);
    QFETCH(QString, expected);

    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/a b");
    for (QString file : files) {
        const bool executable = !file.endsWith('!');
        file.remove('!');
        const QString path = root + '/' + file;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // Files marked with '!' get read permission only.
        f.setPermissions(executable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner);
    }
    QDir().mkpath(root + "/cwd");
    const QString cwd = QDir::currentPath();
    // The old directory is restored before QCOMPARE, because a failed comparison returns at once
    // and would leave the working directory changed.
    QDir::setCurrent(root + "/cwd");
    const QString found = ExternalProcess::locate("prog", root + "/beside", pathVariable.replace('@', root));
    QDir::setCurrent(cwd);
    QCOMPARE(found, expected.isEmpty() ? QString() : root + '/' + expected);
}

void TestExternalProcess::startsDetachedWithoutPipes_data()
{
    QTest::addColumn<bool>("beside");
    QTest::newRow("beside the console") << true;
    QTest::newRow("on PATH") << false;
}

void TestExternalProcess::startsDetachedWithoutPipes()
{
    QFETCH(bool, beside);
    // Beside: the script lives in m_root/bin and that folder is given to ExternalProcess. On PATH:
    // it lives in m_root/elsewhere and ExternalProcess gets m_root/empty, which holds no such
    // program.
    const QString dir = m_root + (beside ? "/bin" : "/elsewhere");
    QVERIFY(!standIn(dir, "vantrel").isEmpty());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // In the beside case PATH holds only system folders, so only the beside lookup can find
    // vantrel; in the PATH case the leading "relative" entry must be passed over.
    env.insert("PATH", beside ? QString("/usr/bin:/bin") : "relative:" + dir + ":/usr/bin:/bin");
    env.insert("LANGUAGE", "zh_CN");
    {
        // The inner block destroys external before the survival check below.
        ExternalProcess external(beside ? dir : m_root + "/empty");
        QVERIFY(external.start("vantrel", env));
        const QList<Record> got = records(1);
        QCOMPARE(got.size(), 1);
        // The reported pid equals the script's own $$, so it is the pid of the program itself.
        QCOMPARE(external.processId(), got.at(0).pid);
        // "0" means the program got no arguments.
        QCOMPARE(got.at(0).values.value("args"), QString("0"));
        QCOMPARE(got.at(0).values.value("LANGUAGE"), QString("zh_CN"));
        for (const char *fd : {"fd0", "fd1", "fd2"})
            QCOMPARE(got.at(0).values.value(fd), QString("/dev/null"));
    }
    // The object that started it is gone; the program is not.
    QTest::qWait(300);
    // m_started.last() is the pid that records(1) appended just above.
    QVERIFY(isRunning(m_started.last()));
}

void TestExternalProcess::missingProgramWritesOneWarning()
{
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(m_root);
    QFile::remove(logFileName());
    installLogHandler();
    ExternalProcess external(m_root + "/empty");
    // An environment holding only a PATH of "/nonexistent", together with a beside folder
    // m_root/empty, leaves BV_ComDownload nowhere to be found.
    QProcessEnvironment env;
    env.insert("PATH", "/nonexistent");
    const bool started = external.start("BV_ComDownload", env);
    // The handler is removed before the log is read, so nothing logged later lands in the file
    // under test.
    qInstallMessageHandler(nullptr);
    QFile log(logFileName());
    const bool opened = log.open(QIODevice::ReadOnly);
    const QList<QByteArray> lines = log.readAll().split('\n');
    log.close();
    // The working directory is restored before any check, since a failing check returns early.
    QDir::setCurrent(cwd);

    QVERIFY(!started);
    QCOMPARE(external.processId(), qint64(0));
    QVERIFY(opened);
    QCOMPARE(lines.size(), 2); // one line and what follows its end
    // The line must contain ") W: " and the program name.
    QVERIFY2(lines.at(0).contains(") W: ") && lines.at(0).contains("BV_ComDownload"), lines.at(0));
}

void TestExternalProcess::twoStartsThenCloseEndsOnlyTheLast()
{
    QVERIFY(!standIn(m_root + "/bin", "vantrel").isEmpty());
    qputenv("PATH", QFile::encodeName(m_root + "/bin") + ":/usr/bin:/bin");
    {
        // An English console starts an English converter.
        QSettings settings(mainSettingsFilePath(), QSettings::IniFormat);
        settings.setValue("Machine/macID", currentMachineId());
        settings.setValue("Machine/version", "2100");
        settings.setValue("Language/type", 1);
    }

    QPointer<bvApp> app = new bvApp;
    app->show();
    // The action finds vantrel through PATH, which now starts with m_root/bin.
    app->findChild<QAction *>("actionKMZ_Converter")->trigger();
    const QList<Record> one = records(1);
    QCOMPARE(one.size(), 1);
    const qint64 first = one.at(0).pid;
    app->findChild<QAction *>("actionKMZ_Converter")->trigger();
    const QList<Record> got = records(2);
    QCOMPARE(got.size(), 2);
    // got is sorted by pid, so the new program is whichever record's pid differs from first.
    const qint64 second = got.at(0).pid == first ? got.at(1).pid : got.at(0).pid;
    QVERIFY(second != first);
    for (const Record &r : got) {
        QCOMPARE(r.values.value("LANGUAGE"), QString("en"));
        for (const char *fd : {"fd0", "fd1", "fd2"})
            QVERIFY2(r.values.value(fd) == "/dev/null", qPrintable(r.values.value(fd)));
    }

    app->close();
    QTRY_VERIFY(app.isNull());
    // Up to 10 s are allowed for the last started program to end after the window is gone.
    QTRY_VERIFY_WITH_TIMEOUT(!isRunning(second), 10000);
    QVERIFY2(isRunning(first), "an earlier program outlives the console");
}

void TestExternalProcess::firmwareBoxComesFirst()
{
    QVERIFY(!standIn(m_root + "/bin", "BV_ComDownload").isEmpty());
    qputenv("PATH", QFile::encodeName(m_root + "/bin") + ":/usr/bin:/bin");

    QPointer<bvApp> app = new bvApp;
    app->show();
    QString title, text;
    int startedWhileOpen = -1;
    // Queued before trigger(): the modal box opened by the action runs its own event loop, which
    // is where this lambda runs. It polls up to 100 × 50 ms for the box, reads its texts, and
    // waits 500 ms to see whether any record appears while the box is still open. It then accepts
    // the box so that trigger() can return.
    QTimer::singleShot(0, this, [&]() {
        QMessageBox *box = nullptr;
        for (int i = 0; i < 100 && !box; ++i) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                QTest::qWait(50);
        }
        // Without a box, title and text stay empty and startedWhileOpen stays -1, so the
        // comparisons below fail.
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        QTest::qWait(500);
        startedWhileOpen = QDir(m_records).entryList({"*.rec"}, QDir::Files).size();
        box->accept();
    });
    app->findChild<QAction *>("actionSend_Xmodem")->trigger();
    QCOMPARE(title, QString("FW update"));
    QCOMPARE(text, QString("only support Zorind chip update FW!"));
    // 0 records while the box was open shows that the program starts only after the box is
    // dismissed.
    QCOMPARE(startedWhileOpen, 0);
    const QList<Record> got = records(1);
    QCOMPARE(got.size(), 1);
    QCOMPARE(got.at(0).values.value("name"), QString("BV_ComDownload"));
    QCOMPARE(got.at(0).values.value("args"), QString("0"));
    app->close();
    QTRY_VERIFY(app.isNull());
}

QTEST_MAIN(TestExternalProcess)
#include "tst_externalprocess.moc"
