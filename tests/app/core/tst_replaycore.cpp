/*
 * Tests the replay pieces without widgets. ReplayReader takes an index, either from
 * EpochIndexer::run or written by hand, and reads each epoch's bytes from the file. ReplayWindow
 * loads a range of epochs into the shared NmeaEpochHistory, and its newest entry is compared with
 * that epoch decoded alone by decodedAfresh. ReplayControls is checked as plain functions, both
 * for the play transition table and for the slider scale. The tests that decode set the globals
 * runMode and replayEpochMarker before building the window, clear the history, and put runMode
 * back to 255 when they finish.
 */
#include "CDebugDecoder.h"
#include "CNemaDecoder.h"
#include "EpochIndexer.h"
#include "FreshDecode.h"
#include "ReceiverState.h"
#include "ReplayControls.h"
#include "ReplayReader.h"
#include "ReplayWindow.h"
#include "TextRouter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <climits>

// The replay without widgets: reading epochs through the block cache, the history window, and
// the play controls as a transition table, the slider's scale.
class TestReplayCore : public QObject
{
    Q_OBJECT

private slots:
    void epochOverThreeBlocksReadWhole();
    void changedFileNeverShowsStaleBytes_data();
    void changedFileNeverShowsStaleBytes();
    void windowMatchesLineByLineDecoding_data();
    void windowMatchesLineByLineDecoding();
    void satellitesKeptBetweenGsvSets();
    void controls_data();
    void controls();
    void sliderReachesEveryPartOfTheLog_data();
    void sliderReachesEveryPartOfTheLog();
    void outputTextTakesBareLfAsCrLf_data();
    void outputTextTakesBareLfAsCrLf();

private:
    QTemporaryDir dir;
};

static constexpr qint64 Block = EpochIndexer::BlockSize;

void TestReplayCore::epochOverThreeBlocksReadWhole()
{
    // A letter every 997 bytes, cycling through the alphabet, makes reads from a wrong offset or
    // block fail the comparison; 997 does not divide the block size.
    QByteArray content(int(3 * Block + 100), 'x');
    for (int i = 0; i < content.size(); i += 997)
        content[i] = char('a' + (i / 997) % 26);
    const QString path = dir.filePath("three.log");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(content);
    out.close();
    // Epoch a spans index[a] up to index[a+1]. Epoch 3 is Block to 3 * Block + 7, epoch 2 is 5 to
    // Block, and epoch 4 has equal bounds, so it is empty.
    const std::vector<qint64> index{0, 0, 5, Block, 3 * Block + 7, 3 * Block + 7};
    ReplayReader reader(index);
    reader.setFileName(path);
    QByteArray text;
    QVERIFY(reader.readEpoch(3, text)); // blocks 1 to 4
    QVERIFY(text == content.mid(int(Block), int(2 * Block + 7)));
    // Reading an earlier epoch after a later one checks that blocks already read do not leave
    // wrong bytes behind.
    QVERIFY(reader.readEpoch(2, text));
    QVERIFY(text == content.mid(5, int(Block - 5)));
    QVERIFY(reader.readEpoch(4, text));
    QVERIFY(text.isEmpty());
    QFile::remove(path);
}

void TestReplayCore::changedFileNeverShowsStaleBytes_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << "truncate" << false << "error:";
    QTest::newRow("appended") << "append" << true << "";
    QTest::newRow("deleted while closed") << "delete" << false << "can't open file ";
}

void TestReplayCore::changedFileNeverShowsStaleBytes()
{
    QFETCH(QString, change);
    QFETCH(bool, readable);
    QFETCH(QString, message);
    const QString path = dir.filePath("changed.log");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Each line is 13 bytes long, so epoch 2 is bytes 13 to 26.
    out.write("$GPGGA,1*00\r\n$GPGGA,2*00\r\n");
    out.close();
    std::vector<qint64> index;
    QCOMPARE(EpochIndexer::run(path, index, nullptr, {}).result, 1);
    ReplayReader reader(index);
    reader.setFileName(path);
    QByteArray text;
    QVERIFY(reader.readEpoch(2, text));
    QCOMPARE(text, QByteArray("$GPGGA,2*00\r\n"));

    if (change == "truncate") {
        // At 15 bytes, epoch 2 keeps only 2 of its 13 bytes. The read must fail with empty text
        // and must not return the bytes read before.
        QVERIFY(QFile::resize(path, 15));
    } else if (change == "append") {
        // Appending leaves bytes 13 to 26 as they were, so epoch 2 reads the same.
        QVERIFY(out.open(QIODevice::Append));
        out.write("$GPGGA,3*00\r\n");
        out.close();
    } else {
        // The reader is closed first, so the next read must open the file again, and that fails.
        reader.close();
        QVERIFY(QFile::remove(path));
    }
    QCOMPARE(reader.readEpoch(2, text), readable);
    if (readable) {
        QCOMPARE(text, QByteArray("$GPGGA,2*00\r\n"));
    } else {
        QVERIFY(text.isEmpty());
        QCOMPARE(reader.errorTitle(), QString("read file"));
        QVERIFY(reader.errorText().startsWith(message));
    }
}

// The replay window keeps RMC's own time too.
static QString summary(const NmeaEpoch &e)
{
    return epochSummary(e) + QString(" rmc second %1").arg(e.rmc.second);
}

void TestReplayCore::windowMatchesLineByLineDecoding_data()
{
    QTest::addColumn<QString>("log");
    QTest::newRow("CRLF, RMC marker") << "quectelLC79D.log";
    QTest::newRow("LF only") << "quectel-l76k-nmea.log";
    QTest::newRow("no RMC") << "hemi.log";
}

void TestReplayCore::windowMatchesLineByLineDecoding()
{
    QFETCH(QString, log);
    const QString path = QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + log;
    if (!QFile::exists(path))
        QSKIP("real logs in ../shared/data/nmea are missing");
    std::vector<qint64> index;
    const auto outcome = EpochIndexer::run(path, index, nullptr, {});
    QCOMPARE(outcome.result, 1);
    // Replay mode and the marker are set before the window is built.
    runMode = 2;
    replayEpochMarker = QString::fromLatin1(outcome.replayEpochMarker);

    ReplayReader reader(index);
    reader.setFileName(path);
    CNemaDecoder nmea;
    CDebugDecoder debug;
    ReplayWindow window(reader, nmea, debug);
    clearEpochHistory();
    const qint64 m = reader.epochCount();
    QVERIFY(m > 5);
    bool anyPosition = false;
    NmeaEpoch before = unsetNmeaEpoch();
    for (qint64 a = 1; a <= m; ++a) {
        // Up to 300 earlier epochs are loaded along with epoch a, and slot 300 of the history
        // holds epoch a.
        QVERIFY(window.load(qMax<qint64>(a - 300, 0), a));
        QByteArray text;
        QVERIFY(reader.readEpoch(a, text));
        NmeaEpoch expected = decodedAfresh(text);
        // The expected epoch carries satellites over from the previous one, as the window is
        // expected to do between GSV sets.
        keepSatellitesInView(expected, before);
        before = expected;
        QCOMPARE(summary(NmeaEpochHistory[300]), summary(expected));
        // Quality must be set and above 0 to count as a position; the log must give at least one.
        anyPosition |=
            NmeaEpochHistory[300].gga.quality != UnsetByte && NmeaEpochHistory[300].gga.quality > 0;
    }
    QVERIFY(anyPosition);
    QCOMPARE(window.current(), m);

    // A jump back to epoch 1 from the end rebuilds nothing but puts epoch 1 newest.
    const NmeaEpoch last = NmeaEpochHistory[300];
    // Resetting to an empty window and loading epoch 1 moves the epoch shown last to slot 299,
    // with epoch 1 newest in slot 300.
    window.setWindow(0, 0);
    QVERIFY(window.load(0, 1));
    QCOMPARE(summary(NmeaEpochHistory[299]), summary(last));
    NmeaEpoch first, unused;
    DebugEpoch d;
    // decode fills first with epoch 1 decoded on its own, for comparison with the history slot.
    QVERIFY(window.decode(1, first, d));
    QCOMPARE(summary(NmeaEpochHistory[300]), summary(first));
    // Stepping back by one puts the previous epoch newest.
    QVERIFY(window.load(0, 3));
    // Going from epoch 3 to epoch 2 must leave epoch 2 in the newest slot.
    QVERIFY(window.load(0, 2));
    QVERIFY(window.decode(2, unused, d));
    QCOMPARE(summary(NmeaEpochHistory[300]), summary(unused));
    runMode = 255;
}

namespace
{
// Satellites with a place in the sky, as the sky view draws them.
int placed(const NmeaEpoch &e)
{
    // bool adds as 0 or 1; a satellite counts only when both its elevation and its azimuth are
    // set.
    int n = 0;
    for (const SatInfo &sat : e.satellites)
        n += sat.elevationDeg != UnsetDouble && sat.azimuthDeg != UnsetDouble;
    return n;
}
} // namespace

// A receiver that sends GSV every few epochs only (GSA every epoch): live and in replay, the
// epochs between two GSV sets keep the last set's satellites, with their own GSA's used flags;
// never across a jump or a restart of the replay.
void TestReplayCore::satellitesKeptBetweenGsvSets()
{
    const QString path = QStringLiteral(NIVARO_SHARED_DATA "/nmea/sirfstarv-nmea.log");
    if (!QFile::exists(path))
        QSKIP("real logs in ../shared/data/nmea are missing");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));

    // Live, through the text routing.
    runMode = 1;
    clearEpochHistory();
    int shown = 0, blank = 0, kept = 0;
    {
        TextRouter router;
        connect(&router.nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, [&] {
            const NmeaEpoch &e = NmeaEpochHistory.newest();
            // Epochs before the first one with placed satellites are ignored. After that, each
            // epoch must show satellites, with kept counting those that carry them over.
            if (shown == 0 && placed(e) == 0)
                return;
            ++shown;
            blank += placed(e) == 0;
            kept += e.satellitesKept;
        });
        // The log was saved with bare LF; a receiver sends CR LF.
        router.readBlock(ReplayWindow::crlfLines(file.readAll()));
        // Flushing delivers what is left of the last epoch after the final block.
        router.flushTranslator();
    }
    QVERIFY2(shown > 50, qPrintable(QString("%1 shown, %2 kept, %3 blank").arg(shown).arg(kept).arg(blank)));
    QVERIFY2(kept > shown / 3, "the log has epochs without GSV");
    QCOMPARE(blank, 0);

    // Replay, forward and backward steps.
    std::vector<qint64> index;
    const auto outcome = EpochIndexer::run(path, index, nullptr, {});
    QCOMPARE(outcome.result, 1);
    runMode = 2;
    replayEpochMarker = QString::fromLatin1(outcome.replayEpochMarker);
    ReplayReader reader(index);
    reader.setFileName(path);
    CNemaDecoder nmea;
    CDebugDecoder debug;
    ReplayWindow window(reader, nmea, debug);
    clearEpochHistory();
    const qint64 m = reader.epochCount();
    QVERIFY(m > 20);
    // Indexed by epoch number, 1 to m; slot 0 is unused.
    std::vector<bool> ownGsv(size_t(m + 1), false);
    qint64 firstGsv = 0;
    int usedCompared = 0;
    for (qint64 a = 1; a <= m; ++a) {
        QVERIFY(window.load(qMax<qint64>(a - 300, 0), a));
        const NmeaEpoch &e = NmeaEpochHistory.newest();
        // An epoch has its own GSV when its satellites are not kept from an earlier epoch and some
        // of them are placed.
        ownGsv[size_t(a)] = !e.satellitesKept && placed(e) > 0;
        if (ownGsv[size_t(a)] && firstGsv == 0)
            firstGsv = a;
        if (firstGsv > 0)
            QVERIFY2(placed(e) > 0, qPrintable(QString("forward, epoch %1").arg(a)));
        NmeaEpoch own;
        DebugEpoch d;
        QVERIFY(window.decode(a, own, d));
        // Only epochs with kept satellites and their own GSA are compared. Their used flags must
        // match, in key order, those from decoding the epoch alone.
        if (e.satellitesKept && own.gsa.selectionMode != UnsetByte) {
            // Used now: exactly the epoch's own GSA entries.
            QStringList used, ownUsed;
            for (auto it = e.satellites.cbegin(); it != e.satellites.cend(); ++it)
                if (it->usedInFix)
                    used << it.key();
            for (auto it = own.satellites.cbegin(); it != own.satellites.cend(); ++it)
                if (it->usedInFix)
                    ownUsed << it.key();
            QCOMPARE(used, ownUsed);
            ++usedCompared;
        }
    }
    // The first GSV must come in the first half, so that many later epochs are checked.
    QVERIFY(firstGsv > 0 && firstGsv < m / 2);
    QVERIFY(usedCompared > 5);
    // Loading each epoch again in reverse, down to the first GSV, must still show satellites every
    // time.
    for (qint64 a = m - 1; a >= firstGsv; --a) {
        QVERIFY(window.load(qMax<qint64>(a - 300, 0), a));
        QVERIFY2(placed(NmeaEpochHistory.newest()) > 0, qPrintable(QString("backward, epoch %1").arg(a)));
    }

    // A jump to an epoch without GSV, and a restart: nothing is kept from the epoch shown before.
    qint64 without = 0;
    // Finds the first epoch from the middle on that has no GSV of its own; it must exist.
    for (qint64 a = m / 2; a <= m && without == 0; ++a)
        without = ownGsv[size_t(a)] ? 0 : a;
    QVERIFY(without > 0);
    // The window is set to end just before that epoch, then loaded up to it. The epoch is expected
    // to show no satellites carried from the epoch before.
    window.setWindow(qMax<qint64>(without - 301, 0), without - 1);
    QVERIFY(window.load(qMax<qint64>(without - 301, 0), without));
    QCOMPARE(placed(NmeaEpochHistory.newest()), 0);
    QVERIFY(window.load(qMax<qint64>(without - 300, 0), without + 1));
    // The next epoch shows satellites exactly when it has its own GSV.
    QCOMPARE(placed(NmeaEpochHistory.newest()) > 0, ownGsv[size_t(without + 1)]);
    // A restart, with an empty window and a cleared history, must not mark epoch 1 as keeping
    // satellites.
    window.setWindow(0, 0);
    clearEpochHistory();
    QVERIFY(window.load(0, 1));
    QVERIFY(!NmeaEpochHistory.newest().satellitesKept);
    runMode = 255;
}

void TestReplayCore::controls_data()
{
    using namespace ReplayControls;
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("nextState");
    QTest::addColumn<int>("nextSpeed");
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("forward");
    QTest::addColumn<QString>("backward");
    QTest::addColumn<int>("checked");

    // Each row gives the state and speed, the action, and then the expected step: the new state
    // and speed, whether a reset comes first, whether the action was refused, the timer interval,
    // both tooltips, and the checked action, where -1 means none.
    auto row = [](const char *name, int s, int sp, int a, int ns, int nsp, bool reset, bool refused, int iv,
                  const char *f, const char *b, int checked) {
        QTest::newRow(name) << s << sp << a << ns << nsp << reset << refused << iv << QString(f) << QString(b)
                            << checked;
    };
    // The row names give the states: 255 is not started, 0 is paused, 1 is playing, 2 is fast
    // forward and 3 is fast backward.
    row("not started: start", 255, 0, Start, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("not started: pause", 255, 0, Pause, 255, 0, false, true, 0, ">>>", "<<<", -1);
    row("not started: forward", 255, 0, Forward, 255, 0, false, true, 0, ">>>", "<<<", -1);
    row("not started: backward", 255, 0, Backward, 255, 0, false, true, 0, ">>>", "<<<", -1);
    row("not started: restart", 255, 0, Restart, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("paused: start resumes", 0, 0, Start, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("paused: pause resumes", 0, 0, Pause, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("paused: forward", 0, 0, Forward, 0, 0, false, true, 0, ">>>", "<<<", Pause);
    row("paused: backward", 0, 0, Backward, 0, 0, false, true, 0, ">>>", "<<<", Pause);
    row("paused: restart resumes", 0, 0, Restart, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("playing: start resets", 1, 0, Start, 255, 0, true, false, 0, ">>>", "<<<", -1);
    row("playing: pause", 1, 0, Pause, 0, 0, false, false, 0, ">>>", "<<<", Pause);
    // Speeds 1, 2 and 3 give intervals of 333, 200 and 100 ms and tips x3, x5 and x10; speed 0
    // gives 1000 ms.
    row("playing: forward x3", 1, 0, Forward, 2, 1, false, false, 333, "x3", "<<<", Forward);
    row("playing: backward x3", 1, 0, Backward, 3, 1, false, false, 333, ">>>", "x3 back", Backward);
    row("playing: restart", 1, 0, Restart, 1, 0, true, false, 1000, ">>>", "<<<", Start);
    row("x3: forward x5", 2, 1, Forward, 2, 2, false, false, 200, "x5", "<<<", Forward);
    row("x5: forward x10", 2, 2, Forward, 2, 3, false, false, 100, "x10", "<<<", Forward);
    // A fourth press of forward at x10 goes back to normal play, state 1 and speed 0, rather than
    // going faster.
    row("x10: forward normal", 2, 3, Forward, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("x5: start normal", 2, 2, Start, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("x5: pause", 2, 2, Pause, 0, 0, false, false, 0, ">>>", "<<<", Pause);
    row("x5: backward x3", 2, 2, Backward, 3, 1, false, false, 333, ">>>", "x3 back", Backward);
    row("x5: restart", 2, 2, Restart, 1, 0, true, false, 1000, ">>>", "<<<", Start);
    row("x3 back: backward x5", 3, 1, Backward, 3, 2, false, false, 200, ">>>", "x5 back", Backward);
    row("x5 back: backward x10", 3, 2, Backward, 3, 3, false, false, 100, ">>>", "x10 back", Backward);
    row("x10 back: backward normal", 3, 3, Backward, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    // Switching direction restarts the speed at x3, whatever speed the other direction had.
    row("x10 back: forward x3", 3, 3, Forward, 2, 1, false, false, 333, "x3", "<<<", Forward);
    row("x3 back: start normal", 3, 1, Start, 1, 0, false, false, 1000, ">>>", "<<<", Start);
    row("x3 back: pause", 3, 1, Pause, 0, 0, false, false, 0, ">>>", "<<<", Pause);
    row("x3 back: restart", 3, 1, Restart, 1, 0, true, false, 1000, ">>>", "<<<", Start);
}

void TestReplayCore::controls()
{
    QFETCH(int, state);
    QFETCH(int, speed);
    QFETCH(int, action);
    using namespace ReplayControls;
    // next is a pure function of state, speed and action. The checks after it are derived only
    // from the resulting state and speed.
    const Step step = next(quint8(state), speed, Action(action));
    QTEST(int(step.state), "nextState");
    QTEST(step.speed, "nextSpeed");
    QTEST(step.resetFirst, "reset");
    QTEST(step.notStarted, "refused");
    QTEST(interval(step.state, step.speed), "interval");
    QTEST(forwardTip(step.state, step.speed), "forward");
    QTEST(backwardTip(step.state, step.speed), "backward");
    QTEST(checkedAction(step.state), "checked");
}

void TestReplayCore::sliderReachesEveryPartOfTheLog_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("maximum");
    // With no epochs the maximum is still 1.
    QTest::newRow("none") << qint64(0) << 1;
    QTest::newRow("small") << qint64(138) << 138;
    QTest::newRow("int's largest") << qint64(INT_MAX) << INT_MAX;
    // Just past INT_MAX the step becomes ceil(2^31 / INT_MAX) = 2, so the maximum is 2^31 / 2 =
    // 1073741824.
    QTest::newRow("one more: two a step") << qint64(INT_MAX) + 1 << INT_MAX / 2 + 1;
    // The step is ceil(10^12 / 2147483647) = 466, and ceil(10^12 / 466) = 2145922747.
    QTest::newRow("a trillion") << qint64(1000000000000) << 2145922747;
}

// Logs of more epochs than an int holds: the slider spans the whole log, first and last epoch
// included, and a value names the epoch the status bar puts it at.
void TestReplayCore::sliderReachesEveryPartOfTheLog()
{
    using namespace ReplayControls;
    QFETCH(qint64, total);
    QFETCH(int, maximum);
    QCOMPARE(sliderMaximum(total), maximum);
    // Value 1 and epoch 1 map to each other, even when the log has no epochs.
    QCOMPARE(sliderEpoch(1, total), qint64(1));
    QCOMPARE(sliderValue(1, total), 1);
    if (total < 1)
        return;
    QCOMPARE(sliderEpoch(maximum, total), total);
    QCOMPARE(sliderValue(total, total), maximum);
    // The number of epochs per slider value, rounded up, as in the rows above.
    const qint64 step = (total + INT_MAX - 1) / INT_MAX;
    for (qint64 epoch : {total / 3, total / 2 + 1, total - 1}) {
        if (epoch < 1)
            continue;
        const int v = sliderValue(epoch, total);
        QVERIFY(v >= 1 && v <= maximum);
        // Value to epoch to value must return the same value, and the epoch must lie within one
        // step of the epoch asked for.
        QCOMPARE(sliderValue(sliderEpoch(v, total), total), v);
        QVERIFY(qAbs(sliderEpoch(v, total) - epoch) < step);
    }
}

QTEST_GUILESS_MAIN(TestReplayCore)
// The output view's text of an epoch: every bare "\n" becomes "\r\n", nothing else changes.
void TestReplayCore::outputTextTakesBareLfAsCrLf_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("CR LF kept") << QByteArray("$A*00\r\n$B*00\r\n") << QByteArray("$A*00\r\n$B*00\r\n");
    QTest::newRow("bare LF") << QByteArray("$A*00\n$B*00\n") << QByteArray("$A*00\r\n$B*00\r\n");
    // A '\n' is changed only when no '\r' comes directly before it. The leading '\n' gains a CR,
    // the "\r\r\n" stays as it is, and the "$C" without an ending stays unchanged.
    QTest::newRow("mixed, LF first, CR CR LF, no end")
        << QByteArray("\n$A*00\r\r\n$B\n$C") << QByteArray("\r\n$A*00\r\r\n$B\r\n$C");
}

void TestReplayCore::outputTextTakesBareLfAsCrLf()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(ReplayWindow::crlfLines(text), shown);
}

#include "tst_replaycore.moc"
