/*
 * Meters queued output against a byte credit that grows by baud / 10 for each second between
 * available() calls. Only one message is on the line at a time. startNext() picks the next answer
 * if there is one, otherwise the next item of the current epoch, refilling that epoch from
 * m_waiting. Each available() must be followed by consume() with the bytes actually written, since
 * only consume() advances the offset and spends credit.
 */
#include "SimOutputPacer.h"

#include <QtGlobal>

SimOutputPacer::SimOutputPacer(int baud) : m_baud(baud) {}

void SimOutputPacer::setBaud(int baud)
{
    m_baud = baud;
}

void SimOutputPacer::pushAnswer(const QByteArray &message, int baudAfter, double pauseAfter)
{
    // A flood of commands cannot make the answers grow without bound.
    if (m_answerBytes > MaxAnswerBytes)
        return;
    // startNext() subtracts each answer's size again when it leaves the queue.
    m_answerBytes += message.size();
    m_answers.append({message, baudAfter, false, pauseAfter});
}

bool SimOutputPacer::pushEpoch(const QList<QByteArray> &messages)
{
    const bool queued = !m_epoch.isEmpty() || !m_waiting.isEmpty();
    // With the default backlog of 1, one epoch may wait behind the one going out, and the next is
    // counted as dropped.
    if (queued && m_waiting.size() >= m_backlog) {
        ++m_dropped;
        return false;
    }
    QList<Item> items;
    for (const QByteArray &m : messages)
        items.append({m, 0, false});
    if (items.isEmpty())
        return true;
    // Marking the last message lets consume() count the epoch once its final byte is written.
    items.last().endsEpoch = true;
    if (!queued)
        m_epoch = items;
    else
        m_waiting.append(items);
    return true;
}

bool SimOutputPacer::isEmpty() const
{
    return !m_busy && m_answers.isEmpty() && m_epoch.isEmpty() && m_waiting.isEmpty();
}

qint64 SimOutputPacer::queuedBytes() const
{
    qint64 n = m_busy ? m_current.data.size() - m_offset : 0;
    for (const Item &i : m_answers)
        n += i.data.size();
    for (const Item &i : m_epoch)
        n += i.data.size();
    for (const QList<Item> &epoch : m_waiting)
        for (const Item &i : epoch)
            n += i.data.size();
    return n;
}

bool SimOutputPacer::startNext()
{
    if (m_busy)
        return true;
    const bool answer = !m_answers.isEmpty();
    if (m_epoch.isEmpty() && !m_waiting.isEmpty())
        m_epoch = m_waiting.takeFirst();
    // Answers win over epoch output, but only at a message boundary, because a busy message
    // returns early above.
    QList<Item> &from = answer ? m_answers : m_epoch;
    if (from.isEmpty())
        return false;
    m_current = from.takeFirst();
    if (answer)
        m_answerBytes -= m_current.data.size();
    m_offset = 0;
    m_busy = true;
    return true;
}

QByteArray SimOutputPacer::available(double now)
{
    // At 115200 baud the rate is 11520 bytes a second, so 20 ms between calls adds 230.4 bytes of
    // credit.
    const double rate = m_baud / 10.0;
    if (m_last >= 0)
        m_credit += (now - m_last) * rate;
    m_last = now;
    if (m_pauseFor > 0) {
        // A pause is started from the first available() call after the message ended, not from the
        // time of the last write.
        m_pausedUntil = now + m_pauseFor;
        m_pauseFor = 0;
    }
    if (now < m_pausedUntil) {
        // Credit is zeroed while paused, so the quiet time never turns into a burst afterwards.
        m_credit = 0;
        return QByteArray();
    }
    // An idle line saves up no more than 50 ms of bytes: output never comes in large bursts, yet a
    // loop woken late on a busy machine still keeps the rate.
    m_credit = qMin(m_credit, qMax(16.0, rate * 0.05));
    if (!startNext())
        return QByteArray();
    // The int cast truncates the credit. Its fractional part stays in m_credit after consume()
    // subtracts the bytes written.
    const int n = qMin(int(m_credit), m_current.data.size() - m_offset);
    return m_current.data.mid(m_offset, n);
}

void SimOutputPacer::consume(int written)
{
    if (written <= 0 || !m_busy)
        return;
    m_credit -= written;
    m_offset += written;
    m_sentBytes += written;
    if (m_offset >= m_current.data.size()) {
        m_busy = false;
        if (m_current.endsEpoch)
            ++m_sentEpochs;
        if (m_current.baudAfter > 0)
            m_baud = m_current.baudAfter;
        // Rate changes and pauses take effect only after the whole message is out.
        m_pauseFor = m_current.pauseAfter;
    }
}

void SimOutputPacer::clear()
{
    // A rate change already answered still takes effect.
    if (m_busy && m_current.baudAfter > 0)
        m_baud = m_current.baudAfter;
    // If several queued answers change the rate, the last one's rate is the one kept.
    for (const Item &i : m_answers)
        if (i.baudAfter > 0)
            m_baud = i.baudAfter;
    m_busy = false;
    m_answerBytes = 0;
    m_answers.clear();
    m_epoch.clear();
    m_waiting.clear();
}

void SimOutputPacer::dropEpochs()
{
    // m_current and the answers are untouched, so a message already started still finishes.
    m_epoch.clear();
    m_waiting.clear();
}
