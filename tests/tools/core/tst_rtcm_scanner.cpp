/*
 * Checks the RTCM scanner against real capture files. Each capture is fed once as a single block
 * and then five times in random-sized pieces, and the per-type frame counts, the totals and the
 * junk and CRC-failure counters must agree. A separate case flips one bit in a capture and checks
 * that exactly one frame is lost while the later frames are still counted.
 */
#include "RtcmFrame.h"
#include "RtcmScanner.h"

#include <QtTest>

#include <random>

namespace
{

QString dataDir()
{
    // The macro is joined to a literal, so it must expand to a string literal naming the shared
    // data directory.
    return QStringLiteral(NIVARO_SHARED_DATA "/rtcm");
}

} // namespace

// Frames per message type in the real captures, as their README counts them (and gpsdecode -j
// decodes them), whether the bytes come in one block or in random pieces.
class TestRtcmScanner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QDir(dataDir()).exists()) {
            // On CI a missing capture directory is a failure; elsewhere the whole test is skipped.
            if (qgetenv("CI") == "true")
                QFAIL(qPrintable("captures missing: " + dataDir()));
            QSKIP(qPrintable("captures not found at " + dataDir()));
        }
    }

    void captures_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("types");
        QTest::newRow("rtcm3-2") << "rtcm3-2.log"
                                 << "1004:83 1006:8 1008:8 1012:84 1013:8 1033:8";
        QTest::newRow("rtcm3.2") << "rtcm3.2.log"
                                 << "63:13 1007:3 1008:3 1019:32 1020:24 1033:3 1044:1 1045:9 1046:9 1077:23 "
                                    "1087:24 1097:24 1107:24";
        QTest::newRow("zed-f9t") << "ublox-zed-f9t-rtcm3.log"
                                 << "1005:26 1077:26 1087:26 1097:26 1127:26 1230:26 4072:26";
    }

    void captures()
    {
        QFETCH(QString, file);
        QFETCH(QString, types);
        const QByteArray bytes = rtcmCapture(file);
        QVERIFY(!bytes.isEmpty());

        RtcmScanner whole;
        // 42 is the timestamp of this feed, and the stats must report it as the time of the last
        // frame.
        whole.feed(bytes.constData(), bytes.size(), 42);
        whole.finish();
        QStringList seen;
        quint64 frames = 0;
        // Types come out in the map's iteration order, which is why the expected strings list them
        // by ascending number.
        for (auto it = whole.stats().types.cbegin(); it != whole.stats().types.cend(); ++it) {
            seen += QString("%1:%2").arg(it.key()).arg(it.value());
            frames += it.value();
        }
        QCOMPARE(seen.join(' '), types);
        QCOMPARE(whole.stats().frames, frames);
        QCOMPARE(whole.stats().bytes, quint64(bytes.size()));
        QCOMPARE(whole.stats().lastFrameMs, qint64(42));
        QVERIFY(whole.stats().junk > 0); // every capture starts or ends with a cut frame

        // A fixed seed gives the same piece sizes on every run.
        std::mt19937 rng(12);
        for (int round = 0; round < 5; ++round) {
            RtcmScanner pieces;
            for (int pos = 0; pos < bytes.size();) {
                // Pieces run from 1 to 700 bytes and are clipped at the end: with 50 bytes left
                // and a draw of 300, n is 50.
                const int n = qMin(int(rng() % 700) + 1, bytes.size() - pos);
                pieces.feed(bytes.constData() + pos, n);
                pos += n;
            }
            pieces.finish();
            // Frames split across feeds must be joined up again, so the counts cannot depend on
            // where the cuts fall.
            QCOMPARE(pieces.stats().types, whole.stats().types);
            QCOMPARE(pieces.stats().junk, whole.stats().junk);
            QCOMPARE(pieces.stats().badCrc, whole.stats().badCrc);
        }
    }

    void damagedFrame()
    {
        QByteArray bytes = rtcmCapture("rtcm3-2.log");
        QVERIFY(!bytes.isEmpty());
        RtcmScanner clean;
        clean.feed(bytes.constData(), bytes.size());
        // One flipped bit inside the first whole frame: that frame is lost, the next ones are found.
        const int first = bytes.indexOf('\xd3', 102);
        // Byte 10 lies past the three header bytes, so the length field is untouched and only the
        // CRC check fails.
        bytes[first + 10] = char(bytes[first + 10] ^ 0x01);
        RtcmScanner damaged;
        damaged.feed(bytes.constData(), bytes.size());
        QCOMPARE(damaged.stats().frames, clean.stats().frames - 1);
        QVERIFY(damaged.stats().badCrc > clean.stats().badCrc);
        QVERIFY(damaged.stats().junk > clean.stats().junk);
    }
};

// No application object is created, because the scanner works synchronously on the bytes it is
// fed.
QTEST_APPLESS_MAIN(TestRtcmScanner)
#include "tst_rtcm_scanner.moc"
