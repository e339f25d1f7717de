/*
 * Unit tests for the report's statistics and log scanner, run on synthetic data: error and C/N0
 * percentiles, fix availability, epoch grouping, which sentence sets the fix, alignment across
 * midnight, per-satellite C/N0 difference, and decimation. epochText builds one receiver epoch of
 * NMEA with nmeaLine. scan feeds text to a LogScanner in 37-byte pieces, so sentences straddle
 * feeds. epochsAt builds Epoch vectors directly for the availability checks. The expected
 * percentiles in the tables match the sorted value at zero-based index floor(p·n).
 */
#include "EvaluationReport.h"
#include "NmeaText.h"
#include "ReportLog.h"
#include "ReportStats.h"

#include <QDate>
#include <QTime>
#include <QtTest>

using namespace Report;

// Lets std::vector<double> serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<double>)

namespace
{

// One epoch of a receiver at `time`: RMC (only when `date` is valid), GGA, GSA and GSV with two
// GPS satellites of C/N0 cn0 and 40.
QByteArray epochText(const QTime &time, const QDate &date, int cn0, int quality = 1)
{
    // The ".00" is literal text, so 12:00:03 becomes "120003.00".
    const QByteArray t = time.toString(QStringLiteral("hhmmss.00")).toLatin1();
    QByteArray text;
    // Quality 0 gives RMC status V, and any other quality gives A. The date goes in as ddMMyy, so
    // 13 Dec 2026 becomes "131226".
    if (date.isValid())
        text += nmeaLine("GPRMC," + t + (quality ? ",A" : ",V") + ",3150.0000,N,11700.0000,E,0.5,0.0," +
                         date.toString(QStringLiteral("ddMMyy")).toLatin1() + ",,,A");
    // Altitude 50.0 and geoid separation -2.0 give the height of 48.0 that scannerEpochs expects.
    text += nmeaLine("GPGGA," + t + ",3150.0000,N,11700.0000,E," + QByteArray::number(quality) +
                     ",08,0.9,50.0,M,-2.0,M,,");
    // Satellites 05 and 12 are used, with PDOP 1.8, HDOP 0.9 and VDOP 1.5.
    text += nmeaLine("GPGSA,A,3,05,12,,,,,,,,,,,1.8,0.9,1.5");
    text += nmeaLine("GPGSV,1,1,02,05,45,120," + QByteArray::number(cn0) + ",12,30,200,40");
    return text;
}

LogData scan(const QByteArray &text, bool keepSatellites = true)
{
    LogScanner scanner(keepSatellites);
    // In uneven pieces, so lines are cut between feeds.
    for (int at = 0; at < text.size(); at += 37)
        scanner.feed(text.constData() + at, qMin(37, text.size() - at));
    scanner.finish();
    return std::move(scanner.data());
}

std::vector<Epoch> epochsAt(const std::vector<int> &seconds, const QString &fixes)
{
    std::vector<Epoch> epochs;
    for (size_t k = 0; k < seconds.size(); ++k) {
        Epoch e;
        // timeMs and dayTimeMs are both seconds × 1000. fixes needs one character per entry, where
        // '1' means Single and anything else NoFix.
        e.timeMs = e.dayTimeMs = seconds[k] * 1000LL;
        e.fix = fixes[int(k)] == QLatin1Char('1') ? Single : NoFix;
        epochs.push_back(e);
    }
    return epochs;
}

} // namespace

class TestReportStats : public QObject
{
    Q_OBJECT
private slots:
    void horizontalPercentiles_data()
    {
        QTest::addColumn<std::vector<double>>("errors");
        // 2DRMS is twice the root of the mean square: "two" gives (16+9)/2 = 12.5, and "ten" gives
        // 385/10 = 38.5.
        QTest::addColumn<QVector<double>>("expected"); // p50, p68, p95, p99, 2DRMS, max
        QTest::newRow("one") << std::vector<double>{3} << QVector<double>{3, 3, 3, 3, 6, 3};
        QTest::newRow("two") << std::vector<double>{4, 3}
                             << QVector<double>{4, 4, 4, 4, 2 * std::sqrt(12.5), 4};
        QTest::newRow("ten, shuffled") << std::vector<double>{7, 1, 10, 3, 5, 9, 2, 8, 6, 4}
                                       << QVector<double>{6, 7, 10, 10, 2 * std::sqrt(38.5), 10};
        std::vector<double> twenty;
        double squares = 0;
        for (int v = 20; v >= 1; --v) {
            twenty.push_back(v);
            squares += v * v;
        }
        // Sorted 1..20: p68 sits at index floor(13.6) = 13, which holds the value 14.
        QTest::newRow("twenty") << twenty << QVector<double>{11, 14, 20, 20, 2 * std::sqrt(squares / 20), 20};
    }
    void horizontalPercentiles()
    {
        QFETCH(std::vector<double>, errors);
        QFETCH(QVector<double>, expected);
        // Vertical errors are sorted by size as 1, 2, 3: v50 sits at index floor(1.5) = 1 and v95
        // at index floor(2.85) = 2.
        const ErrorStats s = errorStats(errors, {-1.0, 3.0, -2.0});
        QCOMPARE(s.count, qint64(errors.size()));
        QCOMPARE(s.p50, expected[0]);
        QCOMPARE(s.cep50, s.p50);
        QCOMPARE(s.p68, expected[1]);
        QCOMPARE(s.p95, expected[2]);
        QCOMPARE(s.cep95, s.p95);
        QCOMPARE(s.p99, expected[3]);
        // The expected root is computed here, so an exact compare could miss by the last bit.
        QVERIFY(qFuzzyCompare(s.drms2, expected[4]));
        QCOMPARE(s.max, expected[5]);
        // Vertical errors count by their size: |-1| |3| |-2| -> 1 2 3.
        QCOMPARE(s.v50, 2.0);
        QCOMPARE(s.v95, 3.0);
        QCOMPARE(s.vmax, 3.0);
    }

    void fixAvailability_data()
    {
        QTest::addColumn<std::vector<int>>("seconds");
        QTest::addColumn<QString>("fixes");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("duration");
        const std::vector<int> ten{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // share is fixes over epochs, and duration is last time minus first. Gap counts seconds
        // without a fix: three lost epochs give 3, the absent seconds 3-5 give 3, and never fixing
        // gives 5, more than the 4 s duration.
        QTest::newRow("every epoch") << ten << "1111111111" << 1.0 << 0.0 << 9.0;
        QTest::newRow("three lost in the middle") << ten << "1110001111" << 0.7 << 3.0 << 9.0;
        QTest::newRow("lost at both ends") << ten << "0011111100" << 0.6 << 2.0 << 9.0;
        QTest::newRow("epochs missing") << std::vector<int>{0, 1, 2, 6, 7} << "11111" << 1.0 << 3.0 << 7.0;
        QTest::newRow("never") << std::vector<int>{0, 1, 2, 3, 4} << "00000" << 0.0 << 5.0 << 4.0;
    }
    void fixAvailability()
    {
        QFETCH(std::vector<int>, seconds);
        QFETCH(QString, fixes);
        const Availability a = availability(epochsAt(seconds, fixes));
        QCOMPARE(a.epochs, qint64(seconds.size()));
        QCOMPARE(a.byFix[NoFix], qint64(fixes.count(QLatin1Char('0'))));
        QCOMPARE(a.byFix[Single], qint64(fixes.count(QLatin1Char('1'))));
        QTEST(a.fixShare, "share");
        QTEST(a.longestGap, "gap");
        QTEST(a.duration, "duration");
    }

    void cn0Percentiles_data()
    {
        QTest::addColumn<QVector<int>>("values");
        QTest::addColumn<QVector<double>>("expected"); // mean, p10, median, p90
        // Sorted 20 25 30 32 35 35 40 41 45 50: the mean is 353/10 = 35.3, and p10, p50 and p90
        // sit at indexes 1, 5 and 9.
        QTest::newRow("ten") << QVector<int>{45, 30, 32, 35, 35, 40, 41, 20, 25, 50}
                             << QVector<double>{35.3, 25, 35, 50};
        QTest::newRow("one value") << QVector<int>{38} << QVector<double>{38, 38, 38, 38};
        // Sorted 20 40 40 40: p10 at index 0 is 20, and the median at index 2 is 40.
        QTest::newRow("ties") << QVector<int>{40, 40, 40, 20} << QVector<double>{35, 20, 40, 40};
    }
    void cn0Percentiles()
    {
        QFETCH(QVector<int>, values);
        QFETCH(QVector<double>, expected);
        Histogram h;
        for (int v : values)
            h.add(v);
        QVERIFY(qFuzzyCompare(h.mean(), expected[0]));
        QCOMPARE(h.percentile(10), expected[1]);
        QCOMPARE(h.percentile(50), expected[2]);
        QCOMPARE(h.percentile(90), expected[3]);
    }

    // The scanner groups sentences by their time tag, and bare "\n" reads as "\r\n" does.
    void scannerEpochs()
    {
        QByteArray text;
        for (int s = 0; s < 5; ++s)
            text += epochText(QTime(12, 0, s), QDate(2026, 12, 13), 30 + s, s == 2 ? 0 : 4);
        const LogData crlf = scan(text);
        const LogData lf = scan(QByteArray(text).replace("\r\n", "\n"));
        QCOMPARE(crlf.epochs.size(), size_t(5));
        QCOMPARE(lf.epochs.size(), crlf.epochs.size());
        for (size_t k = 0; k < 5; ++k) {
            const Epoch &e = crlf.epochs[k];
            // timeMs is UTC milliseconds since 1970, built from the RMC date and the sentence
            // time.
            QCOMPARE(e.timeMs,
                     QDateTime(QDate(2026, 12, 13), QTime(12, 0, int(k)), Qt::UTC).toMSecsSinceEpoch());
            QCOMPARE(int(e.fix), k == 2 ? int(NoFix) : int(Fixed));
            QCOMPARE(int(e.used[Gps]), 2);
            QCOMPARE(int(e.inView[Gps]), 2);
            QCOMPARE(e.hdop, 0.9f);
            QCOMPARE(e.pdop, 1.8f);
            if (e.fix != NoFix)
                QCOMPARE(e.height, 48.0);
            QVERIFY(std::isnan(e.top4)); // two satellites only
            QCOMPARE(lf.epochs[k].timeMs, e.timeMs);
            QCOMPARE(lf.epochs[k].fix, e.fix);
        }
        // The histogram key is the system shifted left one bit, with the signal in bit 0. Five
        // epochs of two satellites give 10 values: 30-34 and five 40s, whose median at index 5 is
        // 40.
        const Histogram &h = crlf.cn0.at(Gps << 1 | Primary);
        QCOMPARE(h.total, quint64(10));
        QCOMPARE(h.percentile(50), 40.0);
        QCOMPARE(lf.cn0.at(Gps << 1 | Primary).counts, h.counts);

        // Epochs before the first RMC take its date.
        const LogData late = scan(epochText(QTime(11, 59, 58), QDate(), 30) + text);
        QCOMPARE(late.epochs.size(), size_t(6));
        QVERIFY(late.epochs[0].dated);
        QCOMPARE(late.epochs[0].timeMs,
                 QDateTime(QDate(2026, 12, 13), QTime(11, 59, 58), Qt::UTC).toMSecsSinceEpoch());
    }

    // Where an epoch's fix comes from: GGA quality first, else the RMC status and mode.
    void fixSource_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("fix");
        // Both prefixes stop short, so each row appends its mode or quality and the rest.
        const QByteArray rmc = "GPRMC,120000.00,A,3150.0000,N,11700.0000,E,0.0,0.0,131226,,,";
        const QByteArray gga = "GPGGA,120000.00,3150.0000,N,11700.0000,E,";
        QTest::newRow("GGA RTK fixed") << nmeaLine(gga + "4,12,0.6,50.0,M,-2.0,M,1.0,0001") << int(Fixed);
        QTest::newRow("GGA float") << nmeaLine(gga + "5,12,0.6,50.0,M,-2.0,M,1.0,0001") << int(Float);
        QTest::newRow("GGA no fix beats RMC")
            << nmeaLine(rmc + "A") + nmeaLine(gga + "0,00,,,,,,,") << int(NoFix);
        // An empty quality field passes the decision on to the RMC, whose mode D yields Dgnss.
        QTest::newRow("GGA quality empty, RMC differential")
            << nmeaLine(rmc + "D") + nmeaLine(gga + ",11,0.8,86.0,M,-30.1,M,,") << int(Dgnss);
        QTest::newRow("NMEA 2.x RMC, no mode field")
            << nmeaLine("GPRMC,120000.00,A,3150.0000,N,11700.0000,E,0.0,0.0,131226,,") << int(Single);
        // A stray extra '$' before a sentence must not stop it from being read.
        QTest::newRow("doubled dollar") << "$" + nmeaLine(rmc + "F") << int(Float);
        QTest::newRow("RMC void") << nmeaLine(QByteArray(rmc).replace(",A,", ",V,") + "N") << int(NoFix);
    }
    void fixSource()
    {
        QFETCH(QByteArray, text);
        const LogData data = scan(text);
        QCOMPARE(data.epochs.size(), size_t(1));
        const Epoch &e = data.epochs[0];
        QTEST(int(e.fix), "fix");
        // Only an RMC carries a date, so an epoch is dated exactly when its text has one.
        QCOMPARE(e.dated, text.contains("RMC"));
        if (e.fix != NoFix) {
            // 3150.0000 is 31° 50', which is 31 + 50/60 degrees.
            QCOMPARE(e.lat, 31.0 + 50.0 / 60.0);
            QCOMPARE(e.lon, 117.0);
        }
    }

    // Two receivers over midnight, one missing an epoch: dated by RMC, or by time of day alone.
    void alignment_data()
    {
        QTest::addColumn<bool>("dated");
        QTest::newRow("RMC dates") << true;
        QTest::newRow("time of day only") << false;
    }
    void alignment()
    {
        QFETCH(bool, dated);
        // Six epochs run from 23:59:57 to 00:00:02. Receiver b lacks the one at 23:59:59.
        const QDateTime start(QDate(2026, 12, 31), QTime(23, 59, 57), Qt::UTC);
        QByteArray a, b;
        for (int s = 0; s < 6; ++s) {
            const QDateTime t = start.addSecs(s);
            const QDate date = dated ? t.date() : QDate();
            a += epochText(t.time(), date, 35);
            if (s != 2)
                b += epochText(t.time(), date, 38);
        }
        const LogData la = scan(a), lb = scan(b);
        QCOMPARE(la.epochs.size(), size_t(6));
        const Alignment al = align({&la, &lb});
        QCOMPARE(al.dated, dated);
        QCOMPARE(al.count(), qint64(5));
        // rows[0] indexes la and rows[1] indexes lb. Index 2 of la, 23:59:59, has no partner.
        QCOMPARE(al.rows[0], (std::vector<qint32>{0, 1, 3, 4, 5}));
        QCOMPARE(al.rows[1], (std::vector<qint32>{0, 1, 2, 3, 4}));
        if (dated)
            QCOMPARE(la.epochs[5].timeMs, start.addSecs(5).toMSecsSinceEpoch());
        else
            QCOMPARE(la.epochs[5].dayTimeMs, qint64(86400000) + 2000);

        const std::vector<Cn0Difference> d = cn0Difference(la, al.rows[0], lb, al.rows[1]);
        QCOMPARE(d.size(), size_t(2));
        QCOMPARE(d[0].key, satKey(Gps, 5, Primary));
        // Satellite 5 reads 35 in a and 38 in b on the five shared epochs, so the mean is 3.
        // Satellite 12 reads 40 on both.
        QCOMPARE(d[0].mean, 3.0);
        QCOMPARE(d[0].count, qint64(5));
        QCOMPARE(d[1].key, satKey(Gps, 12, Primary));
        QCOMPARE(d[1].mean, 0.0);
    }

    void decimation()
    {
        std::vector<double> x, y;
        for (int k = 0; k < 10000; ++k) {
            x.push_back(k);
            // Single spikes at 777 and 4321 must survive decimation, and the NaN at x = 10 must
            // not appear.
            y.push_back(k == 4321 ? 99.0 : k == 777 ? -5.0 : std::sin(k / 100.0));
        }
        y[10] = std::nan("");
        const Series s = decimate(x, y, 2000);
        QVERIFY(s.x.size() <= 2000);
        QVERIFY(std::is_sorted(s.x.begin(), s.x.end()));
        QCOMPARE(*std::max_element(s.y.begin(), s.y.end()), 99.0);
        QCOMPARE(*std::min_element(s.y.begin(), s.y.end()), -5.0);
        QVERIFY(std::find(s.x.begin(), s.x.end(), 10.0) == s.x.end());
    }
};

QTEST_GUILESS_MAIN(TestReportStats)
#include "tst_report_stats.moc"
