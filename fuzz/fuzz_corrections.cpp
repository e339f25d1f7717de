// Feeds arbitrary bytes, whole and in pieces chosen by the first byte, to the corrections client's
// parsers of network and receiver bytes: the caster's answer, the RTCM 3 scanner and the GGA
// forwarder. How the bytes are cut must not change any result.
#include "FuzzHarness.h"
#include "GgaForwarder.h"
#include "NtripProtocol.h"
#include "RtcmScanner.h"

using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid)
        return 0;
    const int piece = in.piece();
    const char *bytes = in.bytes;
    const int n = in.length;

    NtripAnswer whole, cut;
    QByteArray wholeStream, cutStream;
    if (whole.feed(bytes, n) == NtripAnswer::Relaying)
        wholeStream = whole.takePayload();
    fuzz::forEachPiece(n, piece, [&](int pos, int len) {
        if (cut.state() == NtripAnswer::Relaying)
            cutStream.append(bytes + pos, len);
        else if (cut.feed(bytes + pos, len) == NtripAnswer::Relaying)
            cutStream += cut.takePayload();
    });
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
    fuzz::forEachPiece(n, piece, [&](int pos, int len) { b.feed(bytes + pos, len); });
    b.finish();
    check(a.stats().types == b.stats().types && a.stats().junk == b.stats().junk &&
          a.stats().badCrc == b.stats().badCrc);

    GgaForwarder f, g;
    QList<QByteArray> fw = f.feed(bytes, n), gw;
    fuzz::forEachPiece(n, piece, [&](int pos, int len) { gw += g.feed(bytes + pos, len); });
    if (n <= GgaForwarder::MaxPending)
        check(fw == gw);
    return 0;
}
