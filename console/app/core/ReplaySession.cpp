/*
 * Runs one replay: control turns an action into a new state and timer interval through
 * ReplayControls, the timer's tick is passed on as stepDue, and step or goTo load through
 * ReplayWindow a window ending at the target epoch and starting at most 301 epochs before it. Read
 * failures go through fail, which ends the replay before emitting readFailed.
 */
#include "ReplaySession.h"

#include "EpochIndexer.h"
#include "ReplayControls.h"

#include <QDebug>

ReplaySession::ReplaySession(const std::vector<qint64> &index, CNemaDecoder &nmea, CDebugDecoder &debug,
                             QObject *parent)
    : QObject(parent), reader(index), replayWindow(reader, nmea, debug)
{
    connect(&timer, &QTimer::timeout, this, &ReplaySession::stepDue);
}

void ReplaySession::begin(const QString &path, qint64 epochs)
{
    timer.stop();
    totalEpochs = epochs;
    reader.setFileName(path);
    replayWindow.setWindow(0, 0);
    currentEpoch = 0;
    playState = 255;
    playSpeed = 0;
}

void ReplaySession::stop()
{
    reader.dropCache(false);
    reset();
    reader.dropCache(true);
    reader.close();
    totalEpochs = 0;
}

// Unlike reset, this keeps the file open and the epoch count, clears the speed, and emits
// controlsChanged instead of cleared.
void ReplaySession::end()
{
    timer.stop();
    replayWindow.setWindow(0, 0);
    currentEpoch = 0;
    playState = 255;
    playSpeed = 0;
    reader.dropCache(false);
    emit controlsChanged();
}

void ReplaySession::reset()
{
    timer.stop();
    replayWindow.setWindow(0, 0);
    currentEpoch = 0;
    playState = 255;
    emit cleared();
}

bool ReplaySession::control(int action)
{
    const ReplayControls::Step next =
        ReplayControls::next(quint8(playState), playSpeed, ReplayControls::Action(action));
    if (next.notStarted)
        return false;
    // The state 255 that reset sets is overwritten just below; only its emptied window and cleared
    // signal remain.
    if (next.resetFirst)
        reset();
    playState = next.state;
    playSpeed = next.speed;
    const int ms = ReplayControls::interval(next.state, next.speed);
    if (ms > 0)
        timer.start(ms);
    else
        timer.stop();
    emit controlsChanged();
    qDebug() << "speed" << playSpeed << ms;
    return true;
}

void ReplaySession::step()
{
    // From epoch 5, backward goes to 4 and any other state to 6; the bound keeps the result within
    // 0..totalEpochs + 1.
    qint64 a = currentEpoch + (playState == ReplayControls::FastBackward ? -1 : 1);
    a = qBound<qint64>(0, a, totalEpochs + 1);
    if (a == 0 || a > totalEpochs) {
        reset();
        emit rewound();
        return;
    }
    // At epoch 1000 the window loads 700..1000; near the start it begins at 0.
    if (!loadWindow(qMax<qint64>(a - 300, 0), a))
        return;
    emit epochShown();
    if (a >= totalEpochs || (playState == ReplayControls::FastBackward && a == 1))
        end();
}

bool ReplaySession::goTo(qint64 n)
{
    const qint64 before = reader.cachedBlock();
    // Entry n - 1 is where epoch n begins; the previously cached block number is compared only for
    // the debug line.
    if (!reader.cacheBlockOfEntry(n - 1)) {
        fail();
        return false;
    }
    if (reader.cachedBlock() != before)
        qDebug() << EpochIndexer::BlockSize << "different";
    const qint64 s = qMax<qint64>(n - 301, 0);
    replayWindow.setWindow(s, n - 1);
    if (!loadWindow(s, n))
        return false;
    emit epochShown();
    if (n >= totalEpochs) {
        end();
        reader.close();
    }
    return true;
}

bool ReplaySession::loadWindow(qint64 s, qint64 e)
{
    if (!replayWindow.load(s, e)) {
        fail();
        return false;
    }
    // The current epoch is taken from the window rather than from e.
    currentEpoch = replayWindow.current();
    return true;
}

void ReplaySession::fail()
{
    // Stop first: a running timer would fail again behind the box.
    end();
    emit readFailed(reader.errorTitle(), reader.errorText());
}
