/*
 * Writes received text to a log, either to one file or across numbered files named after the
 * chosen path. start opens the first file, recordText is fed each block and returns false once
 * recording has ended, and stop flushes and closes. In epoch mode text is held in pendingText and
 * written only up to each "GGA,", so a new file starts at such a sentence. In size mode whole
 * blocks are written and the file changes once the limit is passed. Any open or write failure sets
 * lastError and stops recording.
 */
#include "DataRecorder.h"

#include <QFileInfo>

namespace
{
const char Gga[] = "GGA,";
constexpr int GgaLength = 4;
// "$" and the talker in front of "GGA,".
constexpr int TalkerLength = 3;
} // namespace

DataRecorder::~DataRecorder()
{
    stop();
}

// Drops up to the last four characters of the file name, as an extension: "dir/run.log" gives
// "dir/run", "dir/ab" gives "dir/".
QString DataRecorder::baseOf(const QString &path)
{
    const int nameLength = QFileInfo(path).fileName().size();
    return path.left(path.size() - qMin(4, nameLength));
}

QString DataRecorder::splitFileName(const QString &path, int index)
{
    // For example "run.log" with index 1 gives "run_001.log".
    return baseOf(path) + QString::asprintf("_%03d", index) + ".log";
}

bool DataRecorder::splitFilesExist(const QString &path)
{
    return QFileInfo::exists(splitFileName(path, 1));
}

bool DataRecorder::start(const QString &path, int mode, qint64 limit)
{
    stop();
    lastError.clear();
    recordPath = path;
    recordMode = mode;
    recordLimit = mode == DefaultMode ? 0 : limit;
    recordCounter = 0;
    pendingText.clear();
    scanFrom = 0;
    currentIndex = mode == DefaultMode ? 0 : 1;
    // Split modes need a positive limit; otherwise this fails with "Too Small" before any file is
    // opened.
    if ((mode != DefaultMode && limit <= 0) ||
        !openFile(mode == DefaultMode ? path : splitFileName(path, currentIndex))) {
        if (lastError.isEmpty())
            lastError = QStringLiteral("Too Small");
        currentIndex = 0;
        recordLimit = 0;
        return false;
    }
    recording = true;
    return true;
}

bool DataRecorder::stop()
{
    bool written = true;
    if (recording && !pendingText.isEmpty())
        written = writeOut(pendingText.constData(), pendingText.size());
    pendingText.clear();
    scanFrom = 0;
    if (recordFile.isOpen())
        recordFile.close();
    recording = false;
    recordCounter = 0;
    recordLimit = 0;
    currentIndex = 0;
    return written;
}

bool DataRecorder::openFile(const QString &name)
{
    recordFile.setFileName(name);
    if (!recordFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        lastError = QStringLiteral("Can't open file: %1.").arg(recordFile.errorString());
        return false;
    }
    return true;
}

bool DataRecorder::writeOut(const char *data, qint64 size)
{
    if (recordFile.write(data, size) != size || !recordFile.flush()) {
        fail(QStringLiteral("Can't write file: %1.").arg(recordFile.errorString()));
        return false;
    }
    return true;
}

void DataRecorder::fail(const QString &message)
{
    lastError = message;
    pendingText.clear();
    // Cleared first so stop writes nothing more; lastError outlives stop.
    recording = false;
    stop();
}

bool DataRecorder::nextSplitFile()
{
    recordFile.close();
    ++currentIndex;
    recordCounter = 0;
    if (!openFile(splitFileName(recordPath, currentIndex))) {
        // Copied because fail assigns lastError from its argument.
        const QString why = lastError;
        fail(why);
        return false;
    }
    return true;
}

bool DataRecorder::recordText(const QByteArray &text)
{
    // Empty text is no error; the result only says whether recording is still on.
    if (!recording || text.isEmpty())
        return recording;
    switch (recordMode) {
    case EpochMode: {
        pendingText.append(text);
        // Resume where the last search stopped, minus what could be the start of a cut "GGA,".
        int from = qMax(0, scanFrom - (GgaLength - 1));
        int done = 0; // bytes of pendingText already written
        for (;;) {
            const int p = pendingText.indexOf(Gga, from);
            if (p < 0)
                break;
            // With limit 2 the third GGA counts as 2 and splits; nextSplitFile resets the counter,
            // so it is counted again as the new file's epoch 0.
            const qint64 counted = recordCounter++;
            if (counted == recordLimit) {
                // Cuts before "$" and the talker, or at done if those bytes were already written.
                const int cut = qMax(done, p - TalkerLength);
                if (!writeOut(pendingText.constData() + done, cut - done))
                    return false;
                done = cut;
                if (!nextSplitFile())
                    return false;
                from = p; // the same sentence is the new file's first epoch
                continue;
            }
            const int end = p + GgaLength;
            if (!writeOut(pendingText.constData() + done, end - done))
                return false;
            done = end;
            from = end;
        }
        // Bytes after the last "GGA," wait for the next one or for stop.
        pendingText.remove(0, done);
        scanFrom = pendingText.size();
        return true;
    }
    case SizeMode:
        recordCounter += text.size();
        if (!writeOut(text.constData(), text.size()))
            return false;
        // The block is written first, so a file can exceed limit MiB by up to one block.
        if (recordCounter > recordLimit * MiB)
            return nextSplitFile();
        return true;
    default:
        return writeOut(text.constData(), text.size());
    }
}
