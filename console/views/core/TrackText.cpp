/*
 * Reads the GGA, RMC and GSA parts of an epoch into the texts and the marker call the map view
 * uses. position() gives signed degrees from the hemisphere codes and serves both fields() and
 * markerPoint(); markerPoint() also requires a GGA quality and converts to BD-09, and markerCall()
 * wraps its result in a script call.
 */
#include "TrackText.h"

#include "MapCoordinates.h"

#include <QCoreApplication>

namespace TrackText
{

namespace
{
constexpr quint8 West = 32;  // 'W' in base 36
constexpr quint8 South = 28; // 'S'

// Unset values become empty fields rather than a number.
QString fixed(double value, int decimals)
{
    return value == UnsetDouble ? QString() : QString::number(value, 'f', decimals);
}

// The fix kinds the mode field names, by GGA quality.
const struct {
    int quality;
    const char *text;
} fixKinds[] = {{1, QT_TRANSLATE_NOOP("TrackView", "D-Single positioning ")},
                {2, QT_TRANSLATE_NOOP("TrackView", "D-DGNSS")},
                {6, QT_TRANSLATE_NOOP("TrackView", "D-INS positioning")}};

// An unset quality reads as 0, which fields() and markerPoint() both treat as no fix.
int qualityOf(const NmeaEpoch &e)
{
    return e.gga.quality == UnsetByte ? 0 : e.gga.quality;
}
} // namespace

bool position(const NmeaEpoch &e, double &lon, double &lat)
{
    if (e.gga.longitude == UnsetDouble || e.gga.latitude == UnsetDouble)
        return false;
    lon = e.gga.lonHemisphere == West ? -e.gga.longitude : e.gga.longitude;
    lat = e.gga.latHemisphere == South ? -e.gga.latitude : e.gga.latitude;
    return true;
}

QStringList fields(const NmeaEpoch &e)
{
    const NmeaGga &g = e.gga;
    QString utc;
    if (g.hour >= 0 && g.minute >= 0 && g.second >= 0 && g.millisecond >= 0)
        utc = QString::asprintf("%02d:%02d:%02d.%03d", g.hour, g.minute, g.second, g.millisecond);
    double lon = UnsetDouble, lat = UnsetDouble;
    position(e, lon, lat);
    double height = UnsetDouble;
    // Height adds the geoid separation to the GGA altitude; an unset separation adds nothing, and
    // an unset altitude leaves the field empty.
    if (g.altitude != UnsetDouble)
        height = g.altitude + (g.geoidSeparation == UnsetDouble ? 0.0 : g.geoidSeparation);
    // Knots to metres per second: 10 knots gives 10 × 1852 / 3600 = 5.144.
    const QString speed = e.rmc.speedKnots == UnsetDouble
                              ? QStringLiteral("-")
                              : QString::number(e.rmc.speedKnots * 1852.0 / 3600.0, 'f', 3);
    const QString course =
        e.rmc.courseDeg == UnsetDouble ? QStringLiteral("-") : QString::number(e.rmc.courseDeg, 'f', 3);

    QString mode;
    const int quality = qualityOf(e);
    const int fixType = e.gsa.fixType;
    // A set fix type above 1 with a named quality gives the digit and its text, so fix type 3 with
    // quality 2 gives "3D-DGNSS"; a quality missing from fixKinds leaves the mode empty.
    if (fixType == UnsetByte || fixType == 1 || quality == 0) {
        mode = QStringLiteral("--");
    } else {
        for (const auto &kind : fixKinds) {
            if (kind.quality == quality)
                mode = QString::number(fixType) + QCoreApplication::translate("TrackView", kind.text);
        }
    }
    return {utc,
            fixed(lon, 5),
            fixed(lat, 5),
            fixed(height, 5),
            speed,
            course,
            g.satellitesUsed < 0 ? QString() : QString::number(g.satellitesUsed),
            fixed(e.gsa.hdop, 3),
            fixed(e.gsa.vdop, 3),
            mode};
}

QStringList fixModeTexts()
{
    QStringList texts;
    // With the "3" prefix these are the exact strings fields() makes for a 3-D fix, one per
    // fixKinds entry.
    for (const auto &kind : fixKinds)
        texts << QStringLiteral("3") + QCoreApplication::translate("TrackView", kind.text);
    return texts;
}

bool markerPoint(const NmeaEpoch &e, double &lng, double &lat, double &course)
{
    double lon = 0, latitude = 0;
    if (qualityOf(e) == 0 || !position(e, lon, latitude))
        return false;
    const MapCoordinates::LonLat bd = MapCoordinates::wgs84ToBd09({lon, latitude});
    lng = bd.lon;
    lat = bd.lat;
    course = e.rmc.courseDeg == UnsetDouble ? 0.0 : e.rmc.courseDeg;
    return true;
}

QString markerCall(const NmeaEpoch &e, bool autoCenter)
{
    double lng = 0, lat = 0, course = 0;
    if (!markerPoint(e, lng, lat, course))
        return QStringLiteral("RemoveMarker()");
    // asprintf formats in the C locale whatever the user's locale is.
    return QString::asprintf("AddMarker(%f, %f, %f, %d)", lng, lat, course, autoCenter ? 1 : 0);
}

} // namespace TrackText
