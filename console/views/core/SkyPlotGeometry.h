#ifndef SKYPLOTGEOMETRY_H
#define SKYPLOTGEOMETRY_H

#include "NmeaEpoch.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QVector>

// Where the sky plot draws its grid, labels and satellites in a w x h frame. Label points are
// baseline starts and disc centres are relative to origin() (y grows downwards).
class SkyPlotGeometry
{
public:
    struct Label {
        QString text;
        QPoint at;
    };
    struct Disc {
        int systemCode;
        int prn;
        QPoint centre;
    };

    // Bit of a system code in the shown-systems mask; 0 for codes without a check box.
    static quint8 systemBit(int systemCode);
    static constexpr quint8 AllSystems = 0x1e; // GPS, GLONASS, Galileo, BDS

    SkyPlotGeometry(int width, int height);

    int radius() const { return R; }
    // Centre of the rings (integer halves of the frame).
    QPoint ringCentre() const { return QPoint(w / 2, h / 2); }
    // Origin of the diameters, labels and discs.
    QPointF origin() const { return QPointF(w * 0.5, h * 0.5); }
    // Elevation rings 0, 15, ..., 75 degrees, outermost first.
    QVector<int> ringRadii() const;
    QVector<Label> azimuthLabels() const;
    QVector<Label> elevationLabels() const;

    // A record that draws nothing: position or C/N0 missing, no PRN, or its system hidden.
    static bool skipped(const SatInfo &sat, quint8 shownSystems);
    QPoint discCentre(double elevationDeg, double azimuthDeg) const;
    // The discs to draw, in the map's key order (later discs cover earlier ones).
    QVector<Disc> discs(const QMap<QString, SatInfo> &satellites, quint8 shownSystems) const;

    static constexpr int DiscRadius = 10;

private:
    int w;
    int h;
    int R;
};

#endif // SKYPLOTGEOMETRY_H
