/*
 * Keeps up to MaxPoints positions with their courses and turns them into pixel coordinates fitted
 * to a given area, together with the marker state and a scale bar.
 */
#include "TrackSketch.h"

#include <QtMath>

#include <algorithm>
#include <limits>

void TrackSketch::add(double lng, double lat, double course)
{
    if (points.size() >= MaxPoints)
        points.removeFirst();
    points.append({lng, lat, course <= 360 ? course : 0.0});
    markerShown = true;
}

TrackSketch::Picture TrackSketch::draw(double width, double height) const
{
    Picture picture;
    if (points.isEmpty())
        return picture;
    double minLng = std::numeric_limits<double>::max(), maxLng = -minLng;
    double minLat = minLng, maxLat = -minLng;
    for (const Point &p : points) {
        minLng = std::min(minLng, p.lng);
        maxLng = std::max(maxLng, p.lng);
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
    }
    const double lat0 = (minLat + maxLat) / 2, lng0 = (minLng + maxLng) / 2;
    const double mPerDegLat = 111320, mPerDegLng = 111320 * std::cos(qDegreesToRadians(lat0));
    // The 50 m floor keeps a single point or a very short track from giving a zero span and an
    // unbounded scale.
    const double spanM = std::max({(maxLng - minLng) * mPerDegLng, (maxLat - minLat) * mPerDegLat, 50.0});
    const double scale = std::min(width, height) * 0.8 / spanM; // pixels per metre
    for (const Point &p : points)
        picture.line.append(QPointF(width / 2 + (p.lng - lng0) * mPerDegLng * scale,
                                    height / 2 - (p.lat - lat0) * mPerDegLat * scale));
    picture.marker = markerShown;
    picture.course = points.last().course;
    // The bar is the largest of 1, 2, 5 or 10 times the power of ten not above a fifth of the
    // width: at 0.5 px/m and width 500, want is 200 m, unit 100, and the bar is 200 m over 100 px.
    const double want = width / 5 / scale;
    const double unit = std::pow(10.0, std::floor(std::log10(want)));
    picture.scaleMetres = unit;
    for (const double k : {2.0, 5.0, 10.0}) {
        if (k * unit <= want)
            picture.scaleMetres = k * unit;
    }
    picture.scalePixels = picture.scaleMetres * scale;
    return picture;
}
