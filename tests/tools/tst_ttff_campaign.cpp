/*
 * Runs the console's TTFFCampaign series against a FakeClock, a simulated Receiver and a scripted
 * assistance client, all wired together in Bench. The campaign's commands are recorded in
 * Bench::sent, and any one starting with $reset restarts the Receiver, whose GGA lines pass
 * through a real TextRouter into campaign.onNMEAReceived. fetchRequested is answered by clock
 * timers that call onEphData, onEphRefused and onEphState. Bench::runTo advances time by stepping
 * the receiver millisecond by millisecond up to the next due timer and then firing it; the tests
 * check the script log, the CSV files, result rows, reset times and end reasons. clockForDecoder
 * holds a single clock, so the newest Bench takes over the console's TTFF clock.
 */
#include "CampaignClock.h"
#include "FileBytes.h"
#include "NmeaText.h"
#include "ReceiverState.h"
#include "TTFFCampaign.h"
#include "TextRouter.h"

#include <QtTest>

#include <map>

namespace
{

// A clock that only moves when the test says so; timers fire in order of their due time.
class FakeClock : public CampaignClock
{
public:
    // Test milliseconds; only Receiver::runTo and fireNext move it.
    qint64 now = 0;
    // Wall time is the base plus now, so ms 1000 is logged as 10:00:01.000.
    QDateTime wallBase = QDateTime(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);

    qint64 monotonicMs() const override { return now; }
    QDateTime wallTime() const override { return wallBase.addMSecs(now); }
    // Keyed by due time, then id, so timers due at the same moment fire in the order they were
    // started; ids start at 1.
    int startOneShot(int ms, std::function<void()> fire) override
    {
        timers[{now + ms, ++lastId}] = std::move(fire);
        return lastId;
    }
    // Linear search by id; an id that is unknown or already fired is ignored.
    void cancel(int id) override
    {
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (it->first.second == id) {
                timers.erase(it);
                return;
            }
        }
    }
    // Runs every timer due up to `until`; returns the due time of the next one at or before it,
    // or -1.
    qint64 nextDue(qint64 until) const
    {
        // The map is ordered by due time first, so only its first timer needs looking at.
        return timers.empty() || timers.begin()->first.first > until ? -1 : timers.begin()->first.first;
    }
    // Must only be called with a timer pending. The clock jumps to the timer's due time and the
    // entry is erased before the call, so the callback may start or cancel timers freely.
    void fireNext()
    {
        auto it = timers.begin();
        now = it->first.first;
        std::function<void()> fire = std::move(it->second);
        timers.erase(it);
        fire();
    }
    bool idle() const { return timers.empty(); }

private:
    std::map<std::pair<qint64, int>, std::function<void()>> timers;
    int lastId = 0;
};

FakeClock *clockForDecoder = nullptr;
// Hands the fake time to the console's TTFF clock; clockForDecoder must be set first, as Bench's
// constructor does.
qint64 decoderClock()
{
    return clockForDecoder->now;
}

// A receiver on the far side: one GGA a second (at x.500 s) through the console's own decoder.
// Before any reset it has a fix; a reset brings its banner after bannerMs (never when < 0), keeps
// the old fix until staleMs, and fixes from fixAfterMs (per test, cycling; never when < 0) for
// fixForMs (always when < 0).
struct Receiver {
    int bannerMs = 200;
    int staleMs = 0;
    QList<int> fixAfterMs{5000};
    int fixForMs = -1;

    TextRouter router;
    qint64 resetAt = -1;
    int resets = 0;
    bool bannerDone = true;

    // Every reset is counted, so the n-th reset takes fixAfterMs[(n - 1) % size], e.g. {-1, 4000,
    // -1} fixes only on the second of three resets.
    void reset(qint64 at)
    {
        resetAt = at;
        ++resets;
        bannerDone = false;
    }
    // Worked case: fixAfterMs 2000 with fixForMs 1000 gives a fix only while 2000 <= since < 3000,
    // so just the GGA at since 2500.
    bool fixed(qint64 t) const
    {
        if (resetAt < 0)
            return true;
        const qint64 since = t - resetAt;
        if (since < staleMs)
            return true;
        const int after = fixAfterMs[(resets - 1) % fixAfterMs.size()];
        return after >= 0 && since >= after && (fixForMs < 0 || since < after + fixForMs);
    }
    // What the receiver outputs in (from, to], each line at its own moment.
    void runTo(FakeClock &clock, qint64 to)
    {
        // Every millisecond is a step, so the decoder stamps each line at its own time; the banner
        // comes once, exactly bannerMs after the reset.
        for (qint64 t = clock.now + 1; t <= to; ++t) {
            clock.now = t;
            if (!bannerDone && bannerMs >= 0 && resetAt >= 0 && t == resetAt + bannerMs) {
                bannerDone = true;
                router.readBlock("Copyright (c) receiver\r\nRV330 boot\r\nCOM1 ready\r\n");
                // Flushed at once, as the GGA below is.
                router.flushTranslator();
            }
            // A GGA at every x.500 s: quality 1 with a position when fixed, quality 0 with empty
            // fields otherwise.
            if (t % 1000 == 500) {
                router.readBlock(
                    nmeaLine(fixed(t) ? "GNGGA,100000.00,3954.9000,N,11624.2400,E,1,12,0.9,50.0,M,-8.0,M,,"
                                      : "GNGGA,100000.00,,,,,0,00,99.9,,M,,M,,"));
                router.flushTranslator(); // the translator holds back a possible frame start
            }
        }
    }
};

struct Sent {
    qint64 at;
    QString route; // "main" or "other"
    QByteArray bytes;
};

// A campaign wired to a fake clock, a simulated receiver and a scripted assistance client.
struct Bench {
    FakeClock clock;
    Receiver rx;
    TTFFCampaign campaign{&clock};
    QList<Sent> sent;
    QList<int> fetches;
    QList<bool> connects;
    QList<QStringList> rows;
    QList<TTFFCampaign::EndReason> ends;
    // Seven bytes the client returns as data; the log's "7 Byte" and the CSV's assist_bytes column
    // count them.
    QByteArray ephAnswer = QByteArray("\xD3\x00\x01X123", 7);
    // Only state 5 delivers ephAnswer; any other state gives just the refusal, if set, followed by
    // the state itself.
    int answerState = 5;
    QString refusal;          // given with state 6, as the client does
    qint64 answerDelayMs = 0; // data and final state after this long; < 0: never
    qint64 stateLagMs = 0;    // final state this long after the data
    QTemporaryDir dir;

    // Points the console's TTFF globals at this bench's clock and clears them, since they are
    // shared with the code under test.
    Bench()
    {
        clockForDecoder = &clock;
        ttffClock = &decoderClock;
        ttffStart = -1;
        ttffMs = -1.0;
        runMode = 1;
        QObject::connect(&campaign, &TTFFCampaign::sendCommand,
                         [this](const QString &t) { onSent("main", t.toLatin1()); });
        QObject::connect(&campaign, &TTFFCampaign::sendOtherPort,
                         [this](const QByteArray &b) { onSent("other", b); });
        QObject::connect(&campaign, &TTFFCampaign::buildConnect, [this](bool on) { connects << on; });
        QObject::connect(&campaign, &TTFFCampaign::resultRow,
                         [this](int row, const QString &a, const QString &b) {
                             rows << QStringList{QString::number(row), a, b};
                         });
        QObject::connect(&campaign, &TTFFCampaign::seriesEnded,
                         [this](TTFFCampaign::EndReason r) { ends << r; });
        QObject::connect(&rx.router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, &campaign,
                         &TTFFCampaign::onNMEAReceived);
        // Each fetch is recorded and, unless answerDelayMs is negative, answered after that delay:
        // data and refusal first, then the state stateLagMs later, both on clock timers.
        QObject::connect(&campaign, &TTFFCampaign::fetchRequested, [this](int mask) {
            fetches << mask;
            if (answerDelayMs < 0)
                return;
            clock.startOneShot(int(answerDelayMs), [this] {
                if (answerState == 5)
                    campaign.onEphData(ephAnswer);
                if (!refusal.isEmpty())
                    campaign.onEphRefused(refusal);
                clock.startOneShot(int(stateLagMs), [this] { campaign.onEphState(answerState); });
            });
        });
        // Saved ephemeris files go to the temporary directory, as do the script logs through
        // params.
        campaign.setEphDir(dir.path());
    }
    ~Bench() { ttffClock = &monotonicMs; }

    void onSent(const char *route, const QByteArray &bytes)
    {
        sent << Sent{clock.now, QString::fromLatin1(route), bytes};
        // Any command starting with $reset, in either case, restarts the simulated receiver at the
        // current millisecond.
        if (bytes.toLower().startsWith("$reset"))
            rx.reset(clock.now);
    }

    // Alone mode leaves the service fields empty; otherwise they are filled, and systemMask 3
    // shows up as "(GPS,BDS,)" in the log and as the fetch mask.
    TTFFParams params(bool alone, const QString &count, const QString &timeout)
    {
        TTFFParams p;
        p.resetCommand = QStringLiteral("$RESET,0,hFF");
        p.testCountText = count;
        p.timeoutText = timeout;
        p.aloneMode = alone;
        p.scriptDir = dir.path();
        if (!alone) {
            p.url = QStringLiteral("127.0.0.1:8080");
            p.model = QStringLiteral("m1");
            p.device = QStringLiteral("d1");
            p.user = QStringLiteral("u1");
            p.password = QStringLiteral("secret");
            p.systemMask = 3;
        }
        return p;
    }

    // Advances the clock to `until`, receiver output and timers interleaved in time order.
    void runTo(qint64 until)
    {
        // Steps the receiver up to the next timer due by `until`, or to `until` itself, then fires
        // every timer due now, including ones those timers start with zero delay; the receiver's
        // output of a millisecond thus comes before that millisecond's timers.
        while (clock.now < until) {
            const qint64 due = clock.nextDue(until);
            const qint64 next = due < 0 ? until : due;
            rx.runTo(clock, next);
            while (clock.nextDue(clock.now) == clock.now)
                clock.fireNext();
        }
    }
    // One-second steps while the series runs; the limit of 1e8 ms stops a series that never ends.
    void runUntilEnd(qint64 limit = 100000000)
    {
        while (campaign.isRunning() && clock.now < limit)
            runTo(clock.now + 1000);
    }
    QByteArray log() const { return fileBytes(campaign.scriptLogPath()); }
    QList<qint64> resetTimes() const
    {
        QList<qint64> at;
        for (const Sent &s : sent) {
            if (s.bytes.toLower().startsWith("$reset"))
                at << s.at;
        }
        return at;
    }
    QStringList rowTexts() const
    {
        QStringList out;
        for (const QStringList &r : rows)
            out << r[1] + QLatin1Char('|') + r[2];
        return out;
    }
};

// Separator line of the script log: 61 dashes and CRLF.
const QByteArray Dash = QByteArray(61, '-') + "\r\n";

} // namespace

class TestTTFFCampaign : public QObject
{
    Q_OBJECT

private slots:
    // TZ set to UTC makes the log's local timestamps match FakeClock's UTC wall time.
    void initTestCase() { qputenv("TZ", "UTC"); }

    void twoTestAloneScriptLog()
    {
        // Banner at 1300 after the reset at 1000; the fix needs since >= 5000, so the first fixed
        // GGA is at 6500 and TTFF = 6500 - 1300 = 5200 ms, timed from the banner.
        Bench b;
        b.rx.bannerMs = 300;
        QCOMPARE(b.campaign.start(b.params(true, "2", "60")), QString());
        b.runUntilEnd();
        const QByteArray expected =
            "2026-12-13 10:00:00.000 start test\r\n"
            "count: 2; timeout:60test modealone\r\n"
            "Don't care hor err\r\n" +
            Dash +
            "\n**************************1st/2nd tests**************************\r\n"
            "2026-12-13 10:00:01.000 Start sending reset cmd:$RESET,0,hFF;Wait positioning...\r\n"
            "TTFF:5.20s, succeed rate:100.00%, Mean TTFF:5.20s\r\n"
            "\n**************************2st/2nd tests**************************\r\n"
            "2026-12-13 10:01:04.000 Start sending reset cmd:$RESET,0,hFF;Wait positioning...\r\n"
            "TTFF:5.20s, succeed rate:100.00%, Mean TTFF:5.20s\r\n"
            "\n" +
            Dash + "Finished test!\r\n";
        QCOMPARE(b.log(), expected);
        // The cycle lasts until whole seconds since the reset exceed the timeout, then 2 s pass.
        QCOMPARE(b.resetTimes(), (QList<qint64>{1000, 64000}));
        QCOMPARE(b.ends, QList<TTFFCampaign::EndReason>{TTFFCampaign::Finished});
        QCOMPARE(b.connects.last(), false);

        QFile samples(b.campaign.samplesCsvPath());
        QVERIFY(samples.open(QIODevice::ReadOnly));
        // assist_bytes stays empty in alone mode; the CDF has one row because both TTFFs are
        // equal.
        QCOMPARE(samples.readAll(), QByteArray("test,reset_utc,result,ttff_s,assist_bytes\n"
                                               "1,2026-12-13T10:00:01.000Z,fix,5.200,\n"
                                               "2,2026-12-13T10:01:04.000Z,fix,5.200,\n"));
        QFile cdf(b.campaign.cdfCsvPath());
        QVERIFY(cdf.open(QIODevice::ReadOnly));
        QCOMPARE(cdf.readAll(), QByteArray("ttff_s,fraction\n5.200,1.000000\n"));
    }

    // Receiver behaviours against the rows and log lines they must give.
    void fixRules_data()
    {
        QTest::addColumn<int>("bannerMs");
        QTest::addColumn<int>("staleMs");
        QTest::addColumn<QList<int>>("fixAfterMs");
        QTest::addColumn<int>("fixForMs");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QByteArray>("logLine");
        QTest::addColumn<QList<qint64>>("resets");
        QTest::addColumn<bool>("alone");

        // Banner at 1050; the GGA at 1500 (since 500) is still stale, and no later fix comes, so
        // the test times out.
        QTest::newRow("fix within 600 ms of the reset is old")
            << 50 << 550 << QList<int>{-1} << -1 << "1" << QStringList{"Timeout|0.00%"}
            << QByteArray("Timeout, succeed rate:0.00%\r\n") << QList<qint64>{1000} << true;
        // An old fix right behind the banner must not stop the clock the real fix is timed with.
        QTest::newRow("old fix after the banner: timed from the banner")
            << 50 << 550 << QList<int>{4000} << -1 << "1" << QStringList{"4.45|100.00%"}
            << QByteArray("TTFF:4.45s") << QList<qint64>{1000} << true;
        // Alone, the fix from since 4000 first shows at 5500: 5500 - 1050 = 4450 ms. Assisted, the
        // reset waits for the client until 1020 and the banner comes at 1070, so the fixed GGA at
        // 5500 gives 4430 ms.
        QTest::newRow("old fix after the banner, assisted: timed from the banner")
            << 50 << 550 << QList<int>{4000} << -1 << "1" << QStringList{"4.43|100.00%"}
            << QByteArray("TTFF:4.43s") << QList<qint64>{1020} << false;
        // Banner at 4000; the stale fixes at 1500, 2500 and 3500 come before it and are ignored.
        QTest::newRow("fix before the banner is old")
            << 3000 << 2600 << QList<int>{-1} << -1 << "1" << QStringList{"Timeout|0.00%"}
            << QByteArray("Timeout, succeed rate:0.00%\r\n") << QList<qint64>{1000} << true;
        // bannerMs -1 means no banner ever, so even the fix from since 3000 does not end the test,
        // and the timeout line names the missing banner.
        QTest::newRow("no banner: the receiver never restarted")
            << -1 << 0 << QList<int>{3000} << -1 << "1" << QStringList{"Timeout|0.00%"}
            << QByteArray("Timeout (no banner since the reset), succeed rate:0.00%\r\n")
            << QList<qint64>{1000} << true;
        // Only the second reset fixes, from 23000 + 4000, with its first fixed GGA at 27500 and
        // the banner at 23200: 4300 ms; success rates run 0/1, 1/2, 1/3.
        QTest::newRow("one in three")
            << 200 << 0 << QList<int>{-1, 4000, -1} << -1 << "3"
            << QStringList{"Timeout|0.00%", "4.30|50.00%", "Timeout|33.33%"}
            << QByteArray("Timeout, succeed rate:33.33%\r\n") << QList<qint64>{1000, 23000, 46000} << true;
        // A fix only at since 2500 (GGA at 3500) gives 3500 - 1200 = 2300 ms; losing it right
        // after still lets the cycle end, with the next reset at 24000.
        QTest::newRow("fix lost at once: the cycle still ends")
            << 200 << 0 << QList<int>{2000} << 1000 << "2" << QStringList{"2.30|100.00%", "2.30|100.00%"}
            << QByteArray("Mean TTFF:2.30s\r\n") << QList<qint64>{1000, 24000} << true;
    }

    void fixRules()
    {
        QFETCH(int, bannerMs);
        QFETCH(int, staleMs);
        QFETCH(QList<int>, fixAfterMs);
        QFETCH(int, fixForMs);
        QFETCH(QString, count);
        QFETCH(QStringList, rows);
        QFETCH(QByteArray, logLine);
        QFETCH(QList<qint64>, resets);
        QFETCH(bool, alone);

        Bench b;
        b.rx.bannerMs = bannerMs;
        b.rx.staleMs = staleMs;
        b.rx.fixAfterMs = fixAfterMs;
        b.rx.fixForMs = fixForMs;
        // Every row runs with a 20 s timeout.
        QCOMPARE(b.campaign.start(b.params(alone, count, "20")), QString());
        b.runUntilEnd();
        QCOMPARE(b.rowTexts(), rows);
        QVERIFY2(b.log().contains(logLine), b.log().constData());
        QCOMPARE(b.resetTimes(), resets);
        QCOMPARE(b.ends, QList<TTFFCampaign::EndReason>{TTFFCampaign::Finished});
    }

    // Fetch, then reset once the client has answered; bytes at +3 s, aiding sentences at +4 s,
    // by the route chosen.
    void assistantSchedule_data()
    {
        QTest::addColumn<bool>("otherPort");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QStringList>("sends");
        QTest::addColumn<QByteArray>("logLine");

        const QString eph = QString::fromLatin1(QByteArray("\xD3\x00\x01X123", 7).toHex());
        // The fetch goes out at 1000 and is answered at 1500, and the reset follows 20 ms later at
        // 1520; the data follow at 4520 and the aiding sentences at 5520.
        QTest::newRow("main port") << false << 5 << "main"
                                   << QStringList{"1520:$RESET,0,hFF\r\n", "4520:" + eph, "5520:$aidinfo\r\n",
                                                  "5520:$cfgaid,0\r\n", "5520:$cfgaid,1\r\n"}
                                   << QByteArray(
                                          "2026-12-13 10:00:04.520 sent 7 Byte EPH data,waiting fix...\r\n");
        // On the other port the three aiding sentences go out as a single send.
        QTest::newRow("other port") << true << 5 << "other"
                                    << QStringList{"1520:$RESET,0,hFF\r\n", "4520:" + eph,
                                                   "5520:$aidinfo\r\n$cfgaid,0\r\n$cfgaid,1\r\n"}
                                    << QByteArray("Save EphData to ");
        // State 204 brings no data, so nothing is injected and the log reports 0 bytes.
        QTest::newRow("no data: 0 bytes, no injection")
            << false << 204 << "main"
            << QStringList{"1520:$RESET,0,hFF\r\n", "5520:$aidinfo\r\n", "5520:$cfgaid,0\r\n",
                           "5520:$cfgaid,1\r\n"}
            << QByteArray("sent 0 Byte EPH data,waiting fix...\r\n");
        QTest::newRow("refused data is dropped with a line")
            << false << 6 << "main"
            << QStringList{"1520:$RESET,0,hFF\r\n", "5520:$aidinfo\r\n", "5520:$cfgaid,0\r\n",
                           "5520:$cfgaid,1\r\n"}
            << QByteArray("EphData dropped: not RTCM 3 frames with a valid CRC\r\n");
        QTest::newRow("over-size answer is dropped with a line")
            << false << 6 << "main"
            << QStringList{"1520:$RESET,0,hFF\r\n", "5520:$aidinfo\r\n", "5520:$cfgaid,0\r\n",
                           "5520:$cfgaid,1\r\n"}
            << QByteArray("EphData dropped: answer over the bound of 1048576 bytes\r\n");
    }

    void assistantSchedule()
    {
        QFETCH(bool, otherPort);
        QFETCH(int, state);
        QFETCH(QString, route);
        QFETCH(QStringList, sends);
        QFETCH(QByteArray, logLine);

        Bench b;
        b.answerDelayMs = 500;
        b.answerState = state;
        // The refusal text is the log line after its first ": ", without the CRLF, so the log must
        // repeat the client's words after "EphData dropped: ".
        if (state == TTFFCampaign::InvalidDataState)
            b.refusal = QString::fromLatin1(logLine.mid(logLine.indexOf(": ") + 2).chopped(2));
        // The receiver never fixes, so every run ends in a timeout and the CSV row shows only the
        // assist byte count.
        b.rx.fixAfterMs = {-1};
        TTFFParams p = b.params(false, "1", "10");
        p.useOtherPort = otherPort;
        p.otherPortConnected = otherPort;
        QCOMPARE(b.campaign.start(p), QString());
        b.runUntilEnd();
        QStringList got;
        for (const Sent &s : b.sent) {
            QCOMPARE(s.route, route);
            // Sentences are compared as text, binary data as hex.
            got << QString::number(s.at) + ":" +
                       (s.bytes.startsWith('$') ? QString::fromLatin1(s.bytes)
                                                : QString::fromLatin1(s.bytes.toHex()));
        }
        QCOMPARE(got, sends);
        QCOMPARE(b.fetches, QList<int>{3});
        QVERIFY2(b.log().contains(logLine), b.log().constData());
        QVERIFY(b.log().contains("2026-12-13 10:00:01.000 send req to service(GPS,BDS,)\r\n"));
        QFile samples(b.campaign.samplesCsvPath());
        QVERIFY(samples.open(QIODevice::ReadOnly));
        QVERIFY(samples.readAll().endsWith(state == 5 ? ",timeout,,7\n" : ",timeout,,0\n"));
        // A saved data file holds exactly the data, and is named in the log only when written.
        const QStringList files = QDir(b.dir.path()).entryList({"ephdata_*.dat"});
        QCOMPARE(files.size(), state == 5 ? 1 : 0);
        if (state == 5) {
            QFile f(b.dir.filePath(files[0]));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), b.ephAnswer);
        }
    }

    // Data is used again while at most 599999 ms old, and fetched fresh for every series.
    void ephReuse_data()
    {
        QTest::addColumn<int>("stateLagMs");
        QTest::addColumn<int>("fetches");
        // Age at the second test: 20 + 3000 (reset to injection) + 594000 (timeout) + 2000 + lag.
        QTest::newRow("599999 ms old: reused") << 979 << 1;
        QTest::newRow("600000 ms old: fetched") << 980 << 2;
    }

    void ephReuse()
    {
        QFETCH(int, stateLagMs);
        QFETCH(int, fetches);
        Bench b;
        b.stateLagMs = stateLagMs;
        b.rx.fixAfterMs = {-1};
        // Two tests with a 594 s timeout; the second may reuse the first fetch.
        QCOMPARE(b.campaign.start(b.params(false, "2", "594")), QString());
        b.runUntilEnd();
        QCOMPARE(b.fetches.size(), fetches);
        // A new series always fetches again, whatever the age of the data.
        QCOMPARE(b.campaign.start(b.params(false, "1", "1")), QString());
        b.runUntilEnd();
        QCOMPARE(b.fetches.size(), fetches + 1);
    }

    // Stopping in any phase cancels every pending step: nothing reaches the receiver afterwards.
    void stopInEveryPhase_data()
    {
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<bool>("averaging");
        QTest::newRow("averaging, waiting for a fix") << int(TTFFCampaign::AveragingWait) << true << true;
        QTest::newRow("averaging, collecting") << int(TTFFCampaign::AveragingCollect) << true << true;
        QTest::newRow("between tests") << int(TTFFCampaign::BetweenTests) << true << false;
        QTest::newRow("fetching") << int(TTFFCampaign::Fetching) << false << false;
        QTest::newRow("reset, before injection") << int(TTFFCampaign::Resetting) << false << false;
        QTest::newRow("waiting for a fix, aiding pending") << int(TTFFCampaign::WaitingFix) << false << false;
        QTest::newRow("fixed, cycle running") << int(TTFFCampaign::Fixed) << true << false;
    }

    void stopInEveryPhase()
    {
        QFETCH(int, phase);
        QFETCH(bool, alone);
        QFETCH(bool, averaging);
        Bench b;
        // A 3 s answer delay keeps Fetching open long enough for the 10 ms steps below to catch
        // it.
        b.answerDelayMs = 3000;
        b.rx.fixAfterMs = {800};
        TTFFParams p = b.params(alone, "3", "30");
        p.useMeanPosition = averaging;
        p.extractTimeText = "5";
        QCOMPARE(b.campaign.start(p), QString());
        // Advances in 10 ms steps until the campaign reports the phase, giving up at 600 s.
        while (b.campaign.phase() != phase && b.clock.now < 600000)
            b.runTo(b.clock.now + 10);
        QCOMPARE(int(b.campaign.phase()), phase);
        b.campaign.stop();
        const int sends = b.sent.size();
        // No send may follow the stop within 700 s more.
        b.runTo(b.clock.now + 700000);
        QCOMPARE(b.sent.size(), sends);
        QVERIFY(!b.campaign.isRunning());
        QCOMPARE(b.ends, QList<TTFFCampaign::EndReason>{TTFFCampaign::Stopped});
        QCOMPARE(b.connects.last(), false);
        // The stop writes the separator and "user stoped" as the log's last line.
        QVERIFY(b.log().endsWith("\n" + Dash + "user stoped\r\n"));
    }

    void averaging_data()
    {
        QTest::addColumn<QList<int>>("fixAfterMs");
        QTest::addColumn<int>("fixForMs");
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<int>("end");
        // 116.404 and 39.915 are the GGA's 11624.2400 E and 3954.9000 N in degrees: 116 + 24.24 /
        // 60 and 39 + 54.9 / 60.
        QTest::newRow("mean of the fixes")
            << QList<int>{2000} << -1
            << QByteArray("Fixed, waitting5s...\r\nget ref pos:116.40400000deg, 39.91500000deg\r\n" + Dash +
                          "testing...\r\n")
            << int(TTFFCampaign::Finished);
        // With fixForMs 1000 only one fixed GGA arrives, so the mean is that single position.
        QTest::newRow("only the fix that started it")
            << QList<int>{2000} << 1000 << QByteArray("get ref pos:116.40400000deg, 39.91500000deg\r\n")
            << int(TTFFCampaign::Finished);
        QTest::newRow("no fix in 120 s")
            << QList<int>{-1} << -1
            << QByteArray(
                   Dash +
                   "send:$reset,0,hff\xEF\xBC\x8Cwaiting...\r\nCan't fixed in 120s, please check!\r\n" + Dash)
            << int(TTFFCampaign::AveragingFailed);
    }

    void averaging()
    {
        QFETCH(QList<int>, fixAfterMs);
        QFETCH(int, fixForMs);
        QFETCH(QByteArray, log);
        QFETCH(int, end);
        Bench b;
        b.rx.fixAfterMs = fixAfterMs;
        b.rx.fixForMs = fixForMs;
        TTFFParams p = b.params(true, "1", "3");
        p.useMeanPosition = true;
        p.extractTimeText = "5";
        QCOMPARE(b.campaign.start(p), QString());
        // The 120 s bound is exact: no end by 119999 ms, AveragingFailed at 120000.
        if (end == int(TTFFCampaign::AveragingFailed)) {
            b.runTo(119999);
            QVERIFY(b.ends.isEmpty());
            b.runTo(120000);
        } else {
            b.runUntilEnd();
        }
        QCOMPARE(b.ends, QList<TTFFCampaign::EndReason>{TTFFCampaign::EndReason(end)});
        QVERIFY2(b.log().contains(log), b.log().constData());
        // In every averaging row the reset goes out at once, at 0 ms.
        QCOMPARE(b.resetTimes().value(0), 0);
    }

    void validation_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("timeout");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("otherPort");
        QTest::addColumn<QString>("warning");
        // The rows mark the limits: count 1 to 10000 passes, the timeout must be a number from 1
        // to 2000000, lon and lat may both stay empty but one given alone is checked, and assisted
        // mode needs the credentials and, when the other port is chosen, that port connected.
        QTest::newRow("count 0") << "0"
                                 << "60"
                                 << ""
                                 << "" << true << "" << false << "count must > 1";
        QTest::newRow("count 1") << "1"
                                 << "60"
                                 << ""
                                 << "" << true << "" << false << "";
        QTest::newRow("count 10001") << "10001"
                                     << "60"
                                     << ""
                                     << "" << true << "" << false << "count must <= 10000";
        QTest::newRow("timeout 0") << "5"
                                   << "0"
                                   << ""
                                   << "" << true << "" << false << "Timeout must > 0";
        QTest::newRow("timeout text") << "5"
                                      << "abc"
                                      << ""
                                      << "" << true << "" << false << "Timeout must > 0";
        QTest::newRow("timeout past a timer") << "5"
                                              << "3000000"
                                              << ""
                                              << "" << true << "" << false << "Timeout must <= 2000000";
        QTest::newRow("longitude") << "5"
                                   << "60"
                                   << "181"
                                   << "40" << true << "" << false << "-180 < lon < 180";
        QTest::newRow("latitude missing") << "5"
                                          << "60"
                                          << "116"
                                          << "" << true << "" << false << "-90 < lat < 90!";
        QTest::newRow("no password") << "5"
                                     << "60"
                                     << ""
                                     << "" << false << "" << false << "username or passwd is empty!";
        QTest::newRow("other port not connected")
            << "5"
            << "60"
            << ""
            << "" << false << "pw" << true << "Connect the other serial port first!";
    }

    void validation()
    {
        QFETCH(QString, count);
        QFETCH(QString, timeout);
        QFETCH(QString, lon);
        QFETCH(QString, lat);
        QFETCH(bool, alone);
        QFETCH(QString, password);
        QFETCH(bool, otherPort);
        QFETCH(QString, warning);
        Bench b;
        TTFFParams p = b.params(alone, count, timeout);
        p.refLonText = lon;
        p.refLatText = lat;
        p.password = password;
        p.useOtherPort = otherPort;
        // validate is static and returns an empty text when nothing is wrong.
        QCOMPARE(TTFFCampaign::validate(p), warning);
    }

    // An existing script log of the same second is never truncated; a lost port ends the series
    // with its own line.
    void existingLogKeptAndPortLoss()
    {
        Bench b;
        b.rx.bannerMs = 300;
        // The log name comes from the wall time at start; a file of that second exists, so the
        // campaign takes the name with _2.
        const QString taken = b.dir.filePath("20261213_100000_script.log");
        QFile old(taken);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier series\r\n");
        old.close();
        QCOMPARE(b.campaign.start(b.params(true, "2", "20")), QString());
        QCOMPARE(b.campaign.scriptLogPath(), b.dir.filePath("20261213_100000_2_script.log"));
        // By 8000 ms the first test has fixed (5.20 s, as in the two-test run) and the second
        // reset is still to come.
        b.runTo(8000);
        // portLost ends the series at once, with its own last log line.
        b.campaign.portLost();
        QVERIFY(b.log().endsWith("TTFF:5.20s, succeed rate:100.00%, Mean TTFF:5.20s\r\n\n" + Dash +
                                 "serial port closed\r\n"));
        QCOMPARE(b.ends, QList<TTFFCampaign::EndReason>{TTFFCampaign::PortLost});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier series\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestTTFFCampaign)
#include "tst_ttff_campaign.moc"
