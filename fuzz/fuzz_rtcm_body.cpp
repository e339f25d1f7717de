// Feeds arbitrary bytes to the check of downloaded assistance data. For half of the inputs every
// frame candidate first gets a correct CRC, so that whole chains of frames are reached. A body that
// passes must stay valid with a line end appended and fail with any byte of text appended.
#include "Crc24q.h"
#include "FuzzHarness.h"
#include "RtcmBody.h"

using fuzz::check;

namespace
{

void fixCrcs(QByteArray &b)
{
    auto *d = reinterpret_cast<unsigned char *>(b.data());
    const int n = b.size();
    int i = 0;
    while (i + 6 <= n) {
        if (d[i] != 0xD3 || (d[i + 1] & 0xFC)) {
            ++i;
            continue;
        }
        const int length = ((d[i + 1] & 3) << 8) | d[i + 2];
        if (i + length + 6 > n)
            break;
        const quint32 crc = crc24q(d + i, length + 3);
        d[i + length + 3] = (crc >> 16) & 0xFF;
        d[i + length + 4] = (crc >> 8) & 0xFF;
        d[i + length + 5] = crc & 0xFF;
        i += length + 6;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid)
        return 0;
    QByteArray body(in.bytes, in.length);
    if (in.shape & 1)
        fixCrcs(body);
    if (isRtcm3Body(body)) {
        check(isRtcm3Body(body + "\r\n"));
        check(!isRtcm3Body(body + "\r\nx"));
    }
    return 0;
}
