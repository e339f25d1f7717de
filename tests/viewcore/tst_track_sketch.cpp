#include "TrackSketch.h"

#include <QTest>

// The map view's drawing without a browser engine: the track fitted to the area around its
// middle, the marker's course, the bounded line and a round scale bar.
class TestTrackSketch : public QObject
{
    Q_OBJECT

private slots:
    void fittedAroundTheMiddle()
    {
        TrackSketch sketch;
        QVERIFY(sketch.draw(500, 400).line.isEmpty());
        // 0.001 degree of longitude at the equator is 111.32 m: the wider span, 80 % of 400 px.
        sketch.add(10.000, 0.0, 90);
        sketch.add(10.001, 0.0, 400);
        const TrackSketch::Picture p = sketch.draw(500, 400);
        QCOMPARE(p.line.size(), 2);
        QVERIFY(qAbs(p.line[0].x() - 90) < 1e-6 && qAbs(p.line[1].x() - 410) < 1e-6);
        QCOMPARE(p.line[0].y(), 200.0);
        QVERIFY(p.marker);
        QCOMPARE(p.course, 0.0); // above 360
        // A fifth of the width is 100 px, 34.8 m: the bar is 20 m long.
        QCOMPARE(p.scaleMetres, 20.0);
        QVERIFY(qAbs(p.scalePixels - 20 * 320 / 111.32) < 0.01);
        sketch.removeMarker();
        QVERIFY(!sketch.draw(500, 400).marker);
        sketch.reset();
        QVERIFY(sketch.draw(500, 400).line.isEmpty());
    }

    void keepsTheNewestPoints()
    {
        TrackSketch sketch;
        for (int i = 0; i < 500; ++i)
            sketch.add(116.4 + i * 1e-5, 39.9, 10);
        QCOMPARE(sketch.size(), TrackSketch::MaxPoints);
        // A single point still spans 50 m, so nothing is divided by zero.
        TrackSketch one;
        one.add(116.4, 39.9, 0);
        QCOMPARE(one.draw(300, 300).line.first(), QPointF(150, 150));
    }
};

QTEST_APPLESS_MAIN(TestTrackSketch)
#include "tst_track_sketch.moc"
