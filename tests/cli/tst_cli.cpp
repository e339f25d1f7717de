/*
 * Drives the command-line tool as a separate process through runCli and checks its subcommands
 * decode, messages, translate, cep and index against real receiver logs or built byte streams.
 * Where the tool shares code with the library, the test also runs that code in-process
 * (TextRouter, the debug frame builder, the CEP scanner) and demands identical results, with
 * doubles compared bit for bit. jsonLines reads the output as one JSON object per line and aborts
 * the whole binary on a malformed line. initTestCase fails on CI when the shared logs are absent
 * and skips the class elsewhere.
 */
#include "CepCore.h"
#include "DebugFrameBuilder.h"
#include "ReceiverState.h"
#include "TextRouter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

struct Result {
    // runCli leaves -1 when the tool did not exit normally.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Result runCli(const QStringList &args, const QByteArray &input = QByteArray())
{
    QProcess p;
    p.start(QStringLiteral(NIVARO_CLI), args);
    if (!p.waitForStarted())
        qFatal("nivaro-cli did not start");
    // The input is written whole and the channel closed so the tool sees end of input; a command
    // reading standard input would otherwise wait until the timeout.
    p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(120000);
    Result r;
    // A crash yields -1 instead of the meaningless exitCode of an abnormal exit, so every
    // comparison with 0 or 2 fails on it.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString logPath(const char *name)
{
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + QLatin1String(name);
}

QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    // Empty pieces, including the one after the final newline, are skipped, so N
    // newline-terminated lines give N objects.
    for (const QByteArray &line : out.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            qFatal("not a JSON object: %s", line.left(200).constData());
        objects << doc.object();
    }
    return objects;
}

// A JSON value against a record value: null for unset, else the same double to the last bit.
bool sameDouble(const QJsonValue &v, double expected)
{
    if (expected == UnsetDouble)
        return v.isNull();
    // Exact equality is required, so a value printed with too few digits to round-trip the double
    // fails.
    return v.isDouble() && v.toDouble() == expected;
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Only one log is probed; the other logs named by the tests are expected in the same
        // directory.
        if (!QFile::exists(logPath("neo-m8n.log"))) {
            if (qgetenv("CI") == "true")
                QFAIL("real logs missing");
            QSKIP("real logs not found beside the checkout");
        }
    }

    // The JSON carries every record value of an in-process run of the same path, doubles exactly.
    void decodeMatchesTheRecords()
    {
        const char *name = "ublox-zed-f9p-nmea.log";
        const Result r = runCli({"decode", logPath(name)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.err.isEmpty());
        const QList<QJsonObject> lines = jsonLines(r.out);

        QFile f(logPath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        runMode = 1;
        QVector<NmeaEpoch> epochs;
        TextRouter router;
        // Each NMEAMessageReceived marks a closed epoch; the lambda appends a copy of the history
        // entry at index 300 at that moment, so the saved epoch is not affected by later changes
        // to the history.
        QObject::connect(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived,
                         [&epochs] { epochs << NmeaEpochHistory[300]; });
        router.readBlock(f.readAll());
        // Flushing passes on bytes the translator still holds; without it, an epoch completed only
        // by those bytes would be missing and the sizes could differ.
        router.flushTranslator();

        QCOMPARE(lines.size(), epochs.size());
        QVERIFY(lines.size() > 10);
        for (int i = 0; i < lines.size(); ++i) {
            const QJsonObject o = lines[i];
            const NmeaEpoch &e = epochs[i];
            // QJsonObject::keys() is sorted, so the list is alphabetical, and equality also proves
            // that no extra key is present.
            QCOMPARE(o.keys(), (QStringList{"gga", "gll", "gsa", "gsv", "index", "rmc", "satellites",
                                            "ttffMs", "type", "vtg"}));
            QCOMPARE(o["type"].toString(), QStringLiteral("nmea"));
            QCOMPARE(o["index"].toInt(), i);
            const QJsonObject gga = o["gga"].toObject();
            QVERIFY(sameDouble(gga["latitude"], e.gga.latitude));
            QVERIFY(sameDouble(gga["longitude"], e.gga.longitude));
            QVERIFY(sameDouble(gga["altitude"], e.gga.altitude));
            QCOMPARE(gga["satellitesUsed"].toInt(), e.gga.satellitesUsed);
            QCOMPARE(gga["quality"].toInt(), int(e.gga.quality));
            const QJsonObject rmc = o["rmc"].toObject();
            QVERIFY(sameDouble(rmc["latitude"], e.rmc.latitude));
            // The hemisphere is compared as a number, so the JSON carries it as a double and not
            // as a letter.
            QCOMPARE(rmc["latHemisphere"].toDouble(), e.rmc.latHemisphere);
            QVERIFY(sameDouble(o["gsa"].toObject()["pdop"], e.gsa.pdop));
            QVERIFY(rmc["magneticVariationDir"].isDouble() || rmc["magneticVariationDir"].isNull());
            const QJsonArray sats = o["satellites"].toArray();
            QCOMPARE(sats.size(), e.satellites.size());
            int k = 0;
            // The JSON array must follow the container's own iteration order; the key at each
            // position proves the pairing.
            for (auto it = e.satellites.constBegin(); it != e.satellites.constEnd(); ++it, ++k) {
                const QJsonObject s = sats[k].toObject();
                QCOMPARE(s.keys(), (QStringList{"azimuthDeg", "cn0", "cn0Secondary", "elevationDeg", "key",
                                                "prn", "systemCode", "usedInFix"}));
                QCOMPARE(s["key"].toString(), it.key());
                QVERIFY(sameDouble(s["cn0"], it->cn0));
                QVERIFY(sameDouble(s["cn0Secondary"], it->cn0Secondary));
                QCOMPARE(s["usedInFix"].toBool(), it->usedInFix);
                // A prn of -1 must come out as null; any other value must come out as the same
                // integer.
                QVERIFY(it->prn == -1 ? s["prn"].isNull() : s["prn"].toInt() == it->prn);
            }
        }
    }

    void unsetValuesAreNull()
    {
        // A GGA with every field empty still closes an epoch, because realtime closes at each GGA;
        // the RMC part of that epoch is never filled.
        const Result r = runCli({"decode", "-"}, "$GPGGA,,,,,,0,,,,,,,,*66\r\n");
        QCOMPARE(r.exitCode, 0);
        const QList<QJsonObject> lines = jsonLines(r.out);
        QCOMPARE(lines.size(), 1);
        const QJsonObject rmc = lines[0]["rmc"].toObject();
        QVERIFY(rmc["hour"].isNull());
        QVERIFY(rmc["latHemisphere"].isNull());
        QVERIFY(rmc["status"].isNull());
        QVERIFY(rmc["speedKnots"].isNull());
        const QJsonObject gga = lines[0]["gga"].toObject();
        QCOMPARE(gga["quality"].toInt(), 0);
        QCOMPARE(gga["satellitesUsed"].toInt(), 0);
        QVERIFY(gga["hour"].isNull()); // an empty time leaves the unset value
        QCOMPARE(lines[0]["ttffMs"].toDouble(), -1.0);
    }

    void standardInputAndFileAgree()
    {
        QFile f(logPath("neo-m8n.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const Result fromFile = runCli({"decode", logPath("neo-m8n.log")});
        // The same bytes fed through standard input with no input argument must give
        // byte-identical output.
        const Result fromStdin = runCli({"decode"}, f.readAll());
        QCOMPARE(fromFile.exitCode, 0);
        QCOMPARE(fromStdin.out, fromFile.out);
    }

    void replayMarker()
    {
        // Realtime closes at each GGA; replay with the RMC marker closes at each RMC instead.
        const QByteArray text =
            "$GPRMC,,V,,,,,,,,,,N*53\r\n$GPGGA,,,,,,0,,,,,,,,*66\r\n$GPRMC,,V,,,,,,,,,,N*53\r\n";
        QCOMPARE(jsonLines(runCli({"decode", "-"}, text).out).size(), 1);
        // RMC, GGA, RMC: with the RMC marker, each of the two RMCs closes an epoch.
        QCOMPARE(jsonLines(runCli({"decode", "--replay-marker", "RMC", "-"}, text).out).size(), 2);
        // Naming GGA explicitly gives the same single epoch as the default.
        QCOMPARE(jsonLines(runCli({"decode", "--replay-marker", "GGA", "-"}, text).out).size(), 1);
    }

    void debugEpochs()
    {
        ChannelStatusFields ch;
        ch.channel = 3;
        ch.value10 = 2;
        EpochEndFields end;
        end.a = 99;
        // A channel-status frame followed by an epoch-end frame makes one debug epoch; field a of
        // the epoch end appears as pmendEpoch.
        const QByteArray input = DebugFrameBuilder::channelStatus(ch) + DebugFrameBuilder::epochEnd(end);
        const Result r = runCli({"decode"}, input);
        QCOMPARE(r.exitCode, 0);
        const QList<QJsonObject> lines = jsonLines(r.out);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0]["type"].toString(), QStringLiteral("debug"));
        QCOMPARE(lines[0]["pmendEpoch"].toInt(), 99);
        QCOMPARE(lines[0]["fifoOverflow"].toInt(), 0);
        const QJsonArray channels = lines[0]["channels"].toArray();
        QCOMPARE(channels.size(), 1);
        QCOMPARE(channels[0].toObject()["channel"].toInt(), 3);
        // The channel object has exactly 18 keys even though only channel and value10 were set, so
        // every field is written.
        QCOMPARE(channels[0].toObject().size(), 18);
    }

    // Binary channel-status frames reach the DEBUG table through the translator; the sensor log
    // leaves its last GYOACC cycle and SNRSTAT state.
    void messages()
    {
        ChannelStatusFields ch;
        ch.channel = 5;
        ch.signalType = 34;
        ch.carrierRaw = 1 << 30;
        QFile f(logPath("unicore-um621.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The binary frames come after the text log, so the tables hold the log's last state plus
        // the one built channel.
        const QByteArray input =
            f.readAll() + DebugFrameBuilder::channelStatus(ch) + DebugFrameBuilder::epochEnd({});
        const Result r = runCli({"messages", "-"}, input);
        QCOMPARE(r.exitCode, 0);
        const QList<QJsonObject> tables = jsonLines(r.out);
        // One line per table, 15 in all; tables are addressed by position, so reordering them in
        // the tool breaks indices 3, 11, 12 and 13.
        QCOMPARE(tables.size(), 15);
        QCOMPARE(tables[3]["table"].toString(), QStringLiteral("GSVTable"));
        QVERIFY(tables[3]["inView"].toInt() > 0);
        // The fifth row of table 11 is the built channel's row: its cells give the channel number,
        // the signal name and the formatted carrier value that signalType and carrierRaw produce.
        const QJsonArray row = tables[11]["cells"].toArray()[4].toArray();
        QCOMPARE(row[0].toString(), QStringLiteral("5"));
        QCOMPARE(row[2].toString(), QStringLiteral("BD2B1"));
        QCOMPARE(row[3].toString(), QStringLiteral("1031250.000"));
        const QJsonArray snrstat = tables[12]["cells"].toArray();
        QCOMPARE(snrstat[2].toArray()[0].toString(), QStringLiteral("red"));
        QCOMPARE(snrstat[2].toArray()[1].toString(), QStringLiteral("Calibrating"));
        QCOMPARE(tables[13]["samples"].toObject()["gyroX"].toArray().size(), 20);
    }

    void messagesTrace()
    {
        const QByteArray gga = "$GPGGA,1,2,N,3,E,1,08,0.9,5,M,4,M,,,*00\r\n";
        const Result r = runCli({"messages", "--trace"}, gga + "$GPGSV,1,1,01,05,12,083,46*00\r\n" + gga);
        const QList<QJsonObject> lines = jsonLines(r.out);
        // --trace writes one line per input sentence before the usual 15 table lines.
        QCOMPARE(lines.size(), 3 + 15);
        QCOMPARE(lines[0]["table"].toString(), QStringLiteral("GGATable"));
        // The first GGA fills 12 cells of the empty GGA table; each change is a three-element
        // array.
        QCOMPARE(lines[0]["changed"].toArray().size(), 12);
        QCOMPARE(lines[0]["changed"].toArray()[1].toArray(), (QJsonArray{1, 0, "2"}));
        QCOMPARE(lines[1]["table"].toString(), QStringLiteral("GSVTable"));
        // The same line again changes nothing.
        QCOMPARE(lines[2]["changed"].toArray().size(), 0);
    }

    void translate()
    {
        EpochEndFields end;
        end.a = 5;
        end.b = 6;
        end.values = {-1};
        const QByteArray text = "$GPRMC,,V,,,,,,,,,,N*53\r\n";
        // "tail" has no line end, so the translator holds it until end of input.
        const Result r = runCli({"translate", "-"}, text + DebugFrameBuilder::epochEnd(end) + "tail");
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(text + "$DGNSS,-1,"), r.out);
        // PMEND lists b before a, giving 6 then 5, followed by three zeros.
        QVERIFY2(r.out.contains("$PMEND,6,5,0,0,0\r\n"), r.out);
        // What the translator held back at the end is passed on too.
        QVERIFY2(r.out.endsWith("\r\ntail"), r.out);

        QFile f(logPath("bt451.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A log with no binary frames passes through translate unchanged, byte for byte.
        QCOMPARE(runCli({"translate", logPath("bt451.log")}).out, f.readAll());
    }

    // The same core as the console's CEP window: the real log with binary bytes in front of its
    // sentences gives all its valid RMC fixes; a log without fixes gives nulls.
    void cep()
    {
        const Result r =
            runCli({"cep", logPath("ublox-zed-f9p_hpg1.11.log"), "--ref", "-45.8775917,170.5001260"});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o.value("fixes").toInt(), 655);
        QFile f(logPath("ublox-zed-f9p_hpg1.11.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The in-process scanner reads the same file with the same reference; the tool prints four
        // decimals, so the expected text is formatted the same way.
        CepScanner scanner(-45.8775917, 170.5001260, 0);
        QCOMPARE(cepReadAll(f, scanner, nullptr, {}), CepReadResult::Done);
        double cep50, cep95;
        scanner.cep(cep50, cep95);
        // The tail from the "cep50" key onward is compared exactly, which also fixes the key order
        // and the closing brace.
        QCOMPARE(r.out.mid(r.out.indexOf("\"cep50\"")).trimmed(),
                 QString::asprintf("\"cep50\":%.4f,\"cep95\":%.4f}", cep50, cep95).toLatin1());

        // A three-number reference is accepted; the single RMC counts under skipped.checksum, so
        // no fix remains and both CEP values are null.
        const Result none = runCli({"cep", "-", "--ref", "10,20,5"}, "$GNRMC,1,V,,,,,,,,,,N*00\r\n");
        QCOMPARE(none.exitCode, 0);
        QCOMPARE(none.out,
                 QByteArray("{\"fixes\":0,\"skipped\":{\"no_sentence\":0,\"checksum\":1,\"fields\":0,"
                            "\"status\":0,\"overlong\":0},\"cep50\":null,\"cep95\":null}\n"));
    }

    // Epochs as the replay splits them: ranges that tile the file from the first epoch's start,
    // one per GGA line here, and the bytes and records of one epoch.
    void index()
    {
        const QString path = logPath("quectelLC79D.log");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const Result r = runCli({"index", path});
        QCOMPARE(r.exitCode, 0);
        // The first line is the summary head; one line follows per epoch.
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        const QJsonObject head = QJsonDocument::fromJson(lines[0]).object();
        QCOMPARE(head.keys(), (QStringList{"bytes", "epochs", "marker", "markerIsGGA", "replayEpochMarker"}));
        QCOMPARE(head["marker"].toString(), QString("GGA"));
        QCOMPARE(head["bytes"].toInt(), bytes.size());
        const int epochs = head["epochs"].toInt();
        // Counting "GGA" in the raw bytes works because this log has exactly one GGA per epoch.
        QCOMPARE(epochs, bytes.count("GGA"));
        QCOMPARE(lines.size(), epochs + 1);
        int start = 0;
        for (int k = 1; k <= epochs; ++k) {
            const QJsonObject o = QJsonDocument::fromJson(lines[k]).object();
            QCOMPARE(o["epoch"].toInt(), k);
            // Each epoch starts where the previous one ended, beginning at 0, so the ranges leave
            // no gap.
            QCOMPARE(o["start"].toInt(), start);
            start = o["end"].toInt();
            // end is exclusive: the byte before it is the newline that closes the epoch's last
            // line.
            QCOMPARE(bytes.at(start - 1), '\n');
            QCOMPARE(bytes.mid(o["start"].toInt(), start - o["start"].toInt()).count("GGA"), 1);
        }
        // --summary prints only the head, identical to the full run's first line.
        QCOMPARE(runCli({"index", "--summary", path}).out, lines[0] + '\n');

        const QJsonObject last = QJsonDocument::fromJson(lines[epochs]).object();
        const Result text = runCli({"index", "--epoch", QString::number(epochs), path});
        QCOMPARE(text.out, bytes.mid(last["start"].toInt(), last["end"].toInt() - last["start"].toInt()));
        const Result decoded = runCli({"index", "--epoch", QString::number(epochs), "--decode", path});
        QCOMPARE(decoded.exitCode, 0);
        const QList<QByteArray> records = decoded.out.trimmed().split('\n');
        // The decoded epoch gives two records; the first is the NMEA record, whose index equals
        // the epoch number.
        QCOMPARE(records.size(), 2);
        const QJsonObject nmea = QJsonDocument::fromJson(records[0]).object();
        QCOMPARE(nmea["type"].toString(), QString("nmea"));
        QCOMPARE(nmea["index"].toInt(), epochs);
        QVERIFY(nmea["gga"].toObject()["latitude"].isDouble());
        // Epoch numbers run from 1 to the count; one past the last is a usage error, exit code 2.
        QCOMPARE(runCli({"index", "--epoch", QString::number(epochs + 1), path}).exitCode, 2);

        QTemporaryDir dir;
        QFile plain(dir.filePath("plain.log"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("no sentences\n");
        plain.close();
        const Result none = runCli({"index", plain.fileName()});
        // A file with no marker sentence exits with 3, apart from the usage errors' 2.
        QCOMPARE(none.exitCode, 3);
        QVERIFY(none.err.contains("The loaded file does not have a specified flag,can not replay!"));
    }

    // A log saved with bare LF line ends reads as the same log with CR LF: the same epochs, the same
    // tables, the same split into replay epochs.
    void bareLineFeeds_data()
    {
        QTest::addColumn<QStringList>("args"); // the log follows
        QTest::newRow("decode") << QStringList{"decode"};
        QTest::newRow("decode as a replay") << QStringList{"decode", "--replay-marker", "RMC"};
        QTest::newRow("messages") << QStringList{"messages", "--trace"};
        QTest::newRow("index") << QStringList{"index", "--summary"};
        // Epoch 7 must exist in this log for this row to exit 0.
        QTest::newRow("index, an epoch decoded") << QStringList{"index", "--epoch", "7", "--decode"};
    }

    void bareLineFeeds()
    {
        QFETCH(QStringList, args);
        const QString crlfPath = logPath("quectelLC79D.log");
        QFile f(crlfPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        // Every newline in this log is part of a CR LF, so the replace below yields a pure LF log
        // of the same lines.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));
        QTemporaryDir dir;
        QFile lf(dir.filePath("lf.log"));
        QVERIFY(lf.open(QIODevice::WriteOnly));
        lf.write(bytes.replace("\r\n", "\n"));
        lf.close();

        const Result crlf = runCli(args + QStringList{crlfPath});
        const Result bare = runCli(args + QStringList{lf.fileName()});
        QCOMPARE(crlf.exitCode, 0);
        QCOMPARE(bare.exitCode, 0);
        // Guards against both runs agreeing on empty output: decode must give at least 30 lines,
        // the other commands at least one.
        QVERIFY(crlf.out.count('\n') >= (args[0] == "decode" ? 30 : 1));
        if (args.contains("--summary")) {
            // Only the file size differs.
            QJsonObject a = QJsonDocument::fromJson(crlf.out).object();
            QJsonObject b = QJsonDocument::fromJson(bare.out).object();
            // Dropping the CRs shrinks the file; every other summary field must stay equal.
            QVERIFY(a["bytes"].toInt() > b["bytes"].toInt());
            a.remove("bytes");
            b.remove("bytes");
            QCOMPARE(b, a);
        } else {
            QCOMPARE(bare.out, crlf.out);
        }
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("missing file") << QStringList{"decode", "/nonexistent/nivaro.log"};
        QTest::newRow("missing file, translate") << QStringList{"translate", "/nonexistent/nivaro.log"};
        QTest::newRow("directory") << QStringList{"decode", QDir::tempPath()};
        QTest::newRow("bad marker") << QStringList{"decode", "--replay-marker", "VTG", "-"};
        QTest::newRow("marker without value") << QStringList{"decode", "--replay-marker"};
        QTest::newRow("unknown command") << QStringList{"encode", "-"};
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("two inputs") << QStringList{"decode", "a", "b"};
        QTest::newRow("cep without reference") << QStringList{"cep", "-"};
        QTest::newRow("cep, missing file") << QStringList{"cep", "/nonexistent/nivaro.log", "--ref", "1,2"};
        QTest::newRow("cep, reference abc") << QStringList{"cep", "-", "--ref", "abc,170"};
        QTest::newRow("cep, latitude 91") << QStringList{"cep", "-", "--ref", "91,0"};
        QTest::newRow("cep, one coordinate") << QStringList{"cep", "-", "--ref", "45"};
        // --trace is accepted only by messages.
        QTest::newRow("trace belongs to messages") << QStringList{"decode", "--trace"};
        QTest::newRow("missing file, messages") << QStringList{"messages", "/nonexistent/nivaro.log"};
        QTest::newRow("index, missing file") << QStringList{"index", "/nonexistent/nivaro.log"};
        QTest::newRow("index, no log") << QStringList{"index", "--summary"};
        // Epoch numbers start at 1, so 0 is rejected.
        QTest::newRow("index, epoch 0") << QStringList{"index", "--epoch", "0", "x.log"};
        QTest::newRow("index, decode without epoch") << QStringList{"index", "--decode", "x.log"};
    }
    void badInput()
    {
        QFETCH(QStringList, args);
        const Result r = runCli(args);
        // Every bad input exits with 2 and writes nothing to standard output, so no partial JSON
        // precedes the error.
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
        // Every bad reference gives the same message; the missing-file row, whose reference 1,2 is
        // valid, is excluded.
        if (args.contains("--ref") && !args.contains("1,2"))
            QVERIFY(r.err.contains("The ref is invalid! please input valid ref coordinates"));
        // Two-argument rows with an absolute path are missing-file or directory cases: the error
        // is a single line that names the path.
        if (args.size() == 2 && args[1].startsWith('/')) {
            QCOMPARE(r.err.count('\n'), 1); // one line
            QVERIFY(r.err.contains(args[1].toUtf8()));
        }
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
