#ifndef DATARECORDER_H
#define DATARECORDER_H

#include <QByteArray>
#include <QFile>
#include <QString>

// Writes the dispatched text of a connection into one log file, or into numbered files
// "<base>_001.log", "<base>_002.log", ... split every N epochs (mode 1, an epoch counted at each
// "GGA,") or every N MiB (mode 2). The files, read one after the other, hold exactly the bytes
// given to recordText. Any failed open, write or flush ends the recording: the file is closed, the
// recorder is idle and errorString() says why. GUI thread only.
class DataRecorder
{
public:
    enum Mode { DefaultMode = 0, EpochMode = 1, SizeMode = 2 };
    static constexpr qint64 MiB = 1048576;

    DataRecorder() = default;
    ~DataRecorder();
    DataRecorder(const DataRecorder &) = delete;
    DataRecorder &operator=(const DataRecorder &) = delete;

    // path without its last four characters (".log"), never cutting into the folder.
    static QString baseOf(const QString &path);
    // The name of split file `index` of a recording chosen as `path`.
    static QString splitFileName(const QString &path, int index);
    // True when a split recording of `path` would replace an existing numbered file.
    static bool splitFilesExist(const QString &path);

    // Opens the first file, replacing its content. False (idle, fileIndex 0) with errorString()
    // "Can't open file: %1." on failure. limit must be positive in modes 1 and 2.
    bool start(const QString &path, int mode, qint64 limit);
    // Writes the held text, then closes. Safe to call when idle. False when that last write
    // failed (see errorString()).
    bool stop();
    // Records one dispatched block. False when this block ended the recording (see errorString()).
    bool recordText(const QByteArray &text);

    bool isRecording() const { return recording; }
    int mode() const { return recordMode; }
    qint64 limit() const { return recordLimit; }
    qint64 counter() const { return recordCounter; }
    int fileIndex() const { return currentIndex; }
    QString fileName() const { return recordFile.fileName(); }
    QString errorString() const { return lastError; }

private:
    bool openFile(const QString &name);
    bool writeOut(const char *data, qint64 size);
    bool nextSplitFile();
    void fail(const QString &message);

    QFile recordFile;
    QString recordPath;
    bool recording = false;
    int recordMode = DefaultMode;
    qint64 recordLimit = 0;
    qint64 recordCounter = 0;
    int currentIndex = 0;
    QByteArray pendingText; // mode 1: text after the last "GGA,"
    int scanFrom = 0;       // where the next "GGA," search in pendingText starts
    QString lastError;
};

#endif // DATARECORDER_H
