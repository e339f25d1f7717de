#ifndef REPLAYWINDOW_H
#define REPLAYWINDOW_H

#include <QByteArray>

#include <functional>

class CDebugDecoder;
class CNemaDecoder;
class ReplayReader;
struct DebugEpoch;
struct NmeaEpoch;

// Keeps the epoch histories showing a window of replayed epochs [windowStart, currentEpoch], the
// last one at index 300, reading and decoding only the epochs that enter it. GUI thread only.
class ReplayWindow
{
public:
    ReplayWindow(ReplayReader &reader, CNemaDecoder &nmea, CDebugDecoder &debug);

    // Every decoded epoch's text (messages and scatter views), each line ended by "\r\n": those
    // views take lines at "\r\n", and a log recorded with bare "\n" would otherwise show nothing
    // there while every other view replays it.
    std::function<void(const QByteArray &)> epochText;
    // The text of epochs entering the window going forward or rebuilding (the text view).
    std::function<void(const QByteArray &)> forwardText;

    // Makes epoch e the newest history entry for the window [s, e]. False on a failed read, with
    // the histories and the window unchanged.
    bool load(qint64 s, qint64 e);
    // Window bookkeeping only (a jump pretends the window already ends just before its target).
    // The next epoch shown keeps no satellites of the one shown before.
    void setWindow(qint64 s, qint64 e)
    {
        windowStart = s;
        currentEpoch = e;
        lastStep = 0;
        stepsGoOn = false;
    }
    qint64 start() const { return windowStart; }
    qint64 current() const { return currentEpoch; }

    // Reads and decodes one epoch: both decoders reset, every line offered, each epoch decoded
    // once after its last line.
    bool decode(qint64 k, NmeaEpoch &nmea, DebugEpoch &debug, QByteArray *text = nullptr);
    static void decodeText(const QByteArray &text, CNemaDecoder &nmea, CDebugDecoder &debug);
    // The text with every bare "\n" made "\r\n".
    static QByteArray crlfLines(const QByteArray &text);

private:
    // keepFromShown: an epoch without GSV at the start of the range keeps the satellites of the
    // epoch shown before (a step on in the same direction); later ones keep those of the epoch
    // before them in the range.
    bool decodeRange(qint64 from, qint64 to, int blanks, bool forward, bool keepFromShown);
    bool keepsFromShown(int step) const { return stepsGoOn && (lastStep == 0 || lastStep == step); }

    ReplayReader &reader;
    CNemaDecoder &nmeaDecoder;
    CDebugDecoder &debugDecoder;
    qint64 windowStart = 0;
    qint64 currentEpoch = 0;
    int lastStep = 0;       // 1 forward, -1 backward, 0 after a rebuild of the window
    bool stepsGoOn = false; // the epoch shown is the one before the next step
};

#endif // REPLAYWINDOW_H
