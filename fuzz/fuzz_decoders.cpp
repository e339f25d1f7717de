// Feeds arbitrary bytes to the decoders' line input twice: through the whole byte path (translator,
// line loop, both decoders, histories) as a receiver block cut in two, and line by line straight into
// each decoder, lines cut at "\n" whatever precedes it. The first byte picks the run mode, the
// replay marker, the cut and whether a bare "\n" ends a line as it does for logs.
#include "CDebugDecoder.h"
#include "CNemaDecoder.h"
#include "FuzzHarness.h"
#include "ReceiverState.h"
#include "TextRouter.h"

#include <cstring>

namespace
{

void offer(CAsciiDecoder &decoder, const QString &line)
{
    if (decoder.inputSentence(line) && decoder.decodeEpoch())
        decoder.resetEpoch();
}

} // namespace

NIVARO_FUZZ_QUIET_QT_MESSAGES()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid)
        return 0;
    const unsigned shape = in.shape;
    const char *bytes = in.bytes;
    const int length = in.length;

    runMode = quint8(1 + (shape & 1));
    replayEpochMarker = (shape & 2) ? QStringLiteral("GGA") : QStringLiteral("RMC");

    {
        TextRouter router;
        router.setBareLineFeeds(shape & 8);
        const int cut = length > 0 ? int((shape >> 2) * unsigned(length) / 63) : 0;
        router.readBlock(bytes, cut);
        router.readBlock(bytes + cut, length - cut);
        router.flushTranslator();
        // Whatever is left unended still reaches the decoders once a line end arrives.
        router.dispatchText("\r\n");
    }

    CNemaDecoder nmea;
    CDebugDecoder debug;
    for (int start = 0; start < length;) {
        const void *newline = std::memchr(bytes + start, '\n', size_t(length - start));
        const int end = newline ? int(static_cast<const char *>(newline) - bytes) + 1 : length;
        const QString line = (shape & 4) ? QString::fromUtf8(bytes + start, end - start)
                                         : QString::fromLatin1(bytes + start, end - start);
        offer(nmea, line);
        offer(debug, line);
        start = end;
    }
    return 0;
}
