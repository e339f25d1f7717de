#ifndef SCATTERTRACK_H
#define SCATTERTRACK_H

#include "LineSplitter.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QVector>

// The scatter plot's model: the last 3600 distinct fixes read from GGA lines of the received text,
// the centre and scale the user chose, and where each part of the plot goes in a frame whose half
// smaller side is d pixels (origin at the frame's middle, y downwards).
class ScatterTrack
{
public:
    static constexpr int Capacity = 3600;
    static constexpr double MetresPerArcSecond = 30.864197530864196;
    static constexpr double MaxScale = 5000000.0;
    static constexpr int RecentCount = 60; // the newest and the 59 before it
    // Pending text is bounded like the text routing's line buffer.
    static constexpr int PendingLimit = LineSplitter<QByteArray>::Limit;
    static constexpr int PendingKeep = LineSplitter<QByteArray>::Keep;

    enum Role { History, Recent, Newest };
    struct Point {
        QPoint offset;
        Role role;
    };

    ScatterTrack();

    // Appends received text and takes every complete line. Returns whether a GGA line was seen.
    bool feed(const char *data, int size);
    // One whole line ("\r\n" included); returns whether it was a GGA line.
    bool takeLine(const char *line, int size);
    // Stores a fix (arc-seconds, south and west negative) unless it equals the newest stored one.
    bool addFix(double latitude, double longitude);

    void zoomIn();
    void zoomOut();
    void viewAll();
    void centreOnNewest();
    void toggleHistory() { history = !history; }
    void clear();

    double scale() const { return metresPerDivision; }
    bool historyShown() const { return history; }
    bool isWrapped() const { return wrapped; }
    int writePosition() const { return writePos; }
    int count() const { return wrapped ? Capacity : writePos; }
    double latitudeAt(int index) const { return latitudes[index]; }
    double longitudeAt(int index) const { return longitudes[index]; }
    double centreLatitude() const { return centreLat; }
    double centreLongitude() const { return centreLon; }
    int pendingSize() const { return lines.text().size(); }

    // Painting. d = min(w, h) / 2.
    static int halfSide(int w, int h) { return qMin(w, h) / 2; }
    // Grid lines are at multiples of d / 3 on both sides of the axes; i = 1 while i < limit.
    static int gridLimit(int side, int d) { return 3 * side / d; }
    QString scaleText() const;
    // Points to draw in painting order (oldest first, newest last); points 2.9 divisions or more
    // from the centre on either axis are left out.
    QVector<Point> points(int d) const;
    // Offset of a position in a frame of half side d; false when 2.9 divisions or more out.
    bool offsetOf(double latitude, double longitude, int d, QPoint *offset) const;
    // "Lat:  N 40°4'44.000000"" and "Lon: E 116°14'11.000000"" of the newest fix; empty when none.
    QString latitudeText() const;
    QString longitudeText() const;
    static QString angleText(double arcSeconds, char positive, char negative);

private:
    int newestIndex() const;

    double metresPerDivision = 5.0;
    bool wrapped = false;
    int writePos = 0;
    QVector<double> latitudes;
    QVector<double> longitudes;
    double centreLat = 144284.0;
    double centreLon = 418451.0;
    bool history = true;
    LineSplitter<QByteArray> lines;
};

#endif // SCATTERTRACK_H
