#ifndef FRESHDECODE_H
#define FRESHDECODE_H

// What a replayed epoch is checked against: its text decoded line by line by a decoder of its own,
// the way a receiver feeds it, and a one-line summary of the fields the views show.

#include "CNemaDecoder.h"
#include "NmeaEpoch.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

inline NmeaEpoch decodedAfresh(const QByteArray &text)
{
    CNemaDecoder fresh;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        fresh.inputSentence(QString::fromLatin1(line + '\n'));
        fresh.decodeEpoch();
    }
    return fresh.currentEpoch();
}

inline QString epochSummary(const NmeaEpoch &e)
{
    return QString("%1:%2:%3.%4 q%5 %6 %7 rmc %8 sats %9 gsa %10")
        .arg(e.gga.hour)
        .arg(e.gga.minute)
        .arg(e.gga.second)
        .arg(e.gga.millisecond)
        .arg(e.gga.quality)
        .arg(e.gga.latitude, 0, 'g', 12)
        .arg(e.gga.longitude, 0, 'g', 12)
        .arg(e.rmc.speedKnots, 0, 'g', 8)
        .arg(QStringList(e.satellites.keys()).join(' '))
        .arg(e.gsa.fixType);
}

#endif // FRESHDECODE_H
