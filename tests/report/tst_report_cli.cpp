/*
 * Runs the command-line report as a child process and checks its error handling and its output.
 * runCli drops progress lines from stderr, so the tests see only real messages. badInput feeds
 * each invalid input and expects exit 2, one message and no files. writesReport compares the
 * HTML's tables with the JSON written beside it. Inputs are the shared NMEA logs, a three-sentence
 * log with no fix, and a TTFF sample file built with TTFFStatistics' CSV functions.
 */
#include "NmeaText.h"
#include "TTFFStatistics.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// exitCode is -1 after a crash; errLines keeps only the stderr lines that are not progress.
struct Result {
    int exitCode = -1;
    QList<QByteArray> errLines;
};

Result runCli(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY")); // the report needs no display
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NIVARO_CLI), QStringList{QStringLiteral("report")} + args);
    // A hang aborts the whole test binary instead of waiting forever, with 300 s as the bound.
    if (!p.waitForFinished(300000))
        qFatal("nivaro-cli report did not finish");
    Result r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Progress lines take the form "program name: stage: 42%" and are dropped, along with the
    // empty piece after the final newline.
    for (const QByteArray &line : p.readAllStandardError().split('\n'))
        if (!line.isEmpty() && !QRegularExpression(QStringLiteral("^nivaro-cli: .*: \\d+%$"))
                                    .match(QString::fromUtf8(line))
                                    .hasMatch())
            r.errLines.append(line);
    return r;
}

QString logPath(const char *name)
{
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + QLatin1String(name);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // QVERIFY in a void helper returns only from the helper, so the calling test carries on after
    // a failed open.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds five samples one minute apart. The third (-1) becomes an unfixed test with ttffS 0, so
// the report must count 5 tests, 4 fixes and 80 % success, with a maximum of 35.0, as writesReport
// checks.
QByteArray ttffCsv()
{
    QString text = TTFFStatistics::csvHeader();
    const double ttffs[] = {31.5, 28.25, -1, 35.0, 29.75};
    for (int i = 0; i < 5; ++i) {
        TTFFStatistics::Sample s;
        s.test = i + 1;
        s.resetUtc = QDateTime(QDate(2026, 12, 13), QTime(10, i, 0), Qt::UTC);
        s.fixed = ttffs[i] > 0;
        s.ttffS = s.fixed ? ttffs[i] : 0;
        text += TTFFStatistics::csvRow(s);
    }
    return text.toUtf8();
}

// The text of each cell of the first body row of the table with class `cls`.
QStringList firstRow(const QString &html, const QString &cls)
{
    // Finds the table's opening tag, then the first "<tbody><tr>" after it, then that row's
    // "</tr>"; only the text between is searched.
    const int table = html.indexOf(QStringLiteral("<table class=\"%1\">").arg(cls));
    const int body = html.indexOf(QStringLiteral("<tbody><tr>"), table);
    const int end = html.indexOf(QStringLiteral("</tr>"), body);
    QStringList cells;
    // Header and data cells both count, so the row's first cell, whichever kind it is, has index
    // 0. A cell holding nested markup does not match [^<]* and is left out.
    const QRegularExpression cell(QStringLiteral("<t[hd]>([^<]*)</t[hd]>"));
    auto it = cell.globalMatch(html.mid(body, end - body));
    while (it.hasNext())
        cells.append(it.next().captured(1));
    return cells;
}

} // namespace

class TestReportCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFile::exists(logPath("quectel-l76k-nmea.log"))) {
            if (qgetenv("CI") == "true")
                QFAIL("real logs missing");
            QSKIP("real logs not found beside the checkout");
        }
    }

    // Each bad input: exit 2, its one line, and neither file written.
    void badInput_data()
    {
        // @DIR@ stands for the temporary directory, which is known only once the test runs.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        const QString good = logPath("quectel-l76k-nmea.log");
        // The message ends with the system's reason, so only its start is compared.
        QTest::newRow("unreadable log") << QStringList{good, QStringLiteral("/nonexistent/x.log")}
                                        << "nivaro-cli: cannot read /nonexistent/x.log: ";
        QTest::newRow("no fix, no TTFF") << QStringList{QStringLiteral("@DIR@/nofix.log")}
                                         << "nivaro-cli: @DIR@/nofix.log: no fix in the log and no TTFF data";
        // 91 lies outside the latitude range of -90 to 90.
        QTest::newRow("reference out of range")
            << QStringList{good, QStringLiteral("--ref"), QStringLiteral("91,120")}
            << "nivaro-cli: The ref is invalid! please input valid ref coordinates";
        QTest::newRow("reference not numbers")
            << QStringList{good, QStringLiteral("--ref"), QStringLiteral("north,east")}
            << "nivaro-cli: The ref is invalid! please input valid ref coordinates";
        QTest::newRow("not a TTFF file")
            << QStringList{good, QStringLiteral("--ttff"), QStringLiteral("@DIR@/nofix.log")}
            << "nivaro-cli: @DIR@/nofix.log: not a TTFF samples file";
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QTemporaryDir dir;
        // A void RMC, a GGA with fix quality 0 and one GSV give a log with a satellite but no
        // position.
        writeFile(dir.filePath("nofix.log"), nmeaLine("GPRMC,120000.00,V,,,,,,,131226,,,N") +
                                                 nmeaLine("GPGGA,120000.00,,,,,0,00,99.9,,,,,,") +
                                                 nmeaLine("GPGSV,1,1,01,05,45,120,20"));
        for (QString &a : args)
            a.replace(QLatin1String("@DIR@"), dir.path());
        error.replace(QLatin1String("@DIR@"), dir.path());
        const QString out = dir.filePath("out.html");
        const Result r = runCli(args + QStringList{QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.errLines.size(), 1);
        QVERIFY2(QString::fromUtf8(r.errLines[0]).startsWith(error), r.errLines[0].constData());
        QVERIFY(!QFile::exists(out));
        // The JSON takes the HTML's base name, so out.html gives out.json.
        QVERIFY(!QFile::exists(dir.filePath("out.json")));
        // No other file, partial or temporary, may remain beside the input.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("nofix.log")});
    }

    // Two receivers and a TTFF series: one page with its plots and no outside reference; the
    // summary's figures are the JSON's.
    void writesReport()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("ttff_samples.csv"), ttffCsv());
        const QString out = dir.filePath("report.html");
        // The first log gets the label L76K through =, and the second is left to the program's own
        // labelling.
        const Result r =
            runCli({logPath("quectel-l76k-nmea.log") + "=L76K", logPath("quectel-l76k-dual.log"),
                    QStringLiteral("--ref"), QStringLiteral("31.8374,117.1370,40"), QStringLiteral("--ttff"),
                    dir.filePath("ttff_samples.csv"), QStringLiteral("-o"), out});
        QCOMPARE(r.exitCode, 0);
        QFile htmlFile(out), jsonFile(dir.filePath("report.json"));
        QVERIFY(htmlFile.open(QIODevice::ReadOnly));
        QVERIFY(jsonFile.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(htmlFile.readAll());
        const QJsonObject json = QJsonDocument::fromJson(jsonFile.readAll()).object();

        // At least ten plots, with as many closing tags as opening ones, so no plot is cut short.
        QVERIFY(html.count(QStringLiteral("<svg")) >= 10);
        QCOMPARE(html.count(QStringLiteral("<svg")), html.count(QStringLiteral("</svg>")));
        QVERIFY(!html.contains(QLatin1String("<script")));
        // Only the SVG and XML namespaces name an address; nothing is fetched.
        QString stripped = html;
        // Namespace attributes are removed first, since they hold addresses that are never
        // fetched.
        stripped.remove(QRegularExpression(QStringLiteral("xmlns(:\\w+)?=\"[^\"]*\"")));
        QVERIFY(!stripped.contains(QLatin1String("http://")) &&
                !stripped.contains(QLatin1String("https://")));

        const QJsonArray logs = json.value("logs").toArray();
        QCOMPARE(logs.size(), 2);
        const QJsonObject first = logs[0].toObject();
        QCOMPARE(first.value("label").toString(), QStringLiteral("L76K"));
        const QStringList row = firstRow(html, QStringLiteral("summary"));
        QCOMPARE(row.value(0), QStringLiteral("L76K"));
        QCOMPARE(row.value(1).toLongLong(), first.value("epochs").toVariant().toLongLong());
        QCOMPARE(row.value(3).toDouble(), first.value("fix_pct").toDouble());
        QCOMPARE(row.value(5).toDouble(), first.value("errors").toObject().value("cep50_m").toDouble());
        QCOMPARE(row.value(6).toDouble(), first.value("errors").toObject().value("cep95_m").toDouble());

        const QJsonObject ttff = json.value("ttff").toArray()[0].toObject();
        QCOMPARE(ttff.value("tests").toInt(), 5);
        QCOMPARE(ttff.value("fixes").toInt(), 4);
        QCOMPARE(ttff.value("success_pct").toDouble(), 80.0);
        QCOMPARE(ttff.value("max_s").toDouble(), 35.0);
        const QStringList ttffRow = firstRow(html, QStringLiteral("summary-ttff"));
        // Column 3 of the TTFF row is compared with the JSON's mean rather than a fixed number.
        QCOMPARE(ttffRow.value(3).toDouble(), ttff.value("mean_s").toDouble());

        const QJsonObject comparison = json.value("comparison").toObject();
        // Only that the count is present and not negative is checked.
        QVERIFY(comparison.value("aligned_epochs").toInt() >= 0);
        // A series may hold at most 2000 time points.
        QVERIFY(first.value("series").toObject().value("top4_cn0").toObject().value("t").toArray().size() <=
                2000);
    }
};

QTEST_GUILESS_MAIN(TestReportCli)
#include "tst_report_cli.moc"
