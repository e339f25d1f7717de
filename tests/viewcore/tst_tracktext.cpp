/*
 * Checks the map view's numbers against fixed expectations: the datum shifts of MapCoordinates
 * against published values and the edges of the GCJ-02 box, the field texts of TrackText::fields,
 * and the marker script call of TrackText::markerCall. Every epoch starts from fixAt, and each row
 * then changes one or two of its fields. Both text tests run under a German default locale and
 * restore the C locale afterwards, so a decimal comma would show up as a mismatch.
 */
#include "MapCoordinates.h"
#include "NmeaEpoch.h"
#include "NmeaFix.h"
#include "TrackText.h"

#include <QLocale>
#include <QTest>

// Registers NmeaEpoch with the meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(NmeaEpoch)

// The map view's numbers: the datum shifts against published values, the field texts and the call
// that moves the marker.
class TestTrackText : public QObject
{
    Q_OBJECT

private slots:
    void coordinates_data();
    void coordinates();
    void fields_data();
    void fields();
    void markerCall_data();
    void markerCall();
};

void TestTrackText::coordinates_data()
{
    QTest::addColumn<bool>("toBd09"); // false: WGS-84 to GCJ-02, true: GCJ-02 to BD-09
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("expectedLon");
    QTest::addColumn<double>("expectedLat");

    // Published by the open-source coordtransform library (wandergis/coordtransform, README).
    QTest::newRow("coordtransform wgs84togcj02")
        << false << 116.404 << 39.915 << 116.41024449916938 << 39.91640428150164;
    QTest::newRow("coordtransform gcj02tobd09")
        << true << 116.404 << 39.915 << 116.41036949371029 << 39.92133699351021;
    // Outside the box the GCJ-02 step returns its input: edges, west and south.
    QTest::newRow("west of the box") << false << 72.0 << 30.0 << 72.0 << 30.0;
    QTest::newRow("east of the box") << false << 137.84 << 30.0 << 137.84 << 30.0;
    QTest::newRow("south of the box") << false << 100.0 << 0.8 << 100.0 << 0.8;
    QTest::newRow("north of the box") << false << 100.0 << 55.83 << 100.0 << 55.83;
    QTest::newRow("western hemisphere") << false << -122.4 << 37.8 << -122.4 << 37.8;
    QTest::newRow("southern hemisphere") << false << 151.2 << -33.9 << 151.2 << -33.9;
}

void TestTrackText::coordinates()
{
    QFETCH(bool, toBd09);
    QFETCH(double, lon);
    QFETCH(double, lat);
    QFETCH(double, expectedLon);
    QFETCH(double, expectedLat);
    // The flag picks one of the two single steps, so each row checks one step on its own and no
    // row chains them.
    const MapCoordinates::LonLat p =
        toBd09 ? MapCoordinates::gcj02ToBd09({lon, lat}) : MapCoordinates::wgs84ToGcj02({lon, lat});
    // The 1e-10 tolerance asks for agreement to about ten decimal places of a degree. On failure
    // the value is printed with 17 significant digits, which is enough to compare it with the
    // published figure.
    QVERIFY2(qAbs(p.lon - expectedLon) < 1e-10, qPrintable(QString::number(p.lon, 'g', 17)));
    QVERIFY2(qAbs(p.lat - expectedLat) < 1e-10, qPrintable(QString::number(p.lat, 'g', 17)));
}

// Builds a fix whose printed fields all have known values. The hemisphere bytes are passed to
// positionFix as given, and the four numbers given to setFixTime appear in every expected time
// text as 09:05:03.007.
static NmeaEpoch fixAt(double lon, quint8 lonHemi, double lat, quint8 latHemi)
{
    NmeaEpoch e = positionFix(lon, lonHemi, lat, latHemi);
    setFixTime(e, 9, 5, 3, 7);
    e.gga.altitude = 100.25;
    e.gga.geoidSeparation = -10.125;
    e.gga.satellitesUsed = 12;
    e.gsa.fixType = 3;
    e.gsa.hdop = 0.8;
    e.gsa.vdop = 1.25;
    e.rmc.speedKnots = 10.0;
    e.rmc.courseDeg = 271.5;
    return e;
}

void TestTrackText::fields_data()
{
    QTest::addColumn<NmeaEpoch>("epoch");
    QTest::addColumn<QStringList>("texts");

    // Worked numbers for the expected texts: altitude 100.25 plus geoid separation -10.125 gives
    // 90.12500, and 10 knots at 0.514444 m/s per knot gives 5.144.
    const NmeaEpoch fix = fixAt(116.5, 14, 39.75, 23);
    QTest::newRow("3-D single fix") << fix << QStringList{"09:05:03.007", "116.50000",
                                                          "39.75000",     "90.12500",
                                                          "5.144",        "271.500",
                                                          "12",           "0.800",
                                                          "1.250",        "3D-Single positioning "};
    NmeaEpoch sw = fixAt(70.25, 32, 12.5, 28);
    // Quality 2 with fix type 2 gives the status 2D-DGNSS, and with this row's hemisphere
    // arguments both coordinate texts carry a minus sign.
    sw.gga.quality = 2;
    sw.gsa.fixType = 2;
    QTest::newRow("west, south, DGNSS 2-D")
        << sw << QStringList{"09:05:03.007", "-70.25000", "-12.50000", "90.12500", "5.144",
                             "271.500",      "12",        "0.800",     "1.250",    "2D-DGNSS"};
    NmeaEpoch ins = fix;
    ins.gga.quality = 6;
    QTest::newRow("INS") << ins << QStringList{"09:05:03.007", "116.50000",         "39.75000", "90.12500",
                                               "5.144",        "271.500",           "12",       "0.800",
                                               "1.250",        "3D-INS positioning"};
    NmeaEpoch other = fix;
    other.gga.quality = 4;
    // Quality 4 has no status text of its own, so the last field is empty rather than --.
    QTest::newRow("other quality") << other
                                   << QStringList{"09:05:03.007", "116.50000", "39.75000", "90.12500",
                                                  "5.144",        "271.500",   "12",       "0.800",
                                                  "1.250",        ""};
    NmeaEpoch noGsaNoRmc = fix;
    // With GSA and RMC at their defaults, speed and course print -, both DOP texts stay empty, and
    // the status is -- although the quality is still that of fix.
    noGsaNoRmc.gsa = NmeaGsa();
    noGsaNoRmc.rmc = NmeaRmc();
    QTest::newRow("no GSA, no RMC") << noGsaNoRmc
                                    << QStringList{
                                           "09:05:03.007", "116.50000", "39.75000", "90.12500", "-", "-",
                                           "12",           "",          "",         "--"};
    NmeaEpoch noFix = fix;
    noFix.gga.quality = 0;
    QTest::newRow("quality 0") << noFix
                               << QStringList{"09:05:03.007", "116.50000", "39.75000", "90.12500", "5.144",
                                              "271.500",      "12",        "0.800",    "1.250",    "--"};
    // A default epoch leaves the GGA-based texts empty, while speed, course and status still get
    // their placeholders.
    QTest::newRow("nothing set") << NmeaEpoch() << QStringList{"", "", "", "", "-", "-", "", "", "", "--"};
}

void TestTrackText::fields()
{
    QFETCH(NmeaEpoch, epoch);
    QFETCH(QStringList, texts);
    // A decimal comma in the user's locale must not reach the fields.
    QLocale::setDefault(QLocale(QLocale::German));
    QCOMPARE(TrackText::fields(epoch), texts);
    QLocale::setDefault(QLocale::c());
}

void TestTrackText::markerCall_data()
{
    QTest::addColumn<NmeaEpoch>("epoch");
    QTest::addColumn<bool>("autoCenter");
    QTest::addColumn<QString>("call");

    // The expected position comes from wgs84ToBd09 on the same coordinates that fixAt gets and is
    // printed with six decimals. The last argument is 1 or 0 according to autoCenter.
    const MapCoordinates::LonLat bd = MapCoordinates::wgs84ToBd09({116.404, 39.915});
    const NmeaEpoch fix = fixAt(116.404, 14, 39.915, 23);
    QTest::newRow("fix") << fix << true
                         << QString::asprintf("AddMarker(%.6f, %.6f, 271.500000, 1)", bd.lon, bd.lat);
    QTest::newRow("auto center off") << fix << false
                                     << QString::asprintf("AddMarker(%.6f, %.6f, 271.500000, 0)", bd.lon,
                                                          bd.lat);
    // An unset course is written as 0.000000. The expected point uses only gcj02ToBd09, because
    // the GCJ-02 step returns points outside its box unchanged, as the coordinates rows check.
    NmeaEpoch noCourse = fixAt(0.5, 32, 0.25, 28);
    noCourse.rmc.courseDeg = UnsetDouble;
    const MapCoordinates::LonLat sw = MapCoordinates::gcj02ToBd09({-0.5, -0.25});
    QTest::newRow("west and south, course unset")
        << noCourse << true << QString::asprintf("AddMarker(%.6f, %.6f, 0.000000, 1)", sw.lon, sw.lat);
    NmeaEpoch noFix = fix;
    noFix.gga.quality = 0;
    // Quality 0, an unset quality and an unset latitude each turn the call into RemoveMarker().
    QTest::newRow("quality 0") << noFix << true << "RemoveMarker()";
    NmeaEpoch unsetQuality = fix;
    unsetQuality.gga.quality = UnsetByte;
    QTest::newRow("quality unset") << unsetQuality << true << "RemoveMarker()";
    NmeaEpoch noPosition = fix;
    noPosition.gga.latitude = UnsetDouble;
    QTest::newRow("position unset") << noPosition << true << "RemoveMarker()";
}

void TestTrackText::markerCall()
{
    QFETCH(NmeaEpoch, epoch);
    QFETCH(bool, autoCenter);
    // The call text must not pick up the German decimal comma either. The locale is restored
    // before QTEST, because QTEST returns from the function on a mismatch.
    QLocale::setDefault(QLocale(QLocale::German));
    const QString got = TrackText::markerCall(epoch, autoCenter);
    QLocale::setDefault(QLocale::c());
    QTEST(got, "call");
}

QTEST_GUILESS_MAIN(TestTrackText)
#include "tst_tracktext.moc"
