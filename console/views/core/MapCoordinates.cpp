/*
 * Converts WGS-84 degrees to GCJ-02 by adding polynomial-and-sine offsets scaled by the local
 * ellipsoid radii. It then converts GCJ-02 to BD-09 by nudging the polar radius and angle and
 * adding a fixed shift.
 */
#include "MapCoordinates.h"

#include <cmath>

namespace MapCoordinates
{

namespace
{
constexpr double Pi = 3.14159265358979324;
constexpr double A = 6378245.0;
constexpr double Ee = 0.006693421622965943;
constexpr double Bd = Pi * 3000.0 / 180.0;

double dLatOf(double x, double y)
{
    double r = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * Pi) + 20.0 * std::sin(2.0 * x * Pi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(y * Pi) + 40.0 * std::sin(y / 3.0 * Pi)) * 2.0 / 3.0;
    r += (160.0 * std::sin(y / 12.0 * Pi) + 320.0 * std::sin(y * Pi / 30.0)) * 2.0 / 3.0;
    return r;
}

double dLonOf(double x, double y)
{
    double r = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x));
    r += (20.0 * std::sin(6.0 * x * Pi) + 20.0 * std::sin(2.0 * x * Pi)) * 2.0 / 3.0;
    r += (20.0 * std::sin(x * Pi) + 40.0 * std::sin(x / 3.0 * Pi)) * 2.0 / 3.0;
    r += (150.0 * std::sin(x / 12.0 * Pi) + 300.0 * std::sin(x / 30.0 * Pi)) * 2.0 / 3.0;
    return r;
}
} // namespace

LonLat wgs84ToGcj02(LonLat p)
{
    // The offset applies only inside this longitude and latitude box, so positions outside it pass
    // through as they are.
    if (p.lon < 72.004 || p.lon > 137.8347 || p.lat < 0.8293 || p.lat > 55.8271)
        return p;
    const double x = p.lon - 105.0;
    const double y = p.lat - 35.0;
    const double r = p.lat / 180.0 * Pi;
    const double m = 1.0 - Ee * std::sin(r) * std::sin(r);
    const double sm = std::sqrt(m);
    // The metre-like offsets from dLatOf and dLonOf are turned into degrees by dividing by the
    // meridian and parallel radii at this latitude.
    const double dLat = dLatOf(x, y) * 180.0 / ((A * (1.0 - Ee)) / (m * sm) * Pi);
    const double dLon = dLonOf(x, y) * 180.0 / (A / sm * std::cos(r) * Pi);
    return {p.lon + dLon, p.lat + dLat};
}

LonLat gcj02ToBd09(LonLat p)
{
    // The point is treated as polar (z, theta) around the origin, and each part gets a small sine
    // or cosine perturbation.
    const double z = std::sqrt(p.lon * p.lon + p.lat * p.lat) + 0.00002 * std::sin(p.lat * Bd);
    const double theta = std::atan2(p.lat, p.lon) + 0.000003 * std::cos(p.lon * Bd);
    return {z * std::cos(theta) + 0.0065, z * std::sin(theta) + 0.006};
}

} // namespace MapCoordinates
