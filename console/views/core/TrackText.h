#ifndef TRACKTEXT_H
#define TRACKTEXT_H

#include "NmeaEpoch.h"

#include <QString>
#include <QStringList>

// What the map view shows of an epoch: its field texts and the call that moves the map's marker.
namespace TrackText
{

// UTC, Lon, Lat, Height, Spd, cog, Sat, HDOP, VDOP, Mode, in the order of the view's fields.
QStringList fields(const NmeaEpoch &epoch);

// The mode field's texts of a 3-D fix, one per GGA quality it names, in the interface's language.
QStringList fixModeTexts();

// The marker's BD-09 position and course (0 when unset); false without a fix (no quality or
// position).
bool markerPoint(const NmeaEpoch &epoch, double &lng, double &lat, double &course);

// "AddMarker(lng, lat, course, autoCenter)" with the BD-09 position, numbers in the C locale with
// six decimals, or "RemoveMarker()" without a fix. An unset quality or position counts as no fix;
// an unset course is sent as 0.
QString markerCall(const NmeaEpoch &epoch, bool autoCenter);

// Signed WGS-84 degrees of the GGA position; false when unset.
bool position(const NmeaEpoch &epoch, double &lon, double &lat);

} // namespace TrackText

#endif // TRACKTEXT_H
