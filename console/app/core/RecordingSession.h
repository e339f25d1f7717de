#ifndef RECORDINGSESSION_H
#define RECORDINGSESSION_H

#include "DataRecorder.h"

#include <QObject>

class TextRouter;

// Recording of the routed text into one file or a series of split files: when it may start, the
// recorder, and its end (asked for, or by itself on a write error). The main window shows its state.
class RecordingSession : public QObject
{
    Q_OBJECT
public:
    explicit RecordingSession(TextRouter &router, QObject *parent = nullptr);

    // What stands before a start with these settings: a split mode needs a positive limit, and
    // numbered files already there are replaced only when the user agrees.
    enum Obstacle { NoObstacle, LimitTooSmall, SplitFilesExist };
    static Obstacle obstacle(const QString &path, int mode, qint64 limit);

    // Starts recording (mode 0 one file, 1 every `limit` epochs, 2 every `limit` MiB); false with
    // errorString().
    bool start(const QString &path, int mode, qint64 limit);
    // Ends a recording (nothing when none runs); false with errorString() when its last text
    // could not be written.
    bool stop();

    bool isRecording() const { return recorder.isRecording(); }
    int mode() const { return recorder.mode(); }
    QString fileName() const { return recorder.fileName(); }
    QString errorString() const { return recorder.errorString(); }

signals:
    // The recording ended by itself (disk full, a split file that cannot be opened).
    void failed(const QString &text);

private:
    void record(const QByteArray &block);

    TextRouter &router;
    DataRecorder recorder;
};

#endif // RECORDINGSESSION_H
