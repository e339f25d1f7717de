#ifndef SIMFAULTS_H
#define SIMFAULTS_H

#include <QByteArray>
#include <QList>
#include <QMap>

// Faults the simulated receiver can be told to make in its answers to one command keyword, to test
// how the console copes: set at start (--fault KEY:MODE) or while running (control lines).
class SimFaults
{
public:
    enum Mode { Silent, Fail, Fewer, More, BadChecksum, LowerCase, Split, NoLineEnd, Late };
    struct Fault {
        Mode mode = Silent;
        int delayMs = 0; // Late: how late
    };
    // One piece of answer text and how long after the command it goes out.
    struct Piece {
        QByteArray bytes;
        int delayMs = 0;
        int pauseAfterMs = 0; // the line stays quiet this long after this piece
    };

    static constexpr int SplitDelayMs = 300;

    // "KEY:MODE" with MODE silent, fail, fewer, more, badsum, lower, split, noeol or late=MS;
    // KEY is a command name in any case. False (and nothing changed) for anything else.
    bool set(const QByteArray &faultText);
    void clear(const QByteArray &key); // "all" clears every fault
    bool has(const QByteArray &key) const { return m_faults.contains(key.toUpper()); }

    // The answer lines to the command named key, as they go out with the fault applied.
    QList<Piece> apply(const QByteArray &key, const QList<QByteArray> &lines) const;

private:
    QMap<QByteArray, Fault> m_faults;
};

// A control line: "fault KEY:MODE", "clear KEY" (or "clear all") or "emit TEXT" (TEXT goes out as a
// line of its own). Returns false for an unknown or malformed line.
struct SimControl {
    enum Kind { None, SetFault, ClearFault, Emit } kind = None;
    QByteArray argument;
    static SimControl parse(const QByteArray &line);
};

#endif // SIMFAULTS_H
