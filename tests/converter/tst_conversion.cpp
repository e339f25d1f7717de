// Whole conversions: real receiver logs to KMZ archives, checked against xmllint and GPSBabel.
#include "NmeaText.h"
#include "convertworker.h"

#include <QtTest>
#include <zip.h>

using namespace vantrel;

namespace
{

// Folder of real receiver logs, taken from the compile-time NIVARO_SHARED_DATA path. realLogs_data
// fails when it has no *.log files on CI and skips when run locally.
QString sharedNmea()
{
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea");
}

bool inCi()
{
    // Only the exact value "true" counts. When it does, missing logs or a missing gpsbabel turn
    // into failures instead of skips.
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

std::string local(const QString &s)
{
    // Gives the path in the local file-name encoding. makeJob, libzip and the converter's messages
    // all use this form, so paths with spaces or non-ASCII characters compare byte for byte.
    return QFile::encodeName(s).toStdString();
}

// One epoch as an RMC and a GGA line sharing the time 08:30:SS.00. The second is zero-padded, so
// second 7 gives "083007.00". The default latitude can be overridden to move one point away from
// the others.
QByteArray fixLines(int second, const QByteArray &lat = "3110.0000")
{
    const QByteArray t = "0830" + QByteArray::number(second).rightJustified(2, '0') + ".00";
    return nmeaLine("GPRMC," + t + ",A," + lat + ",N,12130.0000,E,1.0,90.0,150324,,,A") +
           nmeaLine("GPGGA," + t + "," + lat + ",N,12130.0000,E,1,07,0.9,12.3,M,8.0,M,,");
}

// Every entry name of a KMZ in archive order, plus the bytes of its KML entry. Both stay empty
// when the archive cannot be opened, which the callers' checks then reject.
struct Archive {
    QStringList names;
    QByteArray kml;
};

// Opens the archive read-only with libzip and collects every entry name. It reads the single entry
// whose name equals kmlName in full, using the size reported by zip_stat_index.
Archive readArchive(const QString &path, const QString &kmlName)
{
    Archive a;
    int err = 0;
    zip_t *za = zip_open(local(path).c_str(), ZIP_RDONLY, &err);
    if (!za)
        return a;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(za, static_cast<zip_uint64_t>(i), 0));
        a.names << name;
        if (name == kmlName) {
            zip_stat_t st;
            zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
            zip_file_t *f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
            // The buffer is sized from the stat before the read, so kml ends up holding exactly
            // the entry's uncompressed length.
            a.kml.resize(static_cast<int>(st.size));
            zip_fread(f, a.kml.data(), st.size);
            zip_fclose(f);
        }
    }
    zip_close(za);
    return a;
}

// Feeds the XML to xmllint on standard input with --noout. It counts as well formed only when
// xmllint exits normally with code 0. Up to 500 characters of xmllint's error output go to *why
// for the failure message.
bool wellFormed(const QByteArray &xml, QString *why)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")});
    if (!p.waitForStarted()) {
        *why = QStringLiteral("xmllint did not start");
        return false;
    }
    p.write(xml);
    // Closing the channel gives xmllint its end of input. Without it, xmllint waits for more data
    // and the call only ends at the 60 s timeout.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    *why = QString::fromLocal8Bit(p.readAllStandardError()).left(500);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Time of day in milliseconds, and the position, of every point.
using Points = QMultiMap<qint64, QPair<double, double>>;

// Collects each placemark's time and position from our KML. The key is milliseconds of the day and
// the value is (lat, lon). For a cell reading 08:30:15.200 the key is ((8*60+30)*60+15)*1000+200 =
// 30615200. The digits after the point are added as they stand.
Points ourPoints(const QByteArray &kml)
{
    Points pts;
    // The lazy .*? with DotMatchesEverythingOption lets a match cross line ends yet stop at the
    // first Point after the cell, so each time pairs with its own coordinates. The pattern is
    // static so it compiles once for all logs.
    static const QRegularExpression re(
        QStringLiteral(
            "<TD width=1000>Tag\\d+,[-\\d]+,(\\d+):(\\d+):(\\d+)\\.(\\d+),.*?<Point>\\s*<coordinates>"
            "([-\\d.]+),([-\\d.]+),"),
        QRegularExpression::DotMatchesEverythingOption);
    auto it = re.globalMatch(QString::fromLatin1(kml));
    while (it.hasNext()) {
        const auto m = it.next();
        const qint64 ms = ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60 +
                           m.captured(3).toLongLong()) *
                              1000 +
                          m.captured(4).toLongLong();
        // KML writes lon,lat, so the captures are swapped to (lat, lon), the order babelPoints
        // stores.
        pts.insert(ms, {m.captured(6).toDouble(), m.captured(5).toDouble()});
    }
    return pts;
}

// GPSBabel reading GGA only, so that position and time come from the same sentence as ours; its merged
// RMC/GGA records can carry the time of the following sentence. The date is preset for logs without RMC.
Points babelPoints(const QString &log, bool *ran)
{
    Points pts;
    QProcess p;
    // -t asks for tracks and unicsv writes a CSV with a header row. "-F -" sends that CSV to
    // standard output, where it is read back below.
    p.start(QStringLiteral("gpsbabel"),
            {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("nmea,gprmc=0,date=20000101"),
             QStringLiteral("-f"), log, QStringLiteral("-o"), QStringLiteral("unicsv"), QStringLiteral("-F"),
             QStringLiteral("-")});
    *ran = p.waitForStarted() && p.waitForFinished(120000) && p.exitCode() == 0;
    // The output is parsed even when the run failed; *ran tells the caller whether to trust it.
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    if (lines.isEmpty())
        return pts;
    // Columns are found by their header names, so GPSBabel's column order does not matter. If
    // Latitude, Longitude or Time is missing, no points are returned.
    const QList<QByteArray> head = lines.first().trimmed().split(',');
    const int lat = head.indexOf("Latitude"), lon = head.indexOf("Longitude"), time = head.indexOf("Time");
    if (lat < 0 || lon < 0 || time < 0)
        return pts;
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].trimmed().split(',');
        // Rows too short to reach every needed column are skipped, such as the empty piece after
        // the final newline.
        if (f.size() <= qMax(time, qMax(lat, lon)))
            continue;
        // The time is hh:mm:ss with fractional seconds. For example, "08:30:15.2" gives whole
        // seconds 15 plus qRound(0.2*1000) = 200 ms, so the key is 30615200, matching ourPoints.
        const QList<QByteArray> t = f[time].split(':');
        if (t.size() != 3)
            continue;
        const double sec = t[2].toDouble();
        const qint64 ms =
            ((t[0].toLongLong() * 60 + t[1].toLongLong()) * 60 + static_cast<qint64>(sec)) * 1000 +
            qRound((sec - static_cast<qint64>(sec)) * 1000);
        pts.insert(ms, {f[lat].toDouble(), f[lon].toDouble()});
    }
    return pts;
}

// Sorts a copy of the expected names so they compare directly with entriesOf's name-sorted
// listing.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Hidden and system entries are included so that any stray temporary or leftover file makes the
// folder comparisons fail.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

// realLogs adds to the counters below on every data row, and agreementCoversManyPoints reads them
// afterwards. This relies on QtTest running the slots in declaration order.
class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void realLogs_data();
    void realLogs();
    void agreementCoversManyPoints();
    void archiveFailureKeepsKml();
    void archiveNotWritableKeepsKml();
    void userKmlNextToLogIsKept();
    void kmlOnly();
    void lastEpochIsPlotted();
    void logWithoutFix();
    void stopLeavesNothingBehind();
    void unreadableLog();
    void progressEvery201Pieces();
    void sentenceAfterLongBinaryLine();
    void snrStatScanChoosesAnchor_data();
    void snrStatScanChoosesAnchor();

private:
    QString writeLog(const QString &name, const QByteArray &content);
    ConvertResult convert(const QString &log, bool kmlOnly = false, const QString &icons = QString());

    // Parent of every test's log folder; it is removed together with the test object.
    QTemporaryDir m_tmp;
    // Folder used by the latest writeLog; tests look inside it after converting.
    QString m_folder;
    // Points matched against GPSBabel, summed over all real logs.
    int m_commonPoints = 0;
    // Real logs that had at least one matched point.
    int m_logsCompared = 0;
    // Set once GPSBabel has run for any log; while it is false, the coverage check skips.
    bool m_babelRan = false;
};

void TestConversion::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    // Every archive conversion packs icons from this folder, so a missing folder fails here once
    // instead of in each test.
    QVERIFY(QDir(QStringLiteral(VANTREL_ICONS_DIR)).exists(QStringLiteral("99.png")));
}

QString TestConversion::writeLog(const QString &name, const QByteArray &content)
{
    // The folder is "logs with spaces/<function> <data tag>", so every path holds spaces and each
    // test or data row gets its own folder. A test without data leaves a trailing space in the
    // name.
    m_folder = m_tmp.path() + QStringLiteral("/logs with spaces/") + QString(QTest::currentTestFunction()) +
               QLatin1Char(' ') + QString::fromLatin1(QTest::currentDataTag());
    QDir().mkpath(m_folder);
    const QString path = m_folder + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write the fixture log");
    return path;
}

ConvertResult TestConversion::convert(const QString &log, bool kmlOnly, const QString &icons)
{
    const ConvertJob job = makeJob(local(log), std::string(), kmlOnly,
                                   local(icons.isEmpty() ? QStringLiteral(VANTREL_ICONS_DIR) : icons));
    // No stop flag and no progress callback. An empty icons argument selects the built-in icon
    // folder.
    return runConversion(job, nullptr, nullptr);
}

void TestConversion::realLogs_data()
{
    QTest::addColumn<QString>("source");
    const QDir dir(sharedNmea());
    // One row per *.log file, sorted by name.
    const QStringList logs = dir.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    if (logs.isEmpty()) {
        if (inCi())
            QFAIL("the real logs are missing from " NIVARO_SHARED_DATA "/nmea");
        QSKIP("real logs not found in " NIVARO_SHARED_DATA "/nmea");
    }
    for (const QString &name : logs)
        QTest::newRow(name.toLatin1().constData()) << dir.filePath(name);
}

void TestConversion::realLogs()
{
    QFETCH(QString, source);
    QFile in(source);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QString name = QFileInfo(source).fileName();
    // The real log is copied into the spaced folder, so the output lands there and never beside
    // the shared data.
    const QString log = writeLog(name, in.readAll());
    const QString title = QFileInfo(source).completeBaseName();

    const ConvertResult res = convert(log);
    QVERIFY2(res.status == ConvertStatus::Ok, res.message.c_str());
    QCOMPARE(QString::fromStdString(res.output), m_folder + "/" + title + ".kmz");
    // bytesRead must equal the file size, which shows the whole log was consumed.
    QCOMPARE(res.bytesRead, static_cast<uint64_t>(in.size()));

    // Only the archive is left beside the log.
    QCOMPARE(entriesOf(m_folder), sorted({name, title + ".kmz"}));

    const Archive a = readArchive(m_folder + "/" + title + ".kmz", title + ".kml");
    QVERIFY(a.names.contains(title + ".kml"));
    QVERIFY(!a.kml.isEmpty());
    // Exactly 400 icon entries named ICONS/ followed by an optional 2_, 4_ or 5_ prefix and a
    // number.
    QCOMPARE(a.names.filter(QRegularExpression(QStringLiteral("^ICONS/(|2_|4_|5_)\\d+\\.png$"))).size(), 400);
    // Each distinct ICONS/ href in the KML must exist as an archive entry, so no placemark points
    // to a missing image.
    static const QRegularExpression href(QStringLiteral("<href>(ICONS/[^<]*)</href>"));
    auto it = href.globalMatch(QString::fromLatin1(a.kml));
    QSet<QString> referenced;
    while (it.hasNext())
        referenced.insert(it.next().captured(1));
    for (const QString &ref : referenced)
        QVERIFY2(a.names.contains(ref), qPrintable(ref));

    QString why;
    QVERIFY2(wellFormed(a.kml, &why), qPrintable(why));
    QVERIFY(a.kml.endsWith("\t</Folder>\r\n</kml>\r\n"));

    const Points ours = ourPoints(a.kml);
    // One described point per epoch the converter reported.
    QCOMPARE(ours.size(), res.epochs);
    bool ran = false;
    const Points theirs = babelPoints(log, &ran);
    if (!ran) {
        if (inCi())
            QFAIL("gpsbabel did not run");
        QSKIP("gpsbabel is not available");
    }
    m_babelRan = true;
    int common = 0;
    // A time present only on one side is skipped and not counted. A shared time counts as common
    // and must agree within 1e-6 degrees in both latitude and longitude.
    for (auto o = ours.cbegin(); o != ours.cend(); ++o) {
        if (!theirs.contains(o.key()))
            continue;
        ++common;
        bool agrees = false;
        // GPSBabel may give several points for one time, so any one of them may match.
        const auto range = theirs.equal_range(o.key());
        for (auto t = range.first; t != range.second; ++t) {
            if (qAbs(t.value().first - o.value().first) <= 1e-6 &&
                qAbs(t.value().second - o.value().second) <= 1e-6)
                agrees = true;
        }
        QVERIFY2(agrees, qPrintable(QStringLiteral("point at %1 ms: %2, %3")
                                        .arg(o.key())
                                        .arg(o.value().first, 0, 'f', 8)
                                        .arg(o.value().second, 0, 'f', 8)));
    }
    m_commonPoints += common;
    if (common > 0)
        ++m_logsCompared;
}

void TestConversion::agreementCoversManyPoints()
{
    // Skips when realLogs never reached GPSBabel, for example when the logs or gpsbabel are
    // absent.
    if (!m_babelRan)
        QSKIP("no comparison ran");
    // The comparison above is only worth something when it covers most of the logs.
    QVERIFY2(m_logsCompared >= 18, qPrintable(QString::number(m_logsCompared)));
    QVERIFY2(m_commonPoints >= 1000, qPrintable(QString::number(m_commonPoints)));
}

// The icons folder does not exist, so packing fails. The result is ArchiveFailed, the message
// names the kept KML, and that KML stays beside the log, well formed and holding both epochs.
void TestConversion::archiveFailureKeepsKml()
{
    const QString log = writeLog(QStringLiteral("run.log"), fixLines(1) + fixLines(2));
    const ConvertResult res = convert(log, false, m_tmp.path() + QStringLiteral("/no icons here"));
    QCOMPARE(res.status, ConvertStatus::ArchiveFailed);
    QVERIFY2(res.message.find("the KML is kept as '" + local(m_folder) + "/run.kml'") != std::string::npos,
             res.message.c_str());
    QCOMPARE(entriesOf(m_folder), sorted({QStringLiteral("run.kml"), QStringLiteral("run.log")}));
    QFile kml(m_folder + QStringLiteral("/run.kml"));
    QVERIFY(kml.open(QIODevice::ReadOnly));
    QString why;
    const QByteArray text = kml.readAll();
    QVERIFY2(wellFormed(text, &why), qPrintable(why));
    QCOMPARE(text.count("<name>Tag"), 2);
}

void TestConversion::archiveNotWritableKeepsKml()
{
    // The archive's name is taken by a folder: packing fails after the whole log was read.
    const QString log = writeLog(QStringLiteral("run.log"), fixLines(1) + fixLines(2));
    // A directory named like the archive blocks writing it. Afterwards it must still be a
    // directory.
    QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/run.kmz")));
    const ConvertResult res = convert(log);
    QCOMPARE(res.status, ConvertStatus::ArchiveFailed);
    QVERIFY2(res.message.find("; the KML is kept as '" + local(m_folder) + "/run.kml'") != std::string::npos,
             res.message.c_str());
    QCOMPARE(entriesOf(m_folder), sorted({"run.kml", "run.kmz", "run.log"}));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/run.kmz")).isDir());
    QFile kml(m_folder + QStringLiteral("/run.kml"));
    QVERIFY(kml.open(QIODevice::ReadOnly));
    QCOMPARE(kml.readAll().count("<name>Tag"), 2);
}

// A user's own run.kml beside the log must be neither overwritten nor deleted by a normal
// conversion, even though the KML packed in the archive carries that name.
void TestConversion::userKmlNextToLogIsKept()
{
    const QString log = writeLog(QStringLiteral("run.log"), fixLines(1));
    QFile mine(m_folder + QStringLiteral("/run.kml"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    const ConvertResult res = convert(log);
    QVERIFY2(res.status == ConvertStatus::Ok, res.message.c_str());
    QCOMPARE(entriesOf(m_folder), sorted({"run.kml", "run.kmz", "run.log"}));
    QVERIFY(mine.open(QIODevice::ReadOnly));
    QCOMPARE(mine.readAll(), QByteArray("mine"));
}

void TestConversion::kmlOnly()
{
    // KML-only mode with a .txt log: the output is named after the log, no archive appears, and
    // three fixLines calls give three epochs.
    const QString log = writeLog(QStringLiteral("run.txt"), fixLines(1) + fixLines(2) + fixLines(3));
    const ConvertResult res = convert(log, true);
    QVERIFY2(res.status == ConvertStatus::Ok, res.message.c_str());
    QCOMPARE(entriesOf(m_folder), sorted({"run.kml", "run.txt"}));
    QCOMPARE(res.epochs, 3);
}

void TestConversion::lastEpochIsPlotted()
{
    // The last epoch is still open when the log ends, and its GGA line has no line end.
    QByteArray text = fixLines(1) + fixLines(2) + fixLines(3, "3110.0100");
    // Drops the last two bytes, the final GGA line's end.
    text.chop(2);
    const QString log = writeLog(QStringLiteral("run.log"), text);
    QCOMPARE(convert(log, true).epochs, 3);
    QFile kml(m_folder + QStringLiteral("/run.kml"));
    QVERIFY(kml.open(QIODevice::ReadOnly));
    const QByteArray k = kml.readAll();
    QVERIFY(k.contains("<name>Tag3</name>"));
    // 3110.0100 is 31 + 10.01/60 = 31.16683333. The placemark uses 8 decimals and a 2-decimal
    // altitude, while the end marker below uses 6 and 1.
    QVERIFY(k.contains("<coordinates>121.50000000,31.16683333,12.30</coordinates>"));
    // The end marker sits on that last epoch.
    QVERIFY(k.contains(
        "<Point><coordinates>121.500000,31.166833,12.3</coordinates></Point></Placemark></Document>"
        "\t</Folder>\r\n</kml>\r\n"));
}

void TestConversion::logWithoutFix()
{
    // Only void fixes: RMC status V and GGA quality 0, with empty positions.
    const QString log = writeLog(
        QStringLiteral("nofix.log"),
        nmeaLine("GPRMC,083001.00,V,,,,,,,150324,,,N") + nmeaLine("GPGGA,083001.00,,,,,0,00,99.9,,,,,,") +
            nmeaLine("GPRMC,083002.00,V,,,,,,,150324,,,N") + nmeaLine("GPGGA,083002.00,,,,,0,00,99.9,,,,,,"));
    const ConvertResult res = convert(log, true);
    QCOMPARE(res.status, ConvertStatus::Ok);
    QCOMPARE(res.epochs, 0);
    QFile kml(m_folder + QStringLiteral("/nofix.kml"));
    QVERIFY(kml.open(QIODevice::ReadOnly));
    const QByteArray k = kml.readAll();
    // With no epoch, the End marker follows the last StyleMap directly and carries no Point, yet
    // the KML stays well formed.
    QVERIFY(k.contains("\t</StyleMap>\r\n<Document><name>End</name>"));
    QVERIFY(!k.contains("<Point>"));
    QString why;
    QVERIFY2(wellFormed(k, &why), qPrintable(why));
}

void TestConversion::stopLeavesNothingBehind()
{
    QByteArray text;
    for (int i = 0; i < 50; ++i)
        text += fixLines(i % 60);
    const QString log = writeLog(QStringLiteral("run.log"), text);
    // The flag is already set before the call, so the conversion must stop and leave only the log:
    // no KML, archive or temporary file.
    const std::atomic<bool> stop{true};
    const ConvertResult res =
        runConversion(makeJob(local(log), std::string(), false, VANTREL_ICONS_DIR), &stop, nullptr);
    QCOMPARE(res.status, ConvertStatus::Stopped);
    QCOMPARE(entriesOf(m_folder), sorted({"run.log"}));
}

void TestConversion::unreadableLog()
{
    const QString folder = m_tmp.path() + QStringLiteral("/missing");
    // A missing file puts the system error text into the message.
    ConvertResult res = convert(folder + QStringLiteral("/none.log"));
    QCOMPARE(res.status, ConvertStatus::LogUnreadable);
    QCOMPARE(QString::fromStdString(res.message),
             "cannot read log '" + folder + "/none.log': No such file or directory");
    // A folder given as the log is also reported as unreadable.
    res = convert(m_tmp.path());
    QCOMPARE(res.status, ConvertStatus::LogUnreadable);
}

// 1000 lines give four interim progress calls, one after each further 201 lines, then a final call
// with done set at the full size. Every call reports the whole file size as total.
void TestConversion::progressEvery201Pieces()
{
    QByteArray text;
    for (int i = 0; i < 500; ++i)
        text += fixLines(i % 60); // 1000 lines
    const QString log = writeLog(QStringLiteral("run.log"), text);
    QList<QPair<bool, quint64>> calls;
    const ConvertResult res = runConversion(makeJob(local(log), std::string(), false, VANTREL_ICONS_DIR),
                                            nullptr, [&](bool done, uint64_t bytes, uint64_t size) {
                                                QCOMPARE(size, static_cast<uint64_t>(text.size()));
                                                calls << qMakePair(done, quint64(bytes));
                                            });
    QCOMPARE(res.status, ConvertStatus::Ok);
    QCOMPARE(calls.size(), 5);
    auto afterLines = [&](int n) {
        int pos = 0;
        for (int k = 0; k < n; ++k)
            pos = text.indexOf('\n', pos) + 1;
        return quint64(pos);
    };
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!calls[i].first);
        QCOMPARE(calls[i].second, afterLines(201 * (i + 1)));
    }
    QVERIFY(calls[4].first);
    QCOMPARE(calls[4].second, quint64(text.size()));
}

void TestConversion::sentenceAfterLongBinaryLine()
{
    // Sentences that follow long runs of binary bytes on their line, as in raw port dumps.
    QByteArray text;
    for (int s = 1; s <= 3; ++s) {
        // Runs of 400, 500 and 600 bytes with stray '$' at offsets 17 and 230. The scanner meets
        // false sentence starts before the real one, which begins on the same line.
        QByteArray junk(300 + 100 * s, '\x01');
        junk[17] = '$';
        junk[230] = '$';
        text += junk + fixLines(s);
    }
    // A trailing 5000-byte line with no line end must add no epoch and cause no error.
    text += QByteArray(5000, 'x');
    const QString log = writeLog(QStringLiteral("run.log"), text);
    const ConvertResult res = convert(log, true);
    QCOMPARE(res.status, ConvertStatus::Ok);
    QCOMPARE(res.epochs, 3);
}

void TestConversion::snrStatScanChoosesAnchor_data()
{
    QTest::addColumn<int>("fillerLines");
    QTest::addColumn<QByteArray>("firstPoint");
    // Anchored on SNRSTAT, an epoch holds the SNRSTAT before its RMC; anchored on RMC, the one after it.
    QTest::newRow("SNRSTAT on the first line") << 0 << QByteArray("08:30:01.0,Sat:7,Qua:1,Mode:A,INS:1,");
    QTest::newRow("SNRSTAT on line 4000") << 3999 << QByteArray("08:30:01.0,Sat:7,Qua:1,Mode:A,INS:1,");
    QTest::newRow("SNRSTAT on line 4001") << 4000 << QByteArray("08:30:01.0,Sat:7,Qua:1,Mode:A,INS:2,");
}

void TestConversion::snrStatScanChoosesAnchor()
{
    QFETCH(int, fillerLines);
    QFETCH(QByteArray, firstPoint);
    QByteArray text;
    for (int i = 0; i < fillerLines; ++i)
        text += nmeaLine("GPZDA,083000.00,15,03,2024,00,00");
    // Each group's SNRSTAT carries the group number as its first field, so the INS value in Tag1
    // shows which SNRSTAT joined the first epoch.
    for (int s = 1; s <= 3; ++s)
        text += nmeaLine("SNRSTAT," + QByteArray::number(s) + ",0,0,0") + fixLines(s);
    const QString log = writeLog(QStringLiteral("run.log"), text);
    const ConvertResult res = convert(log, true);
    QVERIFY2(res.status == ConvertStatus::Ok, res.message.c_str());
    QCOMPARE(res.epochs, 3);
    QFile kml(m_folder + QStringLiteral("/run.kml"));
    QVERIFY(kml.open(QIODevice::ReadOnly));
    const QByteArray k = kml.readAll();
    QVERIFY2(k.contains("<TD width=1000>Tag1,240315," + firstPoint), k.left(3000).constData());
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
