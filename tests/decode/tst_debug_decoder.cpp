/*
 * Exercises CDebugDecoder, which gathers the proprietary PSTAT, PDATA, PMEND and FSTAT sentences
 * of an epoch into a DebugEpoch of counters and per-channel status. The helpers drive it the way
 * its caller does: inputSentence accepts a line, decodeEpoch reports whether the epoch has closed,
 * epoch() hands over the record and resetEpoch clears it for the next one. epochOf appends a PMEND
 * so each case yields exactly one record, and the PSTAT builder fixes every field except the ones
 * a case varies. The last function checks the global history window that epochs are pushed into.
 */
#include "CDebugDecoder.h"
#include "ReceiverState.h"

#include <QtTest>

#include <cmath>

namespace
{

// Returns the epochs these lines complete; the decoder keeps a partly gathered epoch between
// calls, so a later call can close it.
QVector<DebugEpoch> run(CDebugDecoder &d, const QStringList &lines)
{
    QVector<DebugEpoch> done;
    for (const QString &line : lines) {
        if (d.inputSentence(line) && d.decodeEpoch()) {
            done << d.epoch();
            d.resetEpoch();
        }
    }
    return done;
}

// The appended PMEND has all-zero fields, so pmendValue and pmendEpoch read 0 in every record
// built here; any count other than one epoch ends the run.
DebugEpoch epochOf(const QStringList &lines)
{
    CDebugDecoder d;
    const QVector<DebugEpoch> done = run(d, QStringList(lines) << QStringLiteral("$PMEND,0,0,0,0,0\r\n"));
    if (done.size() != 1)
        qFatal("expected one epoch, got %d", int(done.size()));
    return done.first();
}

// Fields are numbered from 1 at the channel: the 2^32 in field 5 is expected to scale to 1.0 and
// the 2^31 in field 9 to 0.5, field 11 is the hex flag word, and the last field holds "1a".
QString pstat(int channel, int slot, int signal, const QString &p4, const QString &p8, const QString &p10,
              const QString &flags)
{
    return QStringLiteral("$PSTAT,%1,%2,%3,%4,4294967296,6,7,%5,2147483648,%6,%7,12,-1.25,14,00,0,17,1a\r\n")
        .arg(channel)
        .arg(slot)
        .arg(signal)
        .arg(p4, p8, p10, flags);
}

// Hz per count of fields 4 and 8: 2^-16 x (4125000 x 2^-16).
const double Unit = std::ldexp(1.0, -16) * 4125000.0 * std::ldexp(1.0, -16);

} // namespace

class TestDebugDecoder : public QObject
{
    Q_OBJECT
private slots:
    void epochClosing()
    {
        CDebugDecoder d;
        // A fragment without a line end and a sentence of another type are both refused and leave
        // no state behind.
        QVERIFY(!d.inputSentence(QStringLiteral("$PSTA")));
        QVERIFY(!d.inputSentence(QStringLiteral("$DGNSS,1,2,3,\r\n")));
        QVERIFY(!d.epochEndSeen);
        QVERIFY(d.sentences.isEmpty());
        QVERIFY(d.inputSentence(QStringLiteral("$PSTAT,1\r\n")));
        // A PSTAT on its own is stored but does not close the epoch.
        QVERIFY(!d.decodeEpoch());
        // The PMEND closes the epoch that already holds the earlier PSTAT.
        QCOMPARE(run(d, {QStringLiteral("$PMEND,5,77,1,2,3\r\n")}).size(), 1);
        // The bare type closes nothing by itself, but the four types together do.
        QVERIFY(run(d, {QStringLiteral("$PMEND"), QStringLiteral("$PSTAT,1\r\n"),
                        QStringLiteral("$PDATA,1,2\r\n")})
                    .isEmpty());
        QCOMPARE(run(d, {QStringLiteral("$FSTAT,0,1,2\r\n")}).size(), 1);
    }

    void counters_data()
    {
        QTest::addColumn<QString>("line");
        // -1 marks a value that was never set; fifoOverflow starts at 0, and the PMEND pair is 0
        // because of the closing sentence in epochOf.
        QTest::addColumn<QVector<int>>("expected"); // pdataCount, pdataValue, pmendValue, pmendEpoch, fifo...
        // "12AB34CD" is read as a decimal number up to its first letter, giving 12.
        QTest::newRow("PDATA hex word reads its decimal prefix") << "$PDATA,33,12AB34CD,0000FFFF\r\n"
                                                                 << QVector<int>{33, 12, 0, 0, 0, -1, -1};
        QTest::newRow("PDATA empty") << "$PDATA,,\r\n" << QVector<int>{-1, -1, 0, 0, 0, -1, -1};
        QTest::newRow("PDATA too short") << "$PDATA,4\r\n" << QVector<int>{-1, -1, 0, 0, 0, -1, -1};
        QTest::newRow("FSTAT") << "$FSTAT,1,20,30\r\n" << QVector<int>{-1, -1, 0, 0, 1, 20, 30};
        // A short FSTAT changes none of the three FIFO values.
        QTest::newRow("FSTAT too short") << "$FSTAT,1,20\r\n" << QVector<int>{-1, -1, 0, 0, 0, -1, -1};
    }
    void counters()
    {
        QFETCH(QString, line);
        QFETCH(QVector<int>, expected);
        const DebugEpoch e = epochOf({line});
        QCOMPARE(e.pdataCount, expected[0]);
        QCOMPARE(e.pdataValue, expected[1]);
        QCOMPARE(e.pmendValue, expected[2]);
        QCOMPARE(e.pmendEpoch, expected[3]);
        QCOMPARE(e.fifoOverflow, expected[4]);
        QCOMPARE(e.gpsFifo, expected[5]);
        QCOMPARE(e.bdsFifo, expected[6]);
    }

    void pmendValues()
    {
        CDebugDecoder d;
        const QVector<DebugEpoch> done = run(d, {QStringLiteral("$PMEND,5,77,1,2,3\r\n")});
        QCOMPARE(done.value(0).pmendValue, 5);
        QCOMPARE(done.value(0).pmendEpoch, 77);
    }

    void channelFields()
    {
        // Channel numbers start at 1, so channel 3 lands in index 2; "0000000A" is read as hex and
        // gives 10.
        const DebugEpoch e = epochOf({pstat(3, 4, 0, "65536", "131072", "2", "0000000A")});
        const ChannelStatus &c = e.channels[2];
        QCOMPARE(c.channel, 3);
        QCOMPARE(c.slotNumber, 4);
        QCOMPARE(c.signalType, 0);
        // With signal type 0 and the flags clear, the carrier offset is field 4 times Unit: 65536
        // x Unit, about 62.9 Hz, with nothing subtracted.
        QCOMPARE(c.carrierOffset, 65536 * Unit);
        QCOMPARE(c.scaled5, 1.0);
        QCOMPARE(c.value6, 6.0);
        QCOMPARE(c.value7, 7.0);
        // With field 10 at 2, the code offset is field 8 x Unit x 1023 / 2, less 1023000 for
        // signal type 0.
        QCOMPARE(c.codeOffset, 131072 * Unit * (1023.0 / 2) - 1023000);
        QCOMPARE(c.scaled9, 0.5);
        QCOMPARE(c.value10, 2.0);
        QCOMPARE(c.hexFlags, 10);
        QCOMPARE(c.value12, 12.0);
        QCOMPARE(c.value13, -1.25);
        QCOMPARE(c.value14, 14.0);
        QCOMPARE(c.count17, 17);
        QCOMPARE(c.value18, 1.0); // "1a" read as a decimal number stops at the letter
        // Channels not reported keep their initial values.
        QCOMPARE(e.channels[0].channel, -1);
        QCOMPARE(e.channels[0].carrierOffset, UnsetDouble);
    }

    // Rows give signal type, slot and flags with the expected carrier and code offsets. Here c is
    // field 4 x Unit and k is field 8 x Unit. For GPS L1, k is about 251.77, so the code offset is
    // about 251.77 x 511.5 - 1023000 = -894219.6.
    void offsets_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("p10");
        QTest::addColumn<double>("carrier");
        QTest::addColumn<double>("code");
        const double c = 3 * 65536 * Unit;
        const double k = 4 * 65536 * Unit; // field 10 = 2
        QTest::newRow("GPS L1") << 0 << 4 << "0"
                                << "2" << c << k * 1023 / 2 - 1023000;
        // Type 5 takes 1023000 off the carrier offset as well as off the code offset.
        QTest::newRow("type 5") << 5 << 4 << "0"
                                << "2" << c - 1023000 << k * 1023 / 2 - 1023000;
        QTest::newRow("type 34") << 34 << 4 << "0"
                                 << "2" << c << k * 2046 / 2 - 2046000;
        // Type 42 scales the code with 10230 and subtracts nothing.
        QTest::newRow("type 42") << 42 << 4 << "0"
                                 << "2" << c << k * 10230 / 2;
        // For type 52, slot 10 takes 2 x 562500 off the carrier, while slot 8 takes nothing off.
        QTest::newRow("GLONASS slot 10") << 52 << 10 << "0"
                                         << "2" << c - 2 * 562500.0 << k * 511 / 2 - 511000;
        QTest::newRow("GLONASS slot 8") << 52 << 8 << "0"
                                        << "2" << c << k * 511 / 2 - 511000;
        QTest::newRow("other type") << 9 << 4 << "0"
                                    << "2" << c << k * 1023 / 2;
        // A flag value of 1 zeroes the carrier offset and leaves the code offset alone.
        QTest::newRow("flag 1 zeroes carrier") << 0 << 4 << "1"
                                               << "2" << 0.0 << k * 1023 / 2 - 1023000;
        // A zero in field 10 leaves the code offset unset.
        QTest::newRow("field 10 zero") << 0 << 4 << "0"
                                       << "0" << c << UnsetDouble;
    }
    void offsets()
    {
        QFETCH(int, signal);
        QFETCH(int, slot);
        QFETCH(QString, flags);
        QFETCH(QString, p10);
        QFETCH(double, carrier);
        QFETCH(double, code);
        const DebugEpoch e = epochOf(
            {pstat(7, slot, signal, QString::number(3 * 65536), QString::number(4 * 65536), p10, flags)});
        QCOMPARE(e.channels[6].carrierOffset, carrier);
        QCOMPARE(e.channels[6].codeOffset, code);
    }

    void emptyAndIgnoredChannels()
    {
        // An all-empty PSTAT still fills channel 5 with defaults. Channels 129 and 0 are dropped,
        // and a PSTAT with too few fields changes nothing for channel 6.
        const DebugEpoch e =
            epochOf({QStringLiteral("$PSTAT,5,,,,,,,,,,,,,,,,,\r\n"), pstat(129, 1, 0, "1", "1", "1", "0"),
                     pstat(0, 1, 0, "1", "1", "1", "0"), QStringLiteral("$PSTAT,6,1,0,5\r\n")});
        const ChannelStatus &c = e.channels[4];
        QCOMPARE(c.channel, 5);
        QCOMPARE(c.slotNumber, -1);
        // Empty fields give 127 for the flags and the largest int for field 17.
        QCOMPARE(c.hexFlags, 127);
        QCOMPARE(c.count17, 2147483647);
        QCOMPARE(c.carrierOffset, UnsetDouble);
        QCOMPARE(c.codeOffset, UnsetDouble);
        QCOMPARE(c.value6, UnsetDouble);
        for (int i = 0; i < DebugEpoch::ChannelCount; ++i) {
            if (i != 4)
                QCOMPARE(e.channels[i].channel, -1);
        }
    }

    void latestReportWins()
    {
        // When one channel is reported twice in an epoch, the later report replaces the earlier.
        const DebugEpoch e =
            epochOf({pstat(2, 1, 0, "1", "1", "1", "0"), pstat(2, 9, 0, "1", "1", "1", "0")});
        QCOMPARE(e.channels[1].slotNumber, 9);
    }

    void history()
    {
        // Clearing fills a window of 301 entries with default records.
        clearDebugEpochHistory();
        QCOMPARE(DebugEpochHistory[300].fifoOverflow, 0);
        QCOMPARE(DebugEpochHistory[300].channels[127].channel, -1);
        DebugEpoch e;
        // 302 pushes into 301 slots push the first epoch out at the front, leaving 2 at index 0
        // and the newest, 302, at index 300.
        for (int i = 1; i <= 302; ++i) {
            e.pmendEpoch = i;
            pushDebugEpochs(&e, 1);
        }
        QCOMPARE(DebugEpochHistory[0].pmendEpoch, 2);
        QCOMPARE(DebugEpochHistory[300].pmendEpoch, 302);
        clearDebugEpochHistory();
        QCOMPARE(DebugEpochHistory[300].pmendEpoch, -1);
    }
};

QTEST_GUILESS_MAIN(TestDebugDecoder)
#include "tst_debug_decoder.moc"
