/*
 * Exercises CNemaDecoder, which checks NMEA sentences by checksum, accepts the RMC, VTG, GGA, GSA,
 * GSV and GLL types from any talker, and parses them into an NmeaEpoch record with a satellite map
 * keyed by system and PRN. When an epoch closes depends on the globals runMode and
 * replayEpochMarker. init resets those globals and the time-to-first-fix state before every test
 * function, and points the decoder's clock at fakeClock so elapsed times are exact; cleanup
 * restores the monotonic clock. run feeds lines the way the caller does and collects the closed
 * epochs, while epochOf closes one realtime epoch with an empty GGA.
 */
#include "CNemaDecoder.h"
#include "NmeaText.h"
#include "ReceiverState.h"

#include <QtTest>

namespace
{

// Milliseconds returned by fakeClock; cases advance it between lines to set the elapsed time the
// decoder sees.
qint64 fakeNow;
qint64 fakeClock()
{
    return fakeNow;
}

// Offers lines the way the routing does and returns the records of the epochs they complete.
QVector<NmeaEpoch> run(CNemaDecoder &d, const QStringList &lines)
{
    QVector<NmeaEpoch> done;
    for (const QString &line : lines) {
        // decodeEpoch is asked only after an accepted line, and each closed record is reset so
        // that the next epoch starts empty.
        if (d.inputSentence(line) && d.decodeEpoch()) {
            done << d.epoch();
            d.resetEpoch();
        }
    }
    return done;
}

// One realtime epoch made of the given sentences, closed by a GGA.
NmeaEpoch epochOf(const QStringList &lines)
{
    CNemaDecoder d;
    // In realtime mode, which init sets, a GGA closes the epoch and is parsed into it, so cases
    // that check GGA fields use run with their own GGA instead.
    const QVector<NmeaEpoch> done = run(d, QStringList(lines) << nmeaText("GPGGA,,,,,,0,,,,,,,,"));
    if (done.size() != 1)
        qFatal("expected one epoch, got %d", int(done.size()));
    return done.first();
}

// A GGA with fix quality 1 whose checksum is expected to pass.
const QString Gga = nmeaText("GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");

} // namespace

class TestNmeaDecoder : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function, so every case starts in realtime mode with RMC as the replay
    // marker, no marker counted and no TTFF measurement.
    void init()
    {
        runMode = 1;
        replayEpochMarker = QStringLiteral("RMC");
        markerSeen = 0;
        ttffStart = -1;
        ttffMs = -1.0;
        // The clock starts at 36000000 ms, ten hours.
        fakeNow = 36000000;
        ::ttffClock = &fakeClock;
    }
    // Restores the real clock after each function, so the fake one never outlives its case.
    void cleanup() { ::ttffClock = &monotonicMs; }

    void checkSentence_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::newRow("good") << Gga << true;
        // The same body passes with *1D, so *1E must be rejected.
        QTest::newRow("checksum off by one")
            << QStringLiteral("$GPGLL,4916.45,N,12311.12,W,225444,A,*1E\r\n") << false;
        QTest::newRow("right checksum")
            << QStringLiteral("$GPGLL,4916.45,N,12311.12,W,225444,A,*1D\r\n") << true;
        QTest::newRow("lower-case digits") << QStringLiteral("$GPRMC,,V,,,,,,,,,,N*53\r\n") << true;
        QTest::newRow("hex in lower case") << QStringLiteral("$GPGSA,A,1,,,,,,,,,,,,,,,*1e\r\n") << true;
        QTest::newRow("no star") << QStringLiteral("$GPRMC,,V,,,,,,,,,,N\r\n") << false;
        QTest::newRow("no dollar") << QStringLiteral("GPRMC,,V,,,,,,,,,,N*53\r\n") << false;
        QTest::newRow("star before dollar") << QStringLiteral("*53$GPRMC,,V,,,,,,,,,,N\r\n") << false;
        QTest::newRow("nothing after star") << QStringLiteral("$GPRMC,,V,,,,,,,,,,N*\r\n") << false;
        // Text before the dollar is ignored, because the sum starts after it.
        QTest::newRow("junk before dollar") << QStringLiteral("xx$GPRMC,,V,,,,,,,,,,N*53\r\n") << true;
        // A blank between the star and the hex digits is tolerated.
        QTest::newRow("blank before digits") << QStringLiteral("$GPRMC,,V,,,,,,,,,,N* 53\r\n") << true;
        // With three hex digits only the low eight bits count: 0x153 gives 0x53, which matches.
        QTest::newRow("low eight bits count") << QStringLiteral("$GPRMC,,V,,,,,,,,,,N*153\r\n") << true;
        // Characters beyond Latin-1 count as '?'.
        QTest::newRow("wide char") << nmeaText("GPTXT,?").replace('?', QChar(0x4e2d)) << true;
        // A Latin-1 character enters the sum as its own byte.
        QTest::newRow("latin-1 char") << nmeaText("GPTXT,\xe9") << true;
    }
    // The instance check on the QString and the static check on its Latin-1 bytes must agree; a
    // wide character becomes '?' in both.
    void checkSentence()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        CNemaDecoder d;
        QCOMPARE(d.checkSentence(line), valid);
        const QByteArray latin = line.toLatin1();
        QCOMPARE(CNemaDecoder::checksumOk(latin.constData(), latin.size()), valid);
    }

    void acceptSentence_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("accepted");
        // Five characters are too few to hold a type, while six are enough even with no checksum
        // or line end.
        QTest::newRow("too short") << QStringLiteral("$GPGG") << false;
        QTest::newRow("six characters") << QStringLiteral("$GPGSV") << true;
        QTest::newRow("RMC") << nmeaText("GNRMC,,V,,,,,,,,,,N") << true;
        QTest::newRow("VTG") << nmeaText("GPVTG,,,,,,,,,N") << true;
        QTest::newRow("GGA") << Gga << true;
        QTest::newRow("GSA") << nmeaText("BDGSA,A,1,,,,,,,,,,,,,,") << true;
        QTest::newRow("GSV") << nmeaText("GAGSV,1,1,00") << true;
        QTest::newRow("GLL") << nmeaText("GLGLL,,,,,,V,N") << true;
        // The type is taken from the three letters after the talker, whatever the talker is.
        QTest::newRow("any talker") << nmeaText("XYRMC,,V,,,,,,,,,,N") << true;
        QTest::newRow("ZDA") << nmeaText("GPZDA,201530.00,04,07,2002,00,00") << false;
        QTest::newRow("command answer") << QStringLiteral("$OK\r\n") << false;
        QTest::newRow("proprietary") << nmeaText("PMTK010,001") << false;
    }
    void acceptSentence()
    {
        QFETCH(QString, line);
        QFETCH(bool, accepted);
        CNemaDecoder d;
        QCOMPARE(d.inputSentence(line), accepted);
        // A refused line leaves no stored sentence and no pending epoch end.
        if (!accepted) {
            QVERIFY(d.sentences.isEmpty());
            QVERIFY(!d.epochEndSeen);
            QVERIFY(!d.decodeEpoch());
        }
    }

    // Changing the altitude breaks the checksum. The GGA still ends the epoch but is not stored,
    // so none of its fields reach the record.
    void badChecksumCountsButIsNotStored()
    {
        CNemaDecoder d;
        QString bad = Gga;
        bad.replace("545.4", "545.5");
        QVERIFY(d.inputSentence(bad));
        QVERIFY(d.sentences.isEmpty());
        QVERIFY(d.epochEndSeen);
        QVERIFY(d.decodeEpoch());
        QCOMPARE(d.epoch().gga.quality, UnsetByte);
    }

    // Rows give the run mode, the marker, the lines, how many epochs they close, and how many
    // sentences the first epoch holds when it closes.
    void epochEnd_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("epochs");
        QTest::addColumn<int>("sentencesInFirst");
        const QString rmc = nmeaText("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A");
        const QString vtg = nmeaText("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A");
        const QString dhv = nmeaText("GPDHV,1,2,3");
        QTest::newRow("realtime: GGA ends without RMC") << 1 << "RMC" << QStringList{vtg, Gga} << 1 << 2;
        // In realtime mode an RMC does not end the epoch, even though it is the marker.
        QTest::newRow("realtime: RMC does not end") << 1 << "RMC" << QStringList{vtg, rmc} << 0 << 0;
        QTest::newRow("replay RMC: GGA does not end") << 2 << "RMC" << QStringList{vtg, Gga} << 0 << 0;
        // Replay with marker RMC closes on the RMC, with the GGA and RMC stored; the VTG after it
        // opens an epoch that never closes.
        QTest::newRow("replay RMC: RMC ends") << 2 << "RMC" << QStringList{Gga, rmc, vtg} << 1 << 2;
        QTest::newRow("replay GGA: GGA ends") << 2 << "GGA" << QStringList{rmc, Gga, vtg} << 1 << 2;
        // DHV is not decoded: the epoch it ends closes at the next accepted sentence, which joins it.
        QTest::newRow("replay: DHV ends at next") << 2 << "RMC" << QStringList{Gga, dhv, vtg, Gga} << 1 << 2;
    }
    void epochEnd()
    {
        QFETCH(int, mode);
        QFETCH(QString, marker);
        QFETCH(QStringList, lines);
        QFETCH(int, epochs);
        QFETCH(int, sentencesInFirst);
        // The decoder reads these two globals; init resets them for the next function.
        runMode = quint8(mode);
        replayEpochMarker = marker;
        CNemaDecoder d;
        int done = 0;
        for (const QString &line : lines) {
            if (d.inputSentence(line) && d.decodeEpoch()) {
                // Only the first closed epoch is sized, before resetEpoch clears its list.
                if (done == 0)
                    QCOMPARE(d.sentences.size(), sentencesInFirst);
                ++done;
                d.resetEpoch();
            }
        }
        QCOMPARE(done, epochs);
    }

    void allSixTypesCompleteAnEpoch()
    {
        // In replay with a marker none of the six carry, only the full set closes the epoch.
        runMode = 2;
        replayEpochMarker = QStringLiteral("ZDA");
        CNemaDecoder d;
        const QStringList lines{nmeaText("GPRMC,,V,,,,,,,,,,N"), nmeaText("GPVTG,,,,,,,,,N"), Gga,
                                nmeaText("GPGSA,A,1,,,,,,,,,,,,,,"), nmeaText("GPGSV,1,1,00")};
        // Five of the six types close nothing; the decoder keeps them across the two calls.
        QVERIFY(run(d, lines).isEmpty());
        QCOMPARE(run(d, {nmeaText("GPGLL,,,,,,V,N")}).size(), 1);
    }

    // The marker count rises on a marker sentence even in realtime mode, where the marker does not
    // decide the end.
    void markerSeenInAnyMode()
    {
        replayEpochMarker = QStringLiteral("GGA");
        CNemaDecoder d;
        d.inputSentence(nmeaText("GPRMC,,V,,,,,,,,,,N"));
        QCOMPARE(markerSeen, 0);
        d.inputSentence(Gga);
        QCOMPARE(markerSeen, 1);
    }

    void rmcFields()
    {
        // Checks every RMC field. 225446.33 gives 330 ms, the position stays as sent (4916.45),
        // the year keeps two digits, and letter fields come back as small numbers rather than
        // character codes.
        const NmeaEpoch e =
            epochOf({nmeaText("GPRMC,225446.33,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E,D")});
        QCOMPARE(e.rmc.hour, 22);
        QCOMPARE(e.rmc.minute, 54);
        QCOMPARE(e.rmc.second, 46);
        QCOMPARE(e.rmc.millisecond, 330);
        QCOMPARE(e.rmc.status, quint8(10));
        QCOMPARE(e.rmc.latitude, 4916.45);
        QCOMPARE(e.rmc.latHemisphere, 23.0);
        QCOMPARE(e.rmc.longitude, 12311.12);
        QCOMPARE(e.rmc.lonHemisphere, 32.0);
        QCOMPARE(e.rmc.speedKnots, 0.5);
        QCOMPARE(e.rmc.courseDeg, 54.7);
        QCOMPARE(e.rmc.day, 19);
        QCOMPARE(e.rmc.month, 11);
        QCOMPARE(e.rmc.year, 94);
        QCOMPARE(e.rmc.magneticVariation, 20.3);
        QCOMPARE(e.rmc.magneticVariationDir, quint8(14));
        QCOMPARE(e.rmc.modeIndicator, quint8(13));
    }

    void emptyFields_data()
    {
        QTest::addColumn<QString>("rmc");
        QTest::addColumn<int>("hour");
        QTest::addColumn<int>("day");
        QTest::addColumn<double>("speed");
        // Empty time and date leave what the record held (unset after a reset); other empty fields are 0.
        QTest::newRow("empty") << nmeaText("GPRMC,,V,,,,,,,,,,N") << -1 << -1 << 0.0;
        // A trailing navigational-status field is allowed: 010203 gives hour 1 and 020304 gives
        // day 2.
        QTest::newRow("with navigational status")
            << nmeaText("GNRMC,010203,A,,,,,1.5,,020304,,,A,V") << 1 << 2 << 1.5;
        // An NMEA 2.x RMC without the mode field does not have the parts this parser reads.
        QTest::newRow("too few parts")
            << nmeaText("GPRMC,010203,A,,,,,1.5,,020304,,") << -1 << -1 << UnsetDouble;
    }
    void emptyFields()
    {
        QFETCH(QString, rmc);
        QFETCH(int, hour);
        QFETCH(int, day);
        QFETCH(double, speed);
        const NmeaEpoch e = epochOf({rmc});
        QCOMPARE(e.rmc.hour, hour);
        QCOMPARE(e.rmc.day, day);
        QCOMPARE(e.rmc.speedKnots, speed);
    }

    // The fraction after the seconds becomes milliseconds by place value: .2 gives 200 and .018
    // gives 18, while a fourth decimal is dropped, so .1239 gives 123.
    void millisecond_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("millisecond");
        QTest::newRow("whole") << "123519" << 19 << 0;
        QTest::newRow(".001") << "032800.001" << 0 << 1;
        QTest::newRow(".018") << "032800.018" << 0 << 18;
        QTest::newRow(".123") << "092750.123" << 50 << 123;
        QTest::newRow(".2") << "235959.2" << 59 << 200;
        QTest::newRow(".999") << "235959.999" << 59 << 999;
        QTest::newRow("four decimals") << "101010.1239" << 10 << 123;
    }
    void millisecond()
    {
        QFETCH(QString, time);
        QFETCH(int, second);
        QFETCH(int, millisecond);
        const QByteArray body =
            "GPGGA," + time.toLatin1() + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
        CNemaDecoder d;
        // A single GGA closes the epoch by itself in realtime mode, so no closing line is added.
        const QVector<NmeaEpoch> done = run(d, {nmeaText(body)});
        QCOMPARE(done.size(), 1);
        QCOMPARE(done[0].gga.second, second);
        QCOMPARE(done[0].gga.millisecond, millisecond);
    }

    void ggaFields()
    {
        CNemaDecoder d;
        const NmeaEpoch e = run(d, {Gga}).value(0);
        QCOMPARE(e.gga.hour, 12);
        QCOMPARE(e.gga.minute, 35);
        QCOMPARE(e.gga.second, 19);
        // Unlike RMC, GGA turns ddmm.mmm into degrees: 4807.038 becomes 48 + 7.038 / 60, about
        // 48.1173, compared with a tolerance because it is computed.
        QVERIFY(qAbs(e.gga.latitude - (48 + 7.038 / 60)) < 1e-12);
        QCOMPARE(e.gga.latHemisphere, quint8(23));
        QVERIFY(qAbs(e.gga.longitude - (11 + 31.0 / 60)) < 1e-12);
        QCOMPARE(e.gga.lonHemisphere, quint8(14));
        QCOMPARE(e.gga.quality, quint8(1));
        QCOMPARE(e.gga.satellitesUsed, 8);
        QCOMPARE(e.gga.hdop, 0.9);
        QCOMPARE(e.gga.altitude, 545.4);
        QCOMPARE(e.gga.altitudeUnit, quint8(22));
        QCOMPARE(e.gga.geoidSeparation, 46.9);
        // Empty differential age and station fields read 0.
        QCOMPARE(e.gga.diffAge, 0.0);
        QCOMPARE(e.gga.diffStationId, 0);
        // The sent form stays in RMC.
        const NmeaEpoch r =
            epochOf({nmeaText("GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W,A")});
        QCOMPARE(r.rmc.latitude, 4807.038);
    }

    // GLL keeps the position as sent, like RMC, and its time 225444.5 gives 500 ms.
    void vtgAndGll()
    {
        const NmeaEpoch e = epochOf({nmeaText("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,A"),
                                     nmeaText("GPGLL,4916.45,N,12311.12,W,225444.5,A,D")});
        QCOMPARE(e.vtg.courseTrue, 54.7);
        QCOMPARE(e.vtg.courseTrueRef, quint8(29));
        QCOMPARE(e.vtg.courseMagnetic, 34.4);
        QCOMPARE(e.vtg.courseMagneticRef, quint8(22));
        QCOMPARE(e.vtg.speedKnots, 5.5);
        QCOMPARE(e.vtg.speedKnotsUnit, quint8(23));
        QCOMPARE(e.vtg.speedKmh, 10.2);
        QCOMPARE(e.vtg.speedKmhUnit, quint8(20));
        QCOMPARE(e.vtg.modeIndicator, quint8(10));
        QCOMPARE(e.gll.latitude, 4916.45);
        QCOMPARE(e.gll.latHemisphere, 23.0);
        QCOMPARE(e.gll.longitude, 12311.12);
        QCOMPARE(e.gll.lonHemisphere, 32.0);
        QCOMPARE(e.gll.hour, 22);
        QCOMPARE(e.gll.second, 44);
        QCOMPARE(e.gll.millisecond, 500);
        QCOMPARE(e.gll.status, quint8(10));
        QCOMPARE(e.gll.modeIndicator, quint8(13));
    }

    // Rows give a GSA, the satellite keys it should create as system:PRN, the PDOP, and the
    // selection mode as a character code.
    void gsa_data()
    {
        QTest::addColumn<QString>("gsa");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<double>("pdop");
        QTest::addColumn<int>("selectionMode");
        // Without a system id field the system comes from the PRN: in these rows 04 and 05 give 1,
        // 70 and 72 give 2, 103 and 110 give 3, and 161 and 197 give 4.
        QTest::newRow("GPS by PRN") << nmeaText("GPGSA,A,3,04,05,,09,12,,,,,,,,1.8,1.0,1.5")
                                    << QStringList{"1:4", "1:5"} << 1.8 << int('A');
        QTest::newRow("GLONASS by PRN") << nmeaText("GNGSA,M,3,70,72,,,,,,,,,,,2.0,1.0,1.7")
                                        << QStringList{"2:70", "2:72"} << 2.0 << int('M');
        QTest::newRow("Galileo by PRN") << nmeaText("GNGSA,A,3,103,110,,,,,,,,,,,2.0,1.0,1.7")
                                        << QStringList{"3:103", "3:110"} << 2.0 << int('A');
        QTest::newRow("BDS by PRN") << nmeaText("GNGSA,A,3,161,197,,,,,,,,,,,2.0,1.0,1.7")
                                    << QStringList{"4:161", "4:197"} << 2.0 << int('A');
        // An 18th field names system 3 for every PRN. Leading zeros are dropped, and keys come
        // back in string order, so 3:11 precedes 3:2.
        QTest::newRow("system id field") << nmeaText("GNGSA,A,3,02,11,,,,,,,,,,,1.2,0.7,0.9,3")
                                         << QStringList{"3:11", "3:2"} << 1.2 << int('A');
        // PRN 00 is skipped with a warning, and 07 is kept.
        QTest::newRow("PRN 0 skipped")
            << nmeaText("GPGSA,A,3,00,07,,,,,,,,,,,1.2,0.7,0.9") << QStringList{"1:7"} << 1.2 << int('A');
        // An unknown selection letter is stored as 0 with a debug message, and the satellites are
        // still read.
        QTest::newRow("bad selection mode")
            << nmeaText("GPGSA,X,3,07,,,,,,,,,,,,1.2,0.7,0.9") << QStringList{"1:7"} << 1.2 << 0;
        // No system from PRN 100: a warning, and neither satellites nor dilutions.
        QTest::newRow("unknown system")
            << nmeaText("GPGSA,A,3,100,,,,,,,,,,,,1.2,0.7,0.9") << QStringList{} << UnsetDouble << int('A');
        // With one field short, nothing is read and the selection mode stays unset.
        QTest::newRow("wrong part count")
            << nmeaText("GPGSA,A,3,07,,,,,,,,,,,,1.2,0.7") << QStringList{} << UnsetDouble << int(UnsetByte);
    }
    void gsa()
    {
        QFETCH(QString, gsa);
        QFETCH(QStringList, keys);
        QFETCH(double, pdop);
        QFETCH(int, selectionMode);
        // ignoreMessage must be registered before the message is emitted, so each row's expected
        // message is picked from its text before decoding.
        if (gsa.contains(",100,"))
            QTest::ignoreMessage(QtWarningMsg, "in decode GSA, can't get systemid");
        if (gsa.contains(",00,"))
            QTest::ignoreMessage(QtWarningMsg, "in decode GSA, sat id error!");
        if (gsa.contains(",X,"))
            QTest::ignoreMessage(QtDebugMsg, "in decode GSA, sMode error");
        const NmeaEpoch e = epochOf({gsa});
        QCOMPARE(e.satellites.keys(), keys);
        // A GSA entry only marks a satellite as used; its PRN and elevation stay unset, and the
        // PRN appears only in the key.
        for (const SatInfo &s : e.satellites) {
            QVERIFY(s.usedInFix);
            QCOMPARE(s.prn, -1);
            QCOMPARE(s.elevationDeg, UnsetDouble);
        }
        QCOMPARE(e.gsa.pdop, pdop);
        QCOMPARE(int(e.gsa.selectionMode), selectionMode);
    }

    void gsvTalkers_data()
    {
        QTest::addColumn<QByteArray>("talker");
        QTest::addColumn<int>("system");
        QTest::newRow("GP") << QByteArray("GP") << 1;
        QTest::newRow("GL") << QByteArray("GL") << 2;
        QTest::newRow("GA") << QByteArray("GA") << 3;
        QTest::newRow("GB") << QByteArray("GB") << 4;
        QTest::newRow("BD") << QByteArray("BD") << 4;
        QTest::newRow("QZ") << QByteArray("QZ") << 5;
        QTest::newRow("GQ") << QByteArray("GQ") << 5;
        // GN and GI map to no system, so neither the satellite nor the GSV header is recorded.
        QTest::newRow("GN names no system") << QByteArray("GN") << 0;
        QTest::newRow("GI") << QByteArray("GI") << 0;
    }
    void gsvTalkers()
    {
        QFETCH(QByteArray, talker);
        QFETCH(int, system);
        const NmeaEpoch e = epochOf({nmeaText(talker + "GSV,1,1,01,07,45,123,38")});
        if (system == 0) {
            QVERIFY(e.satellites.isEmpty());
            QCOMPARE(e.gsv.totalMessages, -1);
            return;
        }
        // The key joins the system code and the PRN, for example "1:7" for a GP satellite with PRN
        // 07.
        const QString key = QString::number(system) + ":7";
        QVERIFY(e.satellites.contains(key));
        const SatInfo s = e.satellites.value(key);
        QCOMPARE(s.systemCode, system);
        QCOMPARE(s.prn, 7);
        QCOMPARE(s.elevationDeg, 45.0);
        QCOMPARE(s.azimuthDeg, 123.0);
        QCOMPARE(s.cn0, 38.0);
        QCOMPARE(s.usedInFix, false);
        QCOMPARE(e.gsv.satellitesInView, 1);
    }

    void gsvSignals_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<bool>("primary");
        QTest::newRow("none (pre 4.1)") << QString() << true;
        QTest::newRow("0") << "0" << true;
        QTest::newRow("1 (L1 C/A)") << "1" << true;
        QTest::newRow("7 (E1)") << "7" << true;
        // Signal 8 and the hex digit B count as secondary signals.
        QTest::newRow("8 (L5)") << "8" << false;
        QTest::newRow("B (hex)") << "B" << false;
    }
    void gsvSignals()
    {
        QFETCH(QString, signal);
        QFETCH(bool, primary);
        // The body ends with the empty C/N0 of PRN 9; a signal id, when given, follows as one more
        // field.
        QByteArray body = "GPGSV,1,1,02,07,45,123,38,09,10,200,";
        if (!signal.isNull())
            body += "," + signal.toLatin1();
        const NmeaEpoch e = epochOf({nmeaText(body)});
        QCOMPARE(e.satellites.keys(), (QStringList{"1:7", "1:9"}));
        const SatInfo s = e.satellites.value("1:7");
        if (primary) {
            QCOMPARE(s.cn0, 38.0);
            QCOMPARE(s.elevationDeg, 45.0);
            QCOMPARE(s.cn0Secondary, UnsetDouble);
            QCOMPARE(e.satellites.value("1:9").cn0, 0.0); // empty C/N0 reads 0
        } else {
            // A secondary signal fills only cn0Secondary, leaving the entry's PRN and elevation
            // unset.
            QCOMPARE(s.cn0Secondary, 38.0);
            QCOMPARE(s.cn0, UnsetDouble);
            QCOMPARE(s.elevationDeg, UnsetDouble);
            QCOMPARE(s.prn, -1);
        }
    }

    void gsvFourSatellitesWithSignal()
    {
        // 22 parts: four satellite blocks in parts 4 to 19, the signal id in part 20, the checksum last
        const NmeaEpoch e =
            epochOf({nmeaText("GAGSV,3,1,09,02,20,030,40,11,21,031,41,12,22,032,42,19,23,033,43,7")});
        // All four blocks are read, and signal 7 counts as primary, so PRN 19 gets cn0 = 43.
        QCOMPARE(e.satellites.size(), 4);
        QCOMPARE(e.satellites.value("3:19").cn0, 43.0);
        QCOMPARE(e.gsv.totalMessages, 3);
        QCOMPARE(e.gsv.messageNumber, 1);
        QCOMPARE(e.gsv.satellitesInView, 9);
    }

    // The first GSV creates the entry with its primary C/N0; the second, with signal 8, adds its
    // value to the same key instead of replacing the entry.
    void gsvSecondarySignalJoinsPrimary()
    {
        const NmeaEpoch e =
            epochOf({nmeaText("GPGSV,1,1,01,07,45,123,38,1"), nmeaText("GPGSV,1,1,01,07,45,123,31,8")});
        const SatInfo s = e.satellites.value("1:7");
        QCOMPARE(s.cn0, 38.0);
        QCOMPARE(s.cn0Secondary, 31.0);
    }

    // In the first GSV a trailing empty signal field gives a debug message and PRN 07 is not
    // stored. In the second, the block with an empty PRN is skipped with another message while PRN
    // 08 is kept.
    void gsvWithoutSignalIdOrPrn()
    {
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^can't get sigID:"));
        QTest::ignoreMessage(QtDebugMsg, "prn is empty!");
        const NmeaEpoch e = epochOf(
            {nmeaText("GPGSV,1,1,01,07,45,123,38,"), nmeaText("GPGSV,1,1,02,,45,123,38,08,10,20,30")});
        QCOMPARE(e.satellites.keys(), QStringList{"1:8"});
    }

    // Order matters: a GSV after a GSA merges into the entry and keeps usedInFix, whereas a GSA
    // after a GSV replaces the entry and loses its C/N0.
    void gsaAfterGsvReplacesEntries()
    {
        const QString gsv = nmeaText("GPGSV,1,1,01,07,45,123,38");
        const QString gsa = nmeaText("GPGSA,A,3,07,,,,,,,,,,,,1.8,1.0,1.5");
        const SatInfo before = epochOf({gsa, gsv}).satellites.value("1:7");
        QCOMPARE(before.cn0, 38.0);
        QVERIFY(before.usedInFix);
        const SatInfo after = epochOf({gsv, gsa}).satellites.value("1:7");
        QCOMPARE(after.cn0, UnsetDouble);
        QVERIFY(after.usedInFix);
    }

    // 1100 blanks push the sentence past the length the parser reads. It still closes the epoch,
    // but no field is taken, so the hour stays -1.
    void longSentenceIsNotParsed()
    {
        QByteArray body = "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
        body += QByteArray(1100, ' ');
        CNemaDecoder d;
        const QVector<NmeaEpoch> done = run(d, {nmeaText(body)});
        QCOMPARE(done.size(), 1); // it still ends the epoch
        QCOMPARE(done[0].gga.hour, -1);
    }

    // The decoder starts timing at a banner line and records the elapsed milliseconds at the first
    // GGA with a fix after it; later fixes keep that value until the next banner.
    void ttffMeasurement()
    {
        const QString fix = Gga;
        const QString noFix = nmeaText("GPGGA,123519,,,,,0,00,,,M,,M,,");
        CNemaDecoder d;
        // Before any banner ttffStart is -1, so even a fix gives no TTFF.
        QCOMPARE(run(d, {fix})[0].ttffMs, -1.0); // no banner yet
        run(d, {QStringLiteral("RV330 boot\r\n")});
        QVERIFY(ttffStart >= 0);
        // From the banner it is 1500 ms to a GGA without a fix, then 500 more to the fix, so
        // ttffMs = 2000.
        fakeNow += 1500;
        QCOMPARE(run(d, {noFix})[0].ttffMs, -1.0);
        fakeNow += 500;
        QCOMPARE(run(d, {fix})[0].ttffMs, 2000.0);
        fakeNow += 1000;
        QCOMPARE(run(d, {fix})[0].ttffMs, 2000.0);
        // "COM" after the start of a line is a banner too; at the start it is not.
        run(d, {QStringLiteral("COM1 115200\r\n")});
        QCOMPARE(ttffMs, 2000.0);
        // This banner restarts the measurement and clears ttffMs.
        run(d, {QStringLiteral("$CFG,COM2\r\n")});
        QCOMPARE(ttffMs, -1.0);
        // Banners are counted; a GGA whose quality field is empty is no fix.
        const quint32 banners = ttffBanners;
        // Another banner at the same clock value restarts the timer, so the fix 1500 ms later
        // gives exactly 1500.
        run(d, {QStringLiteral("RV330\r\n")});
        QCOMPARE(ttffBanners, banners + 1);
        fakeNow += 1500;
        QCOMPARE(run(d, {nmeaText("GPGGA,123519,4807.038,N,01131.000,E,,08,0.9,545.4,M,46.9,M,,")})[0].ttffMs,
                 -1.0);
        QCOMPARE(run(d, {fix})[0].ttffMs, 1500.0);
    }

    // resetEpoch discards the pending RMC and the sentence list, clears the end flag, and returns
    // every field to unset, including the satellites of the earlier epoch.
    void resetRecordIsUnset()
    {
        CNemaDecoder d;
        run(d, {nmeaText("GPGSV,1,1,01,07,45,123,38")});
        d.inputSentence(nmeaText("GPRMC,010203,A,,,,,1.5,,020304,,,A"));
        d.resetEpoch();
        const NmeaEpoch e = d.epoch();
        QVERIFY(d.sentences.isEmpty());
        QVERIFY(!d.epochEndSeen);
        QVERIFY(!d.decodeEpoch());
        QCOMPARE(e.rmc.hour, -1);
        QCOMPARE(e.rmc.latHemisphere, 127.0);
        QCOMPARE(e.gga.hdop, UnsetDouble);
        // The reset record's TTFF is 0, not -1.
        QCOMPARE(e.ttffMs, 0.0);
        QVERIFY(e.satellites.isEmpty());
    }

    // The list stops growing at MaxEpochSentences; further RMCs, which never close a realtime
    // epoch, are dropped.
    void sentenceListIsBounded()
    {
        CNemaDecoder d;
        const QString rmc = nmeaText("GPRMC,,V,,,,,,,,,,N");
        for (int i = 0; i < CAsciiDecoder::MaxEpochSentences + 10; ++i)
            d.inputSentence(rmc);
        QCOMPARE(d.sentences.size(), int(CAsciiDecoder::MaxEpochSentences));
    }

    // The history is a window of 301 records: each push appends at index 300 and drops the oldest
    // from index 0.
    void history()
    {
        clearEpochHistory();
        QCOMPARE(NmeaEpochHistory[300].gga.hour, -1);
        QCOMPARE(NmeaEpochHistory[0].ttffMs, 0.0);
        NmeaEpoch e;
        for (int i = 1; i <= 302; ++i) {
            e.gga.hour = i;
            pushEpochs(&e, 1);
            QCOMPARE(NmeaEpochHistory[300].gga.hour, i);
        }
        // After 302 single pushes only the first record has been dropped, so index 0 holds 2 and
        // index 299 holds 301.
        QCOMPARE(NmeaEpochHistory[0].gga.hour, 2);
        QCOMPARE(NmeaEpochHistory[299].gga.hour, 301);
        // k = 301 replaces the whole window.
        QVector<NmeaEpoch> all(301);
        for (int i = 0; i < 301; ++i)
            all[i].gga.minute = i;
        // A push of exactly 301 records replaces the window in order.
        pushEpochs(all.constData(), 301);
        for (int i = 0; i < 301; ++i)
            QCOMPARE(NmeaEpochHistory[i].gga.minute, i);
        e.gga.minute = -7;
        // pushFront puts the record at index 0 and shifts the rest up, dropping the last one,
        // minute 300.
        NmeaEpochHistory.pushFront(e);
        QCOMPARE(NmeaEpochHistory[0].gga.minute, -7);
        QCOMPARE(NmeaEpochHistory[1].gga.minute, 0);
        QCOMPARE(NmeaEpochHistory[300].gga.minute, 299);
        // Clearing resets every slot, and its minute reads -1 again.
        clearEpochHistory();
        for (int i = 0; i < 301; ++i)
            QCOMPARE(NmeaEpochHistory[i].gga.minute, -1);
    }
};

QTEST_GUILESS_MAIN(TestNmeaDecoder)
#include "tst_nmea_decoder.moc"
