/*
 * Feeds the simulated receiver's output, epoch by epoch, through the console's own TextRouter and
 * checks what the NMEA and debug decoders record in NmeaEpochHistory and DebugEpochHistory.
 * SimReceiver is driven by two calls: epoch(t) returns the messages for second t, and
 * receive(bytes, t) hands it command text and returns its answers. takeRestart, takeBaudChange and
 * takeNotes hand over what has built up since their last call. The console's TTFF globals
 * (ttffClock, ttffStart, ttffMs, runMode, replayEpochMarker) are shared with the code under test,
 * so init puts them into a known state and points the clock at fakeClock, and cleanup restores the
 * real clock.
 */
#include "DebugEpoch.h"
#include "ReceiverState.h"
#include "RtcmFrame.h"
#include "SimReceiver.h"
#include "SimText.h"
#include "TextRouter.h"

#include <QtTest>

#include <cmath>

namespace
{

// Milliseconds the console's TTFF clock reads while fakeClock is installed; at namespace scope it
// starts at zero until setClock runs.
qint64 fakeNow;
qint64 fakeClock()
{
    return fakeNow;
}
// Maps simulator seconds onto the fake clock one hour in, e.g. setClock(3.4) gives 3603400 ms, so
// every reading from t = 0 on is well clear of the -1 that init leaves in ttffStart.
void setClock(double t)
{
    fakeNow = 3600000 + std::lround(t * 1000);
}

// Short, distinct start-up times (hot 2 s, warm 5 s, cold 9 s) that resetCycle expects back, and a
// start at 10:00:00 UTC, which is why epoch 20 carries the GGA time 100020.000.
SimSettings settings(quint64 seed = 7)
{
    SimSettings s;
    s.seed = seed;
    s.ttffHot = 2;
    s.ttffWarm = 5;
    s.ttffCold = 9;
    s.start = QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
    return s;
}

// Concatenates an epoch's messages into one block, as a single serial read would bring them.
QByteArray joined(const QList<QByteArray> &messages)
{
    QByteArray all;
    for (const QByteArray &m : messages)
        all += m;
    return all;
}

// The text lines of an epoch (binary frames left out).
QList<QByteArray> textLines(const QList<QByteArray> &messages)
{
    // trimmed() drops the line ending, so comparisons and splits see only the sentence itself.
    QList<QByteArray> lines;
    for (const QByteArray &m : messages)
        if (m.startsWith('$'))
            lines += m.trimmed();
    return lines;
}

// Splits at commas and at the checksum star, so a sentence with n fields gives n + 2 parts
// (address, fields, checksum), e.g. "$X,a,b*hh" gives 4.
QStringList parts(const QByteArray &line)
{
    return QString::fromLatin1(line).split(QRegularExpression(QStringLiteral("[,*]")));
}

} // namespace

// The simulator's output run through the console's own translator and decoders.
class TestSimReceiver : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts live (runMode 1, the realtime row below), with RMC as the replay marker
    // and no TTFF start or result recorded, since these globals outlive each test.
    void init()
    {
        ttffClock = &fakeClock;
        runMode = 1;
        replayEpochMarker = QStringLiteral("RMC");
        ttffStart = -1;
        ttffMs = -1.0;
    }
    // Puts the real monotonic clock back so nothing after the test reads the frozen fake one.
    void cleanup() { ttffClock = &monotonicMs; }

    // Live, the console ends an epoch at GGA; replayed with the marker RMC, at RMC. Either way each
    // epoch holds every sentence type (live: from the second epoch on, RMC arriving after GGA).
    void epochsDecodeCompletely_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("realtime") << 1;
        QTest::newRow("replay, marker RMC") << 2;
    }
    void epochsDecodeCompletely()
    {
        QFETCH(int, mode);
        // The data row's mode becomes the console's run mode: 1 live, 2 replay.
        runMode = quint8(mode);
        // The default seed 7 makes every run of this test produce the same output.
        SimReceiver rx(settings());
        TextRouter router;
        QSignalSpy nmea(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived);
        QSignalSpy debug(&router, &TextRouter::debugEpochReceived);
        const int epochs = 5;
        for (int t = 0; t < epochs; ++t) {
            const QList<QByteArray> out = rx.epoch(t);
            // Every text line except $FSTAT must carry a valid checksum; $FSTAT lines are not
            // checked.
            for (const QByteArray &line : textLines(out))
                if (!line.startsWith("$FSTAT"))
                    QVERIFY2(SimText::hasValidChecksum(line), line.constData());
            // One readBlock per epoch must close exactly one NMEA epoch and one debug epoch, so
            // both spies grow by one on each pass.
            router.readBlock(joined(out));
            QCOMPARE(nmea.count(), t + 1);
            QCOMPARE(debug.count(), t + 1);

            const NmeaEpoch &e = NmeaEpochHistory.newest();
            QCOMPARE(int(e.gga.quality), 1);
            QVERIFY(e.gga.satellitesUsed >= 4);
            QVERIFY(e.gsa.pdop < 10 && e.gsa.hdop <= e.gsa.pdop);
            QVERIFY(e.vtg.speedKmh > 5 && e.vtg.speedKmh < 6);
            QCOMPARE(int(e.gll.status), 10);
            QVERIFY(e.gsv.satellitesInView > 0);
            if (mode == 2 || t > 0)
                QCOMPARE(int(e.rmc.status), 10);
            // Indexed by systemCode 1 to 4, slot 0 unused. A satellite counts as seen only with an
            // elevation of at most 90 degrees and a nonzero C/N0, and as having a second signal
            // when cn0Secondary is below 100.
            int used[5] = {}, seen[5] = {}, secondary = 0;
            for (const SatInfo &s : e.satellites) {
                QVERIFY2(s.systemCode >= 1 && s.systemCode <= 4, qPrintable(QString::number(s.systemCode)));
                if (s.usedInFix)
                    ++used[s.systemCode];
                if (s.elevationDeg <= 90 && s.cn0 > 0)
                    ++seen[s.systemCode];
                if (s.cn0Secondary < 100)
                    ++secondary;
            }
            // Each of the four systems needs at least one satellite used in the fix and at least
            // one seen.
            for (int sys = 1; sys <= 4; ++sys) {
                QVERIFY2(used[sys] > 0,
                         qPrintable(QStringLiteral("no used satellite of system %1").arg(sys)));
                QVERIFY(seen[sys] > 0);
            }
            QVERIFY(secondary > 0);

            // The debug epoch counter runs with the simulator's epochs: epoch 0 is debug epoch 1.
            const DebugEpoch &d = DebugEpochHistory.newest();
            QCOMPARE(d.pmendEpoch, t + 1);
            QCOMPARE(d.fifoOverflow, 0);
            QVERIFY(d.gpsFifo > 0 && d.bdsFifo > 0);
            int channels = 0;
            for (const ChannelStatus &c : d.channels) {
                // Entries with a negative channel are skipped and left out of the count that must
                // reach 16.
                if (c.channel < 0)
                    continue;
                ++channels;
                // The raw words carry a Doppler of a few kHz for every signal type.
                QVERIFY2(std::fabs(c.carrierOffset) < 5000,
                         qPrintable(QStringLiteral("channel %1 type %2 offset %3")
                                        .arg(c.channel)
                                        .arg(c.signalType)
                                        .arg(c.carrierOffset)));
                // value13 must lie strictly between 20 and 55 on every counted channel.
                QVERIFY(c.value13 > 20 && c.value13 < 55);
            }
            QVERIFY(channels >= 16);
            // Each debug epoch must hold exactly 32 pdata entries.
            QCOMPARE(d.pdataCount, 32);
        }
        // Nothing in normal output looks like a restart banner to the console.
        QVERIFY(ttffStart < 0);
    }

    // CFGNMEA h30 / h40: no system or signal ids; the console still finds every constellation,
    // from the PRN ranges, with GSA and GSV meeting on the same satellites.
    void olderNmeaVersion()
    {
        // The h30 setting is answered by exactly one "$OK" line and takes effect from the next
        // epoch on.
        SimReceiver rx(settings());
        QCOMPARE(rx.receive("$CFGNMEA,h30\r\n", 0.1), QList<QByteArray>{"$OK\r\n"});
        TextRouter router;
        QSignalSpy nmea(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived);
        QList<QByteArray> lines;
        for (int t = 1; t <= 3; ++t) {
            const QList<QByteArray> out = rx.epoch(t);
            lines += textLines(out);
            router.readBlock(joined(out));
        }
        QCOMPARE(nmea.count(), 3);
        // Older layout: GSA has one part fewer (19) than with a system id, RMC one fewer (14) than
        // the NMEA 4.1 row of receiverLogLayouts, and GSV carries no signal id, so 3 header fields
        // plus 4 per satellite give 4n + 5 parts and a remainder of 1.
        for (const QByteArray &line : lines) {
            if (line.startsWith("$GNGSA,"))
                QCOMPARE(parts(line).size(), 19);
            if (line.startsWith("$GNRMC,"))
                QCOMPARE(parts(line).size(), 14);
            // Bytes 3 to 6 follow a two-letter talker, so this matches the GSV lines of every
            // constellation.
            if (line.mid(3, 4) == "GSV,")
                QCOMPARE(parts(line).size() % 4, 1);
        }
        const NmeaEpoch &e = NmeaEpochHistory.newest();
        QCOMPARE(int(e.rmc.status), 10);
        // A system only counts when a satellite used in the fix (from GSA) also got a real
        // elevation (from GSV), which needs both to be matched to the same satellite by PRN alone.
        int complete[5] = {};
        for (const SatInfo &s : e.satellites)
            if (s.usedInFix && s.elevationDeg <= 90 && s.systemCode >= 1 && s.systemCode <= 4)
                ++complete[s.systemCode];
        for (int sys = 1; sys <= 4; ++sys)
            QVERIFY2(complete[sys] > 0, qPrintable(QString::number(sys)));
    }

    void receiverLogLayouts_data()
    {
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<int>("partCount"); // split at "," and "*", as the message tables do
        // Each count is the field count plus 2, for the address and the checksum.
        QTest::newRow("DHV") << QByteArray("$GNDHV,") << 13;
        QTest::newRow("NAVPOS") << QByteArray("$NAVPOS,") << 12;
        QTest::newRow("NAVVEL") << QByteArray("$NAVVEL,") << 9;
        QTest::newRow("NAVTIME") << QByteArray("$NAVTIME,") << 14;
        QTest::newRow("NAVACC") << QByteArray("$NAVACC,") << 7;
        QTest::newRow("MAPFB") << QByteArray("$MAPFB,") << 12;
        QTest::newRow("SNRSTAT") << QByteArray("$SNRSTAT,") << 6;
        QTest::newRow("GYOACC") << QByteArray("$GYOACC,") << 16;
        QTest::newRow("INSPVA") << QByteArray("$INSPVA,") << 15;
        QTest::newRow("ZDA") << QByteArray("$GNZDA,") << 8;
        QTest::newRow("GST") << QByteArray("$GNGST,") << 10;
        QTest::newRow("RMC (NMEA 4.1)") << QByteArray("$GNRMC,") << 15;
        QTest::newRow("GSA with system id") << QByteArray("$GNGSA,") << 20;
        QTest::newRow("GGA") << QByteArray("$GNGGA,") << 16;
        QTest::newRow("VTG") << QByteArray("$GNVTG,") << 11;
        QTest::newRow("GLL") << QByteArray("$GNGLL,") << 9;
    }
    void receiverLogLayouts()
    {
        QFETCH(QByteArray, prefix);
        QFETCH(int, partCount);
        SimReceiver rx(settings());
        // Turns on ZDA, GST and INSPVA (off by default, as outputFollowsConfiguration shows) and
        // saves, so the cold restart below, which loads the saved configuration, keeps them on.
        rx.receive("$CFGMSG,0,6,1\r\n$CFGMSG,0,7,1\r\n$CFGMSG,4,2,1\r\n$cfgsave\r\n", 0.0);
        // Fixed, unfixed (after a cold start) and fixed again.
        QList<QByteArray> lines = textLines(rx.epoch(0));
        // Cold restart at 0.5 s: with the 9 s cold time epoch 1 has no fix and epoch 40 has one
        // again.
        rx.receive("$reset,0,hff\r\n", 0.5);
        lines += textLines(rx.epoch(1));
        lines += textLines(rx.epoch(40));
        int found = 0;
        for (const QByteArray &line : lines) {
            if (!line.startsWith(prefix))
                continue;
            ++found;
            QCOMPARE(parts(line).size(), partCount);
            // SNRSTAT's four fields are held to small ranges: the first, second and fourth may be
            // -1, the third starts at 0.
            if (prefix == "$SNRSTAT,") {
                const QStringList p = parts(line);
                QVERIFY(p[1].toInt() >= -1 && p[1].toInt() <= 3);
                QVERIFY(p[2].toInt() >= -1 && p[2].toInt() <= 3);
                QVERIFY(p[3].toInt() >= 0 && p[3].toInt() <= 3);
                QVERIFY(p[4].toInt() >= -1 && p[4].toInt() <= 2);
            }
        }
        // Each layout must occur at least twice across the three epochs.
        QVERIFY(found >= 2);
    }

    void gsvSignals()
    {
        SimReceiver rx(settings());
        QSet<QString> seen;
        // Epoch 0 with default settings; only GSV lines, of any talker, are looked at.
        for (const QByteArray &line : textLines(rx.epoch(0))) {
            if (line.mid(3, 4) != "GSV,")
                continue;
            const QStringList p = parts(line);
            // With a signal id a GSV line has 4n + 6 parts, a remainder of 2 against 1 in the
            // older layout.
            QVERIFY(p.size() % 4 == 2); // signal id present
            // The key pairs the talker with the signal id, the last part before the checksum, e.g.
            // a GPS line ending ",1*hh" gives "GP:1".
            seen.insert(line.mid(1, 2) + ":" + p[p.size() - 2]);
        }
        // Two signals must be present for each of GPS, GLONASS, Galileo and BeiDou.
        for (const char *s : {"GP:1", "GP:8", "GL:1", "GL:3", "GA:7", "GA:2", "GB:1", "GB:5"})
            QVERIFY2(seen.contains(QLatin1String(s)), s);
    }

    // The restart cycle the TTFF meter relies on: "$OK", the banner, no fix for the start mode's
    // time, then a fix; the console's TTFF clock measures it.
    void resetCycle_data()
    {
        QTest::addColumn<QByteArray>("sentence");
        QTest::addColumn<double>("ttff");
        // Both spellings are accepted, in upper or lower case with the argument in hex after h:
        // hff and hFF give a cold start, h01 warm, 0 and h0 hot, each with its time from
        // settings().
        QTest::newRow("default cold") << QByteArray("$reset,0,hff\r\n") << 9.0;
        QTest::newRow("default warm") << QByteArray("$reset,0,h01\r\n") << 5.0;
        QTest::newRow("default hot") << QByteArray("$reset,0,0\r\n") << 2.0;
        QTest::newRow("page cold") << QByteArray("$RESET,0,hFF\r\n") << 9.0;
        QTest::newRow("page hot") << QByteArray("$RESET,0,h0\r\n") << 2.0;
    }
    void resetCycle()
    {
        QFETCH(QByteArray, sentence);
        QFETCH(double, ttff);
        SimReceiver rx(settings());
        TextRouter router;
        // Three fixed epochs with the clock following them, so the console has seen normal output
        // before the restart.
        for (int t = 0; t < 3; ++t) {
            setClock(t);
            router.readBlock(joined(rx.epoch(t)));
        }
        const double resetAt = 3.4;
        // takeRestart is a one-shot flag: false before, true once after the reset sentence, false
        // again on the next call.
        QVERIFY(!rx.takeRestart());
        const QList<QByteArray> answer = rx.receive(sentence, resetAt);
        QVERIFY(rx.takeRestart()); // the program drops the epoch output queued before it
        QVERIFY(!rx.takeRestart());
        QCOMPARE(answer.value(0), QByteArray("$OK\r\n"));
        const QByteArray banner = joined(answer.mid(1));
        QVERIFY(banner.contains("Copyright (c)"));
        QVERIFY(banner.contains("\r\nRV330"));
        // The clock stands at the reset time when the banner reaches the router, so ttffStart is
        // taken at 3.4 s.
        setClock(resetAt);
        router.readBlock(joined(answer));
        QVERIFY(ttffStart >= 0);

        int firstFix = -1;
        for (int t = 4; t < 16; ++t) {
            setClock(t);
            router.readBlock(joined(rx.epoch(t)));
            const NmeaEpoch &e = NmeaEpochHistory.newest();
            // A fix is due from 3.4 s + ttff on; epochs fall on whole seconds, so a cold start
            // (12.4 s) first fixes at t = 13, a warm one (8.4 s) at 9, a hot one (5.4 s) at 6.
            const bool expectFix = t >= resetAt + ttff;
            QCOMPARE(int(e.gga.quality), expectFix ? 1 : 0);
            // Live, RMC comes after the GGA that closes the epoch: the record holds the one before.
            if (t > 4)
                QCOMPARE(int(e.rmc.status), t - 1 >= resetAt + ttff ? 10 : 31); // A or V
            if (expectFix && firstFix < 0)
                firstFix = t;
            // The restart also restarts the debug epoch counter: epoch 4 becomes debug epoch 1.
            QCOMPARE(DebugEpochHistory.newest().pmendEpoch, t - 3);
        }
        // The console's TTFF runs from the banner to the first fixed epoch, e.g. cold (13 - 3.4) *
        // 1000 = 9600 ms, which lies in [9000, 10000).
        QCOMPARE(ttffMs, (firstFix - resetAt) * 1000.0);
        QVERIFY(ttffMs >= ttff * 1000 && ttffMs < (ttff + 1) * 1000);
    }

    // Assistance: valid ephemeris frames after a restart and before its fix bring the fix to
    // --ttff-assisted after their arrival; anything else changes nothing. Frame bytes never reach
    // the sentence handling, even when they hold a whole command.
    void assistance_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("afterReset");
        QTest::addColumn<double>("fixAt");
        QTest::addColumn<QString>("note");
        const QByteArray gps = rtcmMessage(1019, 61);
        QByteArray corrupt = gps;
        // Flipping the lowest bit of byte 20 makes the frame's CRC fail, so it counts as bad.
        corrupt[20] = char(corrupt[20] ^ 1);
        QByteArray command = rtcmMessage(1045, 62);
        // The 10 bytes of "$cfgsave\r\n" overwrite bytes 10 to 19 of a Galileo message; the 3
        // header bytes and 3 CRC bytes are then cut off and the payload framed again.
        command.replace(10, 10, "$cfgsave\r\n");
        command = rtcmFrame(command.mid(3, command.size() - 6)); // CRC made right again
        // fixAt is the reset at 10 s plus 2.5 s assisted (12.5) or plus the 15 s cold time (25);
        // without a restart fixTime gives -1.
        QTest::newRow("GPS ephemeris")
            << gps << true << 12.5
            << "assistance: 1 frames good (1 ephemeris), 0 bad, fix at 2.500 s after the restart";
        QTest::newRow("BDS draft and QZSS")
            << rtcmMessage(63, 40) + rtcmMessage(1044, 60) << true << 12.5
            << "assistance: 2 frames good (2 ephemeris), 0 bad, fix at 2.500 s after the restart";
        QTest::newRow("Galileo holding a command")
            << command << true << 12.5
            << "assistance: 1 frames good (1 ephemeris), 0 bad, fix at 2.500 s after the restart";
        QTest::newRow("corrupt")
            << corrupt << true << 25.0
            << "assistance: 0 frames good (0 ephemeris), 1 bad, fix at 15.000 s after the restart";
        QTest::newRow("not ephemeris")
            << rtcmMessage(1005, 19) << true << 25.0
            << "assistance: 1 frames good (0 ephemeris), 0 bad, fix at 15.000 s after the restart";
        QTest::newRow("no restart yet")
            << gps << false << -1.0
            << "assistance: 1 frames good (1 ephemeris), 0 bad, fix at 3599.000 s after the restart";
    }
    void assistance()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, afterReset);
        QFETCH(double, fixAt);
        QFETCH(QString, note);
        SimSettings s = settings();
        // A long cold time (15 s) against 2.5 s assisted keeps the two outcomes far apart.
        s.ttffCold = 15;
        s.ttffAssisted = 2.5;
        SimReceiver rx(s);
        if (afterReset) {
            // The cold reset at 10 s gives one $OK and one note, read here so that takeNotes below
            // holds only the assistance note.
            QCOMPARE(rx.receive("$reset,0,hff\r\n", 10.0).value(0), QByteArray("$OK\r\n"));
            QCOMPARE(rx.takeNotes(), QStringList{"restart (cold), no fix for 15.000 s"});
        }
        // Split across two reads.
        QList<QByteArray> answers = rx.receive(bytes.left(7), 10.0);
        answers += rx.receive(bytes.mid(7), 10.0);
        QVERIFY(answers.isEmpty());
        QCOMPARE(rx.fixTime(), fixAt);
        QCOMPARE(rx.takeNotes(), QStringList{note});
        // An assisted fix is due at 12.5 s, so epoch 13 is the first after it and must have the
        // fix.
        if (fixAt == 12.5) {
            rx.epoch(12.0);
            rx.epoch(13.0);
            QVERIFY(rx.hasFix(13.0));
        }
    }

    // --ttff-jitter spreads each restart's no-fix time, the same way for the same seed.
    void jitter()
    {
        // Twenty hot resets 100 s apart; each span is the fix time less its reset time. A note
        // that does not name the span to three decimals appends -1, which the range check below
        // rejects.
        auto run = [](quint64 seed) {
            SimSettings s = settings(seed);
            s.ttffHot = 10;
            s.ttffJitter = 4;
            SimReceiver rx(s);
            QList<double> spans;
            for (int i = 0; i < 20; ++i) {
                rx.receive("$reset,0,h0\r\n", 100.0 * i);
                spans << rx.fixTime() - 100.0 * i;
                // The line on stderr names the same span.
                if (rx.takeNotes() !=
                    QStringList{
                        QStringLiteral("restart (hot), no fix for %1 s").arg(spans.last(), 0, 'f', 3)})
                    spans << -1.0;
            }
            return spans;
        };
        // The same seed repeats every span and another seed changes them; each span stays within
        // 10 s plus or minus the 4 s jitter, and together they spread by more than 2 s.
        const QList<double> a = run(3);
        QCOMPARE(run(3), a);
        QVERIFY(run(4) != a);
        for (double v : a)
            QVERIFY(v >= 6.0 && v <= 14.0);
        QVERIFY(*std::max_element(a.begin(), a.end()) - *std::min_element(a.begin(), a.end()) > 2.0);
    }

    void coldStartForgetsSky()
    {
        SimReceiver rx(settings());
        // Right after a cold start the GPS L1 GSV set is a single line with 0 satellites in view.
        rx.receive("$reset,0,hff\r\n", 0.0);
        const QByteArray justAfter = joined(rx.epoch(0));
        QVERIFY(justAfter.contains("$GPGSV,1,1,00,1*")); // nothing tracked, no almanac
        // A warm start at 20 s keeps the satellite positions, so GSV is not empty, while GGA at
        // 10:00:20 still has quality 0 and 00 satellites within the 5 s warm time.
        rx.receive("$reset,0,h01\r\n", 20.0);
        const QByteArray warm = joined(rx.epoch(20));
        QVERIFY(!warm.contains("$GPGSV,1,1,00,")); // satellites known, not yet tracked
        QVERIFY(warm.contains("$GNGGA,100020.000,,,,,0,00,"));
    }

    // What the receiver outputs follows its message-output, port and system configuration.
    void outputFollowsConfiguration_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QList<QByteArray>>("absent");
        QTest::addColumn<QList<QByteArray>>("present");
        // Switching GSV off also leaves out ZDA, GST and INSPVA, which only the later rows turn
        // on.
        QTest::newRow("GSV off") << QByteArray("$CFGMSG,0,3,0")
                                 << QList<QByteArray>{"GSV,", "$GNZDA,", "$GNGST,", "$INSPVA,"}
                                 << QList<QByteArray>{"$GNGGA,", "$GNGSA,"};
        // An empty message id applies the setting to the whole class: class 0 off removes every
        // NMEA sentence but not the receiver logs.
        QTest::newRow("all NMEA off")
            << QByteArray("$CFGMSG,0,,0") << QList<QByteArray>{"$GNGGA,", "$GNRMC,", "$GNDHV,", "GSV,"}
            << QList<QByteArray>{"$NAVPOS,", "$FSTAT,"};
        QTest::newRow("GPS only") << QByteArray("$CFGSYS,h1")
                                  << QList<QByteArray>{"$GLGSV", "$GAGSV", "$GBGSV"}
                                  << QList<QByteArray>{"$GPGSV", "$GNGSA"};
        // With this port setting no 0xE5 byte and none of the receiver's own logs may appear,
        // while NMEA stays.
        QTest::newRow("NMEA protocol only")
            << QByteArray("$CFGPRT,1,h0,115200,1,2")
            << QList<QByteArray>{"\xE5", "$NAVPOS,", "$FSTAT,", "$SNRSTAT,"} << QList<QByteArray>{"$GNGGA,"};
        QTest::newRow("debug off") << QByteArray("$CFGMSG,255,0,0") << QList<QByteArray>{"\xE5", "$FSTAT,"}
                                   << QList<QByteArray>{"$NAVPOS,", "$GNGGA,"};
        QTest::newRow("navigation logs off")
            << QByteArray("$CFGMSG,1,,0") << QList<QByteArray>{"$NAVPOS,", "$NAVVEL,", "$NAVTIME,"}
            << QList<QByteArray>{"$NAVACC,"};
        // With the start at 10:00, epoch 1 gives ZDA the time 100001.000 on the start date.
        QTest::newRow("ZDA on") << QByteArray("$CFGMSG,0,6,1") << QList<QByteArray>{"$GNGST,"}
                                << QList<QByteArray>{"$GNZDA,100001.000,14,03,2026,00,00*"};
        QTest::newRow("GST on") << QByteArray("$CFGMSG,0,7,1") << QList<QByteArray>{"$GNZDA,"}
                                << QList<QByteArray>{"$GNGST,100001.000,"};
        QTest::newRow("INSPVA on") << QByteArray("$CFGMSG,4,2,1") << QList<QByteArray>{}
                                   << QList<QByteArray>{"$INSPVA,", ",INS_SOLUTION_GOOD*"};
        QTest::newRow("no map input") << QByteArray("$CFGINS,1,1,1,0") << QList<QByteArray>{"$MAPFB,"}
                                      << QList<QByteArray>{"$SNRSTAT,1,1,0,-1*", "$GYOACC,"};
    }
    void outputFollowsConfiguration()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QList<QByteArray>, absent);
        QFETCH(QList<QByteArray>, present);
        SimReceiver rx(settings());
        // Each setting is answered by exactly one $OK at 0.2 s, before epoch 1 is built.
        QCOMPARE(rx.receive(setting + "\r\n", 0.2), QList<QByteArray>{"$OK\r\n"});
        const QByteArray out = joined(rx.epoch(1));
        for (const QByteArray &a : absent)
            QVERIFY2(!out.contains(a), a.constData());
        for (const QByteArray &p : present)
            QVERIFY2(out.contains(p), p.constData());
    }

    // A restart loads the saved configuration: an unsaved change is gone, a saved one stays.
    void restartLoadsSavedConfiguration()
    {
        SimReceiver rx(settings());
        // GPS only but not saved: the hot reset loads the saved configuration, so BeiDou GSV is
        // back in epoch 1.
        rx.receive("$CFGSYS,h1\r\n", 0.1);
        rx.receive("$reset,0,0\r\n", 0.2);
        QVERIFY(joined(rx.epoch(1)).contains("$GBGSV"));
        // Saved with $cfgsave, GPS only survives the next reset.
        rx.receive("$CFGSYS,h1\r\n$cfgsave\r\n", 1.1);
        rx.receive("$reset,0,0\r\n", 1.2);
        QVERIFY(!joined(rx.epoch(2)).contains("$GBGSV"));
    }

    void baudChangeIsReported()
    {
        SimReceiver rx(settings());
        // takeBaudChange hands over a port 1 rate change once and 0 afterwards; a change on port 2
        // is not reported, and a reset without a save reports the return to 115200.
        rx.receive("$CFGPRT,1,h0,9600,1,11\r\n", 0.1);
        QCOMPARE(rx.takeBaudChange(), 9600);
        QCOMPARE(rx.takeBaudChange(), 0);
        rx.receive("$CFGPRT,2,h0,230400,1,11\r\n", 0.2); // the other port
        QCOMPARE(rx.takeBaudChange(), 0);
        rx.receive("$reset,0,0\r\n", 0.3); // unsaved: back to 115200
        QCOMPARE(rx.takeBaudChange(), 115200);
    }

    void seedGivesSameOutput()
    {
        // Two receivers with seed 3 give identical epochs; seed 4 differs in each of the first
        // three.
        SimReceiver a(settings(3)), b(settings(3)), c(settings(4));
        for (int t = 0; t < 3; ++t) {
            const QList<QByteArray> ea = a.epoch(t);
            QCOMPARE(ea, b.epoch(t));
            QVERIFY(ea != c.epoch(t));
        }
    }

    // Over ten minutes the antenna moves along its circle and the sky turns.
    void positionAndSkyChange()
    {
        SimReceiver rx(settings());
        TextRouter router;
        router.readBlock(joined(rx.epoch(0)));
        const NmeaEpoch first = NmeaEpochHistory.newest();
        router.readBlock(joined(rx.epoch(600)));
        const NmeaEpoch later = NmeaEpochHistory.newest();
        // Degrees become metres at about 111 km a degree; longitude is also scaled by the cosine
        // of 39.9 degrees.
        const double north = (later.gga.latitude - first.gga.latitude) * 111000.0;
        const double east =
            (later.gga.longitude - first.gga.longitude) * 111000.0 * std::cos(39.9 * M_PI / 180);
        const double moved = std::hypot(north, east);
        // After 600 s the antenna must be between 10 and 210 m from where it started, and its
        // course must differ by more than 5 degrees.
        QVERIFY2(moved > 10 && moved < 210, qPrintable(QString::number(moved)));
        QVERIFY(std::fabs(later.vtg.courseTrue - first.vtg.courseTrue) > 5);
        int changed = 0;
        // A satellite counts as changed when its later record has a negative prn or a different
        // azimuth or elevation; more than half must change.
        for (auto it = first.satellites.begin(); it != first.satellites.end(); ++it) {
            const SatInfo s = later.satellites.value(it.key());
            if (s.prn < 0 || s.azimuthDeg != it->azimuthDeg || s.elevationDeg != it->elevationDeg)
                ++changed;
        }
        QVERIFY(changed > first.satellites.size() / 2);
    }
};

QTEST_GUILESS_MAIN(TestSimReceiver)
#include "tst_sim_receiver.moc"
