#include "CDebugDecoder.h"
#include "CNemaDecoder.h"
#include "EpochIndexer.h"
#include "ReceiverState.h"
#include "ReplayReader.h"
#include "ReplayWindow.h"
#include "TrackText.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

// The map page in the system's chromium, driven by playwright-core (tests/views/browser): the
// marker calls of a replayed real log drawn without the map service, then the page's own
// functions on that track. Skipped where node, chromium or the driver's package is missing.
class TestMapBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void replayedLogIsDrawn();

private:
    // Runs the steps in a fresh page; the results of its "eval" steps, or an empty list after a
    // failure (reported) or a skip (exit 77).
    QJsonArray drive(const QJsonArray &steps, int *exitCode);
    static QJsonObject run(const QString &script) { return {{"run", script}}; }
    static QJsonObject eval(const QString &expression) { return {{"eval", expression}}; }

    QString node;
    QString chromium;
};

static const char DriverDir[] = NIVARO_SOURCE_DIR "/tests/views/browser";

// Red pixels of the line and blue ones of the position marker on the page's own drawing.
static const char Pixels[] = R"((() => {
    const c = document.getElementById("offline");
    const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let red = 0, blue = 0;
    for (let i = 0; i < d.length; i += 4) {
        if (d[i] > 200 && d[i + 1] < 60 && d[i + 2] < 60) ++red;
        if (d[i] < 40 && d[i + 1] > 70 && d[i + 1] < 140 && d[i + 2] > 220) ++blue;
    }
    return [red, blue];
})())";

void TestMapBrowser::initTestCase()
{
    node = QStandardPaths::findExecutable("node");
    chromium = QStandardPaths::findExecutable("chromium");
    if (node.isEmpty() || chromium.isEmpty())
        QSKIP("node or chromium is not installed (scripts/setup installs both)");
    if (!QFile::exists(QString(DriverDir) + "/node_modules/playwright-core/package.json"))
        QSKIP("playwright-core is not installed in tests/views/browser (scripts/setup installs it)");
    if (!QFile::exists(QStringLiteral(NIVARO_SHARED_DATA "/nmea/telit-he910.log"))) {
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing");
        QSKIP("real logs in ../shared/data/nmea are missing");
    }
    int code = 0;
    const QJsonArray result = drive({eval("typeof AddMarker")}, &code);
    if (code == 77)
        QSKIP("the browser could not be started by the driver");
    QCOMPARE(code, 0);
    QCOMPARE(result, QJsonArray{"function"});
}

QJsonArray TestMapBrowser::drive(const QJsonArray &steps, int *exitCode)
{
    QProcess driver;
    driver.setWorkingDirectory(DriverDir);
    driver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString page =
        QUrl::fromLocalFile(NIVARO_SOURCE_DIR "/console/resources/map/baidu.html").toString();
    driver.start(node, {"map-page.js", page, chromium});
    driver.write(QJsonDocument(steps).toJson(QJsonDocument::Compact));
    driver.closeWriteChannel();
    // A browser start on a loaded machine takes a while.
    if (!driver.waitForFinished(180000)) {
        driver.kill();
        driver.waitForFinished();
    }
    *exitCode = driver.exitStatus() == QProcess::NormalExit ? driver.exitCode() : -1;
    QJsonArray results;
    for (const QByteArray &line : driver.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            results.append(QJsonDocument::fromJson("[" + line + "]").array().at(0));
    }
    return results;
}

void TestMapBrowser::replayedLogIsDrawn()
{
    // The replay's own path: index, read and decode each epoch; a map call for each epoch whose
    // marker sentence the decoder took, as the map view makes on every shown epoch.
    const QString log = QStringLiteral(NIVARO_SHARED_DATA "/nmea/telit-he910.log");
    std::vector<qint64> index;
    const EpochIndexer::Outcome outcome = EpochIndexer::run(log, index, nullptr, {});
    QCOMPARE(outcome.result, 1);
    replayEpochMarker = QString::fromLatin1(outcome.replayEpochMarker);
    runMode = 2;
    ReplayReader reader(index);
    reader.setFileName(log);
    CNemaDecoder nmea;
    CDebugDecoder debug;
    ReplayWindow window(reader, nmea, debug);
    QJsonArray steps{run("startService('', 8000)")};
    int adds = 0;
    for (qint64 k = 1; k + 1 < qint64(index.size()); ++k) {
        NmeaEpoch epoch;
        DebugEpoch diagnostics;
        markerSeen = 0;
        QVERIFY(window.decode(k, epoch, diagnostics));
        if (markerSeen != 1)
            continue;
        const QString call = TrackText::markerCall(epoch, false);
        adds += call.startsWith("AddMarker(");
        steps.append(run(call));
    }
    QCOMPARE(adds, 187); // the GGA lines of quality above 0
    const QString ends =
        "[track.length, track[0].lng, track[0].lat, track[186].lng, track[186].lat, track[36].lng]";
    steps << eval("offline") << eval(ends) << eval(Pixels);
    // NIVARO_MAP_SHOT=FILE.png keeps a picture of the drawn track to look at.
    if (!qEnvironmentVariableIsEmpty("NIVARO_MAP_SHOT"))
        steps << QJsonObject{{"shot", qEnvironmentVariable("NIVARO_MAP_SHOT")}};
    // The line keeps the newest 301 points.
    steps << run("for (let i = 1; i <= 150; ++i) AddMarker(4.3535 + i * 1e-5, 50.8462, 10, 0)")
          << eval("[track.length, track[0].lng, track[300].lng]");
    // The page's functions on the replayed track: the marker goes, the line stays; a course over
    // 360 is drawn as 0; ResetLine clears the line.
    steps << run("RemoveMarker()") << eval("[track.length, markerShown]") << eval(Pixels);
    steps << run("AddMarker(170.5067, -45.8713, 400, 0)") << eval("[track.length, track[300].course]")
          << eval(Pixels);
    steps << run("ResetLine()") << eval("track.length") << eval(Pixels);

    int code = 0;
    const QJsonArray r = drive(steps, &code);
    QCOMPARE(code, 0);
    QCOMPARE(r.size(), 10);
    QCOMPARE(r[0].toBool(), true);
    // The first and last fix at their BD-09 positions (coordtransform's published wgs84togcj02 and
    // gcj02tobd09 give these; outside China only the second step applies).
    const QJsonArray ends0 = r[1].toArray();
    QCOMPARE(ends0[0].toInt(), 187);
    const double want[] = {4.353586, 50.846188, 4.353522, 50.846195};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(qAbs(ends0[i + 1].toDouble() - want[i]) < 5e-7,
                 qPrintable(QString::number(ends0[i + 1].toDouble(), 'f', 6)));
    auto red = [&](int i) { return r[i].toArray()[0].toInt(); };
    auto blue = [&](int i) { return r[i].toArray()[1].toInt(); };
    QVERIFY2(red(2) > 20 && blue(2) > 20, qPrintable(QString("%1 %2").arg(red(2)).arg(blue(2))));
    const QJsonArray kept = r[3].toArray();
    QCOMPARE(kept[0].toInt(), 301);
    QCOMPARE(kept[1].toDouble(), ends0[5].toDouble()); // 187 + 150 - 301 = 36 dropped
    QCOMPARE(kept[2].toDouble(), 4.3535 + 150 * 1e-5);
    QCOMPARE(r[4].toArray(), (QJsonArray{301, false}));
    QVERIFY(red(5) > 20);
    QCOMPARE(blue(5), 0);
    QCOMPARE(r[6].toArray(), (QJsonArray{301, 0}));
    QVERIFY(blue(7) > 20);
    QCOMPARE(r[8].toInt(), 0);
    QCOMPARE(red(9), 0);
}

QTEST_GUILESS_MAIN(TestMapBrowser)
#include "tst_int_map_browser.moc"
