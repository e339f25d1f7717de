/*
 * Feeds the router's dispatched text into a DataRecorder, connected only between a successful
 * start and either stop or the first failed write; obstacle is a check made before start and
 * touches no state.
 */
#include "RecordingSession.h"

#include "TextRouter.h"

RecordingSession::RecordingSession(TextRouter &router, QObject *parent) : QObject(parent), router(router) {}

RecordingSession::Obstacle RecordingSession::obstacle(const QString &path, int mode, qint64 limit)
{
    if (mode != DataRecorder::DefaultMode && limit <= 0)
        return LimitTooSmall;
    if (mode != DataRecorder::DefaultMode && DataRecorder::splitFilesExist(path))
        return SplitFilesExist;
    return NoObstacle;
}

bool RecordingSession::start(const QString &path, int mode, qint64 limit)
{
    if (!recorder.start(path, mode, limit))
        return false;
    // Connected only while recording: the router copies the text only when someone listens.
    connect(&router, &TextRouter::textDispatched, this, &RecordingSession::record, Qt::UniqueConnection);
    return true;
}

bool RecordingSession::stop()
{
    // Disconnected before the recorder's last write, so no block arrives after the file is closed.
    disconnect(&router, &TextRouter::textDispatched, this, &RecordingSession::record);
    return recorder.stop();
}

void RecordingSession::record(const QByteArray &block)
{
    if (recorder.recordText(block))
        return;
    // The recorder is already idle here; dropping the connection keeps later blocks from reaching
    // it.
    disconnect(&router, &TextRouter::textDispatched, this, &RecordingSession::record);
    emit failed(recorder.errorString());
}
