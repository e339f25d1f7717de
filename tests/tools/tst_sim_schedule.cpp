// The simulated receiver's output rates: message rates, the fix rate and the 5 Hz NMEA switch,
// counted in what the receiver sends over whole seconds of output ticks.
#include "SimReceiver.h"
#include "SimSchedule.h"

#include <QtTest>

class TestSimSchedule : public QObject
{
    Q_OBJECT

private slots:
    // "PATTERN=N": N lines a second match the regular expression PATTERN.
    void copiesPerSecond_data()
    {
        QTest::addColumn<QList<QByteArray>>("settings");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<QStringList>("counts");

        // Counting only the first line of each GPS L1 set counts whole GSV sets, however many
        // lines each has.
        const QString gsvSet = "^\\$GPGSV,\\d,1,.*,1\\*"; // the first GPS L1 GSV of a set
        QTest::newRow("defaults") << QList<QByteArray>{} << 1
                                  << QStringList{"^\\$GNGGA=1", "^\\$GNZDA=0", "^\\$NAVPOS=1", "^\\$FSTAT=1",
                                                 gsvSet + "=1"};
        // A rate is a count per second capped by the fixes per second: GGA at 5 with one fix stays
        // at 1, and in the rows below RMC 3 with five fixes gives 3.
        QTest::newRow("GGA rate 5, one fix a second")
            << QList<QByteArray>{"$CFGMSG,0,0,5"} << 1 << QStringList{"^\\$GNGGA=1"};
        // These rows pair CFGNAV's second field 200 with 5 ticks a second and 500 with 2.
        QTest::newRow("five fixes a second, rates 1")
            << QList<QByteArray>{"$CFGNAV,1000,200,3"} << 5
            << QStringList{"^\\$GNGGA=1", "^\\$GNRMC=1", "^\\$NAVPOS=1", "^\\$FSTAT=1"};
        QTest::newRow("five fixes, GGA 5, RMC 3, positions 2")
            << QList<QByteArray>{"$CFGNAV,1000,200,3", "$CFGMSG,0,0,5", "$CFGMSG,0,4,3", "$CFGMSG,1,0,2"} << 5
            << QStringList{"^\\$GNGGA=5",  "^\\$GNRMC=3",   "^\\$NAVPOS=2", "^\\$NAVVEL=1",
                           "^\\$NAVACC=1", "^\\$SNRSTAT=1", "^\\$FSTAT=1"};
        // The empty id sets rate 5 for all of class 0; two fixes cap it at 2 a second, and GSA
        // then comes four lines per fix.
        QTest::newRow("two fixes cap rate 5")
            << QList<QByteArray>{"$CFGNAV,1000,500,3", "$CFGMSG,0,,5"} << 2
            << QStringList{"^\\$GNGGA=2", "^\\$GNGSA=8", gsvSet + "=2", "^\\$GNZDA=2"};
        QTest::newRow("GGA off") << QList<QByteArray>{"$CFGNAV,1000,200,3", "$CFGMSG,0,0,0"} << 5
                                 << QStringList{"^\\$GNGGA=0", "^\\$GNRMC=1"};
        // The 5 Hz NMEA switch gives five GGA and RMC and 20 GSA a second, while GSV sets, NAVPOS
        // and FSTAT stay at one a second and ZDA stays off.
        QTest::newRow("5 Hz NMEA") << QList<QByteArray>{"$CFGNMEA,h41,1"} << 5
                                   << QStringList{"^\\$GNGGA=5", "^\\$GNRMC=5", "^\\$GNGSA=20",
                                                  gsvSet + "=1", "^\\$GNZDA=0", "^\\$NAVPOS=1",
                                                  "^\\$FSTAT=1"};
        // At 230400 baud the 5 Hz switch has no effect and one tick a second remains.
        QTest::newRow("5 Hz NMEA needs 115200 baud")
            << QList<QByteArray>{"$CFGNMEA,h41,1", "$CFGPRT,1,h0,230400,161,11"} << 1
            << QStringList{"^\\$GNGGA=1"};
    }
    void copiesPerSecond()
    {
        QFETCH(QList<QByteArray>, settings);
        QFETCH(int, ticks);
        QFETCH(QStringList, counts);

        // Default settings except the start time; no seed is set here.
        SimSettings s;
        s.start = QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC);
        SimReceiver rx(s);
        for (const QByteArray &setting : settings)
            QCOMPARE(rx.receive(setting + "\r\n", 0.1), QList<QByteArray>{"$OK\r\n"});
        QCOMPARE(rx.schedule().ticksPerSecond(), ticks);

        // Two whole seconds of ticks, as the program steps through them.
        QList<QByteArray> lines;
        // Ticks from 1.0 s up to just below 3.0 s, stepped by next(); the 1e-9 keeps out a tick
        // that lands on 3.0 through rounding. With 5 ticks that is 1.0, 1.2, ... 2.8, ten ticks,
        // so each count per second is doubled below.
        for (SimSchedule::Tick t{1.0, 0}; t.time < 3.0 - 1e-9; t = SimSchedule::next(t.time, ticks))
            for (const QByteArray &m : rx.epoch(t.time, t.index))
                if (m.startsWith('$'))
                    lines << m.trimmed();
        for (const QString &c : counts) {
            // The part before the last '=' is the pattern, the part after it the count per second.
            const QRegularExpression pattern(c.section('=', 0, -2));
            int n = 0;
            for (const QByteArray &line : lines)
                n += pattern.match(QString::fromLatin1(line)).hasMatch() ? 1 : 0;
            QVERIFY2(n == 2 * c.section('=', -1).toInt(), qPrintable(QString("%1: %2 in 2 s").arg(c).arg(n)));
        }
    }

    // Ticks fall on whole fractions of the second; a changed rate goes on from the last tick.
    void nextTick_data()
    {
        QTest::addColumn<double>("after");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("index");
        // next returns the first tick strictly after `after` on a grid of 1/ticks s, with its
        // index within that second: after 0.6 at 5 ticks comes 0.8 (index 4), at 1 tick 1.0 (index
        // 0), after 0.4 at 2 ticks 0.5 (index 1).
        QTest::newRow("start") << -0.5 << 1 << 0.0 << 0;
        QTest::newRow("one a second") << 0.0 << 1 << 1.0 << 0;
        QTest::newRow("five a second") << 0.0 << 5 << 0.2 << 1;
        QTest::newRow("last of a second") << 0.6 << 5 << 0.8 << 4;
        QTest::newRow("next second") << 0.8 << 5 << 1.0 << 0;
        QTest::newRow("slower from a fraction") << 0.6 << 1 << 1.0 << 0;
        QTest::newRow("two from a fifth") << 0.4 << 2 << 0.5 << 1;
        QTest::newRow("faster from a whole second") << 3.0 << 5 << 3.2 << 1;
    }
    void nextTick()
    {
        QFETCH(double, after);
        QFETCH(int, ticks);
        QFETCH(double, time);
        QFETCH(int, index);
        const SimSchedule::Tick t = SimSchedule::next(after, ticks);
        // Times are compared within 1e-9 because fractions such as 0.2 are not exact in floating
        // point.
        QVERIFY(qAbs(t.time - time) < 1e-9);
        QCOMPARE(t.index, index);
    }
};

QTEST_GUILESS_MAIN(TestSimSchedule)
#include "tst_sim_schedule.moc"
