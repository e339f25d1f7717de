/*
 * Pure functions with no state: next maps the play state, speed and an action to a Step, interval
 * and the tips index four-entry tables by the speed clamped to 0..3, and the slider functions map
 * epochs onto an int slider, epochsPerStep epochs to each value.
 */
#include "ReplayControls.h"

#include <climits>

namespace ReplayControls
{

namespace
{
const int intervals[4] = {1000, 333, 200, 100};

// Ceiling of totalEpochs / INT_MAX, at least 1: 100 epochs give 1, three billion give 2, zero
// gives 1.
qint64 epochsPerStep(qint64 totalEpochs)
{
    return qMax<qint64>(1, (totalEpochs + INT_MAX - 1) / INT_MAX);
}

Step to(quint8 state, int speed, bool resetFirst = false)
{
    Step s;
    s.state = state;
    s.speed = speed;
    s.resetFirst = resetFirst;
    return s;
}

Step refused(quint8 state, int speed)
{
    Step s = to(state, speed);
    s.notStarted = true;
    return s;
}
} // namespace

Step next(quint8 state, int speed, Action action)
{
    const bool running = state == Playing || state == FastForward || state == FastBackward;
    switch (action) {
    case Start:
        // Start while playing stops the replay with a reset first; from any other state it plays
        // at x1.
        if (state == Playing)
            return to(NotStarted, 0, true);
        return to(Playing, 0);
    case Pause:
        if (state == NotStarted)
            return refused(state, speed);
        if (state == Paused)
            return to(Playing, 0);
        return to(Paused, 0);
    case Forward:
        if (!running)
            return refused(state, speed);
        // Each press raises the speed until x10, then the next one drops back to plain play.
        if (state == FastForward)
            return speed >= 3 ? to(Playing, 0) : to(FastForward, speed + 1);
        return to(FastForward, 1);
    case Backward:
        if (!running)
            return refused(state, speed);
        if (state == FastBackward)
            return speed >= 3 ? to(Playing, 0) : to(FastBackward, speed + 1);
        return to(FastBackward, 1);
    case Restart:
        // Restart plays from the start, resetting only when a replay was running.
        return to(Playing, 0, running);
    }
    return to(state, speed);
}

int interval(quint8 state, int speed)
{
    if (state != Playing && state != FastForward && state != FastBackward)
        return 0;
    return intervals[qBound(0, speed, 3)];
}

QString forwardTip(quint8 state, int speed)
{
    static const char *const tips[4] = {">>>", "x3", "x5", "x10"};
    return QString::fromLatin1(state == FastForward ? tips[qBound(0, speed, 3)] : tips[0]);
}

QString backwardTip(quint8 state, int speed)
{
    static const char *const tips[4] = {"<<<", "x3 back", "x5 back", "x10 back"};
    return QString::fromLatin1(state == FastBackward ? tips[qBound(0, speed, 3)] : tips[0]);
}

int checkedAction(quint8 state)
{
    switch (state) {
    case Playing:
        return Start;
    case Paused:
        return Pause;
    case FastForward:
        return Forward;
    case FastBackward:
        return Backward;
    default:
        return -1;
    }
}

int sliderMaximum(qint64 totalEpochs)
{
    // Three billion epochs at 2 per value give (2999999999 / 2) + 1 = 1500000000 values.
    return totalEpochs < 1 ? 1 : int((totalEpochs - 1) / epochsPerStep(totalEpochs) + 1);
}

int sliderValue(qint64 epoch, qint64 totalEpochs)
{
    if (epoch < 1)
        return 1;
    return int(qMin<qint64>((epoch - 1) / epochsPerStep(totalEpochs) + 1, sliderMaximum(totalEpochs)));
}

qint64 sliderEpoch(int value, qint64 totalEpochs)
{
    // The last value maps to the last epoch rather than to its group's first, so the slider's end
    // always reaches it.
    if (value >= sliderMaximum(totalEpochs))
        return qMax<qint64>(totalEpochs, 1);
    return (qint64(qMax(value, 1)) - 1) * epochsPerStep(totalEpochs) + 1;
}

} // namespace ReplayControls
