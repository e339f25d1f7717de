/*
 * Drives the main window bvApp through loading NMEA logs, replaying them and recording from a
 * pseudo-terminal, and compares what it shows with epochs decoded separately from the same file
 * bytes. A timer started in initTestCase closes every modal message box and stores its title and
 * text in m_warnings, so each test can count exactly the boxes that appeared. Every test starts
 * with the main settings file removed and gets a window from load or newWindow; cleanup closes it
 * and stops the pty pair. EpochIndex gives the byte offset where each epoch starts, with epoch k
 * ending where k+1 begins, and readingOf and several tests cut the file with it.
 */
#include "bvApp.h"

#include "CNemaDecoder.h"
#include "FreshDecode.h"
#include "MessageFeed.h"
#include "MessagesView.h"
#include "PtyPair.h"
#include "RecTraView.h"
#include "ReceiverState.h"
#include "SettingsCheck.h"
#include "TextRouter.h"
#include "TrackView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

// Recording and replay in the main window, offscreen: real logs, real pseudo-terminals, the
// warnings a user would see.
class TestReplay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void playShowsEveryEpochOnce_data();
    void playShowsEveryEpochOnce();
    void jumps();
    void mapDrawsEveryFix_data();
    void mapDrawsEveryFix();
    void messagesViewFollowsReplay_data();
    void messagesViewFollowsReplay();
    void logWithoutEpochs();
    void truncatedDuringReplay();
    void recordingHoldsWhatWasReceived();
    void failedRecordingWarnsOnce();

private:
    bvApp *newWindow();
    bool load(const QString &path);
    // Actions are triggered through their object names, as a menu or toolbar click would.
    QAction *act(const char *name) const { return m_app->findChild<QAction *>(name); }
    // As the tests read them, field 2 shows the recording state, field 6 the replay mode and field
    // 8 the position as current/total.
    QString field(int n) const { return m_app->statusField(n)->text(); }
    static QString readingOf(const QString &path, qint64 k);
    // NIVARO_SHARED_DATA has to be a string literal, since it is joined to the rest inside
    // QStringLiteral by adjacent-literal concatenation.
    static QString logPath(const char *name) { return QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + name; }

    // QPointer becomes null once the window is deleted, which lets load and cleanup tell whether a
    // window still exists.
    QPointer<bvApp> m_app;
    QStringList m_warnings; // "title|text" of every message box closed by the watcher
    // Polls every 20 ms; a modal box runs its own event loop, so this timer keeps firing while the
    // box blocks the call that opened it.
    QTimer m_boxWatcher;
    // The window connects to linkPath while the test writes into peer.
    PtyPair m_pair;
};

void TestReplay::initTestCase()
{
    // Without the real logs every case would fail, so locally the whole run is skipped, but with
    // CI=true the missing logs are a failure.
    if (!QFile::exists(logPath("quectelLC79D.log"))) {
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing");
        QSKIP("real logs in ../shared/data/nmea are missing");
    }
    // Message boxes are answered the way a user who reads them would: noted, then closed.
    m_boxWatcher.setInterval(20);
    connect(&m_boxWatcher, &QTimer::timeout, this, [this] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            m_warnings << box->windowTitle() + "|" + box->text();
            // done(Yes) closes the box with Yes as its result, so a question is answered yes.
            box->done(QMessageBox::Yes);
        }
    });
    m_boxWatcher.start();
}

void TestReplay::init()
{
    // Removing the main settings file gives each new window default settings, whatever an earlier
    // window saved.
    QFile::remove(mainSettingsFilePath());
    m_warnings.clear();
}

void TestReplay::cleanup()
{
    if (m_app)
        m_app->close();
    // The short wait lets events queued by closing run before the pty pair is stopped.
    QTest::qWait(10);
    m_pair.stop();
}

bvApp *TestReplay::newWindow()
{
    m_app = new bvApp;
    m_app->resize(1200, 800);
    m_app->showNormal();
    return m_app;
}

bool TestReplay::load(const QString &path)
{
    // A window is created only when none exists, so a test may open one first with newWindow.
    if (!m_app)
        newWindow();
    return m_app->loadLog(path);
}

// Epoch k read straight from the file and decoded line by line by a decoder of its own.
QString TestReplay::readingOf(const QString &path, qint64 k)
{
    QFile f(path);
    // Epoch k spans EpochIndex[k] up to EpochIndex[k+1]; an open or seek failure yields an empty
    // string.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(EpochIndex[size_t(k)]))
        return QString();
    // epochSummary turns the independently decoded epoch into the same text form the tests take
    // from NmeaEpochHistory, so the two can be compared directly.
    return epochSummary(decodedAfresh(f.read(EpochIndex[size_t(k + 1)] - EpochIndex[size_t(k)])));
}

void TestReplay::controls_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("forwardTip");
    QTest::addColumn<QString>("backwardTip");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("warnings");

    // Each row triggers its actions in order on a freshly loaded log, then checks state, timer
    // interval in ms, both tooltips, which single action is checked (none when empty), the mode in
    // field 6 and the number of warning boxes.
    QTest::newRow("loaded") << QStringList{} << 255 << 0 << ">>>"
                            << "<<<"
                            << ""
                            << "Replay" << 0;
    // Pause before any play leaves the loaded state and raises one warning box.
    QTest::newRow("pause before start") << QStringList{"action_Pause"} << 255 << 0 << ">>>"
                                        << "<<<"
                                        << ""
                                        << "Replay" << 1;
    QTest::newRow("play") << QStringList{"action_Play"} << 1 << 1000 << ">>>"
                          << "<<<"
                          << "action_Play"
                          << "Play/Pause" << 0;
    // One fast-forward press after play gives x3, so the interval drops from 1000 ms to 1000 / 3 =
    // 333.
    QTest::newRow("x3") << QStringList{"action_Play", "actionFast_Forward"} << 2 << 333 << "x3"
                        << "<<<"
                        << "actionFast_Forward"
                        << "Play x3" << 0;
    // Three presses reach x10 and 1000 / 10 = 100 ms.
    QTest::newRow("x10") << QStringList{"action_Play", "actionFast_Forward", "actionFast_Forward",
                                        "actionFast_Forward"}
                         << 2 << 100 << "x10"
                         << "<<<"
                         << "actionFast_Forward"
                         << "Play x10" << 0;
    // A fourth press returns to normal play at 1000 ms.
    QTest::newRow("x10 then normal") << QStringList{"action_Play", "actionFast_Forward", "actionFast_Forward",
                                                    "actionFast_Forward", "actionFast_Forward"}
                                     << 1 << 1000 << ">>>"
                                     << "<<<"
                                     << "action_Play"
                                     << "Play/Pause" << 0;
    // Two backward presses reach x5 back at 1000 / 5 = 200 ms, with a state of its own and the
    // backward tooltip changed instead.
    QTest::newRow("x5 back") << QStringList{"action_Play", "actionFast_Backward", "actionFast_Backward"} << 3
                             << 200 << ">>>"
                             << "x5 back"
                             << "actionFast_Backward"
                             << "play/x5 back" << 0;
    QTest::newRow("pause") << QStringList{"action_Play", "action_Pause"} << 0 << 0 << ">>>"
                           << "<<<"
                           << "action_Pause"
                           << "play/pause" << 0;
    // Triggering play while already playing returns to the loaded state rather than pausing.
    QTest::newRow("start while playing resets")
        << QStringList{"action_Play", "action_Play"} << 255 << 0 << ">>>"
        << "<<<"
        << ""
        << "Replay" << 0;
    // Reset during x5 returns to normal play at 1000 ms.
    QTest::newRow("restart at x5") << QStringList{"action_Play", "actionFast_Forward", "actionFast_Forward",
                                                  "action_ResetPlay"}
                                   << 1 << 1000 << ">>>"
                                   << "<<<"
                                   << "action_Play"
                                   << "Play/Pause" << 0;
}

void TestReplay::controls()
{
    QFETCH(QStringList, presses);
    QVERIFY(load(logPath("quectelLC79D.log")));
    for (const QString &name : presses)
        act(name.toLatin1().constData())->trigger();
    QTest::qWait(60);
    QTEST(m_app->replayState(), "state");
    QTEST(m_app->replayInterval(), "interval");
    QTEST(act("actionFast_Forward")->toolTip(), "forwardTip");
    QTEST(act("actionFast_Backward")->toolTip(), "backwardTip");
    QFETCH(QString, checked);
    // Exactly the action named in checked is checked; with an empty name none of the four is.
    for (const char *name : {"action_Play", "action_Pause", "actionFast_Forward", "actionFast_Backward"})
        QCOMPARE(act(name)->isChecked(), checked == name);
    QTEST(field(6), "mode");
    QTEST(m_warnings.size(), "warnings");
}

void TestReplay::playShowsEveryEpochOnce_data()
{
    QTest::addColumn<QString>("log");
    QTest::addColumn<bool>("byTimer"); // else epoch by epoch through the slider's jump
    QTest::newRow("CRLF, x10") << "quectelLC79D.log" << true;
    QTest::newRow("LF only") << "quectel-l76k-nmea.log" << false;
    QTest::newRow("no RMC") << "hemi.log" << false;
}

void TestReplay::playShowsEveryEpochOnce()
{
    QFETCH(QString, log);
    QFETCH(bool, byTimer);
    const QString path = logPath(log.toLatin1().constData());
    QVERIFY(load(path));
    // Epochs are numbered 1 to m.
    const qint64 m = m_app->replayEpochs();
    QVERIFY(m > 5);
    QStringList shown;
    QStringList expected;
    bool anyFix = false;
    // While an epoch is current, each decoder emission records the newest epoch summary, slot 300
    // of NmeaEpochHistory; messages before replay starts, when the epoch is 0, are ignored, and
    // the size check below requires one emission per epoch.
    connect(&m_app->router()->nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, this, [&] {
        if (m_app->replayEpoch() > 0) {
            shown << epochSummary(NmeaEpochHistory[300]);
            // anyFix requires at least one epoch whose GGA quality is neither 0 nor UnsetByte, so
            // matching lists of empty epochs cannot pass on their own.
            anyFix |= NmeaEpochHistory[300].gga.quality > 0 && NmeaEpochHistory[300].gga.quality != UnsetByte;
        }
    });
    // Expectations come from the file alone, built before any replay.
    for (qint64 k = 1; k <= m; ++k)
        expected << readingOf(path, k);
    if (!byTimer) {
        for (qint64 k = 1; k <= m; ++k)
            QVERIFY(m_app->goToEpoch(k));
        QCOMPARE(shown, expected);
        QVERIFY(anyFix);
        return;
    }
    // x10: every epoch shown once, in order, the last one included; then the replay ends.
    for (const char *name : {"action_Play", "actionFast_Forward", "actionFast_Forward", "actionFast_Forward"})
        act(name)->trigger();
    // The replay is over when the state returns to 255, the same value it has right after loading;
    // the timeout allows 100 ms per epoch at x10 plus 20 s, e.g. 300 epochs give 300 * 100 + 20000
    // = 50000 ms.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->replayState(), 255, int(m * 100 + 20000));
    QCOMPARE(shown.size(), int(m));
    QCOMPARE(shown, expected);
    QCOMPARE(epochSummary(NmeaEpochHistory[300]), expected.last());
    QVERIFY(anyFix);
    // After the last epoch the position field reads m/m.
    QCOMPARE(field(8), QString("%1/%1").arg(m));

    // Start after the end plays again from the first epoch.
    shown.clear();
    act("action_Play")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), 5000);
    QCOMPARE(shown.first(), expected.first());
    // The restart begins again at epoch 1.
    QCOMPARE(m_app->replayEpoch(), 1);
}

void TestReplay::jumps()
{
    const QString path = logPath("ublox-zed-f9p_hpg1.11.log");
    QVERIFY(load(path));
    const qint64 m = m_app->replayEpochs();
    // More than 500 epochs are needed for the jump to 500.
    QVERIFY(m > 500);
    act("action_Play")->trigger();
    act("action_Pause")->trigger();

    QVERIFY(m_app->goToEpoch(500));
    QCOMPARE(m_app->replayEpoch(), 500);
    QCOMPARE(epochSummary(NmeaEpochHistory[300]), readingOf(path, 500));
    QCOMPARE(field(8), QString("500/%1").arg(m));
    QVERIFY(m_app->goToEpoch(1));
    QCOMPARE(epochSummary(NmeaEpochHistory[300]), readingOf(path, 1));
    // After the jump from 500 to 1, slot 300 holds epoch 1 and slot 299 keeps epoch 500, the one
    // shown before.
    QCOMPARE(epochSummary(NmeaEpochHistory[299]), readingOf(path, 500));

    // Backward from epoch 4 shows 3, 2, 1 and ends.
    QVERIFY(m_app->goToEpoch(4));
    act("action_Play")->trigger();
    act("action_Pause")->trigger();
    QStringList shown;
    // The listener is attached only now, so the jumps above are not recorded.
    connect(&m_app->router()->nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, this,
            [&] { shown << epochSummary(NmeaEpochHistory[300]); });
    act("action_Pause")->trigger();
    act("actionFast_Backward")->trigger();
    // The backward replay stops after epoch 1 and the state returns to 255.
    QTRY_COMPARE_WITH_TIMEOUT(m_app->replayState(), 255, 10000);
    QCOMPARE(shown, (QStringList{readingOf(path, 3), readingOf(path, 2), readingOf(path, 1)}));

    // The last epoch can be reached; beyond it is refused.
    shown.clear();
    QVERIFY(m_app->goToEpoch(m));
    QCOMPARE(shown, QStringList{readingOf(path, m)});
    // Jumping to the last epoch leaves the state at 255.
    QCOMPARE(m_app->replayState(), 255);
    QVERIFY(m_warnings.isEmpty());
    // Epoch m + 1 and epoch 0 are both out of range; each refusal raises its own warning box.
    QVERIFY(!m_app->goToEpoch(m + 1));
    QVERIFY(!m_app->goToEpoch(0));
    QCOMPARE(m_warnings, (QStringList{"goto epoch|invalid epoch!", "goto epoch|invalid epoch!"}));
}

void TestReplay::mapDrawsEveryFix_data()
{
    QTest::addColumn<QString>("log");
    // GGA lines of quality above 0 in epochs whose marker sentence the decoder takes: in
    // beidou-bd.log the epoch of the 07:41:58 fix holds its RMC only with a space in front, so
    // that epoch draws nothing.
    QTest::addColumn<int>("fixes");
    // BD-09 of the first and last fix, from coordtransform's published wgs84togcj02 and gcj02tobd09.
    QTest::addColumn<QPointF>("first");
    QTest::addColumn<QPointF>("last");
    QTest::newRow("China: GCJ-02 then BD-09")
        << "beidou-bd.log" << 4 << QPointF(121.598167, 31.251730) << QPointF(121.598135, 31.252019);
    QTest::newRow("W, LF only") << "quectel-l76k-nmea.log" << 150 << QPointF(-122.319802, 47.668266)
                                << QPointF(-122.319801, 47.668263);
    QTest::newRow("S") << "ublox-zed-f9p-nmea.log" << 29 << QPointF(170.506663, -45.871304)
                       << QPointF(170.506663, -45.871302);
}

// A whole real log replayed epoch by epoch: the map page holds one point per fix, each at
// its BD-09 position to six decimals.
void TestReplay::mapDrawsEveryFix()
{
    QFETCH(QString, log);
    QFETCH(int, fixes);
    QFETCH(QPointF, first);
    QFETCH(QPointF, last);
    QVERIFY(load(logPath(log.toLatin1().constData())));
    auto *map = m_app->findChild<TrackView *>();
    QVERIFY(map);
    // The web view may appear after the window does, so the test waits for it.
    QTRY_VERIFY(map->webView());
    for (qint64 k = 1; k <= m_app->replayEpochs(); ++k)
        QVERIFY(m_app->goToEpoch(k));

    QVariant track;
    auto readTrack = [&] {
        bool done = false;
        // runJavaScript answers asynchronously, so the callback stores the [lng, lat] pairs and
        // sets done while the test spins the event loop until it does.
        map->webView()->page()->runJavaScript("track.map(function (p) { return [p.lng, p.lat]; })",
                                              [&](const QVariant &v) {
                                                  track = v;
                                                  done = true;
                                              });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    };
    QElapsedTimer clock;
    clock.start();
    // The page may still be drawing after the last epoch was sent, so the track is read every 50
    // ms until it holds enough points or 30 s pass.
    do {
        QTest::qWait(50);
        readTrack();
    } while (track.toList().size() < fixes && clock.elapsed() < 30000);
    const QVariantList points = track.toList();
    // Exact equality also rejects extra points.
    QCOMPARE(points.size(), fixes);
    auto at = [&](int i) {
        return QPointF(points[i].toList()[0].toDouble(), points[i].toList()[1].toDouble());
    };
    for (const auto &[got, want] : {std::make_pair(at(0), first), std::make_pair(at(fixes - 1), last)}) {
        // 5e-7 is half a unit in the sixth decimal, so the positions must agree to six decimals.
        QVERIFY2(qAbs(got.x() - want.x()) < 5e-7 && qAbs(got.y() - want.y()) < 5e-7,
                 qPrintable(QString("%1 %2").arg(got.x(), 0, 'f', 6).arg(got.y(), 0, 'f', 6)));
    }
}

void TestReplay::messagesViewFollowsReplay_data()
{
    QTest::addColumn<QString>("log");
    QTest::newRow("CRLF") << "bundg_zeus_9.log";
    QTest::newRow("LF only") << "quectel-l76k-nmea.log";
}

// The message tables and the scatter view show the replayed epoch's sentences, whatever ends the
// log's lines.
void TestReplay::messagesViewFollowsReplay()
{
    QFETCH(QString, log);
    const QString path = logPath(log.toLatin1().constData());
    QVERIFY(load(path));
    auto *view = m_app->findChild<MessagesView *>();
    QVERIFY(view && view->isVisible());
    act("action_Play")->trigger();
    act("action_Pause")->trigger();
    // Epoch 3, then back to 2, then the last epoch.
    for (qint64 k : {qint64(3), qint64(2), m_app->replayEpochs()}) {
        QVERIFY(m_app->goToEpoch(k));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly) && f.seek(EpochIndex[size_t(k)]));
        const QByteArray text = f.read(EpochIndex[size_t(k + 1)] - EpochIndex[size_t(k)]);
        QByteArray gga;
        // The epoch's last GGA sentence is the expected one; mid(3, 4) skips "$" and the
        // two-letter talker, so "$GPGGA," gives "GGA," and any talker counts.
        for (const QByteArray &line : text.split('\n'))
            if (line.startsWith('$') && line.mid(3, 4) == "GGA,")
                gga = line;
        QVERIFY(!gga.isEmpty());
        const MsgTableModel &table = view->feed().table(MessageFeed::GGA);
        // Row 0, column 0 of the GGA table must equal the sentence's first field after its name; a
        // trailing "\r" from CRLF lines never reaches that field.
        QCOMPARE(table.cell(0, 0), gga.split(',').at(1));
    }
    // The scatter view must have plotted points and show a latitude label.
    const ScatterTrack &track = m_app->findChild<RecTraView *>()->track();
    QVERIFY(track.count() > 0);
    QVERIFY(track.latitudeText().startsWith("Lat:"));
}

void TestReplay::logWithoutEpochs()
{
    QTemporaryDir dir;
    QFile f(dir.filePath("plain.log"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("no sentences here\r\n");
    f.close();
    // A file with no epoch marker is refused with one warning box; status goes to Idle with
    // "-1/0", every replay action is disabled and the debug view stays available.
    QVERIFY(!load(f.fileName()));
    QCOMPARE(m_warnings,
             QStringList{"Load file|The loaded file does not have a specified flag,can not replay!"});
    QCOMPARE(field(6), QString("Idle"));
    QCOMPARE(field(8), QString("-1/0"));
    for (const char *name : {"action_Play", "action_Pause", "actionFast_Forward", "actionFast_Backward",
                             "action_ResetPlay", "actionGo_To_Epoch"})
        QVERIFY2(!act(name)->isEnabled(), name);
    QVERIFY(act("action_DebugInfo_View")->isEnabled());
}

void TestReplay::truncatedDuringReplay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.log");
    QVERIFY(QFile::copy(logPath("quectelLC79D.log"), path));
    QVERIFY(load(path));
    act("action_Play")->trigger();
    QVERIFY(m_app->goToEpoch(2));
    // Cutting 10 bytes before EpochIndex[3] drops the end of epoch 2, so epoch 3 starts past the
    // end of the file.
    QVERIFY(QFile::resize(path, EpochIndex[3] - 10));
    QVERIFY(!m_app->goToEpoch(3));
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY(m_warnings.first().startsWith("read file|error:"));
    // The failed read stops the replay: interval 0 and state 255.
    QCOMPARE(m_app->replayInterval(), 0);
    QCOMPARE(m_app->replayState(), 255);
}

void TestReplay::recordingHoldsWhatWasReceived()
{
    // start returns false when the pseudo-terminal pair cannot be set up, and the test is skipped.
    if (!m_pair.start())
        QSKIP("socat is not available");
    newWindow();
    QVERIFY(m_app->connectTo(m_pair.linkPath(), 230400));
    QTemporaryDir dir;
    QVERIFY(m_app->startRecording(dir.filePath("rec.log"), 1, 2));
    QCOMPARE(field(2), QString("epoch"));
    QCOMPARE(act("action_Save_Data")->text(), QString("Cancel"));
    QFile in(logPath("quectelLC79D.log"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    // The log goes out in 4096-byte chunks with a pause after each, so the window receives it over
    // many reads.
    for (int i = 0; i < bytes.size(); i += 4096) {
        m_pair.peer()->write(bytes.mid(i, 4096));
        m_pair.peer()->waitForBytesWritten(2000);
        QTest::qWait(20);
    }
    // The last wait lets the final chunk be read before the link is dropped.
    QTest::qWait(500);
    // Disconnecting ends the recording with the held text written.
    m_app->connectTo(m_pair.linkPath(), 230400);
    // Calling connectTo again on the connected link disconnects it, as the comment above relies
    // on.
    QVERIFY(!m_app->isRecording());
    QByteArray joined;
    // The parts joined in name order must give back every sent byte, so nothing is lost, repeated
    // or reordered where the recording is split.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QVERIFY(files.size() > 5);
    for (const QString &name : files) {
        QFile part(dir.filePath(name));
        QVERIFY(part.open(QIODevice::ReadOnly));
        joined += part.readAll();
    }
    QVERIFY(joined == bytes);
    QVERIFY(m_warnings.isEmpty());
}

void TestReplay::failedRecordingWarnsOnce()
{
    // /dev/full opens normally but fails every write, so recording starts and then fails once data
    // arrives.
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full");
    if (!m_pair.start())
        QSKIP("socat is not available");
    newWindow();
    QVERIFY(m_app->connectTo(m_pair.linkPath(), 115200));
    QVERIFY(m_app->startRecording("/dev/full", 0, 0));
    // Three sentences are sent so several writes are attempted after the first failure.
    for (int i = 0; i < 3; ++i) {
        m_pair.peer()->write("$GPGGA,1*00\r\n");
        m_pair.peer()->waitForBytesWritten(2000);
        QTest::qWait(300);
    }
    // One warning within the default wait and still one 300 ms later: the failure is reported only
    // once and recording stops.
    QTRY_COMPARE(m_warnings.size(), 1);
    QTest::qWait(300);
    QCOMPARE(m_warnings.size(), 1);
    QVERIFY(m_warnings.first().startsWith("Save Data|Can't write file: "));
    QVERIFY(!m_app->isRecording());
    // Field 2, the action's text and its check state all return to the not-recording look.
    QCOMPARE(field(2), QString("not save"));
    QCOMPARE(act("action_Save_Data")->text(), QString("Save Data"));
    QVERIFY(!act("action_Save_Data")->isChecked());
}

QTEST_MAIN(TestReplay)
#include "tst_replay.moc"
