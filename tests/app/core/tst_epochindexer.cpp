/*
 * Checks EpochIndexer against linesWith, a plain line-by-line reading that lists the offset just
 * after each line holding the marker. Hand-made files put a GGA line across the BlockSize boundary
 * in each possible way, take the marker sample from the second block, leave the marker out, or
 * write a sparse file past 4 GiB. For each of these, the expected index is two zeros followed by
 * those offsets. Separate tests check the marker chosen from a sample, cancellation from the
 * progress callback after one block, and one index entry per GGA line in each real GGA log.
 */
#include "EpochIndexer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <vector>

// The log indexer against a plain reading of the same bytes: one entry after every line that
// holds the marker, wherever the 20 MiB blocks cut it.
class TestEpochIndexer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sampleChoosesMarker_data();
    void sampleChoosesMarker();
    void indexMatchesLines_data();
    void indexMatchesLines();
    void cancelAfterFirstBlock();
    void realLogsCountGgaLines();

private:
    // Returns base plus the offset just past each '\n' that ends a line containing marker. A last
    // line without '\n' never counts: "aGGA\nb\nGGA" with marker "GGA" gives {5}.
    static std::vector<qint64> linesWith(const QByteArray &bytes, const QByteArray &marker, qint64 base = 0);
    QByteArray filler; // real log text without "GGA", "$PMEND", "$BDEND" or "DHV"
    QByteArray epochs; // real log text
    QTemporaryDir dir;
};

static constexpr qint64 Block = EpochIndexer::BlockSize;

std::vector<qint64> TestEpochIndexer::linesWith(const QByteArray &bytes, const QByteArray &marker,
                                                qint64 base)
{
    std::vector<qint64> out;
    int start = 0;
    for (;;) {
        // The search starts just after the previous line end, so each line is scanned once.
        const int nl = bytes.indexOf('\n', start);
        if (nl < 0)
            break;
        if (bytes.mid(start, nl - start).contains(marker))
            out.push_back(base + nl + 1);
        start = nl + 1;
    }
    return out;
}

void TestEpochIndexer::initTestCase()
{
    QFile f(QStringLiteral(NIVARO_SHARED_DATA "/nmea/quectel-l76k-nmea.log"));
    if (!f.open(QIODevice::ReadOnly)) {
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing");
        QSKIP("real logs in ../shared/data/nmea are missing");
    }
    epochs = f.readAll();
    // Splitting removes each '\n', so it is added back; a '\r' stays on its line. Empty pieces are
    // dropped.
    for (const QByteArray &line : epochs.split('\n'))
        if (!line.contains("GGA") && !line.isEmpty())
            filler += line + '\n';
}

void TestEpochIndexer::sampleChoosesMarker_data()
{
    QTest::addColumn<QByteArray>("sample");
    QTest::addColumn<bool>("isGGA");
    QTest::addColumn<QByteArray>("marker");

    const QByteArray rmc12 = "$GNRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A*57\r\n";
    const QByteArray rmc13 = "$GNRMC,083559.00,A,4717.11437,N,00833.91522,E,0.004,77.52,091202,,,A,V*57\r\n";
    const QByteArray gga = "$GNGGA,083559.00,4717.11437,N,00833.91522,E,1,08,1.0,499.6,M,48.0,M,,*5B\r\n";
    // markerIsGGA must give isGGA for the sample, and isGGA is then passed to splitMarker. The
    // first three rows separate an RMC of 13 fields from one of 12, and show that the RMC must
    // come before the first GGA.
    QTest::newRow("RMC of 13 fields then GGA") << rmc13 + gga << true << QByteArray("GGA");
    QTest::newRow("RMC of 12 fields then GGA") << rmc12 + gga << false << QByteArray("GGA");
    QTest::newRow("13-field RMC, GGA before it") << gga + rmc13 + gga << false << QByteArray("GGA");
    // With isGGA true the marker is GGA, even though $PMEND appears in the sample.
    QTest::newRow("GGA only is the only marker") << "$PMEND,1\r\n" + rmc13 + gga << true << QByteArray("GGA");
    // With isGGA false, $BDEND or DHV is chosen over a GGA that comes first in the sample, and
    // $PMEND is chosen over both of them.
    QTest::newRow("list order, not position") << gga + "$BDEND\r\n" << false << QByteArray("$BDEND");
    QTest::newRow("DHV before GGA") << gga + "$GPDHV,1\r\n" << false << QByteArray("DHV");
    QTest::newRow("PMEND first") << QByteArray("DHV $BDEND $PMEND") << false << QByteArray("$PMEND");
    QTest::newRow("none") << rmc12 << false << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
}

void TestEpochIndexer::sampleChoosesMarker()
{
    QFETCH(QByteArray, sample);
    QFETCH(bool, isGGA);
    QFETCH(QByteArray, marker);
    QCOMPARE(EpochIndexer::markerIsGGA(sample), isGGA);
    QCOMPARE(EpochIndexer::splitMarker(sample, isGGA), marker);
}

void TestEpochIndexer::indexMatchesLines_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QByteArray>("marker");
    QTest::newRow("marker cut after G") << "cutG" << QByteArray("GGA");
    QTest::newRow("marker cut after GG") << "cutGG" << QByteArray("GGA");
    QTest::newRow("line end first in the next block") << "lfNext" << QByteArray("GGA");
    QTest::newRow("line end last in the block") << "lfLast" << QByteArray("GGA");
    QTest::newRow("sample from the second block") << "sample40" << QByteArray("GGA");
    QTest::newRow("no marker") << "none" << QByteArray();
    QTest::newRow("empty file") << "empty" << QByteArray();
    QTest::newRow("sparse beyond 4 GiB") << "sparse" << QByteArray("GGA");
}

void TestEpochIndexer::indexMatchesLines()
{
    QFETCH(QString, layout);
    QFETCH(QByteArray, marker);
    const QString path = dir.filePath(layout + ".log");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The index the indexer fills is expected to start with two zero entries, followed by the
    // line-end offsets.
    std::vector<qint64> expected{0, 0};
    QByteArray content;
    // Adds whole copies of filler while they fit, then pads with spaces to exactly size. For
    // example, content 100, filler 30 and size 175 give two copies (160) and then 15 spaces.
    // content must not already exceed size.
    auto fillTo = [&](qint64 size) {
        while (content.size() + filler.size() <= size)
            content += filler;
        content += QByteArray(int(size - content.size()), ' ');
    };
    const QByteArray line = "$GPGGA,1,2,3*00\r\n";
    if (layout.startsWith("cut") || layout.startsWith("lf")) {
        // "$GP" comes before the marker.
        const qint64 at = layout == "cutG"     ? Block - 4
                          : layout == "cutGG"  ? Block - 5
                          : layout == "lfNext" ? Block - line.size() + 1
                                               : Block - line.size();
        // Real epochs come first, so the marker sample holds GGA before the test line.
        content = epochs;
        fillTo(at);
        content += line + epochs;
    } else if (layout == "sample40") {
        // Block one says $PMEND, but the sample (block two) only GGA.
        content = "$PMEND,1\r\n";
        // The $PMEND line is the only one in the first block. Real epochs begin 100 bytes into the
        // second block and appear again after it, and GGA must still be chosen.
        fillTo(Block + 100);
        content += epochs;
        fillTo(2 * Block + 5000);
        content += epochs;
    } else if (layout == "none") {
        content = filler;
    }
    // The empty layout writes no bytes, and the marker it expects is empty.
    if (layout != "sparse") {
        out.write(content);
        out.close();
        if (!marker.isEmpty()) {
            const std::vector<qint64> lines = linesWith(content, marker);
            expected.insert(expected.end(), lines.begin(), lines.end());
        }
    } else {
        // Seeking beyond the end leaves a hole of zero bytes, which holds no '\n'. The offsets
        // past 2^32 check that positions are not cut to 32 bits.
        const qint64 far = (qint64(1) << 32) + 12345;
        QVERIFY(out.seek(Block + 10));
        out.write(line);
        QVERIFY(out.seek(far));
        out.write(epochs);
        out.close();
        // The line at Block + 10 has only zeros before it, so its entry is its own end: Block +
        // 27.
        expected.push_back(Block + 10 + line.size());
        for (qint64 o : linesWith(epochs, marker, far))
            expected.push_back(o);
    }

    std::vector<qint64> index;
    int lastProgress = -1;
    const EpochIndexer::Outcome result =
        EpochIndexer::run(path, index, nullptr, [&](int p) { lastProgress = p; });
    QCOMPARE(result.marker, marker);
    // Without a marker, the run gives -1 and this exact message, and the index is not compared.
    if (marker.isEmpty()) {
        QCOMPARE(result.result, -1);
        QCOMPARE(result.errorText, QString("The loaded file does not have a specified flag,can not replay!"));
        return;
    }
    QVERIFY(result.errorText.isEmpty());
    QCOMPARE(result.result, 1);
    // Progress is reported on a scale whose last value is 1000.
    QCOMPARE(lastProgress, 1000);
    QCOMPARE(index.size(), expected.size());
    QVERIFY(index == expected);
    QFile::remove(path);
}

void TestEpochIndexer::cancelAfterFirstBlock()
{
    QByteArray content;
    // At least three blocks of real epochs, so indexing cannot finish within the first block.
    while (content.size() < 3 * Block)
        content += epochs;
    const QString path = dir.filePath("cancel.log");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();

    std::vector<qint64> index;
    std::atomic<bool> cancel{false};
    int blocks = 0;
    // The callback sets the cancel flag on its first call. Only one call must happen, and the
    // result is still 1.
    const auto result = EpochIndexer::run(path, index, &cancel, [&](int) {
        ++blocks;
        cancel = true;
    });
    QCOMPARE(blocks, 1);
    QCOMPARE(result.result, 1);
    QVERIFY(index.size() > 2);
    QVERIFY(index.back() <= Block);
    std::vector<qint64> expected{0, 0};
    // Only lines whose '\n' lies inside the first block may appear in the index.
    for (qint64 o : linesWith(content.left(int(Block)), "GGA"))
        expected.push_back(o);
    QVERIFY(index == expected);
    QFile::remove(path);
}

void TestEpochIndexer::realLogsCountGgaLines()
{
    const QDir data(QStringLiteral(NIVARO_SHARED_DATA "/nmea"));
    int checked = 0;
    for (const QString &name : data.entryList({"*.log"}, QDir::Files)) {
        std::vector<qint64> index;
        // An empty std::function serves as the progress callback.
        const auto result = EpochIndexer::run(data.filePath(name), index, nullptr, {});
        // Logs whose chosen marker is not GGA are skipped, so only GGA logs are counted.
        if (result.marker != "GGA")
            continue;
        QFile f(data.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // What `grep -c GGA` counts, for logs whose last line is ended.
        int lines = 0;
        for (const QByteArray &line : bytes.split('\n'))
            lines += line.contains("GGA");
        // The two leading zeros are taken off before comparing with the line count.
        QCOMPARE(qint64(index.size()) - 2, qint64(lines));
        ++checked;
    }
    // At least 20 of the real logs must have been checked as GGA logs.
    QVERIFY(checked >= 20);
}

QTEST_GUILESS_MAIN(TestEpochIndexer)
#include "tst_epochindexer.moc"
