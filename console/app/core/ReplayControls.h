#ifndef REPLAYCONTROLS_H
#define REPLAYCONTROLS_H

#include <QString>

// The replay's play controls as a pure transition: (play state, speed, action) gives the next
// state and what the window does about it. Play states: 255 not started, 0 paused, 1 playing,
// 2 fast forward, 3 backward; speeds 0..3 are x1, x3, x5, x10.
namespace ReplayControls
{

enum Action { Start, Pause, Forward, Backward, Restart };
enum State : quint8 { NotStarted = 255, Paused = 0, Playing = 1, FastForward = 2, FastBackward = 3 };

struct Step {
    quint8 state = NotStarted;
    int speed = 0;
    bool resetFirst = false; // reset the replay before entering the state
    bool notStarted = false; // refused: the warning "replay not start"
};

Step next(quint8 state, int speed, Action action);

// Replay timer interval of a state, 0 when the timer is stopped.
int interval(quint8 state, int speed);
// Tool tips of Forward and Backward.
QString forwardTip(quint8 state, int speed);
QString backwardTip(quint8 state, int speed);
// The action (Start, Pause, Forward, Backward) that is checkable and checked in a state; -1 none.
int checkedAction(quint8 state);

// The slider holds an int: a log of more epochs than that moves it by several epochs a step. Its
// range is 1..sliderMaximum; its first value is epoch 1 and its last the log's last epoch.
int sliderMaximum(qint64 totalEpochs);
int sliderValue(qint64 epoch, qint64 totalEpochs);
qint64 sliderEpoch(int value, qint64 totalEpochs);

} // namespace ReplayControls

#endif // REPLAYCONTROLS_H
