// The converter's log reader and KML writer on arbitrary log bytes, piece by piece as the worker reads them.
#include "FuzzHarness.h"
#include "kmlwriter.h"
#include "nemadecoder.h"

#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid)
        return 0;
    // The first byte picks the options, so every branch of the writer is reached.
    const unsigned flags = in.shape;
    vantrel::PlotOptions opt;
    opt.course = flags & 1;
    opt.replay = flags & 2;
    opt.span = flags & 4;
    opt.galileo = flags & 8;
    opt.cn0Table = !(flags & 16);
    opt.satInView = !(flags & 32);
    opt.iconColor = 0xff0000ffu;

    static vantrel::CNemaDecoder reader;
    reader.resetReader();
    reader.setHasSnrStat(flags & 64);
    vantrel::CKmlWriter writer(opt);
    std::unique_ptr<vantrel::NemaEpoch> previous(new vantrel::NemaEpoch);
    previous->clear();
    bool first = true;
    std::string staging;

    const char *p = in.bytes;
    const char *end = p + in.length;
    auto plot = [&]() {
        vantrel::NemaEpoch &e = reader.epoch();
        if (!reader.epochIsValid(e))
            return;
        writer.writeEpoch(staging, e, *previous, first);
        first = false;
        *previous = e;
        e.clear();
        if (staging.size() > 49152)
            staging.clear();
    };
    while (p < end) {
        size_t avail = static_cast<size_t>(end - p);
        if (avail > 254)
            avail = 254;
        const char *nl = static_cast<const char *>(memchr(p, '\n', avail));
        const size_t n = nl ? static_cast<size_t>(nl - p) + 1 : avail;
        if (reader.feedLine(p, n) == 2) {
            plot();
            fuzz::check(reader.feedLine(p, n) != 2); // the same line never closes two epochs
        }
        p += n;
    }
    if (reader.epochOpen())
        plot();
    staging += writer.footerText(first ? nullptr : previous.get());
    return 0;
}
