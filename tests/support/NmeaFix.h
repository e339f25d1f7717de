#ifndef NMEAFIX_H
#define NMEAFIX_H

// Decoded fixes for the map view's tests: a GGA position of quality 1 and nothing else, with the
// hemisphere codes the decoder stores.

#include "NmeaEpoch.h"

inline NmeaEpoch positionFix(double lon, quint8 lonHemi, double lat, quint8 latHemi)
{
    NmeaEpoch e;
    e.gga.longitude = lon;
    e.gga.lonHemisphere = lonHemi;
    e.gga.latitude = lat;
    e.gga.latHemisphere = latHemi;
    e.gga.quality = 1;
    return e;
}

inline void setFixTime(NmeaEpoch &e, int hour, int minute, int second, int millisecond)
{
    e.gga.hour = hour;
    e.gga.minute = minute;
    e.gga.second = second;
    e.gga.millisecond = millisecond;
}

#endif // NMEAFIX_H
