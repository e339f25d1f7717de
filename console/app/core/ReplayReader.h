#ifndef REPLAYREADER_H
#define REPLAYREADER_H

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <memory>
#include <vector>

// Reads the epochs of an indexed log through a cache of one block. An epoch may span any number
// of blocks; its bytes are exactly [index[k], index[k + 1]) of the file as it is now: a file that
// has become shorter than the epoch is a failed read, never stale cache bytes. GUI thread only.
class ReplayReader
{
public:
    // Longest epoch read; a log that holds its marker once in gigabytes is not a replayable log.
    static constexpr qint64 MaxEpochBytes = 256 << 20;

    explicit ReplayReader(const std::vector<qint64> &index) : index(index) {}

    void setFileName(const QString &path);
    QString fileName() const { return file.fileName(); }
    // Opens the log if it is not open. False with the warning "can't open file %1." (title
    // "read file").
    bool open();
    void close() { file.close(); }
    bool isOpen() const { return file.isOpen(); }

    // Epochs 1 .. epochCount(); epoch 0 is empty.
    qint64 epochCount() const { return index.size() > 2 ? qint64(index.size()) - 2 : 0; }
    // False with the warning "error:%1" (title "read file") when the file cannot give the bytes.
    bool readEpoch(qint64 k, QByteArray &text);
    // Makes the cache hold the block of index entry k; false as readEpoch.
    bool cacheBlockOfEntry(qint64 k);
    // Forgets the cached block; with release, frees the cache too.
    void dropCache(bool release);

    qint64 cachedBlock() const { return cached; }
    qint64 fileSize() const { return size; }
    QString errorTitle() const { return lastTitle; }
    QString errorText() const { return lastText; }

private:
    bool allocateCache();
    bool loadBlock(qint64 block, qint64 needed);
    bool fail(const QString &title, const QString &text);

    struct FreeBlock {
        void operator()(char *p) const { std::free(p); }
    };

    const std::vector<qint64> &index;
    QFile file;
    std::unique_ptr<char, FreeBlock> blockCache; // BlockSize bytes once allocated
    qint64 cached = 0;                           // block number in blockCache, 0 for none
    qint64 cachedBytes = 0;
    qint64 size = 0;
    QString lastTitle;
    QString lastText;
};

#endif // REPLAYREADER_H
