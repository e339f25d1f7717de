// The real receiver logs through the whole byte path, checked against a small reading of their own
// sentences done here, apart from the decoders.

#include "ReceiverState.h"
#include "TextRouter.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace
{

// The folder of real receiver logs, under the NIVARO_SHARED_DATA path set at build time;
// initTestCase fails on CI and skips elsewhere when it is missing.
QString dataDir()
{
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea");
}

// Recomputes the NMEA checksum: the XOR of every byte strictly between the first "$" and the first
// "*", compared with the hex digits after "*". A line that lacks either mark, has "*" before "$",
// or has no hex digit after "*" is refused.
bool checksumOk(const QByteArray &s)
{
    const int dollar = s.indexOf('$');
    const int star = s.indexOf('*');
    if (dollar < 0 || star < 0 || star < dollar)
        return false;
    unsigned sum = 0;
    for (int i = dollar + 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(s[i]);
    // Trimming drops the "\r\n". Only the leading run of hex digits counts, and only the last two
    // of that run, so "*1F3" is compared as 0xF3.
    const QByteArray after = s.mid(star + 1).trimmed();
    int digits = 0;
    while (digits < after.size() && isxdigit(static_cast<unsigned char>(after[digits])))
        ++digits;
    if (digits == 0)
        return false;
    return (after.left(digits).right(2).toUInt(nullptr, 16) & 0xff) == sum;
}

// One more than the commas, plus one for the checksum after "*". "$GPGSV,1,1,01,04,45,123,38*hh"
// has 7 commas and one star, so it has 9 parts.
int partCount(const QByteArray &s)
{
    return 1 + s.count(',') + s.count('*');
}

// Data fields of a sentence: everything before "*", split at ",".
QList<QByteArray> fields(const QByteArray &s)
{
    // Only called on lines that passed usable(), so "*" is present. Index 0 holds "$" and the
    // talker, so for GGA f[1] is the time and f[6] the quality.
    return s.left(s.indexOf('*')).split(',');
}

// Characters 3 to 5, after "$" and the two-letter talker: "$GPGGA" gives "GGA". Lines shorter than
// six bytes give an empty type.
QByteArray type(const QByteArray &s)
{
    return s.size() >= 6 ? s.mid(3, 3) : QByteArray();
}

bool usable(const QByteArray &s)
{
    return s.size() < 1024 && checksumOk(s);
}

// Converts NMEA ddmm.mmmm to decimal degrees. "4807.038" gives whole = 48 and 7.038 minutes, so 48
// + 7.038 / 60 = 48.1173.
double degrees(const QByteArray &field)
{
    const double v = field.toDouble();
    const double whole = std::floor(v / 100);
    return whole + (v - whole * 100) / 60;
}

struct SatExpectation {
    double elevation, azimuth, cn0;
};

// Gives the system number that leads satellite keys "system:prn". "GB" and "BD" both give 4, "QZ"
// and "GQ" both give 5, and any other talker gives 0, which log() skips.
int gsvSystem(const QByteArray &s)
{
    const QByteArray talker = s.mid(1, 2);
    if (talker == "GP")
        return 1;
    if (talker == "GL")
        return 2;
    if (talker == "GA")
        return 3;
    if (talker == "GB" || talker == "BD")
        return 4;
    if (talker == "QZ" || talker == "GQ")
        return 5;
    return 0;
}

struct LogRun {
    QVector<NmeaEpoch> epochs;
    QByteArray dispatched;
    QList<QList<QByteArray>> expectedEpochs; // Latin-1 lines of each epoch, from this file's own reading
    QByteArray text;                         // the log without NUL bytes
};

LogRun runLog(const QString &path)
{
    LogRun run;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(path));
    const QByteArray bytes = f.readAll();
    // The router's dispatched text leaves NUL bytes out, so the comparison text drops them too.
    // The expected lines are also read from this copy.
    run.text = bytes;
    run.text.replace(QByteArray(1, '\0'), QByteArray());

    // The epoch history is process-wide, so it is cleared before each log; otherwise epochs from
    // the previous row would remain in it.
    runMode = 1;
    clearEpochHistory();
    TextRouter router;
    QObject::connect(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived,
                     [&run] { run.epochs << NmeaEpochHistory[300]; });
    QObject::connect(&router, &TextRouter::textDispatched,
                     [&run](const QByteArray &b) { run.dispatched += b; });
    // In reads of varying size, as a serial port delivers them.
    int offset = 0;
    int step = 1;
    while (offset < bytes.size()) {
        // Read sizes run from 1 to 4096 bytes, spread by the prime 7919. Step 1 gives 1 + 3823 =
        // 3824 bytes, step 2 gives 1 + 3550 = 3551, and the last read takes what remains.
        const int n = qMin(bytes.size() - offset, 1 + (step * 7919) % 4096);
        router.readBlock(bytes.mid(offset, n));
        offset += n;
        ++step;
    }
    // The translator holds back the last bytes of input. Without the flush they would be missing
    // from dispatched and from the last epoch.
    router.flushTranslator();

    // Realtime epochs close at every line whose type is GGA.
    QList<QByteArray> current;
    int start = 0;
    for (int end = run.text.indexOf("\r\n"); end >= 0; end = run.text.indexOf("\r\n", start)) {
        // Decoding as UTF-8 and encoding as Latin-1 turns an invalid sequence into "?", which
        // fails its checksum. A valid two-byte character becomes one byte.
        const QByteArray line = QString::fromUtf8(run.text.mid(start, end + 2 - start)).toLatin1();
        start = end + 2;
        current << line;
        // A GGA line closes an epoch whether or not its checksum holds, so the expected epoch
        // count is the number of GGA lines. Lines after the last GGA belong to no epoch.
        if (line.size() > 6 && type(line) == "GGA") {
            run.expectedEpochs << current;
            current.clear();
        }
    }
    return run;
}

} // namespace

class TestRealLogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QDir(dataDir()).exists()) {
            if (qgetenv("CI") == "true")
                QFAIL(qPrintable("real logs missing: " + dataDir()));
            QSKIP(qPrintable("real logs not found at " + dataDir()));
        }
    }

    void log_data()
    {
        QTest::addColumn<QString>("path");
        const QStringList names = QDir(dataDir()).entryList({"*.log"}, QDir::Files, QDir::Name);
        QVERIFY(names.size() >= 20);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << QDir(dataDir()).filePath(name);
    }
    void log()
    {
        QFETCH(QString, path);
        const LogRun run = runLog(path);
        // No binary frames in these logs: the text dispatched is the log, less its NUL bytes.
        QCOMPARE(run.dispatched, run.text);
        QCOMPARE(run.epochs.size(), run.expectedEpochs.size());

        for (int i = 0; i < run.epochs.size(); ++i) {
            const NmeaEpoch &e = run.epochs[i];
            const QList<QByteArray> &lines = run.expectedEpochs[i];
            const QByteArray closing = lines.last();
            const QByteArray where =
                QFileInfo(path).fileName().toLatin1() + " epoch " + QByteArray::number(i);

            // A GGA of 16 parts, or 17 with one trailing field more, has the decodable shape. Any
            // other shape, or a failed checksum, must leave the quality at UnsetByte.
            const int parts = partCount(closing);
            if (!usable(closing) || (parts != 16 && parts != 17)) {
                QVERIFY2(e.gga.quality == UnsetByte, where);
            } else {
                const QList<QByteArray> f = fields(closing);
                // An empty quality field must decode as 0. Otherwise the field read in base 36
                // must match, so "1" is 1 and a letter such as "A" is 10.
                QVERIFY2(!f[6].isEmpty() || e.gga.quality == 0, where);
                if (!f[6].isEmpty())
                    QVERIFY2(e.gga.quality == f[6].toUInt(nullptr, 36), where);
                if (!f[1].isEmpty()) {
                    const int t = int(f[1].toDouble());
                    QVERIFY2(e.gga.hour == t / 10000 && e.gga.minute == t / 100 % 100 &&
                                 e.gga.second == t % 100,
                             where);
                }
                if (!f[2].isEmpty() && f[2].toDouble() != 0)
                    QVERIFY2(qAbs(e.gga.latitude - degrees(f[2])) < 1e-9, where);
                if (!f[4].isEmpty() && f[4].toDouble() != 0)
                    QVERIFY2(qAbs(e.gga.longitude - degrees(f[4])) < 1e-9, where);
                // The hemisphere letter is compared as its base-36 value: "N" is 23 and "S" is 28.
                if (!f[3].isEmpty())
                    QVERIFY2(e.gga.latHemisphere == f[3].toUInt(nullptr, 36), where);
            }

            // Satellites of the primary-signal GSV sentences after the epoch's last GSA.
            int from = 0;
            // Only GSV lines after the last usable GSA are checked; satellites from GSVs earlier
            // in the epoch are not.
            for (int k = 0; k < lines.size(); ++k) {
                if (type(lines[k]) == "GSA" && usable(lines[k]))
                    from = k + 1;
            }
            QMap<QString, SatExpectation> expected;
            for (int k = from; k < lines.size(); ++k) {
                const QByteArray &s = lines[k];
                const int n = partCount(s);
                // A GSV has a four-part header, four parts per satellite and the checksum, so one
                // to four satellites give 9 to 21 parts. One part more, where n % 4 == 2, means a
                // trailing signal id.
                if (type(s) != "GSV" || !usable(s) || n < 9 || n > 22 || (n % 4 != 1 && n % 4 != 2))
                    continue;
                const QList<QByteArray> f = fields(s);
                if (n % 4 == 2) {
                    // With the signal id present, fields has n - 1 entries and the id is the last
                    // of them. Only ids 0, 1 and 7 count as primary; other ids are skipped.
                    const QByteArray sig = f.value(n - 2);
                    if (sig.isEmpty() || !(sig == "0" || sig == "1" || sig == "7"))
                        continue;
                }
                const int system = gsvSystem(s);
                if (system == 0)
                    continue;
                // Satellite blocks start at field 4 and repeat every four fields. b + 4 < n keeps
                // a block clear of the checksum part and the signal id, so for n = 9 or 10 only b
                // = 4 runs.
                for (int b = 4; b + 4 < n; b += 4) {
                    if (f.value(b).isEmpty())
                        continue;
                    // Keys read like "1:4". A later GSV with the same key replaces the earlier
                    // values, and empty fields become 0.
                    const QString key = QString::number(system) + ':' + QString::number(f[b].toInt());
                    expected[key] = {double(f.value(b + 1).toInt()), double(f.value(b + 2).toInt()),
                                     double(f.value(b + 3).toInt())};
                }
            }
            for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
                const QByteArray at = where + " " + it.key().toLatin1();
                QVERIFY2(e.satellites.contains(it.key()), at);
                const SatInfo s = e.satellites.value(it.key());
                QVERIFY2(s.elevationDeg == it->elevation, at);
                QVERIFY2(s.azimuthDeg == it->azimuth, at);
                QVERIFY2(s.cn0 == it->cn0, at);
            }
        }
    }

    // Which constellations and signals the logs bring, by talker.
    void talkersAndSignals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("systems");
        QTest::addColumn<bool>("secondarySignals");
        QTest::newRow("GP GL GA GB, NMEA 4.1") << "ublox-zed-f9p-nmea.log" << QList<int>{1, 2, 3, 4} << true;
        QTest::newRow("BD") << "beidou-bd.log" << QList<int>{1, 4} << false;
        QTest::newRow("GA, 4.1") << "quectelLC79D-1.log" << QList<int>{1, 2, 3} << true;
        QTest::newRow("QZ") << "quectelLC79D.log" << QList<int>{1, 2, 3, 4, 5} << true;
        QTest::newRow("L5 signals") << "ublox-zed-f9t-ubx_nmea_l5.log" << QList<int>{1, 3, 4} << true;
    }
    // Collects the system codes seen across all epochs and whether any satellite had a
    // secondary-signal C/N0. Each listed system must appear, though others may too, and the
    // secondary flag must match exactly.
    void talkersAndSignals()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, systems);
        QFETCH(bool, secondarySignals);
        const LogRun run = runLog(QDir(dataDir()).filePath(name));
        QSet<int> seen;
        bool secondary = false;
        for (const NmeaEpoch &e : run.epochs) {
            for (const SatInfo &s : e.satellites) {
                if (s.systemCode > 0)
                    seen.insert(s.systemCode);
                secondary = secondary || s.cn0Secondary != UnsetDouble;
            }
        }
        for (int system : systems)
            QVERIFY2(seen.contains(system), qPrintable(QString::number(system)));
        QCOMPARE(secondary, secondarySignals);
    }
};

QTEST_GUILESS_MAIN(TestRealLogs)
#include "tst_real_logs.moc"
