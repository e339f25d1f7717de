/*
 * Converts between geodetic and ECEF coordinates on the WGS-84 ellipsoid. It also projects ECEF
 * points onto a local east-north-up frame whose origin and sines and cosines are computed once, at
 * construction.
 */
#include "Wgs84.h"

#include <cmath>

namespace
{
constexpr double DegToRad = M_PI / 180.0;
}

Wgs84::Ecef Wgs84::toEcef(double latDeg, double lonDeg, double h)
{
    const double lat = latDeg * DegToRad;
    const double lon = lonDeg * DegToRad;
    const double s = std::sin(lat);
    // n is the prime vertical radius of curvature: it equals A on the equator and grows toward the
    // poles.
    const double n = A / std::sqrt(1.0 - E2 * s * s);
    // The z term uses n(1 - E2) because the polar semi-axis is shorter; latitude 0, longitude 0
    // and h = 0 give (A, 0, 0).
    return {(n + h) * std::cos(lat) * std::cos(lon), (n + h) * std::cos(lat) * std::sin(lon),
            (n * (1.0 - E2) + h) * s};
}

Wgs84::Geodetic Wgs84::toGeodetic(const Ecef &p)
{
    // Fixed-point iteration on the latitude; converges to well below a micrometre in a few steps
    // everywhere outside the earth's centre.
    const double r2 = p.x * p.x + p.y * p.y;
    const double r = std::sqrt(r2);
    double z = p.z;
    // dz starts at E2·z. Each pass recomputes it from the latitude that the previous dz implies,
    // and stops when it changes by less than 1e-6 m or after 50 passes.
    double dz = E2 * p.z;
    double n = A;
    for (int i = 0; i < 50; ++i) {
        z = p.z + dz;
        const double s = z / std::sqrt(r2 + z * z);
        n = A / std::sqrt(1.0 - E2 * s * s);
        const double next = n * E2 * s;
        if (std::fabs(next - dz) < 1e-6)
            break;
        dz = next;
    }
    Geodetic g;
    // On the axis, atan2 still gives ±90 at a pole; only the exact centre, which has no direction,
    // gives 0.
    g.lat = (r2 > 1e-12 || p.z != 0.0) ? std::atan2(z, r) / DegToRad : 0.0;
    g.lon = r2 > 1e-12 ? std::atan2(p.y, p.x) / DegToRad : 0.0;
    // sqrt(r2 + z²) is the distance from p to the point where its normal crosses the axis, which
    // is n + h.
    g.h = std::sqrt(r2 + z * z) - n;
    return g;
}

Wgs84::EnuFrame::EnuFrame(double latDeg, double lonDeg, double h)
    : m_origin(toEcef(latDeg, lonDeg, h)), sinLat(std::sin(latDeg * DegToRad)),
      cosLat(std::cos(latDeg * DegToRad)), sinLon(std::sin(lonDeg * DegToRad)),
      cosLon(std::cos(lonDeg * DegToRad))
{
}

Wgs84::Enu Wgs84::EnuFrame::offset(const Ecef &p) const
{
    const double dx = p.x - m_origin.x;
    const double dy = p.y - m_origin.y;
    const double dz = p.z - m_origin.z;
    // These are the rows of the ECEF-to-ENU rotation: east has no z part, and at latitude 0,
    // longitude 0 an offset along +x is entirely up.
    return {-sinLon * dx + cosLon * dy, -sinLat * cosLon * dx - sinLat * sinLon * dy + cosLat * dz,
            cosLat * cosLon * dx + cosLat * sinLon * dy + sinLat * dz};
}
