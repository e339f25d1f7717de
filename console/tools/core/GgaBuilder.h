#ifndef GGABUILDER_H
#define GGABUILDER_H

#include <QByteArray>
#include <QDateTime>

// The GGA report sent to a caster for a position typed in: quality 1, no satellites, HDOP 1.0,
// altitude above the EGM96 geoid, age 0.0, checksum and CR LF.
namespace GgaBuilder
{

// lat/lon in degrees, h above the ellipsoid in metres, utc the time of the report.
QByteArray build(double latDeg, double lonDeg, double h, const QDateTime &utc);

} // namespace GgaBuilder

#endif // GGABUILDER_H
