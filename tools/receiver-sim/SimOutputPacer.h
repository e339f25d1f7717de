#ifndef SIMOUTPUTPACER_H
#define SIMOUTPUTPACER_H

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Holds the receiver's output and lets it out no faster than the serial line would: baud / 10
// bytes a second (8 data bits, no parity, one stop bit). Answers to commands go out before queued
// epoch output, at the next message boundary. Epochs up to the backlog (one unless set) may wait
// behind the one going out; a further epoch is dropped, as a receiver drops output that its line
// cannot carry.
class SimOutputPacer
{
public:
    explicit SimOutputPacer(int baud);

    void setBaud(int baud);
    int baud() const { return m_baud; }
    // Epochs that may wait behind the one going out (at least one): about a second of them, so
    // that the long epoch of a whole second does not drop the short ones that follow it.
    void setBacklog(int epochs) { m_backlog = qMax(1, epochs); }

    // Answers beyond this many waiting bytes are dropped (a console flooding the receiver).
    static constexpr qint64 MaxAnswerBytes = 1024 * 1024;

    // `baudAfter` non-zero: switch to that rate once this message is out.
    // `pauseAfter` seconds: the line stays quiet that long once this message is out (an answer the
    // receiver breaks off and finishes later).
    void pushAnswer(const QByteArray &message, int baudAfter = 0, double pauseAfter = 0);
    // False when the epoch was dropped.
    bool pushEpoch(const QList<QByteArray> &messages);

    bool isEmpty() const;
    qint64 queuedBytes() const;
    int droppedEpochs() const { return m_dropped; }
    // Bytes written and epochs whose last byte was written.
    qint64 sentBytes() const { return m_sentBytes; }
    int sentEpochs() const { return m_sentEpochs; }

    // The bytes the line may carry at time `now` (seconds, monotonic). Call consume() with the
    // number actually written.
    QByteArray available(double now);
    void consume(int written);
    // Everything queued is discarded (nobody listens on the line).
    void clear();
    // The receiver restarted: epoch output not yet begun is lost with it, so nothing from before
    // the restart follows its banner. The message on the line and the answers still go out.
    void dropEpochs();

private:
    struct Item {
        QByteArray data;
        int baudAfter = 0;
        bool endsEpoch = false;
        double pauseAfter = 0;
    };
    bool startNext();

    int m_baud;
    double m_credit = 0;
    double m_last = -1;
    double m_pauseFor = 0;     // a pause due once the current message is out
    double m_pausedUntil = -1; // quiet until then
    Item m_current;
    int m_offset = 0;
    bool m_busy = false;
    QList<Item> m_answers, m_epoch;
    QList<QList<Item>> m_waiting;
    int m_backlog = 1;
    qint64 m_answerBytes = 0; // bytes in m_answers
    int m_dropped = 0;
    qint64 m_sentBytes = 0;
    int m_sentEpochs = 0;
};

#endif // SIMOUTPUTPACER_H
