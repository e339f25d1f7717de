/*
 * Checks CepScanner against an independent computation. The RMC sentences are built here by hand,
 * PROJ's cct turns the fixes each row expects to be accepted into east/north offsets, and the
 * scanner's fix count, CEP50 and CEP95 must match the sorted cct errors at index n/2 and n*95/100
 * within a millimetre. Every log is fed whole, byte by byte and in pieces, so a sentence split
 * across feed() calls must still count. Further slots cover parsing the reference with
 * cepReference, pixel placement by cepMarks and the bound on line length.
 */
#include "Cct.h"
#include "CepCore.h"
#include "NmeaText.h"

#include <QtTest>

#include <algorithm>
#include <random>

namespace
{

using Fix = QPair<double, double>; // lat, lon in degrees

// "ddmm.mmmmmmm" or "dddmm.mmmmmmm" and the hemisphere letter, independent of the reader under test.
QByteArray nmeaAngle(double deg, int degreeDigits, char pos, char neg)
{
    // Worked example: -45.8776 with two degree digits gives whole 45 and minutes 0.8776 * 60 =
    // 52.656, printed as "52.6560000", so the result is "4552.6560000,S"; minutes below 10 are
    // padded to ten characters, so 5.5 becomes "05.5000000".
    const double a = std::fabs(deg);
    const int whole = int(a);
    return QByteArray::number(whole).rightJustified(degreeDigits, '0') +
           QByteArray::number((a - whole) * 60.0, 'f', 7).rightJustified(10, '0') + ',' +
           (deg < 0 ? neg : pos);
}

// Fixed time, speed and date; only the status and position change, and nmeaLine adds the checksum.
// Status "V" makes a sentence that the scanner must skip.
QByteArray rmc(const Fix &f, const char *status = "A")
{
    return nmeaLine("GNRMC,011903.00," + QByteArray(status) + ',' + nmeaAngle(f.first, 2, 'N', 'S') + ',' +
                    nmeaAngle(f.second, 3, 'E', 'W') + ",0.214,,120419,,,A,V");
}

// Horizontal errors of the fixes around the reference, by cct's cart + topocentric pipeline.
std::vector<double> cctErrors(const QVector<Fix> &fixes, double lat0, double lon0)
{
    // cct rows are lon, lat, height while Fix is lat, lon, so the pair is swapped here; the height
    // is 0 to match the reference height.
    QVector<CctRow> rows;
    for (const Fix &f : fixes)
        rows.append({f.second, f.first, 0.0});
    // Geodetic goes to ECEF (cart), then to east/north/up around the reference at height 0. Twelve
    // decimals keep the printed reference far finer than the 1 mm tolerance.
    const QVector<CctRow> enu =
        runCct({"+proj=pipeline", "+step", "+proj=cart", "+ellps=WGS84", "+step", "+proj=topocentric",
                "+ellps=WGS84", "+lat_0=" + QString::number(lat0, 'f', 12),
                "+lon_0=" + QString::number(lon0, 'f', 12), "+h_0=0"},
               rows);
    // Only the horizontal part counts: hypot(east, north), with up ignored.
    std::vector<double> errors;
    for (const CctRow &r : enu)
        errors.push_back(std::hypot(r[0], r[1]));
    // Sorted ascending so that callers read percentiles by index.
    std::sort(errors.begin(), errors.end());
    return errors;
}

struct Result {
    qint64 fixes;
    double cep50, cep95;
    CepScanner::Skipped skipped;
};

// A piece of 0 or less means a single feed of the whole buffer; otherwise the last chunk is the
// remainder, e.g. 10 bytes with piece 7 feed 7 and then 3. finish() runs before the counts are
// read, so a final line without a line end is still judged.
Result scan(const QByteArray &bytes, double lat0, double lon0, int piece = 0)
{
    CepScanner s(lat0, lon0, 0);
    if (piece <= 0)
        piece = bytes.size();
    for (int pos = 0; pos < bytes.size(); pos += piece)
        s.feed(bytes.constData() + pos, qMin(piece, bytes.size() - pos));
    s.finish();
    Result r{s.fixes(), 0, 0, s.skipped()};
    // cep() fills both values through the out parameters; the empty case expects both to be 0.
    s.cep(r.cep50, r.cep95);
    return r;
}

} // namespace

// The CEP core against positions whose offsets cct computes.
class TestCepCore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_CCT(); }

    // The accepted column lists, in order, the fixes the scanner should take from the log; the
    // expected CEP values come from these fixes, not from the log.
    void cases_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<double>("lat0");
        QTest::addColumn<double>("lon0");
        QTest::addColumn<QVector<Fix>>("accepted");
        const double lat0 = -45.8775917, lon0 = 170.500126;
        const QVector<Fix> one{{-45.8776, 170.5002}};
        QTest::newRow("one fix") << rmc(one[0]) << lat0 << lon0 << one;

        QVector<Fix> twenty;
        QByteArray log;
        // The fixed seed makes the twenty positions the same on every run; each offset lies within
        // ±1000 * 1e-7 degrees, about ±11 m north-south.
        std::mt19937 rng(3);
        for (int i = 0; i < 20; ++i) {
            twenty.append(
                {lat0 + (int(rng() % 2001) - 1000) * 1e-7, lon0 + (int(rng() % 2001) - 1000) * 1e-7});
            log += rmc(twenty.last());
        }
        QTest::newRow("twenty fixes") << log << lat0 << lon0 << twenty;

        QByteArray badSum = rmc(one[0]);
        // size-3 is the second hex digit of the checksum (then CR and LF). Swapping '0' and '1'
        // always changes it, so the line is certain to fail its check.
        badSum[badSum.size() - 3] = badSum[badSum.size() - 3] == '0' ? '1' : '0';
        // The V line and the bad-checksum line must both be dropped, so only the third sentence
        // counts.
        QTest::newRow("status V and a wrong checksum skipped")
            << (rmc({-45.9, 170.6}, "V") + badSum + rmc(one[0])) << lat0 << lon0 << one;

        // Negative latitude and longitude exercise the S and W hemisphere letters, with the
        // reference nearby so the offsets stay small.
        const QVector<Fix> west{{-33.5, -70.25}, {-33.5002, -70.2501}};
        QTest::newRow("south and west, reference there too")
            << rmc(west[0]) + rmc(west[1]) << -33.50001 << -70.25003 << west;
        QTest::newRow("north and east")
            << rmc({48.1, 11.5}) << 48.1001 << 11.4999 << QVector<Fix>{{48.1, 11.5}};

        // Binary bytes (NUL included) in front of the sentence on its line do not hide it.
        QTest::newRow("binary before the sentence")
            << QByteArray("\xb5\x62\x01\x07\x00$G\x00\x5c", 9) + rmc(one[0]) << lat0 << lon0 << one;
        // Two fixes with zero error: CEP is 0 but the count is 2, unlike the empty case.
        const QVector<Fix> atRef{{lat0, lon0}, {lat0, lon0}};
        QTest::newRow("all at the reference") << rmc(atRef[0]) + rmc(atRef[1]) << lat0 << lon0 << atRef;
        // A GGA line and a line that contains "RMC" without a "$" sentence: no fix, so both CEP
        // values must be exactly 0.
        QTest::newRow("no RMC") << QByteArray("$GNGGA,1,2*00\r\nRMC but no sentence\r\n") << lat0 << lon0
                                << QVector<Fix>();
        // chopped(2) drops the CR LF, so this fix is found only by finish().
        QTest::newRow("last line without line end") << rmc(one[0]).chopped(2) << lat0 << lon0 << one;
    }

    void cases()
    {
        QFETCH(QByteArray, log);
        QFETCH(double, lat0);
        QFETCH(double, lon0);
        QFETCH(QVector<Fix>, accepted);
        // cct is not run when no fix is expected.
        const std::vector<double> errors =
            accepted.isEmpty() ? std::vector<double>() : cctErrors(accepted, lat0, lon0);
        QCOMPARE(int(errors.size()), accepted.size());
        // Pieces of 0, 1 and 7 bytes must give identical results.
        for (int piece : {0, 1, 7}) {
            const Result r = scan(log, lat0, lon0, piece);
            QCOMPARE(r.fixes, qint64(accepted.size()));
            if (accepted.isEmpty()) {
                QCOMPARE(r.cep50, 0.0);
                QCOMPARE(r.cep95, 0.0);
                continue;
            }
            const size_t n = errors.size();
            // Worked indices: twenty fixes give cep50 = errors[10] and cep95 = errors[19]; a
            // single fix gives index 0 for both.
            QVERIFY2(std::fabs(r.cep50 - errors[n / 2]) < 1e-3, qPrintable(QString::number(r.cep50)));
            QVERIFY2(std::fabs(r.cep95 - errors[n * 95 / 100]) < 1e-3, qPrintable(QString::number(r.cep95)));
        }
    }

    // limit is the largest magnitude allowed (90 for latitude, 180 for longitude). "-180" passes
    // at 180, so the bound is inclusive; a comma decimal and empty text are refused.
    void reference_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("limit");
        QTest::addColumn<bool>("valid");
        QTest::newRow("south") << "-45.8775917" << 90.0 << true;
        QTest::newRow("edge") << "-180" << 180.0 << true;
        QTest::newRow("91") << "91" << 90.0 << false;
        QTest::newRow("abc") << "abc" << 90.0 << false;
        QTest::newRow("comma decimal") << "45,5" << 90.0 << false;
        QTest::newRow("empty") << "" << 90.0 << false;
    }

    void reference()
    {
        QFETCH(QString, text);
        QFETCH(double, limit);
        QFETCH(bool, valid);
        double v = 0;
        // Only the verdict is compared; the parsed value in v is not checked.
        QCOMPARE(cepReference(text, limit, &v), valid);
    }

    // Marks are per pixel: many fixes on one spot make one mark; with every fix at the reference
    // the range is 1 m and the mark sits in the centre.
    void marks()
    {
        const std::vector<float> east(1000, 0.0f), north(1000, 0.0f);
        // A 460 by 460 area has its centre at 230,230, where 1000 identical fixes collapse into
        // one mark.
        const QVector<QPoint> centre = cepMarks(east, north, 0.0, 460, 460);
        QCOMPARE(centre, QVector<QPoint>{QPoint(230, 230)});
        // East at the CEP95 circle: half of the half-width less 20 pixels.
        const QVector<QPoint> ring = cepMarks({2.0f, -2.0f, 1e30f}, {0.0f, 0.0f, 0.0f}, 2.0, 460, 460);
        // The 1e30 offset yields no mark, so only the two ring points appear, both on the row y =
        // 230: (230 - 20) / 2 = 105 pixels either side.
        QCOMPARE(ring, (QVector<QPoint>{QPoint(230 + 105, 230), QPoint(230 - 105, 230)}));
    }

    // Real logs against a small reader of its own and cct, to the millimetre.
    void realLogs_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<double>("lat0");
        QTest::addColumn<double>("lon0");
        // A fixes value of -1 skips the count check; the log then only has to yield at least one
        // fix.
        QTest::addColumn<int>("fixes");
        QTest::newRow("binary in front, southern")
            << "ublox-zed-f9p_hpg1.11.log" << -45.8775917 << 170.5001260 << 655;
        QTest::newRow("long sentences, western") << "nmea-rtk.log" << 41.5749 << -93.7505 << -1;
        QTest::newRow("high precision") << "ublox-f9p-hpnmea.log" << 44.0688 << -121.3141 << -1;
    }

    void realLogs()
    {
        QFETCH(QString, file);
        QFETCH(double, lat0);
        QFETCH(double, lon0);
        QFETCH(int, fixes);
        QFile f(QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + file);
        if (!f.open(QIODevice::ReadOnly)) {
            // With CI set to "true", a missing log fails the run instead of skipping it.
            if (qgetenv("CI") == "true")
                QFAIL("real logs missing");
            QSKIP("real logs not found");
        }
        const QByteArray bytes = f.readAll();
        // The independent reader: per line, the first "$..RMC" sentence with a good checksum,
        // status A and a position.
        static const QRegularExpression sentence("\\$..RMC[^*\\r\\n]*\\*[0-9A-Fa-f]{2}");
        QVector<Fix> expected;
        // Splitting on '\n' leaves any '\r' on the line, but the pattern stops before CR and LF,
        // so it does no harm.
        for (const QByteArray &line : bytes.split('\n')) {
            // Latin-1 maps each byte to one character, so binary bytes neither break the line nor
            // shift the match.
            const QString text = QString::fromLatin1(line.constData(), line.size());
            const QRegularExpressionMatch m = sentence.match(text);
            if (!m.hasMatch())
                continue;
            const QString s = m.captured();
            int sum = 0;
            // XOR of the characters between '$' and '*': the match ends in "*hh", so index size-3
            // is the '*' and is excluded.
            for (int i = 1; i < s.size() - 3; ++i)
                sum ^= s[i].unicode();
            // With "*hh" dropped, p[2] is the status, p[3]/p[4] the latitude and its hemisphere,
            // and p[5]/p[6] the longitude and its hemisphere.
            const QStringList p = s.left(s.size() - 3).split(',');
            if (sum != s.right(2).toInt(nullptr, 16) || p.size() < 10 || p[2] != "A" || p[3].isEmpty() ||
                p[5].isEmpty())
                continue;
            const auto angle = [](const QString &v, const QString &h, char neg) {
                const double raw = v.toDouble();
                // ddmm.mmmm to degrees: 4552.656 gives floor(45.52656) = 45 plus 52.656 / 60 =
                // 0.8776, so 45.8776.
                const double deg = std::floor(raw / 100) + (raw - std::floor(raw / 100) * 100) / 60;
                return h.contains(QLatin1Char(neg)) ? -deg : deg;
            };
            expected.append({angle(p[3], p[4], 'S'), angle(p[5], p[6], 'W')});
        }
        if (fixes >= 0)
            QCOMPARE(expected.size(), fixes);
        QVERIFY(!expected.isEmpty());
        const std::vector<double> errors = cctErrors(expected, lat0, lon0);
        QCOMPARE(int(errors.size()), expected.size());
        // Pieces of 4096 bytes, so real sentences cross feed boundaries.
        const Result r = scan(bytes, lat0, lon0, 4096);
        QCOMPARE(r.fixes, qint64(expected.size()));
        const size_t n = errors.size();
        QVERIFY2(std::fabs(r.cep50 - errors[n / 2]) < 1e-3, qPrintable(QString::number(r.cep50)));
        QVERIFY2(std::fabs(r.cep95 - errors[n * 95 / 100]) < 1e-3, qPrintable(QString::number(r.cep95)));
    }

    // Lines longer than the bound are judged on their tail; the buffer never holds more.
    void overlongLine()
    {
        // Binary in front: the sentence is in the tail and counts. Bytes after it push it out.
        const QByteArray sentence = rmc({-45.8776, 170.5002}).chopped(2);
        // Line one has 2 * MaxLine bytes of 0x01 before the sentence, so the sentence sits in the
        // kept tail and counts. Line two has the sentence first, then 2 * MaxLine 'x' bytes that
        // push it out. Line three is the sentence with no line end, so it counts through finish().
        // That gives two fixes and one overlong count for every piece size.
        const QByteArray log = QByteArray(CepScanner::MaxLine * 2, '\x01') + sentence + '\n' + sentence +
                               QByteArray(CepScanner::MaxLine * 2, 'x') + '\n' + sentence;
        for (int piece : {0, 1000, 100000}) {
            const Result r = scan(log, -45.8775917, 170.500126, piece);
            QCOMPARE(r.fixes, qint64(2));
            QCOMPARE(r.skipped.overlong, quint64(1));
        }
    }
};

QTEST_APPLESS_MAIN(TestCepCore)
#include "tst_cep_core.moc"
