/*
 * Checks ScatterTrack, which keeps position fixes in arc-seconds in a ring buffer and maps them to
 * a zoomable view. Fixes arrive through addFix, or through feed, which cuts NMEA text into lines
 * and stores only GGA fixes with a nonzero quality. feed holds an unfinished line until its CR LF
 * comes. A new track starts at scale 5 and centre 144284, 418451.
 */
#include "ScatterTrack.h"

#include "NmeaText.h"

#include <QTest>

namespace
{

// Converts metres to arc-seconds, so a point 12 m north of the centre is centreLatitude() + 12 /
// K.
constexpr double K = ScatterTrack::MetresPerArcSecond;

void feed(ScatterTrack &track, const QByteArray &text)
{
    track.feed(text.constData(), text.size());
}

// The quality argument fills the fix-quality field; 0 means no fix, and such a line is not stored.
QByteArray gga(const QByteArray &lat, const char *ns, const QByteArray &lon, const char *ew, int quality = 1)
{
    return nmeaLine("GNGGA,120000.00," + lat + "," + ns + "," + lon + "," + ew + "," +
                    QByteArray::number(quality) + ",12,0.8,50.0,M,-8.0,M,,");
}

QVector<double> ladder()
{
    QVector<double> steps;
    for (double p = 1; p < 5000000; p *= 10)
        steps << p << 2.5 * p << 5 * p;
    return steps; // 1, 2.5, 5, 10, ..., 5000000
}

} // namespace

class TestScatterTrack : public QObject
{
    Q_OBJECT

private slots:
    void zoomLadders();
    void viewAll_data();
    void viewAll();
    void storing_data();
    void storing();
    void ggaLines_data();
    void ggaLines();
    void linesAcrossChunks();
    void lfOnlyFeedStaysBounded();
    void wrapChangesOrder();
    void historyHidden();
    void centreNeedsAPoint();
    void divisionLimit_data();
    void divisionLimit();
    void texts_data();
    void texts();
    void scaleText();
};

void TestScatterTrack::zoomLadders()
{
    ScatterTrack track;
    // Walks to the bottom of the ladder first. 30 zoom steps are more than the 20 between its
    // ends, so both walks end clamped, and the repeated scale is not recorded.
    while (track.scale() > 1)
        track.zoomIn();
    QVector<double> up{track.scale()};
    for (int i = 0; i < 30; ++i) {
        track.zoomOut();
        if (track.scale() != up.last())
            up << track.scale();
    }
    QCOMPARE(up, ladder());
    QVector<double> down{track.scale()};
    for (int i = 0; i < 30; ++i) {
        track.zoomIn();
        if (track.scale() != down.last())
            down << track.scale();
    }
    std::reverse(down.begin(), down.end());
    QCOMPARE(down, ladder());
}

void TestScatterTrack::viewAll_data()
{
    QTest::addColumn<QVector<QPointF>>("metres"); // (east, north) from the centre
    QTest::addColumn<double>("scale");
    // An empty track goes to scale 1, while a point 3.1e7 m away fits no step, not even 5000000,
    // and keeps the starting 5.
    QTest::newRow("empty") << QVector<QPointF>{} << 1.0;
    QTest::newRow("12 m north") << QVector<QPointF>{{0, 12}} << 5.0;
    QTest::newRow("28.5 m: between 9 and 10") << QVector<QPointF>{{3, 1}, {-28.5, 2}} << 10.0;
    // Each expected scale is a ladder step: 7 m takes 2.5, not 1, and 200 m takes 100.
    QTest::newRow("7 m") << QVector<QPointF>{{0, -7}} << 2.5;
    QTest::newRow("200 m east") << QVector<QPointF>{{200, 1}} << 100.0;
    QTest::newRow("too far keeps the scale") << QVector<QPointF>{{0, 3.1e7}} << 5.0;
}

void TestScatterTrack::viewAll()
{
    QFETCH(QVector<QPointF>, metres);
    QFETCH(double, scale);
    ScatterTrack track;
    for (const QPointF &m : metres)
        track.addFix(track.centreLatitude() + m.y() / K, track.centreLongitude() + m.x() / K);
    track.viewAll();
    QCOMPARE(track.scale(), scale);
}

void TestScatterTrack::storing_data()
{
    QTest::addColumn<QVector<QPointF>>("fixes"); // (latitude, longitude) arc-seconds
    QTest::addColumn<int>("stored");
    QTest::newRow("moved east only") << QVector<QPointF>{{100, 200}, {100, 201}} << 2;
    // A fix equal to the last stored one is dropped, yet a return to an older position is stored
    // again.
    QTest::newRow("same position") << QVector<QPointF>{{100, 200}, {100, 200}} << 1;
    QTest::newRow("back to an older one") << QVector<QPointF>{{100, 200}, {101, 200}, {100, 200}} << 3;
    // A fix at 0, 0 is a real position and is stored.
    QTest::newRow("first fix at 0 0") << QVector<QPointF>{{0, 0}} << 1;
}

void TestScatterTrack::storing()
{
    QFETCH(QVector<QPointF>, fixes);
    QFETCH(int, stored);
    ScatterTrack track;
    for (const QPointF &f : fixes)
        track.addFix(f.x(), f.y());
    QCOMPARE(track.count(), stored);
}

void TestScatterTrack::ggaLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("stored");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    // ddmm.mmmm becomes arc-seconds: 40 degrees 04.7333 minutes is 40 × 3600 + 4.7333 × 60 =
    // 144283.998, and S or W makes the value negative.
    QTest::newRow("north east") << gga("4004.7333", "N", "11614.1833", "E") << 1 << 144283.998 << 418450.998;
    QTest::newRow("south west") << gga("4552.654030", "S", "07302.5", "W") << 1 << -165159.2418 << -262950.0;
    QTest::newRow("any talker") << QByteArray("$GPGGA,1,0100.0,N,00100.0,E,2,,,,,,,,*00\r\n") << 1 << 3600.0
                                << 3600.0;
    // Quality 0, a GGA line with fewer fields, and a sentence of another type are all not stored.
    QTest::newRow("no fix") << gga("4004.7333", "N", "11614.1833", "E", 0) << 0 << 0.0 << 0.0;
    QTest::newRow("14 parts") << QByteArray("$GPGGA,1,0100.0,N,00100.0,E,2,,,,,,*00\r\n") << 0 << 0.0 << 0.0;
    QTest::newRow("not GGA") << QByteArray("$GPRMC,1,A,0100.0,N,00100.0,E,2,,,,,,,,*00\r\n") << 0 << 0.0
                             << 0.0;
}

void TestScatterTrack::ggaLines()
{
    QFETCH(QByteArray, line);
    QFETCH(int, stored);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    ScatterTrack track;
    feed(track, line);
    QCOMPARE(track.count(), stored);
    if (stored) {
        QVERIFY(qAbs(track.latitudeAt(0) - latitude) < 1e-6);
        QVERIFY(qAbs(track.longitudeAt(0) - longitude) < 1e-6);
    }
    // A line ending in CR LF leaves nothing pending, whether it was stored or not.
    QCOMPARE(track.pendingSize(), 0);
}

void TestScatterTrack::linesAcrossChunks()
{
    ScatterTrack track;
    const QByteArray text = gga("4004.7333", "N", "11614.1833", "E") +
                            gga("4004.7334", "N", "11614.1833", "E") + "$GPTXT,partial";
    // Split inside "\r\n" and everywhere else, one byte at a time.
    for (char c : text)
        track.feed(&c, 1);
    // The tail without a line end stays pending byte for byte.
    QCOMPARE(track.count(), 2);
    QCOMPARE(track.pendingSize(), int(qstrlen("$GPTXT,partial")));
}

void TestScatterTrack::lfOnlyFeedStaysBounded()
{
    ScatterTrack track;
    // With LF alone no line ever ends, so no fix is stored, and without the limit the pending text
    // would keep growing.
    QByteArray lfLine = gga("4004.7333", "N", "11614.1833", "E");
    lfLine.replace("\r\n", "\n");
    QByteArray chunk;
    while (chunk.size() < 4096)
        chunk += lfLine;
    // About three times PendingLimit bytes go in, and the bound is checked after every chunk.
    for (int i = 0; i < 3 * ScatterTrack::PendingLimit / chunk.size(); ++i) {
        track.feed(chunk.constData(), chunk.size());
        QVERIFY(track.pendingSize() <= ScatterTrack::PendingLimit);
    }
    QCOMPARE(track.count(), 0);
    // Once the line ends are right again, fixes come through.
    feed(track, "\r\n" + gga("4004.7333", "N", "11614.1833", "E"));
    QCOMPARE(track.count(), 1);
}

void TestScatterTrack::wrapChangesOrder()
{
    ScatterTrack track;
    const double lat = track.centreLatitude();
    const double lon = track.centreLongitude();
    // Capacity + 1 distinct fixes fill the buffer, and the last one overwrites slot 0, so writing
    // goes on at 1 and latitudeAt(0) is the newest fix.
    for (int i = 0; i <= ScatterTrack::Capacity; ++i)
        track.addFix(lat + i * 1e-5, lon);
    QVERIFY(track.isWrapped());
    QCOMPARE(track.writePosition(), 1);
    QCOMPARE(track.latitudeAt(0), lat + ScatterTrack::Capacity * 1e-5);
    const QVector<ScatterTrack::Point> points = track.points(300);
    QCOMPARE(points.size(), ScatterTrack::Capacity);
    // Oldest first: index 1 (fix 1) ... index 0 (fix 3600), which is the newest.
    QCOMPARE(points.last().role, ScatterTrack::Newest);
    // The 59 before the newest are recent.
    QCOMPARE(points[points.size() - 60].role, ScatterTrack::Recent);
    QCOMPARE(points[points.size() - 61].role, ScatterTrack::History);
    // clear empties the buffer, undoes the wrap and blanks the texts.
    track.clear();
    QCOMPARE(track.count(), 0);
    QVERIFY(!track.isWrapped());
    QVERIFY(track.points(300).isEmpty());
    QVERIFY(track.latitudeText().isEmpty());
}

void TestScatterTrack::historyHidden()
{
    ScatterTrack track;
    for (int i = 0; i < 100; ++i)
        track.addFix(track.centreLatitude() + i * 1e-3, track.centreLongitude());
    QVector<ScatterTrack::Point> points = track.points(300);
    QCOMPARE(points.size(), 100);
    // Points 40 to 99, the last 60, are recent, with the final one newest; point 39 is history.
    QCOMPARE(points[40].role, ScatterTrack::Recent);
    QCOMPARE(points[39].role, ScatterTrack::History);
    // With history hidden, points() returns only the newest point.
    track.toggleHistory();
    points = track.points(300);
    QCOMPARE(points.size(), 1);
    QCOMPARE(points[0].role, ScatterTrack::Newest);
}

void TestScatterTrack::centreNeedsAPoint()
{
    ScatterTrack track;
    // With no fix stored, the centre stays where it started.
    track.centreOnNewest();
    QCOMPARE(track.centreLatitude(), 144284.0);
    QCOMPARE(track.centreLongitude(), 418451.0);
    track.addFix(-1000.5, 2000.25);
    track.centreOnNewest();
    QCOMPARE(track.centreLatitude(), -1000.5);
    QCOMPARE(track.centreLongitude(), 2000.25);
}

void TestScatterTrack::divisionLimit_data()
{
    QTest::addColumn<double>("eastDivisions");
    QTest::addColumn<double>("northDivisions");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<QPoint>("offset");
    // At size 300 one division is 100 pixels, and north is up, so half a division north is y -50.
    QTest::newRow("one east") << 1.0 << 0.0 << true << QPoint(100, 0);
    QTest::newRow("half north is up") << 0.0 << 0.5 << true << QPoint(0, -50);
    QTest::newRow("2.89") << -2.89 << 0.0 << true << QPoint(-289, 0);
    // Exactly 2.9 divisions in either direction is already out of view and gives false.
    QTest::newRow("2.9 east") << 2.9 << 0.0 << false << QPoint();
    QTest::newRow("past 2.9 south") << 0.0 << -2.9001 << false << QPoint();
    // Another continent at scale 1 would overflow an int before the test.
    QTest::newRow("far beyond int") << 0.0 << 1e12 << false << QPoint();
}

void TestScatterTrack::divisionLimit()
{
    QFETCH(double, eastDivisions);
    QFETCH(double, northDivisions);
    QFETCH(bool, drawn);
    QFETCH(QPoint, offset);
    ScatterTrack track;
    QPoint at;
    const double scale = track.scale();
    // Divisions times the scale give metres, and dividing by K turns them into arc-seconds from
    // the centre.
    const bool inside = track.offsetOf(track.centreLatitude() + northDivisions * scale / K,
                                       track.centreLongitude() + eastDivisions * scale / K, 300, &at);
    QCOMPARE(inside, drawn);
    if (drawn)
        QVERIFY((at - offset).manhattanLength() <= 1);
}

void TestScatterTrack::texts_data()
{
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    // 144284 arc-seconds is 40 × 3600 + 4 × 60 + 44, shown as 40°4'44 with six decimals of
    // seconds. The latitude label has two spaces so that it lines up with the longitude label.
    QTest::newRow("north east") << 144284.0 << 418451.0 << QString::fromUtf8("Lat:  N 40°4'44.000000\"")
                                << QString::fromUtf8("Lon: E 116°14'11.000000\"");
    QTest::newRow("south west") << -165159.2418 << -263070.5 << QString::fromUtf8("Lat:  S 45°52'39.241800\"")
                                << QString::fromUtf8("Lon: W 73°4'30.500000\"");
    // Just under 40°5', the seconds round to 60.000000 and must carry into the minutes, giving
    // 5'0.000000.
    QTest::newRow("a whole minute") << 144300.0 - 1e-9 << 7200.0
                                    << QString::fromUtf8("Lat:  N 40°5'0.000000\"")
                                    << QString::fromUtf8("Lon: E 2°0'0.000000\"");
}

void TestScatterTrack::texts()
{
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    ScatterTrack track;
    track.addFix(latitude, longitude);
    QCOMPARE(track.latitudeText(), lat);
    QCOMPARE(track.longitudeText(), lon);
}

void TestScatterTrack::scaleText()
{
    ScatterTrack track;
    QCOMPARE(track.scaleText(), QString("5.0m"));
    // Seven steps up from 5 reach 1000 (10, 25, 50, 100, 250, 500, 1000), where the text turns to
    // kilometres with one decimal.
    for (int i = 0; i < 7; ++i)
        track.zoomOut();
    QCOMPARE(track.scale(), 1000.0);
    QCOMPARE(track.scaleText(), QString("1.0km"));
    track.zoomIn();
    QCOMPARE(track.scaleText(), QString("500.0m"));
    while (track.scale() < 2500)
        track.zoomOut();
    QCOMPARE(track.scaleText(), QString("2.5km"));
}

QTEST_GUILESS_MAIN(TestScatterTrack)
#include "tst_scatter_track.moc"
