#include "DebugFrameBuilder.h"
#include "NmeaText.h"
#include "ReceiverState.h"
#include "TextRouter.h"

#include <QSignalSpy>
#include <QtTest>

namespace
{

const QByteArray Rmc = nmeaLine("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A");
const QByteArray Vtg = nmeaLine("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A");
const QByteArray Gsa = nmeaLine("GPGSA,A,3,04,05,,09,12,,,,,,,,1.8,1.0,1.5");
const QByteArray Gsv = nmeaLine("GPGSV,1,1,01,04,45,123,38");

QByteArray gga(int second)
{
    return nmeaLine("GPGGA,1235" + QByteArray::number(second).rightJustified(2, '0') +
                    ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
}

// Records what the router announces, in order.
struct Trace {
    QStringList events;
    QVector<int> seconds; // GGA second of each NMEA epoch, read from the history as a view would

    explicit Trace(TextRouter &r)
    {
        QObject::connect(&r, &TextRouter::rawTextReceived, [this](const QByteArray &) { events << "raw"; });
        QObject::connect(&r.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, [this] {
            events << "nmea";
            seconds << NmeaEpochHistory[300].gga.second;
        });
        QObject::connect(&r, &TextRouter::debugEpochReceived, [this] { events << "debug"; });
        QObject::connect(&r, &TextRouter::textDispatched, [this](const QByteArray &) { events << "record"; });
    }
};

} // namespace

class TestTextRouter : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        runMode = 1;
        replayEpochMarker = QStringLiteral("RMC");
        clearEpochHistory();
        clearDebugEpochHistory();
    }

    void oneEpochOnePush()
    {
        TextRouter r;
        Trace t(r);
        r.readBlock(Rmc + Vtg + Gsa + Gsv + gga(19));
        r.flushTranslator();
        // The translator holds the last bytes back until the end of input.
        QCOMPARE(t.events, (QStringList{"raw", "record", "raw", "nmea", "record"}));
        const NmeaEpoch &e = NmeaEpochHistory[300];
        QCOMPARE(e.rmc.courseDeg, 84.4);
        QCOMPARE(e.vtg.speedKmh, 10.2);
        QCOMPARE(e.gsa.pdop, 1.8);
        QCOMPARE(e.satellites.value("1:4").cn0, 38.0);
        QVERIFY(e.satellites.value("1:4").usedInFix);
        QCOMPARE(e.gga.second, 19);
        QCOMPARE(NmeaEpochHistory[299].gga.second, -1);
        QVERIFY(r.nmeaDecoder.sentences.isEmpty());
    }

    // Every way of cutting the stream in two gives the same epochs, each decoded once.
    void splitAnywhere()
    {
        const QByteArray stream = Rmc + gga(1) + Vtg + gga(2);
        for (int cut = 0; cut <= stream.size(); ++cut) {
            clearEpochHistory();
            TextRouter r;
            Trace t(r);
            r.readBlock(stream.left(cut));
            r.readBlock(stream.mid(cut));
            r.flushTranslator();
            QCOMPARE(t.seconds, (QVector<int>{1, 2}));
            QVERIFY(r.pendingText().isEmpty());
        }
    }

    void refusedLinesChangeNothing()
    {
        TextRouter r;
        Trace t(r);
        r.readBlock("$OK\r\n$Fail\r\n$PCMD,1,2*00\r\nhello\r\n\r\n");
        r.flushTranslator();
        QVERIFY(!t.events.contains("nmea"));
        QVERIFY(!t.events.contains("debug"));
        for (CAsciiDecoder *d :
             {static_cast<CAsciiDecoder *>(&r.nmeaDecoder), static_cast<CAsciiDecoder *>(&r.debugDecoder)}) {
            QVERIFY(d->sentences.isEmpty());
            QVERIFY(!d->epochEndSeen);
            QVERIFY(!d->isEpochComplete());
        }
    }

    void historyKeepsTheNewest301()
    {
        TextRouter r;
        Trace t(r);
        QByteArray stream;
        for (int i = 0; i < 302; ++i)
            stream += gga(i % 60);
        r.readBlock(stream);
        r.flushTranslator();
        QCOMPARE(t.seconds.size(), 302);
        QCOMPARE(NmeaEpochHistory[300].gga.second, 301 % 60);
        QCOMPARE(NmeaEpochHistory[0].gga.second, 1);
    }

    // Without "\r\n" nothing reaches a decoder; line ends of "\n" alone do not split.
    void lineEnds()
    {
        TextRouter r;
        Trace t(r);
        QByteArray lf = gga(5);
        lf.replace("\r\n", "\n");
        r.readBlock(lf + lf);
        r.flushTranslator();
        QVERIFY(t.seconds.isEmpty());
        QCOMPARE(r.pendingText().size(), 2 * lf.size());
        // The "\r\n" that finally comes ends one long line: its type counts, its sentences do not.
        r.readBlock("\r\n");
        r.flushTranslator();
        QCOMPARE(t.seconds, QVector<int>{-1});
        // "\r" at the end of one block and "\n" at the start of the next make a line end.
        QByteArray cr = gga(6);
        cr.chop(1);
        r.readBlock(cr);
        r.flushTranslator();
        r.readBlock("\n");
        r.flushTranslator();
        QCOMPARE(t.seconds, (QVector<int>{-1, 6}));
    }

    // Logs read by the tools: a bare "\n" ends a line and goes on as "\r\n"; a "\r" that ends one
    // block still pairs with the "\n" that starts the next.
    void bareLineFeedsOfLogs()
    {
        TextRouter r;
        r.setBareLineFeeds(true);
        Trace t(r);
        QByteArray recorded;
        QObject::connect(&r, &TextRouter::textDispatched, [&](const QByteArray &b) { recorded += b; });
        QByteArray lf = gga(5);
        lf.replace("\r\n", "\n");
        QByteArray cr = gga(6);
        cr.chop(1);
        r.readBlock(lf + "\n" + cr);
        r.flushTranslator();
        r.readBlock("\n" + lf);
        r.flushTranslator();
        QCOMPARE(t.seconds, (QVector<int>{5, 6, 5}));
        QCOMPARE(recorded, gga(5) + "\r\n" + gga(6) + gga(5));
        QVERIFY(r.pendingText().isEmpty());
    }

    void lineBufferIsBounded()
    {
        TextRouter r;
        Trace t(r);
        const QByteArray junk(256 * 1024, 'x');
        for (int i = 0; i < 9; ++i)
            r.readBlock(junk);
        r.flushTranslator();
        QVERIFY(r.pendingText().size() <= TextRouter::LineBufferLimit);
        QVERIFY(r.pendingText().size() >= TextRouter::LineBufferKeep);
        // The garbage ends as one refused line; what follows decodes as usual.
        r.readBlock("\r\n" + gga(7));
        r.flushTranslator();
        QCOMPARE(t.seconds, QVector<int>{7});
    }

    // A NUL does not cost the text after it.
    void nulBytes()
    {
        TextRouter r;
        Trace t(r);
        QByteArray recorded;
        QObject::connect(&r, &TextRouter::textDispatched,
                         [&recorded](const QByteArray &b) { recorded += b; });
        const QByteArray stream = gga(1) + QByteArray(3, '\0') + gga(2) + QByteArray(1, '\0');
        r.readBlock(stream);
        r.flushTranslator();
        QCOMPARE(t.seconds, (QVector<int>{1, 2}));
        QCOMPARE(recorded, gga(1) + gga(2));
    }

    void invalidUtf8FailsTheChecksum()
    {
        TextRouter r;
        Trace t(r);
        QByteArray bad = nmeaLine("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,\xff");
        r.readBlock(bad);
        r.flushTranslator();
        QCOMPARE(t.seconds, QVector<int>{-1}); // the GGA ends the epoch, but is not stored
    }

    // The binary epoch-end frame becomes "$DGNSS" and "$PMEND"; the latter closes the debug epoch.
    void frameClosesDebugEpoch()
    {
        TextRouter r;
        Trace t(r);
        ChannelStatusFields ch;
        ch.channel = 9;
        ch.slotNumber = 2;
        ch.value10 = 2;
        ch.codeRaw = 4 * 65536;
        ch.carrierRaw = 65536;
        EpochEndFields end;
        end.a = 4321;
        end.b = 17;
        end.values = {1, -2};
        const QByteArray stream = Rmc + DebugFrameBuilder::channelStatus(ch) + gga(3).left(20) +
                                  DebugFrameBuilder::epochEnd(end) + gga(3).mid(20) + Rmc;
        // Byte by byte, as a slow port delivers it.
        for (char c : stream)
            r.readBlock(QByteArray(1, c));
        r.flushTranslator();
        QCOMPARE(t.seconds, QVector<int>{-1}); // the frame's lines split that GGA
        QVERIFY(t.events.contains("debug"));
        const DebugEpoch &e = DebugEpochHistory[300];
        QCOMPARE(e.pmendValue, 17);
        QCOMPARE(e.pmendEpoch, 4321);
        QCOMPARE(e.channels[8].channel, 9);
        QCOMPARE(e.channels[8].slotNumber, 2);
        QVERIFY(e.channels[8].carrierOffset != UnsetDouble);
        QCOMPARE(e.channels[0].channel, -1);
    }

    // A block far larger than one translation slice, full of frames that grow when translated.
    void largeBlocks()
    {
        TextRouter r;
        Trace t(r);
        QByteArray stream;
        EpochEndFields end;
        int frames = 0;
        while (stream.size() < 3 * 1024 * 1024) {
            end.a = quint32(frames++);
            stream += DebugFrameBuilder::epochEnd(end);
            if (frames % 8 == 0)
                stream += gga(frames % 60);
        }
        r.readBlock(stream);
        r.flushTranslator();
        QCOMPARE(t.events.count("debug"), frames);
        QCOMPARE(t.seconds.size(), frames / 8);
        QCOMPARE(DebugEpochHistory[300].pmendEpoch, frames - 1);
    }
};

QTEST_GUILESS_MAIN(TestTextRouter)
#include "tst_text_router.moc"
