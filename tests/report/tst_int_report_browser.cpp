/*
 * Writes a report with the command-line program, then has a Node script load it in a headless
 * browser. The script receives a JSON list of JavaScript expressions on stdin and prints one
 * result per stdout line. The four results are the plot count, the count of plots without a
 * drawing, the summary cells and the number of fetched resources. These are checked against the
 * report.json written beside the page. initTestCase fills node and chromium, and the test slot
 * hands both to the driver.
 */
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

// The report written by nivaro-cli in the system's chromium, driven by playwright-core
// (tests/views/browser) with every request but the page's own file refused: it renders, each plot
// has a drawing, and the summary shows the JSON's figures. Skipped where node, chromium or the
// driver's package is missing.
class TestReportBrowser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void reportRendersOffline();

private:
    QString node;
    QString chromium;
};

// The driver runs from this folder so that Node resolves playwright-core from the folder's
// node_modules.
static const char DriverDir[] = NIVARO_SOURCE_DIR "/tests/views/browser";

// Plots without a visible drawing: no size on the page, an empty box, or no shape inside.
static const char EmptyPlots[] = R"((() => [...document.querySelectorAll("svg")].filter((s) => {
    const r = s.getBoundingClientRect(), b = s.getBBox();
    return !(r.width > 50 && r.height > 50 && b.width > 0 && b.height > 0 &&
             s.querySelector("path, polyline, polygon, ellipse, circle, rect"));
}).length)())";

// Yields one array of cell texts per summary body row, in page order; these are matched to the
// JSON logs by index.
static const char SummaryRows[] = R"([...document.querySelectorAll("table.summary tbody tr")]
    .map((r) => [...r.children].map((c) => c.textContent)))";

void TestReportBrowser::initTestCase()
{
    node = QStandardPaths::findExecutable("node");
    chromium = QStandardPaths::findExecutable("chromium");
    if (node.isEmpty() || chromium.isEmpty())
        QSKIP("node or chromium is not installed (scripts/setup installs both)");
    if (!QFile::exists(QString(DriverDir) + "/node_modules/playwright-core/package.json"))
        QSKIP("playwright-core is not installed in tests/views/browser (scripts/setup installs it)");
    // On CI, missing shared logs fail the run instead of skipping it.
    if (!QFile::exists(QStringLiteral(NIVARO_SHARED_DATA "/nmea/quectel-l76k-dual.log"))) {
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing");
        QSKIP("real logs in ../shared/data/nmea are missing");
    }
}

void TestReportBrowser::reportRendersOffline()
{
    QTemporaryDir dir;
    const QString html = dir.filePath("report.html");
    QProcess cli;
    // The first log is labelled through =, and the second is left to the program's own labelling.
    cli.start(NIVARO_CLI, {"report", NIVARO_SHARED_DATA "/nmea/quectel-l76k-dual.log=L76K",
                           NIVARO_SHARED_DATA "/nmea/ublox-zed-f9p-nmea.log", "--ref",
                           "47.66196,-122.32637,56", "-o", html});
    QVERIFY(cli.waitForFinished(120000));
    QCOMPARE(cli.exitCode(), 0);
    // The JSON is not named on the command line; it is expected beside the HTML as report.json.
    QFile jsonFile(dir.filePath("report.json"));
    QVERIFY(jsonFile.open(QIODevice::ReadOnly));
    const QJsonArray logs = QJsonDocument::fromJson(jsonFile.readAll()).object().value("logs").toArray();

    const QJsonArray steps{QJsonObject{{"eval", "document.querySelectorAll('svg').length"}},
                           QJsonObject{{"eval", EmptyPlots}}, QJsonObject{{"eval", SummaryRows}},
                           QJsonObject{{"eval", "performance.getEntriesByType('resource').length"}}};
    QProcess driver;
    driver.setWorkingDirectory(DriverDir);
    // The driver's errors go straight to the test's stderr, which keeps stdout for results alone.
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    driver.start(node, {"map-page.js", QUrl::fromLocalFile(html).toString(), chromium});
    // All steps are written and the channel is closed before waiting, so the driver sees the end
    // of its input.
    driver.write(QJsonDocument(steps).toJson(QJsonDocument::Compact));
    driver.closeWriteChannel();
    if (!driver.waitForFinished(180000)) {
        driver.kill();
        driver.waitForFinished();
    }
    // Exit 77 is the driver's sign that the browser could not start, and it is turned into a skip.
    if (driver.exitCode() == 77)
        QSKIP("the browser could not be started by the driver");
    QCOMPARE(driver.exitCode(), 0);
    QJsonArray results;
    for (const QByteArray &line : driver.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            results.append(QJsonDocument::fromJson("[" + line + "]").array().at(0));
    QCOMPARE(results.size(), steps.size());

    QVERIFY(results[0].toInt() >= 6 * logs.size()); // satellites, C/N0 twice, DOP, scatter, errors
    QCOMPARE(results[1].toInt(), 0);
    const QJsonArray rows = results[2].toArray();
    QCOMPARE(rows.size(), logs.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonArray cells = rows[i].toArray();
        const QJsonObject log = logs[i].toObject();
        const QJsonObject errors = log.value("errors").toObject();
        QCOMPARE(cells[0].toString(), log.value("label").toString());
        // epochs is read through QVariant so that a count beyond the int range stays exact.
        QCOMPARE(cells[1].toString().toLongLong(), log.value("epochs").toVariant().toLongLong());
        // Cells are parsed as numbers, so trailing zeros do not matter, but the printed value must
        // still match the JSON one under QCOMPARE's fuzzy double comparison.
        QCOMPARE(cells[2].toString().toDouble(), log.value("duration_s").toDouble());
        QCOMPARE(cells[3].toString().toDouble(), log.value("fix_pct").toDouble());
        QCOMPARE(cells[4].toString().toDouble(), log.value("longest_gap_s").toDouble());
        QCOMPARE(cells[5].toString().toDouble(), errors.value("cep50_m").toDouble());
        QCOMPARE(cells[6].toString().toDouble(), errors.value("cep95_m").toDouble());
        QCOMPARE(cells[7].toString().toDouble(), log.value("top4_cn0_mean").toDouble());
    }
    // Zero resource entries means the page loaded nothing beyond its own file.
    QCOMPARE(results[3].toInt(), 0);
}

QTEST_GUILESS_MAIN(TestReportBrowser)
#include "tst_int_report_browser.moc"
