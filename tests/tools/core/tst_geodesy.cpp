/*
 * Compares the WGS-84 conversions (Wgs84) and the geoid grid (Egm96) with PROJ's cct. Points go to
 * ECEF and back, offsets are taken in a local east/north/up frame, and undulations are read at
 * whole-degree nodes and between nodes, where the expected value is the bilinear blend of cct's
 * four corner values. A few undulations are fixed to the millimetre, and latitudes outside the
 * grid or NaN must give 0.
 */
#include "Cct.h"
#include "Egm96.h"
#include "Wgs84.h"

#include <QtTest>

#include <cmath>

// WGS-84 conversions, the local east-north-up frame and the geoid grid, each against PROJ's cct.
class TestGeodesy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_CCT(); }

    void ecefBothWays()
    {
        // lon, lat, h: whole degrees west and south, poles, the antimeridian, heights below 0.
        const QVector<CctRow> points = {
            {0, 0, 0},           {-170, -45, 100},         {0, 90, 0},
            {0, -90, 1000},      {179.999, -0.5, -50},     {170.500126, -45.8775917, 12.3},
            {-75.5, 39.2, 8848}, {-0.000001, 0.000001, 0}, {180, 89.9999, 20000}};
        // cct rows are lon, lat, h; the results are x, y, z in metres.
        const QVector<CctRow> cart = runCct({"+proj=cart", "+ellps=WGS84"}, points);
        QCOMPARE(cart.size(), points.size());
        // -I runs the cart step backwards on cct's own ECEF output, so toGeodetic is compared with
        // cct's inverse rather than with the input points.
        const QVector<CctRow> back = runCct({"-I", "+proj=cart", "+ellps=WGS84"}, cart);
        QCOMPARE(back.size(), points.size());
        for (int i = 0; i < points.size(); ++i) {
            // toEcef takes latitude first, so the row's columns are swapped.
            const Wgs84::Ecef e = Wgs84::toEcef(points[i][1], points[i][0], points[i][2]);
            QVERIFY2(std::fabs(e.x - cart[i][0]) < 1e-4 && std::fabs(e.y - cart[i][1]) < 1e-4 &&
                         std::fabs(e.z - cart[i][2]) < 1e-4,
                     qPrintable(QString("to ECEF, point %1").arg(i)));
            const Wgs84::Geodetic g = Wgs84::toGeodetic({cart[i][0], cart[i][1], cart[i][2]});
            // Longitude is undefined at the poles; compare it on the ground (metres east).
            const double lonMetres = std::fabs(std::remainder(g.lon - back[i][0], 360.0)) * 111320.0 *
                                     std::cos(g.lat * M_PI / 180.0);
            QVERIFY2(std::fabs(g.lat - back[i][1]) < 1e-9 && lonMetres < 1e-4 &&
                         std::fabs(g.h - back[i][2]) < 1e-4,
                     qPrintable(QString("to geodetic, point %1: %2 %3 %4")
                                    .arg(i)
                                    .arg(g.lat, 0, 'f', 10)
                                    .arg(g.lon, 0, 'f', 10)
                                    .arg(g.h, 0, 'f', 5)));
        }
    }

    void enuOffsets()
    {
        // The reference is printed to 7 decimals, the same as the first point, so that point must
        // come out at 0,0,0. The last point lies 35.5 m straight up, and -179 lies across the
        // antimeridian.
        const double lat0 = -45.8775917, lon0 = 170.500126, h0 = 0;
        const QVector<CctRow> points = {{170.500126, -45.8775917, 0}, {170.5002, -45.8775, 0},
                                        {170.49, -45.88, 0},          {171.5, -44.9, 0},
                                        {-179.0, -46.0, 0},           {170.500126, -45.8775917, 35.5}};
        const QVector<CctRow> enu =
            runCct({"+proj=pipeline", "+step", "+proj=cart", "+ellps=WGS84", "+step", "+proj=topocentric",
                    "+ellps=WGS84", QString("+lat_0=%1").arg(lat0, 0, 'f', 7),
                    QString("+lon_0=%1").arg(lon0, 0, 'f', 7), QString("+h_0=%1").arg(h0)},
                   points);
        QCOMPARE(enu.size(), points.size());
        const Wgs84::EnuFrame frame(lat0, lon0, h0);
        for (int i = 0; i < points.size(); ++i) {
            // offset() takes ECEF, so every point goes through toEcef first, with latitude before
            // longitude.
            const Wgs84::Enu d = frame.offset(Wgs84::toEcef(points[i][1], points[i][0], points[i][2]));
            QVERIFY2(std::fabs(d.east - enu[i][0]) < 1e-3 && std::fabs(d.north - enu[i][1]) < 1e-3 &&
                         std::fabs(d.up - enu[i][2]) < 1e-3,
                     qPrintable(QString("point %1: %2 %3 %4").arg(i).arg(d.east).arg(d.north).arg(d.up)));
        }
    }

    // Whole-degree nodes equal cct's value there; between nodes the grid is the bilinear of cct's
    // four surrounding nodes.
    void geoid()
    {
        // The nodes include -180 and 180 and also -1 and 359, each pair naming the same meridian,
        // as well as both poles.
        const QVector<CctRow> nodes = {{0, 0, 0},    {-180, 0, 0}, {180, 0, 0},   {0, 90, 0},
                                       {0, -90, 0},  {-1, 10, 0},  {359, 10, 0},  {-170, -45, 0},
                                       {120, 30, 0}, {-75, 40, 0}, {171, -46, 0}, {-179, 89, 0},
                                       {90, -89, 0}, {-90, 0, 0}};
        QVector<CctRow> between = {{170.5001260, -45.8775917, 0},
                                   {-0.25, 0.75, 0},
                                   {-179.5, 45.5, 0},
                                   {179.5, -89.5, 0},
                                   {359.75, 89.25, 0},
                                   {11.3, 48.1, 0},
                                   {-122.4, 37.8, 0},
                                   {0.5, 0.5, 0}};
        // The four whole-degree corners of every point between nodes.
        QVector<CctRow> corners;
        for (const CctRow &p : between) {
            // floor gives the lower-left node: -0.25, 0.75 gives -1, 0. The four corners go in the
            // order west-south, east-south, west-north, east-north, which the blend at c[0]..c[3]
            // relies on.
            const double lon = std::floor(p[0]), lat = std::floor(p[1]);
            corners += {{lon, lat, 0}, {lon + 1, lat, 0}, {lon, lat + 1, 0}, {lon + 1, lat + 1, 0}};
        }
        // With +multiplier=1 and every input height 0, cct's third column is the grid value
        // itself.
        const QStringList grid = {"+proj=vgridshift", "+grids=egm96_15.gtx", "+multiplier=1"};
        const QVector<CctRow> atNodes = runCct(grid, nodes);
        const QVector<CctRow> atCorners = runCct(grid, corners);
        QCOMPARE(atNodes.size(), nodes.size());
        QCOMPARE(atCorners.size(), corners.size());
        for (int i = 0; i < nodes.size(); ++i) {
            const double n = Egm96::undulation(nodes[i][1], nodes[i][0]);
            QVERIFY2(std::fabs(n - atNodes[i][2]) < 1e-3, qPrintable(QString("node %1,%2: %3 against %4")
                                                                         .arg(nodes[i][0])
                                                                         .arg(nodes[i][1])
                                                                         .arg(n)
                                                                         .arg(atNodes[i][2])));
        }
        for (int i = 0; i < between.size(); ++i) {
            // fx and fy are the fractions within the cell; 0.5, 0.5 weights each corner by 0.25.
            const double fx = between[i][0] - std::floor(between[i][0]);
            const double fy = between[i][1] - std::floor(between[i][1]);
            // Four corners were appended per point in order, so point i starts at 4 * i.
            const CctRow *c = &atCorners[4 * i];
            const double expected =
                (1 - fy) * ((1 - fx) * c[0][2] + fx * c[1][2]) + fy * ((1 - fx) * c[2][2] + fx * c[3][2]);
            const double n = Egm96::undulation(between[i][1], between[i][0]);
            QVERIFY2(std::fabs(n - expected) < 1e-3, qPrintable(QString("between %1,%2: %3 against %4")
                                                                    .arg(between[i][0])
                                                                    .arg(between[i][1])
                                                                    .arg(n)
                                                                    .arg(expected)));
        }
        // The reviewer's three values.
        QCOMPARE(qRound(Egm96::undulation(0, 0) * 1000), 17162);
        QCOMPARE(qRound(Egm96::undulation(90, 0) * 1000), 13606);
        QCOMPARE(qRound(Egm96::undulation(-90, 0) * 1000), -29534);
        // Outside the grid.
        QCOMPARE(Egm96::undulation(90.5, 0), 0.0);
        QCOMPARE(Egm96::undulation(qQNaN(), 0), 0.0);
    }
};

QTEST_APPLESS_MAIN(TestGeodesy)
#include "tst_geodesy.moc"
