#include "EpochIndexer.h"

#include <QFile>
#include <QList>

#include <cstring>
#include <memory>

namespace
{

// Finds the marker lines of a file fed block by block, markers and line ends cut between blocks
// included. One entry per line, however often the marker occurs on it.
class MarkerScan
{
public:
    MarkerScan(const QByteArray &marker, std::vector<qint64> &index) : marker(marker), index(index) {}

    void feed(const char *data, qint64 size, qint64 blockStart)
    {
        const qint64 m = marker.size();
        qint64 pos = 0;
        if (lineOpen) {
            if (!endLine(data, size, 0, blockStart, pos))
                return;
        } else if (!tail.isEmpty()) {
            // A marker begun in the previous block.
            QByteArray joint = tail;
            joint.append(data, int(qMin(size, m - 1)));
            const int at = joint.indexOf(marker);
            if (at >= 0 && at < tail.size() && at + m <= joint.size()) {
                if (!endLine(data, size, at + m - tail.size(), blockStart, pos))
                    return;
            }
        }
        for (;;) {
            const void *hit = memmem(data + pos, size_t(size - pos), marker.constData(), size_t(m));
            if (!hit)
                break;
            const qint64 at = static_cast<const char *>(hit) - data;
            if (!endLine(data, size, at + m, blockStart, pos))
                return;
        }
        const qint64 keep = qMin(m - 1, size - pos);
        tail = QByteArray(data + size - keep, int(keep));
    }

private:
    // Looks for the "\n" ending the marker's line from `from`; records the entry and sets pos after
    // it, or leaves the line open for the next block.
    bool endLine(const char *data, qint64 size, qint64 from, qint64 blockStart, qint64 &pos)
    {
        const void *nl = from < size ? std::memchr(data + from, '\n', size_t(size - from)) : nullptr;
        if (!nl) {
            lineOpen = true;
            tail.clear();
            return false;
        }
        lineOpen = false;
        pos = static_cast<const char *>(nl) - data + 1;
        index.push_back(blockStart + pos);
        return true;
    }

    QByteArray marker;
    std::vector<qint64> &index;
    QByteArray tail; // the last marker length - 1 bytes of the previous block
    bool lineOpen = false;
};

} // namespace

bool EpochIndexer::markerIsGGA(const QByteArray &sample)
{
    const int rmc = sample.indexOf("RMC,");
    if (rmc < 0)
        return false;
    const QByteArray window = sample.mid(rmc, 1024);
    int part = 0;
    int partStart = 0;
    for (int i = 0; i <= window.size(); ++i) {
        if (i < window.size() && window[i] != ',' && window[i] != '*')
            continue;
        if (part == 14) {
            if (!window.mid(partStart, i - partStart).endsWith("GGA"))
                return false;
            break;
        }
        ++part;
        partStart = i + 1;
    }
    if (part != 14)
        return false;
    return sample.indexOf("GGA") > rmc;
}

QByteArray EpochIndexer::splitMarker(const QByteArray &sample, bool ggaOnly)
{
    static const char *const markers[] = {"$PMEND", "$BDEND", "DHV", "GGA"};
    for (const char *marker : markers) {
        if (ggaOnly && std::strcmp(marker, "GGA") != 0)
            continue;
        if (sample.contains(marker))
            return QByteArray(marker);
    }
    return QByteArray();
}

EpochIndexer::Outcome EpochIndexer::run(const QString &path, std::vector<qint64> &index,
                                        const std::atomic<bool> *cancel,
                                        const std::function<void(int)> &progress)
{
    Outcome out;
    index.assign(2, 0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.errorTitle = QStringLiteral("load file");
        out.errorText = QStringLiteral("file can't open!");
        return out;
    }
    out.fileSize = file.size();

    auto readFailed = [&] {
        out.errorTitle = QStringLiteral("read file");
        out.errorText = QStringLiteral("error:%1").arg(file.errorString());
        return out;
    };

    {
        // Released before the scan: at most one block is held at a time.
        const qint64 sampleAt = out.fileSize >= 2 * BlockSize ? BlockSize : 0;
        if (!file.seek(sampleAt))
            return readFailed();
        const QByteArray sample = file.read(BlockSize);
        if (sample.isEmpty() && out.fileSize > 0)
            return readFailed();
        out.markerIsGGA = markerIsGGA(sample);
        out.marker = splitMarker(sample, out.markerIsGGA);
        // Room for the epochs the sample's density promises, so the index is not copied while it
        // grows (a copy would hold it twice).
        if (!out.marker.isEmpty() && !sample.isEmpty()) {
            const qint64 inSample = sample.count(out.marker);
            index.reserve(size_t(2 + inSample * (out.fileSize / sample.size() + 1) * 21 / 20 + 64));
        }
        if (out.markerIsGGA || !sample.contains("RMC,"))
            out.replayEpochMarker = "GGA";
    }
    if (out.marker.isEmpty()) {
        out.errorTitle = QStringLiteral("Load file");
        out.errorText = QStringLiteral("The loaded file does not have a specified flag,can not replay!");
        return out;
    }

    if (!file.seek(0))
        return readFailed();
    // The scan reads far less than a block at a time: the index and one block of the replay is all
    // the memory loading a log may take, and a small buffer stays in the processor's cache.
    constexpr qint64 ScanChunk = 1 << 20;
    std::unique_ptr<char[]> chunk(new char[size_t(ScanChunk)]);
    MarkerScan scan(out.marker, index);
    qint64 done = 0;
    bool atEnd = false;
    while (!atEnd && !(cancel && cancel->load(std::memory_order_relaxed))) {
        // Cancel and progress go by whole blocks, as the replay counts them.
        const qint64 blockEnd = done + BlockSize;
        while (done < blockEnd) {
            const qint64 got = file.read(chunk.get(), qMin(ScanChunk, blockEnd - done));
            if (got < 0)
                return readFailed();
            if (got == 0) {
                atEnd = true;
                break;
            }
            scan.feed(chunk.get(), got, done);
            done += got;
        }
        if (progress && done > blockEnd - BlockSize)
            progress(out.fileSize > 0 ? int((done * 1000 + out.fileSize / 2) / out.fileSize) : 1000);
    }
    out.result = index.size() > 2 ? 1 : -1;
    return out;
}
