/*
 * Checks the TTFF summary statistics, the fix-time CDF export and the per-sample CSV rows against
 * hand-checked expected values. Each case builds a fresh TTFFStatistics by feeding it sample
 * records one at a time, then reads the aggregates back. Fixes count toward every statistic.
 * Timeouts, or an explicit started count, only widen the denominator of the success rate and of
 * the CDF fractions.
 */
#include "TTFFStatistics.h"

#include <QtTest>

// Expected values from numpy: np.mean, np.median, np.percentile(a, 95, method="inverted_cdf")
// (nearest rank) and np.max; the CDF from np.searchsorted(sorted, v, side="right") / started.
class TestTTFFStatistics : public QObject
{
    Q_OBJECT

private slots:
    void summary_data()
    {
        QTest::addColumn<QList<double>>("ttffs");
        QTest::addColumn<int>("timeouts");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("median");
        QTest::addColumn<double>("p95");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("rate");
        // Sorted {3.2,3.2,7.7,9.0,12.5,30.1}: the mean is 65.7/6, the median is (7.7+9.0)/2 =
        // 8.35, the nearest-rank p95 is rank ceil(0.95*6) = 6, which is 30.1, and the rate is 6
        // fixes of 8 tests, 75.00.
        QTest::newRow("even") << QList<double>{12.5, 3.2, 7.7, 3.2, 30.1, 9.0} << 2 << 10.950000000000001
                              << 8.35 << 30.1 << 30.1 << "75.00";
        QTest::newRow("odd") << QList<double>{5.0, 1.25, 9.75, 4.5, 2.0} << 0 << 4.5 << 4.5 << 9.75 << 9.75
                             << "100.00";
        QTest::newRow("ties") << QList<double>{4.0, 4.0, 4.0, 2.5, 2.5} << 1 << 3.4 << 4.0 << 4.0 << 4.0
                              << "83.33";
        // With twenty values ceil(0.95*20) = 19, so p95 is 19.0 rather than the maximum, which the
        // smaller rows cannot tell apart.
        QTest::newRow("twenty: rank 19")
            << QList<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20} << 0
            << 10.5 << 10.5 << 19.0 << 20.0 << "100.00";
        QTest::newRow("one") << QList<double>{6.4} << 2 << 6.4 << 6.4 << 6.4 << 6.4 << "33.33";
        // With no fix every statistic reads as 0 instead of failing, while the three timeouts
        // still give a 0.00 rate.
        QTest::newRow("none fixed") << QList<double>{} << 3 << 0.0 << 0.0 << 0.0 << 0.0 << "0.00";
    }

    void summary()
    {
        QFETCH(QList<double>, ttffs);
        QFETCH(int, timeouts);
        QFETCH(double, mean);
        QFETCH(double, median);
        QFETCH(double, p95);
        QFETCH(double, max);
        QFETCH(QString, rate);
        TTFFStatistics s;
        int test = 0;
        // Test numbers run on across fixes and timeouts, so each record gets a distinct,
        // increasing number; the last field -1 prints as an empty column (see sampleRows).
        for (double v : ttffs)
            s.add({++test, QDateTime(), true, v, -1});
        for (int i = 0; i < timeouts; ++i)
            s.add({++test, QDateTime(), false, 0.0, -1});
        QCOMPARE(s.successCount(), ttffs.size());
        // The mean alone uses an absolute tolerance, because the expected value carries the
        // rounding of a floating-point sum (10.950000000000001).
        QVERIFY(qAbs(s.mean() - mean) < 1e-12);
        QCOMPARE(s.median(), median);
        QCOMPARE(s.p95(), p95);
        QCOMPARE(s.max(), max);
        // The rate is a percentage, compared as text at two decimals so that 5/6 reads as 83.33.
        QCOMPARE(QString::number(s.successRate(), 'f', 2), rate);
    }

    void csv_data()
    {
        QTest::addColumn<QList<double>>("ttffs");
        QTest::addColumn<int>("started");
        QTest::addColumn<QString>("cdf");
        // Eight started with six fixes: 3.2 covers both tied values, 2/8 = 0.25, and the last row
        // stops at 6/8 = 0.75, because timeouts never reach the curve.
        QTest::newRow("even, two timeouts")
            << QList<double>{12.5, 3.2, 7.7, 3.2, 30.1, 9.0} << 8
            << "ttff_s,fraction\n3.200,0.250000\n7.700,0.375000\n9.000,0.500000\n"
               "12.500,0.625000\n30.100,0.750000\n";
        // Tied values collapse into one row; the curve reaches 1.0 only because every started test
        // fixed.
        QTest::newRow("ties") << QList<double>{4.0, 4.0, 4.0, 2.5, 2.5} << 5
                              << "ttff_s,fraction\n2.500,0.400000\n4.000,1.000000\n";
        QTest::newRow("nothing fixed") << QList<double>{} << 2 << "ttff_s,fraction\n";
    }

    void csv()
    {
        QFETCH(QList<double>, ttffs);
        QFETCH(int, started);
        QFETCH(QString, cdf);
        TTFFStatistics s;
        int test = 0;
        for (double v : ttffs)
            s.add({++test, QDateTime(), true, v, -1});
        // No timeouts are added here; setTestsStarted alone sets the denominator of the fractions.
        s.setTestsStarted(started);
        QCOMPARE(s.cdfCsv(), cdf);
    }

    void sampleRows()
    {
        const QDateTime at(QDate(2026, 12, 13), QTime(3, 4, 5, 60), Qt::UTC);
        QCOMPARE(TTFFStatistics::csvRow({3, at, true, 12.345, 4096}),
                 QStringLiteral("3,2026-12-13T03:04:05.060Z,fix,12.345,4096\n"));
        // The time is written in UTC with milliseconds and Z, whatever offset the input has; a
        // timeout prints "timeout" with an empty TTFF column, while 0 in the last field still
        // prints.
        QCOMPARE(TTFFStatistics::csvRow({4, at.toOffsetFromUtc(3600), false, 0.0, 0}),
                 QStringLiteral("4,2026-12-13T03:04:05.060Z,timeout,,0\n"));
        QCOMPARE(TTFFStatistics::csvRow({5, at, false, 0.0, -1}),
                 QStringLiteral("5,2026-12-13T03:04:05.060Z,timeout,,\n"));
    }
};

// No widgets are needed, so no GUI application is created.
QTEST_GUILESS_MAIN(TestTTFFStatistics)
#include "tst_ttff_statistics.moc"
