/*
 * Checks Cn0ChartGeometry, which lays out signal-strength bars for a given widget size. The
 * constructor derives the sizes, and the rect methods place panels, titles and scale labels.
 * bars() turns a map of SatInfo keyed "system:prn" into Bar records, each with a panel, an index
 * in it, rects, texts and a filled flag. Bar rects are relative to the bar's origin, so heights
 * run upward as negative y.
 */
#include "Cn0ChartGeometry.h"

#include <QTest>

namespace
{

SatInfo sat(int system, int prn, double cn0, double secondary = UnsetDouble, bool used = false)
{
    SatInfo s;
    s.systemCode = system;
    s.prn = prn;
    s.cn0 = cn0;
    s.cn0Secondary = secondary;
    s.usedInFix = used;
    return s;
}

// QMap orders these keys as strings, so "1:10" comes before "1:2", which is why orderAndIndices
// expects PRN 10 first.
QString key(const SatInfo &s)
{
    return QString::asprintf("%d:%d", s.systemCode, s.prn);
}

// A repeated key keeps the record inserted last.
QMap<QString, SatInfo> mapOf(const QVector<SatInfo> &list)
{
    QMap<QString, SatInfo> m;
    for (const SatInfo &s : list)
        m.insert(key(s), s);
    return m;
}

} // namespace

Q_DECLARE_METATYPE(SatInfo)

class TestCn0Geometry : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void panelsOf600x400();
    void oneBar_data();
    void oneBar();
    void orderAndIndices();
    void atMost18APanel();
    void filledRule_data();
    void filledRule();
};

void TestCn0Geometry::layout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QVector<int>>("expected"); // W H u t s bw z rr
    // In every row W is the width less 36: 600 gives 564, and 2000 gives 1964.
    QTest::newRow("600 x 400") << QSize(600, 400) << QVector<int>{564, 92, 9, 18, 30, 24, 20, 12};
    QTest::newRow("wide caps slot and bar")
        << QSize(2000, 400) << QVector<int>{1964, 92, 9, 18, 60, 50, 20, 12};
    QTest::newRow("tall caps bubble") << QSize(2000, 1230) << QVector<int>{1964, 300, 30, 39, 60, 50, 81, 25};
}

void TestCn0Geometry::layout()
{
    QFETCH(QSize, size);
    QFETCH(QVector<int>, expected);
    const Cn0ChartGeometry g(size.width(), size.height());
    QCOMPARE((QVector<int>{g.W, g.H, g.u, g.t, g.s, g.bw, g.z, g.rr}), expected);
}

void TestCn0Geometry::panelsOf600x400()
{
    // Panels stack 98 pixels apart at this size: panel 0 starts at y 9 and panel 3 at 9 + 3 × 98 =
    // 303, and title strip 1 is at 107.
    const Cn0ChartGeometry g(600, 400);
    QCOMPARE(g.panelRect(0), QRect(18, 9, 564, 92));
    QCOMPARE(g.panelRect(3), QRect(18, 3 * 92 + 27, 564, 92));
    QCOMPARE(g.titleStrip(1), QRect(18, 107, 564, 18));
    QCOMPARE(g.titleDotCentre(0), QPoint(27, 18));
    QCOMPARE(g.titleDotRadius(), 3);
    QCOMPARE(g.titleTextRect(0), QRect(36, 9, 36, 18));
    QCOMPARE(g.scaleLineY(0, 2), 9 + 18 + 18);
    QCOMPARE(g.scaleLabelRect(0, 1), QRect(0, 36 - 4, 18, 9));
    QCOMPARE(g.barOrigin(0), QPoint(30, 9 + 18 + 54));
    // panelOf maps a system code to a panel; code 5 has none, and orderAndIndices shows that such
    // records get no bar.
    QCOMPARE(Cn0ChartGeometry::panelOf(4), 1);
    QCOMPARE(Cn0ChartGeometry::panelOf(5), -1);
}

void TestCn0Geometry::oneBar_data()
{
    QTest::addColumn<SatInfo>("record");
    QTest::addColumn<bool>("split");
    QTest::addColumn<QRect>("primary"); // null: not drawn
    QTest::addColumn<QRect>("secondary");
    QTest::addColumn<QString>("primaryText");
    QTest::addColumn<QString>("secondaryText");
    // 600 x 400: u 9, bw 24, 2u label boxes
    QTest::newRow("one signal") << sat(1, 3, 45) << false << QRect(0, -40, 24, 40) << QRect() << "45"
                                << "";
    // Two values split the bar into 12-pixel halves: 45 gives a 40-pixel primary and 30.5 a
    // 27-pixel secondary.
    QTest::newRow("two signals") << sat(1, 3, 45, 30.5) << true << QRect(0, -40, 12, 40)
                                 << QRect(12, -27, 12, 27) << "45"
                                 << "30.5";
    // A zero primary keeps its text "0" but draws no rect, while the secondary is drawn with no
    // text.
    QTest::newRow("primary 0 with a secondary")
        << sat(1, 3, 0, 38) << true << QRect() << QRect(12, -34, 12, 34) << "0"
        << "";
    // An unset primary would print the largest double; it prints nothing.
    QTest::newRow("primary unset with a secondary")
        << sat(1, 3, UnsetDouble, 38) << true << QRect() << QRect(12, -34, 12, 34) << ""
        << "38";
    // A zero secondary counts as no second signal, so the bar stays whole at 24 pixels.
    QTest::newRow("secondary 0 is one signal")
        << sat(1, 3, 41.5, 0) << false << QRect(0, -37, 24, 37) << QRect() << "41.5"
        << "";
    // A value of 1e300 still gets a bar only 900 pixels high, while its text shows the value.
    QTest::newRow("corrupt value stays in range")
        << sat(1, 3, 1e300) << false << QRect(0, -900, 24, 900) << QRect() << "1e+300"
        << "";
}

void TestCn0Geometry::oneBar()
{
    QFETCH(SatInfo, record);
    QFETCH(bool, split);
    QFETCH(QRect, primary);
    QFETCH(QRect, secondary);
    QFETCH(QString, primaryText);
    QFETCH(QString, secondaryText);
    const QVector<Cn0ChartGeometry::Bar> bars = Cn0ChartGeometry(600, 400).bars(mapOf({record}));
    QCOMPARE(bars.size(), 1);
    const Cn0ChartGeometry::Bar &b = bars[0];
    QCOMPARE(b.split, split);
    QCOMPARE(b.hasPrimaryRect, !primary.isNull());
    if (b.hasPrimaryRect)
        QCOMPARE(b.primaryRect, primary);
    QCOMPARE(b.hasSecondaryRect, !secondary.isNull());
    if (b.hasSecondaryRect)
        QCOMPARE(b.secondaryRect, secondary);
    QCOMPARE(b.primaryText, primaryText);
    QCOMPARE(b.secondaryText, secondaryText);
    if (split && !secondaryText.isEmpty())
        QCOMPARE(b.secondaryTextRect, QRect(0, -13, 24, 18));
    // The bubble and PRN box sit below the origin and do not depend on the values.
    QCOMPARE(b.bubbleCentre, QPoint(12, 10));
    QCOMPARE(b.prnRect, QRect(0, 0, 24, 20));
}

void TestCn0Geometry::orderAndIndices()
{
    // Key order is 1:10, 1:2, 1:3, 1:4, 1:5, 4:6, 5:193. PRN 3 (unset) and PRN 4 (both zero) drop
    // out, and 5:193 has no panel, so four bars remain. PRN 5 takes index 2, at x 60, two 30-pixel
    // slots along.
    const auto bars = Cn0ChartGeometry(600, 400).bars(
        mapOf({sat(1, 2, 40), sat(1, 10, 45), sat(1, 3, UnsetDouble), sat(1, 4, 0, 0), sat(1, 5, 30),
               sat(4, 6, 33), sat(5, 193, 40)}));
    QCOMPARE(bars.size(), 4);
    QCOMPARE(bars[0].prn, 10);
    QCOMPARE(bars[1].prn, 2);
    // PRN 3 and 4 have no value and take no position
    QCOMPARE(bars[2].prn, 5);
    QCOMPARE(bars[2].index, 2);
    QCOMPARE(bars[2].primaryRect.x(), 60);
    // System 4 has its own panel, so its index starts again at 0.
    QCOMPARE(bars[3].panel, 1);
    QCOMPARE(bars[3].index, 0);
}

void TestCn0Geometry::atMost18APanel()
{
    QVector<SatInfo> list;
    // Keys 3:10 to 3:28 sort by number because every PRN has two digits, so PRN 28 comes
    // nineteenth and is the one left out.
    for (int prn = 10; prn < 29; ++prn)
        list << sat(3, prn, 30);
    list << sat(2, 1, 30);
    const auto bars = Cn0ChartGeometry(600, 400).bars(mapOf(list));
    QCOMPARE(bars.size(), 19);
    int galileo = 0;
    for (const auto &b : bars) {
        if (b.panel == 3) {
            QVERIFY(b.index < 18);
            QVERIFY(b.prn != 28);
            ++galileo;
        }
    }
    QCOMPARE(galileo, 18);
}

// Within one system an unused bar is filled once 12 of its records are used, and a used record
// with no value counts toward the 12. Used bars are always filled. The lone unused bar of system 4
// never is.
void TestCn0Geometry::filledRule_data()
{
    QTest::addColumn<int>("used");
    QTest::addColumn<bool>("usedWithoutValue");
    QTest::addColumn<bool>("unusedFilled");
    QTest::newRow("11 used") << 11 << false << false;
    QTest::newRow("12 used fill all") << 12 << false << true;
    QTest::newRow("a used record without values counts") << 11 << true << true;
}

void TestCn0Geometry::filledRule()
{
    QFETCH(int, used);
    QFETCH(bool, usedWithoutValue);
    QFETCH(bool, unusedFilled);
    QVector<SatInfo> list;
    for (int i = 0; i < used; ++i)
        list << sat(1, 1 + i, 40, UnsetDouble, true);
    if (usedWithoutValue)
        list << sat(1, 30, UnsetDouble, UnsetDouble, true);
    list << sat(1, 31, 35);
    list << sat(4, 1, 35); // another system keeps its own count
    const auto bars = Cn0ChartGeometry(600, 400).bars(mapOf(list));
    for (const auto &b : bars) {
        if (b.panel == 1)
            QVERIFY(!b.filled);
        else
            QCOMPARE(b.filled, b.prn == 31 ? unusedFilled : true);
    }
}

QTEST_GUILESS_MAIN(TestCn0Geometry)
#include "tst_cn0_geometry.moc"
