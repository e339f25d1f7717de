// The message tables' parsing core on real receiver logs, sent with CR LF as the receiver would.

#include "MessageFeed.h"

#include <QtTest>

namespace
{

QString dataDir()
{
    // The directory comes from the NIVARO_SHARED_DATA macro set at build time, with "/nmea"
    // appended.
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea");
}

// The log's lines with CR LF ends, whatever it used.
QByteArrayList crlfLines(const QString &path)
{
    QFile f(path);
    // A log that cannot be opened gives an empty list, so callers see no lines rather than an
    // error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList out;
    // Splitting on '\n' leaves a last piece after a final newline, so such a file also yields a
    // closing line that is just "\r\n".
    for (QByteArray l : f.readAll().split('\n')) {
        // Every trailing CR is stripped before one CR LF is added, so LF, CR LF and doubled CR
        // endings all come out the same.
        while (l.endsWith('\r'))
            l.chop(1);
        out << l + "\r\n";
    }
    return out;
}

QByteArrayList fields(const QByteArray &line)
{
    // Trimming drops the CR LF, and cutting at '*' drops the checksum, so the last field is clean;
    // field 0 stays as the address, such as "$GPGSV".
    QByteArray body = line.trimmed();
    const int star = body.indexOf('*');
    if (star >= 0)
        body.truncate(star);
    return body.split(',');
}

QStringList logNames()
{
    // Only "*.log" files are returned, sorted by name, so the tests walk the logs in the same
    // order each run.
    return QDir(dataDir()).entryList({"*.log"}, QDir::Files, QDir::Name);
}

} // namespace

class TestMessageLogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Debug output is switched off so that feeding thousands of lines does not flood the test
        // log.
        QLoggingCategory::setFilterRules("default.debug=false");
        if (!QDir(dataDir()).exists()) {
            // Under CI, missing logs fail the run; elsewhere the whole test case is skipped.
            if (qgetenv("CI") == "true")
                QFAIL(qPrintable("real logs missing: " + dataDir()));
            QSKIP(qPrintable("real logs not found at " + dataDir()));
        }
    }

    // After every burst whose GSV sets are whole, the count is the sum of the receiver's own
    // in-view fields of its primary-signal sets.
    void gsvCount()
    {
        int bursts = 0;
        for (const QString &name : logNames()) {
            MessageFeed feed;
            bool accepted = false;
            feed.onAccepted = [&](int t, const char *, int) { accepted |= t == MessageFeed::GSV; };
            int expected = 0;
            bool whole = true;
            bool inBurst = false;
            int setMessages = 0, setNumber = 0, setInView = 0, setBlocks = 0, setSignal = 0;
            bool primary = false;
            // A set is whole when its last message number equals its message total and its
            // satellite blocks add up to its in-view field; only primary-signal sets add to the
            // expected count.
            auto closeSet = [&] {
                if (setMessages == 0)
                    return;
                if (setNumber != setMessages || setBlocks != setInView)
                    whole = false;
                if (primary)
                    expected += setInView;
                setMessages = 0;
            };
            for (const QByteArray &line : crlfLines(QDir(dataDir()).filePath(name))) {
                // The check matches any two-letter talker: byte 0 is '$' and bytes 3 to 6 are
                // "GSV,".
                const bool isGsv = line.size() > 7 && line[0] == '$' && line.mid(3, 4) == "GSV,";
                // The first non-GSV line ends the burst; it is fed before the comparison, so the
                // count is read as it stands after that line.
                if (!isGsv && inBurst) {
                    closeSet();
                    feed.feed(line.constData(), line.size());
                    // Bursts that are not whole, or whose in-view sum is over 72, are not checked.
                    if (whole && expected <= 72) {
                        QVERIFY2(feed.gsv().satelliteCount() == expected,
                                 qPrintable(QString("%1: %2 in view, %3 counted before %4")
                                                .arg(name)
                                                .arg(expected)
                                                .arg(feed.gsv().satelliteCount())
                                                .arg(QString::fromLatin1(line.trimmed()))));
                        ++bursts;
                    }
                    inBurst = false;
                    continue;
                }
                if (!isGsv) {
                    feed.feed(line.constData(), line.size());
                    continue;
                }
                if (!inBurst) {
                    inBurst = true;
                    whole = true;
                    expected = 0;
                }
                // The flag is cleared so that only this line's acceptance counts.
                accepted = false;
                feed.feed(line.constData(), line.size());
                const QByteArrayList f = fields(line);
                // A rejected line, or one with fewer than the four header fields, makes the burst
                // not whole.
                if (!accepted || f.size() < 4) {
                    whole = false;
                    continue;
                }
                const int number = f[2].toInt();
                // A GSV line has four header fields, then blocks of four, plus an optional signal
                // id in hex; for example 21 fields gives (21-4)%4 = 1, so the last field is the
                // signal id, while 20 fields gives 0.
                const int signalId = (f.size() - 4) % 4 == 1 ? f.last().toInt(nullptr, 16) : 0;
                if (number == 1) {
                    closeSet();
                    setMessages = f[1].toInt();
                    setInView = f[3].toInt();
                    setBlocks = 0;
                    setSignal = signalId;
                    // Sets with no signal id, or with signal id 1 or 7, are the ones summed.
                    primary = signalId == 0 || signalId == 1 || signalId == 7;
                } else if (number != setNumber + 1 || signalId != setSignal) {
                    // Some receivers mix signals within one set; its in-view field then counts both.
                    whole = false;
                }
                setNumber = number;
                // For the 21-field example, (21-4)/4 = 4 satellite blocks are added.
                setBlocks += (f.size() - 4) / 4;
            }
        }
        // More than 100 whole bursts must be checked across all logs, so the test cannot pass on
        // almost no data.
        QVERIFY(bursts > 100);
    }

    // In logs whose GSA carries a system id, the GPS column shows the last system-1 GSA.
    void gsaGpsColumn()
    {
        int checked = 0;
        for (const QString &name : logNames()) {
            MessageFeed feed;
            bool accepted = false;
            feed.onAccepted = [&](int t, const char *, int) { accepted |= t == MessageFeed::GSA; };
            for (const QByteArray &line : crlfLines(QDir(dataDir()).filePath(name))) {
                accepted = false;
                feed.feed(line.constData(), line.size());
                const QByteArrayList f = fields(line);
                // 19 fields are the address, mode, fix, twelve id slots in fields 3 to 14, three
                // DOPs and the system id in field 18; only system 1 is checked.
                if (!accepted || f.size() != 19 || f[18].toInt() != 1)
                    continue;
                QStringList ids;
                // Empty or zero slots parse as 0 and are left out, so the ids keep their order
                // with gaps closed.
                for (int j = 3; j < 15; ++j)
                    if (f[j].toInt() != 0)
                        ids << QString::number(f[j].toInt());
                QStringList shown;
                // The non-empty GPS column cells, read in row order, must match the ids exactly.
                for (int r = 0; r < GSAModel::RowCount; ++r)
                    if (!feed.gsa().cell(r, GSAModel::GpsColumn).isEmpty())
                        shown << QString::fromLatin1(feed.gsa().cell(r, GSAModel::GpsColumn));
                QCOMPARE(shown, ids);
                ++checked;
            }
        }
        QVERIFY(checked > 100);
    }

    void sensorLog()
    {
        const QByteArrayList lines = crlfLines(QDir(dataDir()).filePath("unicore-um621.log"));
        QVERIFY(!lines.isEmpty());
        MessageFeed feed;
        QByteArray lastGyoacc;
        for (const QByteArray &line : lines) {
            feed.feed(line.constData(), line.size());
            if (line.startsWith("$GYOACC,"))
                lastGyoacc = line;
        }
        const GYOACCModel &m = feed.gyoacc();
        // The model must hold 20 samples after the whole log has been fed.
        QCOMPARE(m.sampleCount(), 20);
        const QByteArrayList f = fields(lastGyoacc);
        // The gyro series stores field 3 (and field 5 for Z) times 1000, while cell (2, 0) shows
        // field 3's raw text.
        QCOMPARE(m.values(GYOACCModel::GyroX).last(), f[3].toDouble() * 1000);
        QCOMPARE(m.values(GYOACCModel::GyroZ).last(), f[5].toDouble() * 1000);
        QCOMPARE(m.cell(2, 0), f[3]);
        QStringList images;
        for (int r = 0; r < SNRSTATModel::RowCount; ++r)
            images << QString::fromLatin1(feed.snrstat().cell(r, 0));
        // Column 0 of each SNRSTAT row holds an image name, compared row by row.
        QCOMPARE(images, (QStringList{"yellow", "yellow", "red", "white"}));
    }
};

QTEST_APPLESS_MAIN(TestMessageLogs)
#include "tst_message_logs.moc"
