/*
 * Drives CNemaDecoder with NMEA, SNRSTAT and INSPVA lines and checks sentence identification,
 * checksum acceptance, how epochs open and are judged, and the fields each sentence leaves in the
 * current epoch. The return value of feedLine steers the flow. 0 means the line was rejected, 1
 * means it was merged into the epoch, and 2 means it opens a new epoch. After a 2 the caller
 * judges the epoch, clears it only if it is accepted, and feeds the same line again. Each test
 * builds its own decoder, since the start kind and the epoch contents persist between calls.
 */
#include "NmeaText.h"
#include "nemadecoder.h"

#include <QtTest>

using namespace vantrel;

namespace
{

// Passes the raw bytes with their length taken from the QByteArray and returns feedLine's 0, 1 or
// 2.
int feed(CNemaDecoder &d, const QByteArray &line)
{
    return d.feedLine(line.constData(), static_cast<size_t>(line.size()));
}

// Feeds lines as the converter does and returns the time (hhmmss) of every accepted epoch.
QList<int> acceptedTimes(CNemaDecoder &d, const QList<QByteArray> &lines)
{
    QList<int> times;
    for (const QByteArray &l : lines) {
        // A 2 means this line opens a new epoch and has not been merged yet, so the finished epoch
        // is judged before the line is fed again.
        if (feed(d, l) == 2) {
            if (d.epochIsValid(d.epoch())) {
                const NemaEpoch &e = d.epoch();
                const RmcBlock &r = e.rmc;
                // The RMC time wins when an RMC was seen, otherwise the GGA time is used; 12:00:02
                // gives 12*10000 + 0*100 + 2 = 120002.
                times << (e.seen[KindRMC] ? r.hour * 10000 + r.minute * 100 + r.second
                                          : e.gga.hour * 10000 + e.gga.minute * 100 + e.gga.second);
                // Only an accepted epoch is cleared; a rejected one keeps its data, which then
                // mixes into the next epoch.
                d.epoch().clear();
            }
            // The opening line is fed a second time so that it lands in the fresh or carried-over
            // epoch.
            feed(d, l);
        }
    }
    return times;
}

// Builds a full RMC for one fixed position; status A by default, while V makes it invalid in the
// judging tests.
QByteArray rmc(const QByteArray &time, const QByteArray &status = "A")
{
    return nmeaLine("GPRMC," + time + "," + status + ",3854.5087,N,07726.4523,W,1.0,90.0,241011,,,A");
}

// Uses the same position as rmc(), so the two agree unless a test changes one of them; quality 0
// makes a lone GGA invalid.
QByteArray gga(const QByteArray &time, const QByteArray &quality = "1")
{
    return nmeaLine("GPGGA," + time + ",3854.5087,N,07726.4523,W," + quality + ",08,1.2,268.8,M,-33.9,M,,");
}

} // namespace

class TestNemaDecoder : public QObject
{
    Q_OBJECT

private slots:
    void identify_data();
    void identify();
    void checksum_data();
    void checksum();
    void startSwitchesBetweenRmcAndGga();
    void judging_data();
    void judging();
    void rejectedEpochCarriesIntoNext();
    void snrStatAnchorsEpochs();
    void rmcFields();
    void shortSentenceReadsEmptyFields();
    void ggaFields();
    void gsvTalkerNumbers_data();
    void gsvTalkerNumbers();
    void gsvSignalIdIsNoSatellite();
    void gsaSystems_data();
    void gsaSystems();
    void inspvaAndSnrStat();
    void malformedNumbersStayBounded();
};

void TestNemaDecoder::identify_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("kind");
    QTest::newRow("rmc") << QByteArray("$GPRMC,1") << int(KindRMC);
    // The talker prefix does not matter: GP, GN, BD and GL all map to the sentence's kind.
    QTest::newRow("vtg") << QByteArray("$GNVTG,") << int(KindVTG);
    QTest::newRow("gga") << QByteArray("$GNGGA,") << int(KindGGA);
    QTest::newRow("gsa") << QByteArray("$BDGSA,") << int(KindGSA);
    QTest::newRow("gsv") << QByteArray("$GLGSV,") << int(KindGSV);
    QTest::newRow("gll") << QByteArray("$GPGLL,") << int(KindGLL);
    QTest::newRow("snrstat") << QByteArray("$SNRSTAT,1") << int(KindSNRSTAT);
    // Only characters 1 to 6 are tested, so a log name with a further letter still counts.
    QTest::newRow("inspva with suffix") << QByteArray("#INSPVAA,COM1") << int(KindINSPVA);
    // Four letters after '$' are too few to name a sentence.
    QTest::newRow("short") << QByteArray("$GPRM") << int(KindNone);
    // A well-formed sentence that the decoder does not handle gives KindNone.
    QTest::newRow("other") << QByteArray("$GPZDA,") << int(KindNone);
}

void TestNemaDecoder::identify()
{
    QFETCH(QByteArray, line);
    QFETCH(int, kind);
    QCOMPARE(CNemaDecoder::identify(line.constData(), static_cast<size_t>(line.size())), kind);
}

void TestNemaDecoder::checksum_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("result");
    const QByteArray good = gga("120000.00");
    QByteArray bad = good;
    // The character before '*' is the comma of the final empty field, so turning it into '9'
    // changes the XOR sum while the stated checksum stays the same.
    bad[bad.indexOf('*') - 1] = '9';
    // Keeps the line ending but drops the '*' and its two hex digits.
    QByteArray noStar = good.left(good.indexOf('*')) + "\r\n";
    QTest::newRow("good") << good << 1;
    QByteArray lower = good;
    const int star = lower.indexOf('*');
    // Lower-cases just the two hex digits after '*'.
    lower.replace(star + 1, 2, lower.mid(star + 1, 2).toLower());
    QTest::newRow("lower-case hex") << lower << 1;
    QTest::newRow("wrong") << bad << 0;
    QTest::newRow("no star") << noStar << 0;
    QTest::newRow("no hex digits") << QByteArray(good.left(good.indexOf('*') + 1) + "\r\n") << 0;
    // INSPVA logs carry a CRC-32, not the XOR sum, and are taken as they are.
    QTest::newRow("inspva crc") << QByteArray("#INSPVAA,COM1,0,0;2000,100.0,31.1,121.2,10.0,0,0,0,0,0,0,"
                                              "INS_SOLUTION_GOOD*d2f5a1c3\r\n")
                                << 1;
    // Stray bytes replace the leading character before '$', and the line is still accepted.
    QTest::newRow("after binary bytes") << QByteArray("\x01\x02\xb5$" + good.mid(1)) << 1;
    // A second '$' in front is accepted too.
    QTest::newRow("doubled dollar") << QByteArray("$" + good) << 1;
}

void TestNemaDecoder::checksum()
{
    QFETCH(QByteArray, line);
    QFETCH(int, result);
    // A fresh decoder per row, so earlier rows cannot influence the result.
    CNemaDecoder d;
    QCOMPARE(feed(d, line), result);
}

void TestNemaDecoder::startSwitchesBetweenRmcAndGga()
{
    // The log starts with the RMC of a second whose GGA came before it.
    CNemaDecoder d;
    // RMC 12:00:00 comes first, then a GGA, a GSA and an RMC for each of seconds 1 to 5.
    QList<QByteArray> lines;
    lines << rmc("120000.00");
    for (int s = 1; s <= 5; ++s) {
        const QByteArray t = QByteArray("12000") + QByteArray::number(s) + ".00";
        lines << gga(t) << nmeaLine("GPGSA,A,3,01,02,03,,,,,,,,,,2.0,1.0,1.5") << rmc(t);
    }
    // This GGA opens one more epoch, so the 12:00:05 epoch gets judged.
    lines << gga("120006.00");
    const QList<int> times = acceptedTimes(d, lines);
    // By the end, epochs are anchored on GGA rather than RMC.
    QCOMPARE(d.startKind(), int(KindGGA));
    // The first pair is rejected, then one epoch per second from the GGA after the switch.
    QCOMPARE(times, (QList<int>{120002, 120003, 120004, 120005}));
}

void TestNemaDecoder::judging_data()
{
    QTest::addColumn<QList<QByteArray>>("epoch");
    QTest::addColumn<bool>("valid");
    // Every row's lines share one time, so each feed returns 1 and the rows differ only in what
    // the judge sees.
    QTest::newRow("rmc and gga agree") << QList<QByteArray>{rmc("120000"), gga("120000")} << true;
    QTest::newRow("rmc status V alone") << QList<QByteArray>{rmc("120000", "V")} << false;
    QTest::newRow("rmc alone") << QList<QByteArray>{rmc("120000")} << true;
    QTest::newRow("gga quality 0 alone") << QList<QByteArray>{gga("120000", "0")} << false;
    QTest::newRow("gga alone") << QList<QByteArray>{gga("120000")} << true;
    QTest::newRow("rmc V with gga") << QList<QByteArray>{rmc("120000", "V"), gga("120000")} << false;
    // The GGA latitude is 0.1 minute (about 185 m) north of the RMC's, and this row expects the
    // epoch to be judged invalid.
    QTest::newRow("positions apart")
        << QList<QByteArray>{rmc("120000"),
                             nmeaLine("GPGGA,120000,3854.6087,N,07726.4523,W,1,08,1.2,268.8,M,-33.9,M,,")}
        << false;
    // A GSA alone carries no position.
    QTest::newRow("neither") << QList<QByteArray>{nmeaLine("GPGSA,A,3,01,,,,,,,,,,,,2.0,1.0,1.5")} << false;
}

void TestNemaDecoder::judging()
{
    QFETCH(QList<QByteArray>, epoch);
    QFETCH(bool, valid);
    CNemaDecoder d;
    // No line may open a new epoch here, because the epoch is judged only once, at the end.
    for (const QByteArray &l : epoch)
        QCOMPARE(feed(d, l), 1);
    QCOMPARE(d.epochIsValid(d.epoch()), valid);
}

void TestNemaDecoder::rejectedEpochCarriesIntoNext()
{
    CNemaDecoder d;
    QCOMPARE(feed(d, rmc("120000", "V")), 1);
    QCOMPARE(feed(d, nmeaLine("GPGSA,A,3,05,07,,,,,,,,,,,2.5,1.4,2.0")), 1);
    // The new time opens an epoch; the V epoch is judged invalid and, unlike in acceptedTimes, it
    // is not cleared.
    QCOMPARE(feed(d, rmc("120001")), 2);
    QVERIFY(!d.epochIsValid(d.epoch()));
    // Fed again, the RMC merges and overwrites the old RMC fields, while the GSA from the rejected
    // epoch stays.
    QCOMPARE(feed(d, rmc("120001")), 1);
    // The next epoch has the rejected one's GSA, overwritten only by its own sentences.
    const NemaEpoch &e = d.epoch();
    QVERIFY(e.seen[KindGSA]);
    QVERIFY(e.gsa.used[5] && e.gsa.used[7]);
    QCOMPARE(e.gsa.hdop, 1.4);
    QCOMPARE(e.rmc.status, int(LetterA));
    QCOMPARE(e.rmc.second, 1);
}

void TestNemaDecoder::snrStatAnchorsEpochs()
{
    CNemaDecoder d;
    // With SNRSTAT expected, an RMC does not become the start kind; the first SNRSTAT does.
    d.setHasSnrStat(true);
    QCOMPARE(feed(d, rmc("120000")), 1);
    QCOMPARE(d.startKind(), int(KindNone));
    QCOMPARE(feed(d, nmeaLine("SNRSTAT,1,1,0,0")), 1);
    QCOMPARE(d.startKind(), int(KindSNRSTAT));
    // An RMC with a new time only merges, because epochs now open on SNRSTAT.
    QCOMPARE(feed(d, rmc("120001")), 1);
    // The next SNRSTAT opens the next epoch.
    QCOMPARE(feed(d, nmeaLine("SNRSTAT,4,1,0,0")), 2);
}

void TestNemaDecoder::rmcFields()
{
    CNemaDecoder d;
    // Time 071551.250 splits into 7, 15, 51 and 250 ms; 4739.71754 S is 47 degrees plus 39.71754
    // minutes, negated for south.
    QCOMPARE(feed(d, nmeaLine("GNRMC,071551.250,A,4739.71754,S,12219.58177,W,10.00,,060826,4.5,E,D,V")), 1);
    const RmcBlock &r = d.epoch().rmc;
    QCOMPARE(r.hour, 7);
    QCOMPARE(r.minute, 15);
    QCOMPARE(r.second, 51);
    QCOMPARE(r.millisecond, 250);
    QCOMPARE(r.status, int(LetterA));
    QVERIFY(qAbs(r.latitude - -(47 + 39.71754 / 60)) < 1e-12);
    QVERIFY(qAbs(r.longitude - -(122 + 19.58177 / 60)) < 1e-12);
    QCOMPARE(r.ns, 'S');
    // 10.00 knots times 1852/3600 m/s per knot is 5.1444 m/s.
    QVERIFY(qAbs(r.speed - 5.144444444444445) < 1e-12);
    QCOMPARE(r.course, 720.0); // empty course
    QCOMPARE(r.day, 6);
    QCOMPARE(r.month, 8);
    QCOMPARE(r.year, 26);
    QCOMPARE(r.magVariation, 4.5);
    QCOMPARE(r.magDirection, 14);
    QCOMPARE(r.mode, 13); // 'D'

    // An empty time leaves the time as it was.
    QCOMPARE(feed(d, nmeaLine("GNRMC,,V,,,,,,,,,,N")), 2);
    QCOMPARE(feed(d, nmeaLine("GNRMC,,V,,,,,,,,,,N")), 1);
    QCOMPARE(d.epoch().rmc.second, 51);
    // Empty position fields read as zero and overwrite the earlier latitude.
    QCOMPARE(d.epoch().rmc.latitude, 0.0);
}

void TestNemaDecoder::shortSentenceReadsEmptyFields()
{
    // NMEA 2.x RMC without the mode field: the mode is empty, not the checksum's digits.
    CNemaDecoder d;
    // Only twelve fields, ending at the magnetic direction W.
    QCOMPARE(feed(d, nmeaLine("GPRMC,125106,A,3854.5087,N,07726.4523,W,0.0,0.0,241011,10.5,W")), 1);
    QCOMPARE(d.epoch().rmc.mode, 0);
    QCOMPARE(d.epoch().rmc.magDirection, 32);
    // The GGA is cut off after the satellite count; the missing HDOP and altitude read as 0.
    QCOMPARE(feed(d, nmeaLine("GPGGA,125106,3854.5087,N,07726.4523,W,1,08")), 1);
    QCOMPARE(d.epoch().gga.satsUsed, 8);
    QCOMPARE(d.epoch().gga.hdop, 0.0);
    QCOMPARE(d.epoch().gga.altitude, 0.0);
}

void TestNemaDecoder::ggaFields()
{
    CNemaDecoder d;
    // 235959.95 gives 950 ms; 00130.0000 E is 1 degree 30 minutes, so 1.5; station id 0131 reads
    // as 131.
    QCOMPARE(feed(d, nmeaLine("GNGGA,235959.95,0000.0000,N,00130.0000,E,4,12,0.62,-12.5,M,46.8,M,1.5,0131")),
             1);
    const GgaBlock &g = d.epoch().gga;
    QCOMPARE(g.hour, 23);
    QCOMPARE(g.millisecond, 950);
    QCOMPARE(g.latitude, 0.0);
    QCOMPARE(g.longitude, 1.5);
    QCOMPARE(g.quality, 4);
    QCOMPARE(g.satsUsed, 12);
    QCOMPARE(g.altitude, -12.5);
    QCOMPARE(g.altitudeUnit, 22);
    QCOMPARE(g.correctionAge, 1.5);
    QCOMPARE(g.stationId, 131);
}

void TestNemaDecoder::gsvTalkerNumbers_data()
{
    QTest::addColumn<QByteArray>("talker");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("stored");
    // Each row pairs a talker and a sent number with the slot the satellite must land in; BeiDou 5
    // lands at 165 whether it comes as GB or BD, Galileo 5 at 105, and GPS 12 and GLONASS 70 stay
    // as sent.
    QTest::newRow("GP SBAS 120") << QByteArray("GP") << 120 << 36;
    QTest::newRow("GP QZSS 193") << QByteArray("GP") << 193 << 33;
    QTest::newRow("GP QZSS 199") << QByteArray("GP") << 199 << 35;
    QTest::newRow("GP 12") << QByteArray("GP") << 12 << 12;
    QTest::newRow("GB 5") << QByteArray("GB") << 5 << 165;
    QTest::newRow("BD 5") << QByteArray("BD") << 5 << 165;
    QTest::newRow("BD 165") << QByteArray("BD") << 165 << 165;
    QTest::newRow("GA 5") << QByteArray("GA") << 5 << 105;
    QTest::newRow("GL 70") << QByteArray("GL") << 70 << 70;
}

void TestNemaDecoder::gsvTalkerNumbers()
{
    QFETCH(QByteArray, talker);
    QFETCH(int, sent);
    QFETCH(int, stored);
    CNemaDecoder d;
    QCOMPARE(feed(d, nmeaLine(talker + "GSV,1,1,01," + QByteArray::number(sent) + ",45,180,38")), 1);
    // The slot index is also the stored satellite number.
    const SatSlot &s = d.epoch().gsv.sats[stored];
    QCOMPARE(s.number, stored);
    QCOMPARE(s.elevation, 45.0);
    QCOMPARE(s.azimuth, 180.0);
    QCOMPARE(s.cn0, 38.0);
}

void TestNemaDecoder::gsvSignalIdIsNoSatellite()
{
    CNemaDecoder d;
    // This first GSV fills satellites 1 and 7.
    QCOMPARE(feed(d, nmeaLine("GPGSV,1,1,02,01,60,100,44,07,30,200,40")), 1);
    // NMEA 4.10 adds a signal id after the satellites; here "1", which is no satellite 1.
    QCOMPARE(feed(d, nmeaLine("GPGSV,1,1,01,07,31,201,41,1")), 1);
    const GsvBlock &g = d.epoch().gsv;
    // Satellite 1 keeps its earlier values, so the trailing 1 was not read as a satellite, while
    // satellite 7 was updated.
    QCOMPARE(g.sats[1].elevation, 60.0);
    QCOMPARE(g.sats[1].cn0, 44.0);
    QCOMPARE(g.sats[7].elevation, 31.0);
}

void TestNemaDecoder::gsaSystems_data()
{
    QTest::addColumn<QByteArray>("sentence");
    QTest::addColumn<QList<int>>("used");
    // Without a system id, the numbers are kept as sent.
    QTest::newRow("standard, by ranges")
        << QByteArray("GNGSA,A,3,05,70,,,,,,,,,,,1.8,1.0,1.5") << QList<int>{5, 70};
    // System id 4 moves BeiDou 5 and 12 to 165 and 172.
    QTest::newRow("system 4 (BDS)") << QByteArray("GNGSA,A,3,05,12,,,,,,,,,,,1.8,1.0,1.5,4")
                                    << QList<int>{165, 172};
    QTest::newRow("system 3 (Galileo)")
        << QByteArray("GNGSA,A,3,05,,,,,,,,,,,,1.8,1.0,1.5,3") << QList<int>{105};
    // Under system 1, 12 stays as it is, and 193, 196 and 131 land at 33, 35 and 47.
    QTest::newRow("system 1 (GPS, QZSS, SBAS)")
        << QByteArray("GNGSA,A,3,12,193,196,131,,,,,,,,,1.8,1.0,1.5,1") << QList<int>{12, 33, 35, 47};
    // Numbers at the int limits are dropped; only 37 maps, to 197 under system 4.
    QTest::newRow("out-of-range numbers")
        << QByteArray("GNGSA,A,3,2147483647,-2147483648,37,,,,,,,,,,1.8,1.0,1.5,4") << QList<int>{197};
    // 1.0 is not a whole number, so it is not taken as a system id and 05 stays 5.
    QTest::newRow("18th field not a system id")
        << QByteArray("BDGSA,A,3,05,,,,,,,,,,,,1.8,1.0,1.5,1.0") << QList<int>{5};
}

void TestNemaDecoder::gsaSystems()
{
    QFETCH(QByteArray, sentence);
    QFETCH(QList<int>, used);
    CNemaDecoder d;
    QCOMPARE(feed(d, nmeaLine(sentence)), 1);
    QList<int> got;
    // The loop runs up to and including kMaxSatNumber, which is itself a valid slot.
    for (int n = 0; n <= kMaxSatNumber; ++n) {
        if (d.epoch().gsa.used[n])
            got << n;
    }
    QCOMPARE(got, used);
    // PDOP, HDOP and VDOP come from the three fields after the twelve satellite fields.
    QCOMPARE(d.epoch().gsa.pdop, 1.8);
    QCOMPARE(d.epoch().gsa.hdop, 1.0);
    QCOMPARE(d.epoch().gsa.vdop, 1.5);
}

void TestNemaDecoder::inspvaAndSnrStat()
{
    CNemaDecoder d;
    d.setHasSnrStat(true);
    // The header up to ';' is skipped, the fields after it fill the block in order, and the hex
    // after '*' is not checked.
    QCOMPARE(feed(d, "#INSPVAA,COM1,0,55.0,FINESTEERING;2072,300.5,31.25,121.5,12.5,1.1,2.2,-0.3,0.5,-1.5,"
                     "270.25,INS_SOLUTION_GOOD*a1b2c3d4\r\n"),
             1);
    const InspvaBlock &a = d.epoch().inspva;
    QCOMPARE(a.week, 2072);
    QCOMPARE(a.seconds, 300.5);
    QCOMPARE(a.latitude, 31.25);
    QCOMPARE(a.velNorth, 1.1);
    QCOMPARE(a.velEast, 2.2);
    QCOMPARE(a.velUp, -0.3);
    QCOMPARE(a.azimuth, 270.25);
    QVERIFY(a.solutionGood);
    // The SNRSTAT fields map in order to ins, odo, install and map.
    QCOMPARE(feed(d, nmeaLine("SNRSTAT,4,1,2,3")), 1);
    const SnrStatBlock &s = d.epoch().snrstat;
    QCOMPARE(s.ins, 4);
    QCOMPARE(s.odo, 1);
    QCOMPARE(s.install, 2);
    QCOMPARE(s.map, 3);

    CNemaDecoder other;
    // A status of INS_ALIGNING leaves solutionGood false, and the short '*0' is still accepted.
    QCOMPARE(feed(other, "#INSPVAA,COM1;2072,1,2,3,4,5,6,7,8,9,10,INS_ALIGNING*0\r\n"), 1);
    QVERIFY(!other.epoch().inspva.solutionGood);
}

void TestNemaDecoder::malformedNumbersStayBounded()
{
    // Values far out of range read as far as they parse and never leave the int range.
    CNemaDecoder d;
    // Huge or malformed numbers do not stop the sentence from being accepted; -99999999999 is
    // clamped to the int minimum.
    QCOMPARE(feed(d, nmeaLine("GPGGA,9e99,1e400,N,-5e999,E,99999999999,-99999999999,,,,,,,")), 1);
    QCOMPARE(d.epoch().gga.satsUsed, std::numeric_limits<int>::min());
    QCOMPARE(feed(d, nmeaLine("GPGSV,1,1,4,99999999999,1e999,-1e999,nan")), 1);
    // 12.5x still yields 12 as the second.
    QCOMPARE(feed(d, nmeaLine("GPRMC,12.5x,A,12ab,N,,,,,99999999999,,,")), 1);
    QCOMPARE(d.epoch().rmc.second, 12);
}

QTEST_APPLESS_MAIN(TestNemaDecoder)
#include "tst_nemadecoder.moc"
