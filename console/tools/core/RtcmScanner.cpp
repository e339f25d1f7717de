/*
 * Scans incoming bytes for frames and keeps an unfinished tail in m_pending across calls.
 * frameValid does the CRC check both for the scanner and for isRtcm3Body.
 */
#include "RtcmScanner.h"

#include "Crc24q.h"

#include <cstring>

bool RtcmScanner::frameValid(const unsigned char *p, int frameSize)
{
    // The CRC is the last three bytes, high byte first, computed over the header and the message.
    const quint32 given =
        (quint32(p[frameSize - 3]) << 16) | (quint32(p[frameSize - 2]) << 8) | p[frameSize - 1];
    return crc24q(p, frameSize - 3) == given;
}

void RtcmScanner::feed(const char *data, int size, qint64 nowMs)
{
    if (size <= 0)
        return;
    m_stats.bytes += quint64(size);
    m_pending.append(data, size);
    const auto *buf = reinterpret_cast<const unsigned char *>(m_pending.constData());
    const int n = m_pending.size();
    int pos = 0;
    while (pos < n) {
        const void *sync = std::memchr(buf + pos, 0xD3, size_t(n - pos));
        if (!sync) {
            m_stats.junk += quint64(n - pos);
            pos = n;
            break;
        }
        const int at = int(static_cast<const unsigned char *>(sync) - buf);
        m_stats.junk += quint64(at - pos);
        pos = at;
        if (n - pos < 3)
            break; // header not complete yet
        // Only this 0xD3 byte is junk; the search resumes at the next byte, so a frame that starts
        // inside is still found.
        if (buf[pos + 1] & 0xFC) {
            ++m_stats.junk; // reserved bits set: not a frame start
            ++pos;
            continue;
        }
        const int length = ((buf[pos + 1] & 0x03) << 8) | buf[pos + 2];
        const int frameSize = length + 6;
        if (n - pos < frameSize)
            break; // wait for the rest
        if (frameValid(buf + pos, frameSize)) {
            ++m_stats.frames;
            // The message number is the first 12 bits of the message: bytes 43 50 give 0x435,
            // which is 1077.
            const int type = length >= 2 ? (buf[pos + 3] << 4) | (buf[pos + 4] >> 4) : 0;
            ++m_stats.types[type];
            m_stats.lastFrameMs = nowMs;
            pos += frameSize;
        } else {
            // A failed CRC also skips only the sync byte, so the candidate's other bytes are
            // scanned again.
            ++m_stats.badCrc;
            ++m_stats.junk;
            ++pos;
        }
    }
    // Whatever is left from pos is an incomplete header or frame, kept for the next call.
    m_pending.remove(0, pos);
}

void RtcmScanner::finish()
{
    // Bytes still waiting for the rest of a frame count as junk.
    m_stats.junk += quint64(m_pending.size());
    m_pending.clear();
}

void RtcmScanner::reset()
{
    m_stats = Stats();
    m_pending.clear();
}
