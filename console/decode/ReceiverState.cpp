#include "ReceiverState.h"

#include <QElapsedTimer>

quint8 runMode = 255;
QString replayEpochMarker = QStringLiteral("RMC");
int markerSeen = 0;
qint64 ttffStart = -1;
double ttffMs = -1.0;
quint32 ttffBanners = 0;
qint64 (*ttffClock)() = &monotonicMs;

qint64 monotonicMs()
{
    static QElapsedTimer since = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return since.elapsed();
}

void resumeTtffClock()
{
    if (ttffStart >= 0 || ttffMs < 0)
        return;
    ttffStart = ttffClock() - qint64(ttffMs);
    ttffMs = -1.0;
}

NmeaHistory NmeaEpochHistory;
DebugHistory DebugEpochHistory;
std::vector<qint64> EpochIndex;

const NmeaEpoch &unsetNmeaEpoch()
{
    static const NmeaEpoch blank;
    return blank;
}

const DebugEpoch &unsetDebugEpoch()
{
    static const DebugEpoch blank;
    return blank;
}

void pushEpochs(const NmeaEpoch *records, int k)
{
    NmeaEpochHistory.pushEpochs(records, k);
}

void clearEpochHistory()
{
    NmeaEpochHistory.clear(unsetNmeaEpoch());
}

void pushDebugEpochs(const DebugEpoch *records, int k)
{
    DebugEpochHistory.pushEpochs(records, k);
}

void clearDebugEpochHistory()
{
    DebugEpochHistory.clear(unsetDebugEpoch());
}
