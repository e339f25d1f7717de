#ifndef REPLAYSESSION_H
#define REPLAYSESSION_H

#include "ReplayReader.h"
#include "ReplayWindow.h"

#include <QObject>
#include <QTimer>

#include <vector>

class CDebugDecoder;
class CNemaDecoder;

// One loaded log being replayed: the reader, the window of shown epochs, the play state and speed
// of the controls, and the timer that steps through the log. It decides; the main window shows
// what its signals say. Play states and speeds are those of ReplayControls.
class ReplaySession : public QObject
{
    Q_OBJECT
public:
    ReplaySession(const std::vector<qint64> &index, CNemaDecoder &nmea, CDebugDecoder &debug,
                  QObject *parent = nullptr);

    ReplayWindow &window() { return replayWindow; }

    // A log of `epochs` epochs, indexed, ready to play from its start.
    void begin(const QString &path, qint64 epochs);
    // Leaves the log: back to the start, the cache released, the file closed, no epochs.
    void stop();
    // The replay ran to its end (or failed): controls not started, the window empty.
    void end();
    // Back to the start, nothing shown (cleared follows).
    void reset();
    // Applies a ReplayControls::Action; false when refused because the replay has not started.
    bool control(int action);
    // One step forward or backward, taken when stepDue asks for it.
    void step();
    // Shows epoch n, 1 .. epochs(); false after a failed read.
    bool goTo(qint64 n);

    qint64 epoch() const { return currentEpoch; }
    qint64 epochs() const { return totalEpochs; }
    int state() const { return playState; }
    int speed() const { return playSpeed; }
    // Interval of the running timer, 0 when it is stopped.
    int interval() const { return timer.isActive() ? timer.interval() : 0; }

signals:
    // The play timer's tick.
    void stepDue();
    // The views drop what they show: the histories were emptied.
    void cleared();
    // A new epoch is in the histories.
    void epochShown();
    // A step ran off either end of the log: back at the start, nothing shown.
    void rewound();
    // state() or speed() changed the controls' checks and tips.
    void controlsChanged();
    void readFailed(const QString &title, const QString &text);

private:
    bool loadWindow(qint64 s, qint64 e);
    void fail();

    ReplayReader reader;
    ReplayWindow replayWindow;
    QTimer timer;
    int playState = 255;
    int playSpeed = 0;
    qint64 currentEpoch = 0;
    qint64 totalEpochs = 0;
};

#endif // REPLAYSESSION_H
