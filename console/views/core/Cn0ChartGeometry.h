#ifndef CN0CHARTGEOMETRY_H
#define CN0CHARTGEOMETRY_H

#include "NmeaEpoch.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

// Layout of the carrier-to-noise chart in a widget of width x height: four panels (GPS, BDS,
// GLONASS, Galileo) with a title strip and a 0-60 dB-Hz scale, and one bar per satellite.
class Cn0ChartGeometry
{
public:
    static constexpr int PanelCount = 4;
    static constexpr int MaxBarsPerPanel = 18;

    struct Panel {
        int systemCode;
        const char *title;
        quint32 background; // 0xRRGGBB
        quint32 colour;     // bars and title dot
    };
    static const Panel panels[PanelCount];
    // Panel of a system code, -1 for systems the chart does not show.
    static int panelOf(int systemCode);

    // One bar, in coordinates whose origin is barOrigin(panel) (the base line, 12 px in).
    struct Bar {
        int panel = 0;
        int index = 0;
        int prn = -1;
        bool filled = false;
        bool split = false; // two signals: the right half and the bubble in the darker colour
        bool hasPrimaryRect = false;
        QRect primaryRect;
        bool hasSecondaryRect = false;
        QRect secondaryRect;
        QPoint bubbleCentre;
        QRect prnRect;
        QString primaryText; // empty when not drawn
        QRect primaryTextRect;
        QString secondaryText;
        QRect secondaryTextRect;
    };

    Cn0ChartGeometry(int width, int height);

    int W, H; // panel width and height
    int u;    // pixels per 10 dB-Hz
    int t;    // title strip height
    int s;    // slot width
    int bw;   // bar width
    int z;    // label zone below the base line
    int rr;   // PRN bubble radius

    int panelTop(int p) const { return 9 + p * (H + 6); }
    QRect panelRect(int p) const { return QRect(18, panelTop(p), W, H); }
    QRect titleStrip(int p) const { return QRect(18, panelTop(p), W, t); }
    QPoint titleDotCentre(int p) const { return QPoint(18 + t / 2, panelTop(p) + t / 2); }
    int titleDotRadius() const { return t / 2 - 6; }
    QRect titleTextRect(int p) const { return QRect(18 + t, panelTop(p), 2 * t, t); }
    // Scale line k = 1..5 (50 down to 10 dB-Hz; k = 2 is the 40 dB-Hz line), base line k = 6.
    int scaleLineY(int p, int k) const { return panelTop(p) + t + k * u; }
    QRect scaleLabelRect(int p, int k) const { return QRect(0, scaleLineY(p, k) - u / 2, 18, u); }
    QPoint barOrigin(int p) const { return QPoint(18 + 12, scaleLineY(p, 6)); }

    // The bars of the drawable records in key order; records past the 18th of a panel are counted
    // but draw nothing.
    QVector<Bar> bars(const QMap<QString, SatInfo> &satellites) const;

    // Value text: general format, 6 significant digits.
    static QString valueText(double v);

private:
    int barHeight(double value) const;
    Bar bar(int panel, int n, const SatInfo &sat, bool filled) const;
};

#endif // CN0CHARTGEOMETRY_H
