#include "RtcmBody.h"

#include "RtcmScanner.h"

// Steps through the body frame by frame, taking each length from the header and checking the CRC;
// a CR or LF where a frame would start ends the frames.
bool isRtcm3Body(const QByteArray &body)
{
    const auto *d = reinterpret_cast<const unsigned char *>(body.constData());
    const int n = body.size();
    int i = 0;
    int frames = 0;
    while (i < n) {
        if (d[i] == '\r' || d[i] == '\n')
            break;
        if (n - i < 6 || d[i] != 0xD3 || (d[i + 1] & 0xFC) != 0)
            return false;
        // The bytes D3 00 13 give a length of 19 and a frame of 25 bytes.
        const int length = ((d[i + 1] & 0x03) << 8) | d[i + 2];
        const int total = 3 + length + 3;
        if (n - i < total || !RtcmScanner::frameValid(d + i, total))
            return false;
        i += total;
        ++frames;
    }
    for (; i < n; ++i) {
        if (d[i] != '\r' && d[i] != '\n')
            return false;
    }
    return frames > 0;
}
