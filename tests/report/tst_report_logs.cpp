/*
 * Checks the evaluation report against the command-line tool and against itself, using real
 * receiver logs from the shared data directory. initTestCase skips the whole class when the logs
 * are absent, or fails it when CI is "true". cepMatchesCli compares the fix count and CEP figures
 * with the CLI's JSON output for a reference point near the first fix. overlapAligns and
 * shiftedCopyAligns cut or time-shift one log into temporary files, then check how many epochs the
 * report aligns between the two. The helpers split text into lines that keep their ends, pick the
 * time field out of RMC and GGA sentences, and scan text into LogData.
 */
#include "EvaluationReport.h"
#include "NmeaText.h"
#include "ReportLog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTime>
#include <QtTest>

using namespace Report;

namespace
{

QString logPath(const char *name)
{
    // The macro is a string literal, so a name such as "quectel-l76k-nmea.log" becomes "<shared
    // data>/nmea/quectel-l76k-nmea.log".
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + QLatin1String(name);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // qFatal ends the whole run, because a helper that returns a value cannot use QVERIFY, which
    // expands to a bare return.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return f.readAll();
}

LogData scanText(const QByteArray &text)
{
    LogScanner scanner(false);
    // The whole text goes in as one feed, and finish() must come before data() is taken.
    scanner.feed(text.constData(), text.size());
    scanner.finish();
    return std::move(scanner.data());
}

// Lines with their line ends.
QList<QByteArray> linesOf(const QByteArray &text)
{
    QList<QByteArray> lines;
    int at = 0;
    while (at < text.size()) {
        int nl = text.indexOf('\n', at);
        // A line without a final '\n' runs to the end of the text, so "a\nb" gives "a\n" and "b".
        // Empty text gives no lines.
        nl = nl < 0 ? text.size() : nl + 1;
        lines.append(text.mid(at, nl - at));
        at = nl;
    }
    return lines;
}

// The time field of an RMC or GGA line, or empty.
QByteArray timeField(const QByteArray &line)
{
    const int dollar = line.indexOf('$');
    // At least "$" plus five characters plus a comma must follow, so that the type and the first
    // field can be read.
    if (dollar < 0 || line.size() < dollar + 8)
        return {};
    const QByteArray type = line.mid(dollar + 3, 3);
    if (type != "RMC" && type != "GGA")
        return {};
    // The type sits after the two-character talker, and the first field after the comma.
    // "$GNGGA,120000.00,..." gives "120000.00", and an empty first field gives empty.
    return line.mid(dollar + 7).split(',').value(0);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed check here returns only from this helper; the calling test goes on, already marked
    // failed.
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

} // namespace

class TestReportLogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only this one log is probed, and it stands for all three used below.
        if (!QFile::exists(logPath("quectel-l76k-nmea.log"))) {
            if (qgetenv("CI") == "true")
                QFAIL("real logs missing");
            QSKIP("real logs not found beside the checkout");
        }
    }

    // The report's CEP figures are those of `nivaro-cli cep` on the same log and reference.
    void cepMatchesCli_data()
    {
        QTest::addColumn<QString>("log");
        // The rows cover LF line ends, CR LF line ends and a high-precision receiver.
        QTest::newRow("quectel LF") << logPath("quectel-l76k-nmea.log");
        QTest::newRow("quectel CR LF") << logPath("quectel-l76k-dual.log");
        QTest::newRow("zed-f9p high precision") << logPath("ublox-zed-f9p_hpg1.11.log");
    }
    void cepMatchesCli()
    {
        QFETCH(QString, log);
        const LogData data = scanText(readAll(log));
        // The first epoch that has a fix and a latitude sets where the reference is placed.
        const auto first = std::find_if(data.epochs.begin(), data.epochs.end(),
                                        [](const Epoch &e) { return e.fix != NoFix && !std::isnan(e.lat); });
        QVERIFY(first != data.epochs.end());
        // A little off the first fix, so no error is 0.
        const QString ref = QString::asprintf("%.9f,%.9f,%.3f", first->lat + 2e-5, first->lon - 1e-5,
                                              std::isnan(first->height) ? 0.0 : first->height);

        QProcess cli;
        // The reference is passed as "lat,lon,height", with height 0 when the epoch has none. The
        // tool gets 60 s to finish.
        cli.start(QStringLiteral(NIVARO_CLI), {QStringLiteral("cep"), log, QStringLiteral("--ref"), ref});
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        // The tool's standard output is parsed as one JSON object with "fixes", "cep50" and
        // "cep95".
        const QJsonObject cep = QJsonDocument::fromJson(cli.readAllStandardOutput()).object();

        EvaluationReport report;
        // One log with an empty label, the reference and an empty third member.
        QCOMPARE(report.run({{{log, QString()}}, ref, {}}), EvaluationReport::Done);
        const ErrorStats &e = report.logs()[0].errors;
        QCOMPARE(e.count, qint64(cep.value("fixes").toInt()));
        QVERIFY(e.count > 0);
        // Both sides are rounded to four decimals before comparing, so 1.23456 and 1.234561 both
        // read "1.2346".
        QCOMPARE(QString::number(e.cep50, 'f', 4), QString::number(cep.value("cep50").toDouble(), 'f', 4));
        QCOMPARE(QString::number(e.cep95, 'f', 4), QString::number(cep.value("cep95").toDouble(), 'f', 4));
        QCOMPARE(e.p50, e.cep50);
        QCOMPARE(e.p95, e.cep95);
        const QJsonObject errors =
            report.json().value("logs").toArray()[0].toObject().value("errors").toObject();
        // The JSON field holds the value after EvaluationReport::metres, not the raw statistic.
        QCOMPARE(errors.value("cep95_m").toDouble(), EvaluationReport::metres(e.cep95));
    }

    // Two overlapping pieces of one log align on exactly the overlap and see the same C/N0.
    void overlapAligns()
    {
        const QList<QByteArray> lines = linesOf(readAll(logPath("quectel-l76k-nmea.log")));
        // A GGA that repeats its RMC's time tag does not open an epoch, and lines without a time
        // leave `last` unchanged.
        QList<int> starts; // lines opening an epoch: a time tag unlike the one before
        QByteArray last;
        for (int i = 0; i < lines.size(); ++i) {
            const QByteArray t = timeField(lines[i]);
            if (!t.isEmpty() && t != last)
                starts.append(i);
            if (!t.isEmpty())
                last = t;
        }
        // More than 30 starts leave enough epochs between the one-third and two-thirds cuts for
        // the overlap check below.
        QVERIFY(starts.size() > 30);
        // For example, with 90 starts, a = starts[30] and b = starts[60]. The first file is lines
        // [0,b) and the second is lines [a,end), so both hold lines [a,b).
        const int a = starts[starts.size() / 3], b = starts[2 * starts.size() / 3];
        auto join = [&](int from, int to) {
            QByteArray text;
            for (int i = from; i < to; ++i)
                text += lines[i];
            return text;
        };
        QTemporaryDir dir;
        writeFile(dir.filePath("first.log"), join(0, b));
        writeFile(dir.filePath("second.log"), join(a, lines.size()));
        // The overlap is scanned on its own to learn how many epochs both files share.
        const size_t overlap = scanText(join(a, b)).epochs.size();
        QVERIFY(overlap > 10);

        EvaluationReport report;
        // Two labelled logs and no reference; the comparison checked below is expected to be
        // present.
        QCOMPARE(report.run(
                     {{{dir.filePath("first.log"), "A"}, {dir.filePath("second.log"), "B"}}, QString(), {}}),
                 EvaluationReport::Done);
        QVERIFY(report.comparison().has_value());
        const EvaluationReport::Comparison &c = *report.comparison();
        QVERIFY(c.alignment.dated);
        QCOMPARE(c.alignment.count(), qint64(overlap));
        QCOMPARE(c.differences.size(), size_t(1));
        QVERIFY(!c.differences[0].empty());
        for (const Cn0Difference &d : c.differences[0]) {
            // Both files carry the same bytes for the overlap, so every satellite's mean
            // difference is exactly 0.
            QCOMPARE(d.mean, 0.0);
            QVERIFY(d.count > 0);
        }
    }

    // A copy with every time k seconds later aligns on the epochs less k.
    void shiftedCopyAligns()
    {
        const int k = 7;
        // The shifted copy is expected to match the original on all but the first k epochs, which
        // relies on the 1 Hz spacing checked further down.
        const QString path = logPath("quectel-l76k-dual.log"); // 1 Hz, no epoch missing
        const QList<QByteArray> lines = linesOf(readAll(path));
        QByteArray shifted;
        for (const QByteArray &line : lines) {
            const QByteArray t = timeField(line);
            if (t.isEmpty()) {
                shifted += line;
                continue;
            }
            const int dollar = line.indexOf('$');
            const int star = line.indexOf('*', dollar);
            QVERIFY(star > 0);
            const QTime time = QTime::fromString(QString::fromLatin1(t.left(6)), QStringLiteral("hhmmss"));
            // The time must be more than k seconds before 23:59:59, so adding k cannot wrap past
            // midnight and break the count.
            QVERIFY(time.isValid() && time.secsTo(QTime(23, 59, 59)) > k); // no midnight in between
            QByteArray body = line.mid(dollar + 1, star - dollar - 1);
            // The body starts with five characters of talker and type plus a comma, so bytes 6-11
            // are hhmmss. The fractional seconds stay as they were.
            body.replace(6, 6, time.addSecs(k).toString(QStringLiteral("hhmmss")).toLatin1());
            QByteArray out = line.left(dollar) + nmeaLine(body);
            // The rebuilt sentence keeps the source line's ending: CR LF only where the original
            // line had it.
            if (!line.endsWith("\r\n"))
                out.replace("\r\n", "\n");
            shifted += out;
        }
        QTemporaryDir dir;
        writeFile(dir.filePath("shifted.log"), shifted);

        const LogData original = scanText(readAll(path));
        for (size_t i = 1; i < original.epochs.size(); ++i)
            QCOMPARE(original.epochs[i].timeMs - original.epochs[i - 1].timeMs, qint64(1000));
        // The original epoch at t+k meets the shifted epoch at t, so, for example, 100 epochs with
        // k = 7 align on 93.
        const qint64 expected = qint64(original.epochs.size()) - k;

        EvaluationReport report;
        QCOMPARE(report.run({{{path, QString()}, {dir.filePath("shifted.log"), QString()}}, QString(), {}}),
                 EvaluationReport::Done);
        // The second log is the shifted one, and it must have lost no epochs to the time rewrite.
        QCOMPARE(report.logs()[1].data.epochs.size(), original.epochs.size());
        QCOMPARE(report.comparison()->alignment.count(), expected);
    }
};

// Builds a main() on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReportLogs)
#include "tst_report_logs.moc"
