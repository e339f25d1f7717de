/*
 * Separates RTCM 3 binary frames from command text in the bytes a receiver is sent. Each call
 * first joins on the bytes the previous call held back, then walks them. A byte that cannot start
 * a frame is copied to the text. A complete frame is checked with CRC-24Q and either recorded (its
 * message number and station id) or counted bad. A frame that is still incomplete is kept for the
 * next call.
 */
#include "SimRtcm.h"

#include "Crc24q.h"

SimRtcmSplitter::Result SimRtcmSplitter::feed(const QByteArray &bytes)
{
    Result r;
    QByteArray data = m_pending + bytes;
    m_pending.clear();
    const auto *d = reinterpret_cast<const unsigned char *>(data.constData());
    const int n = data.size();
    int i = 0;
    while (i < n) {
        if (d[i] != 0xD3) {
            r.text += char(d[i++]);
            continue;
        }
        // Three bytes are needed to read the length, so a lone 0xD3 at the end is held back even
        // if it later proves to be text; the next call looks at it again.
        if (n - i < 3) {
            m_pending = data.mid(i);
            break;
        }
        // Nonzero reserved bits mean this 0xD3 is ordinary data: only that byte goes to the text,
        // and scanning resumes at the next byte.
        if ((d[i + 1] & 0xFC) != 0) {
            r.text += char(d[i++]);
            continue;
        }
        const int length = ((d[i + 1] & 0x03) << 8) | d[i + 2];
        // Three header bytes plus three CRC bytes; for example, length 19 gives a 25-byte frame.
        const int total = length + 6;
        if (n - i < total) {
            m_pending = data.mid(i);
            break;
        }
        const quint32 crc =
            (quint32(d[i + total - 3]) << 16) | (quint32(d[i + total - 2]) << 8) | d[i + total - 1];
        // The CRC covers header and payload. The message number needs at least two payload bytes,
        // so a frame with a correct CRC but a shorter payload is still counted bad.
        if (crc24q(d + i, length + 3) == crc && length >= 2) {
            const int message = (d[i + 3] << 4) | (d[i + 4] >> 4);
            r.messages << message;
            // Observations, station descriptions, MSM and GLONASS biases: the station id follows.
            const bool hasStation = (message >= 1001 && message <= 1013) || message == 1033 ||
                                    (message >= 1071 && message <= 1137) || message == 1230;
            if (hasStation && length >= 3)
                r.station = ((d[i + 4] & 0x0F) << 8) | d[i + 5];
        } else
            ++r.bad;
        i += total;
    }
    return r;
}

bool SimRtcmSplitter::isEphemeris(int message)
{
    switch (message) {
    case 1019:
    case 1020:
    case 1042:
    case 63:
    case 1044:
    case 1045:
    case 1046:
        return true;
    default:
        return false;
    }
}
