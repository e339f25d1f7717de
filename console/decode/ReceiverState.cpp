#include "ReceiverState.h"

quint8 runMode = 255;
QString replayEpochMarker = QStringLiteral("RMC");
int markerSeen = 0;
QTime ttffStart;
double ttffMs = -1.0;
QTime (*ttffClock)() = &QTime::currentTime;

NmeaHistory NmeaEpochHistory;
DebugHistory DebugEpochHistory;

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
