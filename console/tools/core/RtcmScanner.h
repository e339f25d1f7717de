#ifndef RTCMSCANNER_H
#define RTCMSCANNER_H

#include <QByteArray>
#include <QMap>
#include <QtGlobal>

// Finds RTCM 3 frames (0xD3, 6 reserved zero bits, 10-bit length, payload, CRC-24Q) in a byte
// stream that may arrive in any pieces, and counts what it saw: the health of a corrections
// stream. A byte that is not part of a frame with a valid CRC is junk.
class RtcmScanner
{
public:
    static constexpr int MaxFrame = 3 + 1023 + 3;

    struct Stats {
        quint64 bytes = 0;
        quint64 frames = 0;
        quint64 badCrc = 0; // candidates with a frame header whose CRC did not hold
        quint64 junk = 0;
        QMap<int, quint64> types; // message number -> frames
        qint64 lastFrameMs = -1;  // clock value given with the bytes of the last valid frame
    };

    // nowMs: the caller's clock, remembered for the last valid frame.
    void feed(const char *data, int size, qint64 nowMs = -1);
    // The stream ended: an unfinished frame is junk.
    void finish();
    void reset();

    const Stats &stats() const { return m_stats; }

    // True when the frame at p (at least 6 bytes, length from its header) ends in a valid CRC.
    static bool frameValid(const unsigned char *p, int frameSize);

private:
    Stats m_stats;
    QByteArray m_pending; // at most one unfinished frame
};

#endif // RTCMSCANNER_H
