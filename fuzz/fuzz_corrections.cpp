// Feeds arbitrary bytes, whole and in pieces chosen by the first byte, to the corrections client's
// parsers of network and receiver bytes: the caster's answer, the RTCM 3 scanner and the GGA
// forwarder. How the bytes are cut must not change any result.
#include "GgaForwarder.h"
#include "NtripProtocol.h"
#include "RtcmScanner.h"

#include <cstdint>
#include <cstdlib>

namespace
{

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int piece = data[0] % 64 + 1;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const int n = int(size - 1);

    NtripAnswer whole, cut;
    QByteArray wholeStream, cutStream;
    if (whole.feed(bytes, n) == NtripAnswer::Relaying)
        wholeStream = whole.takePayload();
    for (int pos = 0; pos < n; pos += piece) {
        const int len = n - pos < piece ? n - pos : piece;
        if (cut.state() == NtripAnswer::Relaying)
            cutStream.append(bytes + pos, len);
        else if (cut.feed(bytes + pos, len) == NtripAnswer::Relaying)
            cutStream += cut.takePayload();
    }
    whole.closed();
    cut.closed();
    // A header block can be judged earlier when it comes in pieces only if the bound was passed.
    if (n <= NtripAnswer::MaxStatusLine) {
        check(whole.state() == cut.state());
        check(wholeStream == cutStream);
    }

    RtcmScanner a, b;
    a.feed(bytes, n);
    a.finish();
    for (int pos = 0; pos < n; pos += piece)
        b.feed(bytes + pos, n - pos < piece ? n - pos : piece);
    b.finish();
    check(a.stats().types == b.stats().types && a.stats().junk == b.stats().junk &&
          a.stats().badCrc == b.stats().badCrc);

    GgaForwarder f, g;
    QList<QByteArray> fw = f.feed(bytes, n), gw;
    for (int pos = 0; pos < n; pos += piece)
        gw += g.feed(bytes + pos, n - pos < piece ? n - pos : piece);
    if (n <= GgaForwarder::MaxPending)
        check(fw == gw);
    return 0;
}
