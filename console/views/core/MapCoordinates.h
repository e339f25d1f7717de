#ifndef MAPCOORDINATES_H
#define MAPCOORDINATES_H

// WGS-84 positions to the coordinates of the online street map: first the offset datum GCJ-02,
// then BD-09. Plain C++ so any tool can use it. Degrees throughout, longitude first.
namespace MapCoordinates
{

struct LonLat {
    double lon;
    double lat;
};

// Outside the box of longitude 72.004..137.8347 and latitude 0.8293..55.8271 the input is
// returned unchanged.
LonLat wgs84ToGcj02(LonLat p);
LonLat gcj02ToBd09(LonLat p);
inline LonLat wgs84ToBd09(LonLat p)
{
    return gcj02ToBd09(wgs84ToGcj02(p));
}

} // namespace MapCoordinates

#endif // MAPCOORDINATES_H
