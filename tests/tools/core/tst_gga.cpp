/*
 * Covers two parts. GgaBuilder::build turns a typed latitude, longitude, ellipsoid height and UTC
 * time into a complete GPGGA sentence, compared byte for byte. GgaForwarder::feed takes raw
 * receiver blocks and returns the GGA sentences it passes on, possibly rewritten. The rows test
 * rounding carries, geoid separation, talker IDs, field counts, checksums, sentences split across
 * blocks and an unterminated megabyte.
 */
#include "GgaBuilder.h"
#include "GgaForwarder.h"
#include "NmeaSum.h"

#include <QtTest>

// The GGA report built from a typed position, and the forwarder that picks the receiver's own GGA
// out of its raw output. Expected sentences use geoid heights printed by cct and checksums
// computed outside this code.
class TestGga : public QObject
{
    Q_OBJECT

private slots:
    void build_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("h");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QByteArray>("sentence");
        const auto at = [](int y, int mo, int d, int h, int mi, int s, int ms) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        // Height above the geoid is h minus the separation: 0 - 17.162 = -17.162, matching the
        // 17.162 m undulation at 0,0.
        QTest::newRow("origin") << 0.0 << 0.0 << 0.0 << at(2026, 12, 13, 12, 34, 56, 789)
                                << QByteArray(
                                       "$GPGGA,123456.789,0000.0000000,N,00000.0000000,E,1,00,1.0,-17.162,M,"
                                       "17.162,M,0.0,*6F\r\n");
        // 100 - (-6.067) = 106.067, with the hemispheres written as S and W.
        QTest::newRow("whole degrees south and west")
            << -45.0 << -170.0 << 100.0 << at(2026, 12, 13, 1, 2, 3, 4)
            << QByteArray("$GPGGA,010203.004,4500.0000000,S,17000.0000000,W,1,00,1.0,106.067,M,-6.067,M,0.0,*"
                          "63\r\n");
        QTest::newRow("north pole")
            << 90.0 << 0.0 << 0.0 << at(2026, 12, 13, 0, 0, 0, 0)
            << QByteArray("$GPGGA,000000.000,9000.0000000,N,00000.0000000,E,1,00,1.0,-13.606,"
                          "M,13.606,M,0.0,*67\r\n");
        // 0.8775917 degrees * 60 = 52.655502 minutes, printed as "52.6555020".
        QTest::newRow("between nodes")
            << -45.8775917 << 170.5 << 0.0 << at(2026, 12, 13, 0, 0, 0, 0)
            << QByteArray("$GPGGA,000000.000,4552.6555020,S,17030.0000000,E,1,00,1.0,-4."
                          "558,M,4.558,M,0.0,*71\r\n");
        // 0.995 s carries into the next day; minutes that would print 60.0000000 carry into the degree.
        QTest::newRow("carry day and degree")
            << 10.999999999999 << 11.0 << 5.0 << at(2026, 12, 31, 23, 59, 59, 995)
            << QByteArray("$GPGGA,000000.000,1100.0000000,N,01100.0000000,E,1,00,1.0,-14.259,M,19.259,M,0.0,*"
                          "63\r\n");
        // 0.99999999999 degrees is 59.9999999994 minutes, which prints as 60.0000000 and so
        // carries to 001 00.0000000 W; 12:59:59.996 likewise rounds up to 13:00:00.000.
        QTest::newRow("carry hour, west near a degree")
            << 0.0 << -0.99999999999 << 0.0 << at(2026, 12, 13, 12, 59, 59, 996)
            << QByteArray("$GPGGA,130000.000,0000.0000000,N,00100.0000000,W,1,00,1.0,-17.305,M,17.305,M,0.0,*"
                          "7F\r\n");
    }

    void build()
    {
        QFETCH(double, lat);
        QFETCH(double, lon);
        QFETCH(double, h);
        QFETCH(QDateTime, utc);
        QFETCH(QByteArray, sentence);
        // Exact bytes, including the CR LF and the uppercase checksum.
        QCOMPARE(GgaBuilder::build(lat, lon, h, utc), sentence);
    }

    void forward_data()
    {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<QList<QByteArray>>("sent");
        const QByteArray gn = "$GNGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*68\r\n";
        const QByteArray gl = "$GLGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*6A\r\n";
        // The GL sentence rewritten with a GP talker and a new checksum.
        const QByteArray glAsGp =
            "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*76\r\n";
        const QByteArray noFix = "$GPGGA,092750.000,,,,,0,0,,,M,,M,,*41\r\n";
        const QByteArray fifteen =
            "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,*5A\r\n";
        const QByteArray eighteen =
            "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,,,*76\r\n";
        const QByteArray seventeen =
            "$GPGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,,*5A\r\n";
        QByteArray badSum = gn;
        // The original checksum ends in '8', so setting the last digit to '0' breaks it.
        badSum[badSum.size() - 3] = '0';
        QTest::newRow("GN kept") << QList<QByteArray>{gn} << QList<QByteArray>{gn};
        QTest::newRow("GL becomes GP") << QList<QByteArray>{gl} << QList<QByteArray>{glAsGp};
        QTest::newRow("quality 0") << QList<QByteArray>{noFix} << QList<QByteArray>{};
        // Only the 17-part row is passed on; 15 and 18 parts are dropped.
        QTest::newRow("15 parts") << QList<QByteArray>{fifteen} << QList<QByteArray>{};
        QTest::newRow("17 parts") << QList<QByteArray>{seventeen} << QList<QByteArray>{seventeen};
        QTest::newRow("18 parts") << QList<QByteArray>{eighteen} << QList<QByteArray>{};
        QTest::newRow("bad checksum") << QList<QByteArray>{badSum} << QList<QByteArray>{};
        // One sentence split over three blocks with binary bytes and stray CR LF around it, then a
        // GL sentence. Both must come out in order, the second as GP.
        QTest::newRow("split across blocks, binary around")
            << QList<QByteArray>{QByteArray("\xb5\x62\x00\x01\r\n", 6) + gn.left(20), gn.mid(20, 30),
                                 gn.mid(50) + QByteArray("\x00\xd3\r\n", 4) + gl}
            << QList<QByteArray>{gn, glAsGp};
        // The RMC and GSA lines carry placeholder checksums and are dropped, while the GGA after
        // them still goes out.
        QTest::newRow("RMC and GSA ignored")
            << QList<QByteArray>{"$GNRMC,1,A*00\r\n$GNGSA,A,3*00\r\n" + gn} << QList<QByteArray>{gn};
        // A megabyte without a line end must not stay buffered, and what follows still goes out.
        QTest::newRow("1 MiB without CR LF")
            << QList<QByteArray>{QByteArray(1 << 20, 'x'), "\r\n" + gn} << QList<QByteArray>{gn};
    }

    void forward()
    {
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(QList<QByteArray>, sent);
        // Each expected sentence has a valid checksum of its own.
        for (const QByteArray &s : sent)
            QVERIFY(NmeaSum::holds(s.constData(), s.constData() + s.size()));
        GgaForwarder fwd;
        QList<QByteArray> out;
        // feed() returns the sentences completed by each block, collected across blocks.
        for (const QByteArray &b : blocks)
            out += fwd.feed(b.constData(), b.size());
        QCOMPARE(out, sent);
    }
};

QTEST_APPLESS_MAIN(TestGga)
#include "tst_gga.moc"
