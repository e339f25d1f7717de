#pragma once

#include <QPointF>
#include <QVector>

// The track drawn without a map, as the map page draws it by itself: a local east-north
// projection around the middle of the track, fitted to the area, the marker turned to the course,
// and a scale bar of the round length nearest below a fifth of the width.
class TrackSketch
{
public:
    static constexpr int MaxPoints = 301;

    // Course above 360 (or not a number) is drawn as 0; the oldest point goes beyond MaxPoints.
    void add(double lng, double lat, double course);
    void removeMarker() { markerShown = false; }
    void reset() { points.clear(); }
    int size() const { return points.size(); }

    struct Picture {
        QVector<QPointF> line; // in pixels, oldest first
        bool marker = false;   // at line.last(), turned by course degrees
        double course = 0;
        double scaleMetres = 0;
        double scalePixels = 0;
    };
    // Empty line when there is no point.
    Picture draw(double width, double height) const;

private:
    struct Point {
        double lng;
        double lat;
        double course;
    };
    QVector<Point> points;
    bool markerShown = false;
};
