/*
 * Reads epoch byte ranges from the log through one cached block, blocks numbered from 1 and 0
 * meaning none. readEpoch checks the range against the file's current size, then copies the part
 * of each block it spans; loadBlock rereads a block whenever another one is cached or the cached
 * copy is shorter than the bytes asked for. Every failure records a title and text through fail
 * and returns false.
 */
#include "ReplayReader.h"

#include "EpochIndexer.h"

#include <cerrno>
#include <cstring>

#include <sys/mman.h>

namespace
{
constexpr qint64 BlockSize = EpochIndexer::BlockSize;

// Offset 0 is in block 1, and offset 20971520 is the first byte of block 2.
qint64 blockOf(qint64 offset)
{
    return offset / BlockSize + 1;
}
} // namespace

void ReplayReader::setFileName(const QString &path)
{
    // A new path keeps the allocated buffer but forgets its contents, which belong to the old
    // file.
    file.close();
    file.setFileName(path);
    dropCache(false);
}

bool ReplayReader::open()
{
    if (file.isOpen())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("read file"),
                    QStringLiteral("can't open file %1.").arg(file.errorString()));
    size = file.size();
    dropCache(false);
    return true;
}

bool ReplayReader::fail(const QString &title, const QString &text)
{
    lastTitle = title;
    lastText = text;
    return false;
}

void ReplayReader::dropCache(bool release)
{
    cached = 0;
    cachedBytes = 0;
    if (release)
        blockCache.reset();
}

bool ReplayReader::allocateCache()
{
    // Aligned to and advised as huge pages where the system has them: the first block read then
    // faults in ten pages instead of five thousand, which took longer than the read itself.
    constexpr size_t HugePage = 2 << 20;
    void *p = nullptr;
    if (posix_memalign(&p, HugePage, size_t(BlockSize)) != 0)
        return false;
#ifdef MADV_HUGEPAGE
    madvise(p, size_t(BlockSize), MADV_HUGEPAGE);
#endif
    blockCache.reset(static_cast<char *>(p));
    return true;
}

bool ReplayReader::loadBlock(qint64 block, qint64 needed)
{
    // A short cached copy is reread, so a file that grew since its last block was read gives the
    // new bytes.
    if (cached != block || cachedBytes < needed) {
        // Cleared before reading so a failed read leaves no block marked as cached.
        cached = 0;
        if (!blockCache && !allocateCache())
            return fail(QStringLiteral("read file"), QStringLiteral("error:%1").arg(std::strerror(ENOMEM)));
        const qint64 start = (block - 1) * BlockSize;
        qint64 got = -1;
        if (file.seek(start))
            got = file.read(blockCache.get(), BlockSize);
        if (got < 0)
            return fail(QStringLiteral("read file"), QStringLiteral("error:%1").arg(file.errorString()));
        cached = block;
        cachedBytes = got;
    }
    if (cachedBytes < needed) {
        dropCache(false);
        return fail(QStringLiteral("read file"),
                    QStringLiteral("error:%1").arg(QStringLiteral("unexpected end of file")));
    }
    return true;
}

bool ReplayReader::readEpoch(qint64 k, QByteArray &text)
{
    text.clear();
    if (k < 0 || k + 1 >= qint64(index.size()))
        return true;
    if (!open())
        return false;
    const qint64 from = index[size_t(k)];
    const qint64 to = index[size_t(k + 1)];
    if (to <= from)
        return true;
    // The file may have been cut since it was indexed; a cached block would still show the old bytes.
    size = file.size();
    if (size < to) {
        dropCache(false);
        return fail(QStringLiteral("read file"),
                    QStringLiteral("error:%1").arg(QStringLiteral("unexpected end of file")));
    }
    if (to - from > ReplayReader::MaxEpochBytes)
        return fail(QStringLiteral("read file"),
                    QStringLiteral("error:%1").arg(QStringLiteral("epoch too long")));
    text.reserve(int(to - from));
    // From 20971000 to 20972000 spans blocks 1 and 2: 520 bytes from the end of block 1 and 480
    // from the start of block 2.
    for (qint64 block = blockOf(from); block <= blockOf(to - 1); ++block) {
        const qint64 blockStart = (block - 1) * BlockSize;
        const qint64 a = qMax(from, blockStart) - blockStart;
        const qint64 b = qMin(to, blockStart + BlockSize) - blockStart;
        if (!loadBlock(block, b)) {
            // No partial epoch is returned.
            text.clear();
            return false;
        }
        text.append(blockCache.get() + a, int(b - a));
    }
    return true;
}

bool ReplayReader::cacheBlockOfEntry(qint64 k)
{
    if (k < 0 || k >= qint64(index.size()))
        return true;
    if (!open())
        return false;
    const qint64 offset = index[size_t(k)];
    const qint64 block = blockOf(offset);
    // An offset on a block boundary, such as 20971520, asks for block 2 with 0 bytes needed.
    return loadBlock(block, qMin(BlockSize, offset - (block - 1) * BlockSize));
}
