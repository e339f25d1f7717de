/*
 * Checks SkyPlotGeometry, which maps elevation and azimuth to a point on a circular sky plot
 * centred on the frame. The zenith sits at the centre, azimuth runs clockwise from north at the
 * top, and y grows downward. skipped() decides which satellites are left out, and discs() lists
 * the rest in map key order. The grid methods place the rings and labels.
 */
#include "SkyPlotGeometry.h"

#include <QTest>

namespace
{

// The defaults describe a satellite that is drawn, so each case changes one field.
SatInfo visible(int system, int prn, double elevation = 30, double azimuth = 120, double cn0 = 40)
{
    SatInfo s;
    s.systemCode = system;
    s.prn = prn;
    s.elevationDeg = elevation;
    s.azimuthDeg = azimuth;
    s.cn0 = cn0;
    return s;
}

} // namespace

Q_DECLARE_METATYPE(SatInfo)

class TestSkyPlotGeometry : public QObject
{
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void skipRules_data();
    void skipRules();
    void discsFollowKeyOrder();
    void gridAndLabels();
};

void TestSkyPlotGeometry::positions_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<double>("elevation");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<QPoint>("expected");
    // The radius is half the smaller side, 200 here, and 45° of elevation lands halfway out.
    QTest::newRow("zenith at the centre") << QSize(400, 400) << 90.0 << 10.0 << QPoint(0, 0);
    QTest::newRow("45 east at R/2") << QSize(400, 400) << 45.0 << 90.0 << QPoint(100, 0);
    QTest::newRow("45 south is down") << QSize(400, 400) << 45.0 << 180.0 << QPoint(0, 100);
    // Half of 201 is 100.5, which becomes 101 east and -101 west.
    QTest::newRow("odd R/2 rounds away from zero") << QSize(402, 500) << 45.0 << 90.0 << QPoint(101, 0);
    QTest::newRow("west rounds away from zero") << QSize(402, 500) << 45.0 << 270.0 << QPoint(-101, 0);
    QTest::newRow("narrow frame uses its width") << QSize(300, 500) << 45.0 << 90.0 << QPoint(75, 0);
    // An elevation near zero lies on the rim, and azimuth 360 points up like 0.
    QTest::newRow("azimuth 360 is north") << QSize(400, 400) << 1e-9 << 360.0 << QPoint(0, -200);
}

void TestSkyPlotGeometry::positions()
{
    QFETCH(QSize, frame);
    QFETCH(double, elevation);
    QFETCH(double, azimuth);
    QFETCH(QPoint, expected);
    SkyPlotGeometry g(frame.width(), frame.height());
    QCOMPARE(g.discCentre(elevation, azimuth), expected);
}

void TestSkyPlotGeometry::skipRules_data()
{
    QTest::addColumn<SatInfo>("sat");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("skipped");
    const int all = SkyPlotGeometry::AllSystems;
    // A satellite is skipped for any of these: azimuth 0 or unset, elevation 0 or unset, cn0
    // unset, a PRN of 0 or less, its system bit cleared, or system 5. A cn0 of 0 is still drawn.
    SatInfo s = visible(1, 5);
    QTest::newRow("drawn") << s << all << false;
    s = visible(1, 5, 30, 0);
    QTest::newRow("azimuth 0") << s << all << true;
    s = visible(1, 5, 30, UnsetDouble);
    QTest::newRow("azimuth unset") << s << all << true;
    s = visible(1, 5, 0);
    QTest::newRow("elevation 0") << s << all << true;
    s = visible(1, 5, UnsetDouble);
    QTest::newRow("elevation unset") << s << all << true;
    s = visible(1, 5, 30, 120, UnsetDouble);
    QTest::newRow("cn0 unset") << s << all << true;
    s = visible(1, 5, 30, 120, 0);
    QTest::newRow("cn0 0 is drawn") << s << all << false;
    s = visible(1, 0);
    QTest::newRow("prn 0") << s << all << true;
    s = visible(1, -1);
    QTest::newRow("prn -1") << s << all << true;
    s = visible(4, 7);
    QTest::newRow("BDS box unchecked") << s << int(all & ~SkyPlotGeometry::systemBit(4)) << true;
    QTest::newRow("GPS shown, BDS hidden")
        << visible(1, 7) << int(all & ~SkyPlotGeometry::systemBit(4)) << false;
    s = visible(5, 193);
    QTest::newRow("QZSS has no box") << s << all << true;
}

void TestSkyPlotGeometry::skipRules()
{
    QFETCH(SatInfo, sat);
    QFETCH(int, shown);
    QFETCH(bool, skipped);
    // The shown mask is passed as eight bits.
    QCOMPARE(SkyPlotGeometry::skipped(sat, quint8(shown)), skipped);
}

void TestSkyPlotGeometry::discsFollowKeyOrder()
{
    // Key order is 1:10, 1:2, 3:11, 4:3; 4:3 at elevation 0 is dropped, so three discs remain in
    // that order.
    QMap<QString, SatInfo> sats;
    sats.insert("1:2", visible(1, 2, 90));
    sats.insert("1:10", visible(1, 10, 45, 90));
    sats.insert("4:3", visible(4, 3, 0));
    sats.insert("3:11", visible(3, 11));
    const QVector<SkyPlotGeometry::Disc> discs =
        SkyPlotGeometry(400, 400).discs(sats, SkyPlotGeometry::AllSystems);
    QCOMPARE(discs.size(), 3);
    QCOMPARE(discs[0].prn, 10);
    QCOMPARE(discs[0].centre, QPoint(100, 0));
    QCOMPARE(discs[1].prn, 2);
    QCOMPARE(discs[1].centre, QPoint(0, 0));
    QCOMPARE(discs[2].systemCode, 3);
}

void TestSkyPlotGeometry::gridAndLabels()
{
    SkyPlotGeometry g(428, 300);
    // The radius is half the 300-pixel height, with the centre in the middle of the frame and six
    // rings 25 pixels apart.
    QCOMPARE(g.radius(), 150);
    QCOMPARE(g.ringCentre(), QPoint(214, 150));
    QCOMPARE(g.ringRadii(), QVector<int>({150, 125, 100, 75, 50, 25}));
    // f = 137, a = round(68.5) = 69, b = round(118.65) = 119
    const QVector<SkyPlotGeometry::Label> az = g.azimuthLabels();
    QCOMPARE(az.size(), 12);
    QCOMPARE(az[0].text, QString("N"));
    QCOMPARE(az[0].at, QPoint(-3, -135));
    QCOMPARE(az[1].at, QPoint(69, -119));
    QCOMPARE(az[4].at, QPoint(117, 69));
    QCOMPARE(az[9].at, QPoint(-142, 3));
    const QVector<SkyPlotGeometry::Label> el = g.elevationLabels();
    QCOMPARE(el.first().text, QString("15"));
    QCOMPARE(el.first().at, QPoint(32, -120)); // r = 125
    QCOMPARE(el.last().text, QString("75"));
    QCOMPARE(el.last().at, QPoint(6, -24)); // r = 25
}

QTEST_GUILESS_MAIN(TestSkyPlotGeometry)
#include "tst_skyplot_geometry.moc"
