// Times replay jumps as the Play tool bar's slider makes them: the block of the entry before the
// target is cached, then the target epoch is read and decoded as the newest history entry.
//
//   nivaro-bench-goto LOG [JUMPS]    prints the median and the longest jump in milliseconds

#include "CDebugDecoder.h"
#include "CNemaDecoder.h"
#include "EpochIndexer.h"
#include "ReceiverState.h"
#include "ReplayReader.h"
#include "ReplayWindow.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The decoders' diagnostics would only bury the figures.
static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

int main(int argc, char **argv)
{
    qInstallMessageHandler(quiet);
    if (argc < 2) {
        std::fputs("usage: nivaro-bench-goto LOG [JUMPS]\n", stderr);
        return 2;
    }
    const int jumps = argc > 2 ? std::atoi(argv[2]) : 100;
    const EpochIndexer::Outcome outcome =
        EpochIndexer::run(QString::fromLocal8Bit(argv[1]), EpochIndex, nullptr, {});
    if (outcome.result != 1) {
        std::fprintf(stderr, "nivaro-bench-goto: %s\n", qPrintable(outcome.errorText));
        return 2;
    }
    runMode = 2;
    replayEpochMarker = QString::fromLatin1(outcome.replayEpochMarker);
    ReplayReader reader(EpochIndex);
    reader.setFileName(QString::fromLocal8Bit(argv[1]));
    CNemaDecoder nmea;
    CDebugDecoder debug;
    ReplayWindow window(reader, nmea, debug);

    // One target in the middle of every block, visited in a scattered order that never jumps
    // within the cached block.
    const qint64 epochs = qint64(EpochIndex.size()) - 2;
    const qint64 blocks = outcome.fileSize / EpochIndexer::BlockSize + 1;
    std::vector<qint64> targets;
    qint64 k = 1;
    for (qint64 b = 0; b < blocks; ++b) {
        const qint64 blockStart = b * EpochIndexer::BlockSize + EpochIndexer::BlockSize / 2;
        while (k < epochs && EpochIndex[size_t(k)] < blockStart)
            ++k;
        if (k <= epochs)
            targets.push_back(k);
    }
    std::vector<qint64> order;
    for (int i = 0; i < jumps && targets.size() > 1; ++i)
        order.push_back(targets[(size_t(i) * 37 + size_t(i) / targets.size()) % targets.size()]);
    if (order.empty())
        return 2;

    auto jump = [&](qint64 n) {
        QElapsedTimer clock;
        clock.start();
        if (!reader.cacheBlockOfEntry(n - 1))
            return -1.0;
        const qint64 s = std::max<qint64>(n - 301, 0);
        window.setWindow(s, n - 1);
        if (!window.load(s, n))
            return -1.0;
        return double(clock.nsecsElapsed()) / 1e6;
    };
    // The first read of a replay allocates the 20 MiB block cache, whatever it is; it is timed
    // apart from the jumps.
    const double first = jump(targets.back());
    if (first < 0)
        return 1;
    std::vector<double> ms;
    for (qint64 n : order) {
        const double t = jump(n);
        if (t < 0)
            return 1;
        ms.push_back(t);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("first jump (allocates the block cache): %.2f ms\n", first);
    std::printf("%zu jumps over %lld epochs: median %.2f ms, max %.2f ms\n", ms.size(), (long long)epochs,
                ms[ms.size() / 2], ms.back());
    return 0;
}
