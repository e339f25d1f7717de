/*
 * Defines the shared receiver globals and the helpers around them: a monotonic clock for the TTFF
 * timer, the unset records, the carrying of satellites in view across epochs without GSV, and thin
 * wrappers that push to or clear the two epoch histories.
 */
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
    // Started on the first call, so readings count from then.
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
    // Backdates the start by the time already measured: ttffMs 1500 at clock 10000 gives ttffStart
    // 8500, so the next stop adds the new wait to it.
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

void keepSatellitesInView(NmeaEpoch &epoch, const NmeaEpoch &previous)
{
    const bool hasGsv = epoch.gsv.totalMessages >= 0;
    const bool previousHad = previous.gsv.totalMessages >= 0 || previous.satellitesKept;
    if (hasGsv || !previousHad)
        return;
    QMap<QString, SatInfo> kept = previous.satellites;
    // Without a GSV the epoch's own entries come from its GSA: the satellites used now.
    if (epoch.gsa.selectionMode != UnsetByte) {
        for (SatInfo &sat : kept)
            sat.usedInFix = false;
    }
    for (auto it = epoch.satellites.cbegin(); it != epoch.satellites.cend(); ++it)
        kept[it.key()].usedInFix = it->usedInFix;
    epoch.satellites = kept;
    epoch.satellitesKept = true;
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
