/*
 * Tests the message handler logMessageHandler by installing it for each test and reading back the
 * nivaro.log it writes into a fresh temporary working directory. init makes that directory current
 * before installing the handler, so every message lands in a file the test can read; cleanup puts
 * the previous handler and directory back before the directory is deleted. The cases check the
 * line layout (stamp, type prefix, text, CRLF), that text passes through unaltered, that writes
 * append, that two threads produce whole lines, that an unopenable log drops messages quietly, and
 * that removeLogFile deletes the file.
 */
#include "LogHandler.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCodec>
#include <QThread>

#include <memory>

class TestLogHandler : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lineFormat_data();
    void lineFormat();
    void textWrittenUnchanged_data();
    void textWrittenUnchanged();
    void appendsAcrossMessages();
    void threadsNeverMixLines();
    void unopenableLogIsSilentlyLost();
    void removeLogFile();

private:
    QByteArray logBytes() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldCwd;
    // Handler that was active before init; cleanup reinstalls it so messages after a test go where
    // they went before.
    QtMessageHandler m_previous = nullptr;
};

void TestLogHandler::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_oldCwd = QDir::currentPath();
    // logBytes reads nivaro.log from m_dir, so the handler's relative file name resolves here only
    // because the temporary directory is made current first.
    QVERIFY(QDir::setCurrent(m_dir->path()));
    m_previous = qInstallMessageHandler(logMessageHandler);
}

void TestLogHandler::cleanup()
{
    // Handler and directory are restored before m_dir is reset, so no later message is written
    // into a directory that is being removed.
    qInstallMessageHandler(m_previous);
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

// Returns the whole log as raw bytes, or an empty array when the file cannot be opened, for
// example when nothing has been logged yet.
QByteArray TestLogHandler::logBytes() const
{
    QFile file(m_dir->filePath(QStringLiteral("nivaro.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestLogHandler::lineFormat_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("prefix");
    QTest::newRow("debug") << int(QtDebugMsg) << QByteArray("D:");
    QTest::newRow("warning") << int(QtWarningMsg) << QByteArray("W:");
    QTest::newRow("critical") << int(QtCriticalMsg) << QByteArray("C:");
    QTest::newRow("fatal") << int(QtFatalMsg) << QByteArray("F:");
    QTest::newRow("info") << int(QtInfoMsg) << QByteArray("I:");
    // A type value outside QtMsgType's enumerators must fall back to the "-:" prefix.
    QTest::newRow("unknown") << 42 << QByteArray("-:");
}

void TestLogHandler::lineFormat()
{
    QFETCH(int, type);
    QFETCH(QByteArray, prefix);

    // The window is widened by a millisecond on each side because the stamp keeps only
    // milliseconds: a call made 0.5 ms into a millisecond is stamped at its start, which can fall
    // just before an unwidened before.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    logMessageHandler(QtMsgType(type), QMessageLogContext(), QStringLiteral("hello log"));
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);

    const QByteArray bytes = logBytes();
    // The whole file must be exactly one line: parenthesised stamp, two-character prefix, the
    // text, then CRLF, so an extra line or a missing terminator fails the match.
    const QRegularExpression re(
        QStringLiteral("^\\((\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d)\\) (..) hello log\r\n$"));
    const auto match = re.match(QString::fromLatin1(bytes));
    QVERIFY2(match.hasMatch(), bytes.constData());
    QCOMPARE(match.captured(2).toLatin1(), prefix);

    // The stamp is local time with a two-digit year and milliseconds.
    QDateTime stamp = QDateTime::fromString(match.captured(1), QStringLiteral("yy-MM-dd hh:mm:ss.zzz"));
    // fromString reads a two-digit year as 19yy, so the century of before minus 1900 is added
    // back; with before in year 20xx the shift is 2000 - 1900 = 100 years.
    stamp = stamp.addYears(before.date().year() / 100 * 100 - 1900);
    QVERIFY2(stamp >= before.addMSecs(-1) && stamp <= after, qPrintable(match.captured(1)));
}

void TestLogHandler::textWrittenUnchanged_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("line feed inside") << QStringLiteral("first\nsecond") << QByteArray("first\nsecond");
    QTest::newRow("carriage return and tab") << QStringLiteral("a\r\tb") << QByteArray("a\r\tb");
    // A null QString must leave nothing between the prefix and CRLF.
    QTest::newRow("empty") << QString() << QByteArray();
    // The log is GB18030 whatever the process's own codec is.
    QTest::newRow("chinese") << QString::fromUtf8("宋体 ok") << QByteArray("\xcb\xce\xcc\xe5 ok");
}

void TestLogHandler::textWrittenUnchanged()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);

    // noquote stops qDebug from quoting the string and escaping control characters, so the handler
    // receives the text exactly as given.
    qDebug().noquote() << text;
    const QByteArray bytes = logBytes();
    // The stamp varies, so the check anchors on the first ") D: " and compares everything after
    // its five bytes.
    const int start = bytes.indexOf(") D: ");
    QVERIFY(start > 0);
    QCOMPARE(bytes.mid(start + 5), encoded + "\r\n");
}

void TestLogHandler::appendsAcrossMessages()
{
    {
        // An existing file is written first so the handler has to append to it rather than
        // truncate it.
        QFile old(QStringLiteral("nivaro.log"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier run\r\n");
    }
    qDebug() << "one";
    qWarning() << "two";
    const QList<QByteArray> lines = logBytes().split('\n');
    QCOMPARE(lines.size(), 4); // three lines and the empty rest after the last "\n"
    QCOMPARE(lines.at(0), QByteArray("earlier run\r"));
    QVERIFY(lines.at(1).endsWith(") D: one\r"));
    QVERIFY(lines.at(2).endsWith(") W: two\r"));
    QVERIFY(lines.at(3).isEmpty());
}

void TestLogHandler::threadsNeverMixLines()
{
    // Many long lines per thread make it likely that two unsynchronised writers would interleave
    // within a line.
    const int perThread = 1500;
    const QString payload = QString(200, QLatin1Char('x'));
    QSemaphore ready;
    QSemaphore go;
    auto writer = [&](char name) {
        // The name is copied into each thread while the semaphores are shared by reference; the
        // waits below keep this frame alive until both threads finish.
        return QThread::create([=, &ready, &go]() {
            ready.release();
            go.acquire();
            // Each thread releases ready and then blocks on go; the main thread takes both ready
            // tokens before releasing two go tokens, so both loops start at nearly the same
            // moment.
            for (int i = 0; i < perThread; ++i)
                qDebug().noquote() << QString(QLatin1Char(name)) << i << payload;
        });
    };
    std::unique_ptr<QThread> a(writer('A'));
    std::unique_ptr<QThread> b(writer('B'));
    a->start();
    b->start();
    ready.acquire(2);
    go.release(2);
    QVERIFY(a->wait(60000));
    QVERIFY(b->wait(60000));

    const QByteArray bytes = logBytes();
    QVERIFY(bytes.endsWith("\r\n"));
    // Dropping only the final "\n" before splitting gives one element per line, each still ending
    // in "\r", which the pattern's "\r$" requires.
    const QList<QByteArray> lines = bytes.left(bytes.size() - 1).split('\n');
    QCOMPARE(lines.size(), 2 * perThread);

    // qDebug puts a space between streamed items, so name, counter and payload are separated by
    // single spaces.
    const QRegularExpression re(
        QStringLiteral("^\\(\\d\\d-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d\\) D: ([AB]) "
                       "(\\d+) x{200}\r$"));
    // Counter each thread's next line must carry; index 0 is A and 1 is B.
    int next[2] = {0, 0};
    for (const QByteArray &line : lines) {
        const auto match = re.match(QString::fromLatin1(line));
        QVERIFY2(match.hasMatch(), line.constData());
        const int who = match.captured(1) == QLatin1String("A") ? 0 : 1;
        // Each thread's lines appear whole and in its own order.
        QCOMPARE(match.captured(2).toInt(), next[who]);
        ++next[who];
    }
    QCOMPARE(next[0], perThread);
    QCOMPARE(next[1], perThread);
}

void TestLogHandler::unopenableLogIsSilentlyLost()
{
    // A directory in the log's place cannot be opened for writing, even by root.
    QVERIFY(QDir().mkdir(QStringLiteral("nivaro.log")));
    qDebug() << "lost";
    qWarning() << "also lost";
    // Reaching this check shows both messages were dropped without aborting, and the directory is
    // still in place.
    QVERIFY(QFileInfo(QStringLiteral("nivaro.log")).isDir());
}

void TestLogHandler::removeLogFile()
{
    qDebug() << "something";
    QVERIFY(QFile::exists(QStringLiteral("nivaro.log")));
    // The leading :: selects the free function, since the unqualified name would resolve to this
    // test slot.
    QVERIFY(::removeLogFile());
    QVERIFY(!QFile::exists(QStringLiteral("nivaro.log")));
    QVERIFY(::removeLogFile()); // nothing to remove is fine
    qDebug() << "fresh";
    QVERIFY(logBytes().endsWith(") D: fresh\r\n"));
    // One newline in all shows the earlier "something" line did not survive into the new file.
    QCOMPARE(logBytes().count('\n'), 1);
}

QTEST_GUILESS_MAIN(TestLogHandler)
#include "tst_loghandler.moc"
