// Feeds arbitrary bytes to the message tables: through the feed as a receiver block cut in two (the
// cut and the sampling rate picked by the first byte), collecting every table's changes as the
// view does, and then once more with the pending text ended.
#include "FuzzHarness.h"
#include "MessageFeed.h"

// GYOACC and channel-id diagnostics among them.
NIVARO_FUZZ_QUIET_QT_MESSAGES()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzz::ShapedInput in(data, size);
    if (!in.valid)
        return 0;
    const unsigned shape = in.shape;
    const char *bytes = in.bytes;
    const int length = in.length;

    MessageFeed feed;
    static const double Rates[] = {4125000.0, 0.0, -1.0, 1e300};
    feed.channelStatus().setSampleRate(Rates[shape & 3]);
    feed.onAccepted = [&feed](int table, const char *, int) {
        MsgTableModel &m = feed.table(table);
        for (int i : m.takeChanges())
            (void)m.cell(i / m.columnCount(), i % m.columnCount()).size();
    };
    const int cut = length == 0 ? 0 : int((shape >> 2) % unsigned(length + 1));
    feed.feed(bytes, cut);
    feed.feed(bytes + cut, length - cut);
    feed.feed("\r\n", 2);
    double lo, hi;
    feed.gyoacc().yRange(shape % 3, &lo, &hi);
    return 0;
}
