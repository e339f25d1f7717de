/*
 * Splits the receiver's output at CR LF, keeping the unfinished tail in m_pending across calls.
 * judge() passes on checksummed GGA sentences with 16 or 17 fields whose field 6 is not "0".
 */
#include "GgaForwarder.h"

#include "FieldScan.h"
#include "NmeaSum.h"

#include <cstring>

QList<QByteArray> GgaForwarder::feed(const char *data, int size)
{
    QList<QByteArray> out;
    if (size <= 0)
        return out;
    m_pending.append(data, size);
    int from = 0;
    for (;;) {
        const int nl = m_pending.indexOf("\r\n", from);
        if (nl < 0)
            break;
        const QByteArray line = judge(m_pending.constData() + from, nl - from);
        if (!line.isEmpty())
            out += line;
        from = nl + 2;
    }
    // Consumed lines are removed once after the loop rather than one by one.
    m_pending.remove(0, from);
    // Binary output without line ends must not grow the buffer: keep only what could still be
    // the start of a sentence.
    if (m_pending.size() > MaxPending)
        m_pending.remove(0, m_pending.size() - KeptOnOverflow);
    return out;
}

QByteArray GgaForwarder::judge(const char *line, int length)
{
    if (length < 6 || line[0] != '$' || std::memcmp(line + 3, "GGA", 3) != 0)
        return {};
    if (!NmeaSum::holds(line, line + length))
        return {};
    const FieldScan::SentenceParts parts(line, length);
    if (parts.count != 16 && parts.count != 17)
        return {};
    if (parts.equals(6, '0'))
        return {};
    const QByteArray talker(line, 6);
    if (talker == "$GNGGA" || talker == "$GPGGA" || talker == "$BDGGA")
        return QByteArray(line, length) + "\r\n";
    const char *star = static_cast<const char *>(std::memchr(line, '*', size_t(length)));
    // Example: "$GLGGA,…*HH" becomes "$GPGGA,…" with a new checksum, since the talker bytes are
    // part of the sum.
    QByteArray s(line, int(star - line));
    s[1] = 'G';
    s[2] = 'P';
    return s + NmeaSum::suffixFor(s.constData() + 1, s.constData() + s.size());
}
