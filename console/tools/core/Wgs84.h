#ifndef WGS84_H
#define WGS84_H

// WGS-84 geodesy shared by the tools: geodetic <-> earth-centred earth-fixed coordinates and
// offsets in the local east-north-up frame of a reference point. Angles in degrees, lengths in m.
namespace Wgs84
{

constexpr double A = 6378137.0;
constexpr double E2 = 0.0066943799901413165;

struct Ecef {
    double x = 0.0, y = 0.0, z = 0.0;
};

struct Geodetic {
    double lat = 0.0, lon = 0.0, h = 0.0;
};

struct Enu {
    double east = 0.0, north = 0.0, up = 0.0;
};

Ecef toEcef(double latDeg, double lonDeg, double h);
// Longitude in (-180, 180]; at the poles it is 0.
Geodetic toGeodetic(const Ecef &p);

// The east-north-up frame at a reference position: offsets of ECEF points from it.
class EnuFrame
{
public:
    EnuFrame(double latDeg, double lonDeg, double h);

    const Ecef &origin() const { return m_origin; }
    Enu offset(const Ecef &p) const;

private:
    Ecef m_origin;
    double sinLat, cosLat, sinLon, cosLon;
};

} // namespace Wgs84

#endif // WGS84_H
