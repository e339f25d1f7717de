/*
 * Turns a frame size into the sky plot's layout. R, half the smaller side, scales every ring,
 * label and disc, and all positions except the ring centre are offsets from the frame's middle
 * with y growing downwards. Records pass skipped() and the shown-systems mask before discCentre()
 * places them.
 */
#include "SkyPlotGeometry.h"

#include <cmath>

quint8 SkyPlotGeometry::systemBit(int systemCode)
{
    // Codes 1 to 4 give bits 0x02 to 0x10, which together make AllSystems; any other code gives 0,
    // so skipped() hides it whatever the mask holds.
    return systemCode >= 1 && systemCode <= 4 ? quint8(1u << systemCode) : 0;
}

SkyPlotGeometry::SkyPlotGeometry(int width, int height)
    : w(width), h(height), R(int(qMin(width, height) * 0.5))
{
}

QVector<int> SkyPlotGeometry::ringRadii() const
{
    QVector<int> radii;
    // For R = 120 the radii are 120, 100, 80, 60, 40, 20, the distances at which discCentre() puts
    // elevations 0, 15, ..., 75.
    for (int k = 6; k >= 1; --k)
        radii << R * k / 6;
    return radii;
}

QVector<SkyPlotGeometry::Label> SkyPlotGeometry::azimuthLabels() const
{
    const int f = R * 11 / 12;
    const int a = int(std::lround(f * 0.5));
    const int b = int(std::lround(std::cos(0.5235987756) * f));
    return {{"N", {-3, 2 - f}},  {"30", {a, -b}},    {"60", {b, -a}},    {"E", {f, 3}},
            {"120", {b - 2, a}}, {"150", {a, b}},    {"S", {-3, f + 4}}, {"210", {-a, b}},
            {"240", {-b, a}},    {"W", {-5 - f, 3}}, {"300", {-b, -a}},  {"330", {-a, -b}}};
}

QVector<SkyPlotGeometry::Label> SkyPlotGeometry::elevationLabels() const
{
    static const char *const texts[] = {"15", "30", "45", "60", "75"};
    QVector<Label> labels;
    // k = 5 pairs "15" with radius 5R/6, the elevation-15 ring; every label sits on one ray up and
    // to the right of the origin.
    for (int k = 5; k >= 1; --k) {
        const int r = R * k / 6;
        labels.append(
            {texts[5 - k], QPoint(int(r * std::sin(0.2617993878)), int(-r * std::cos(0.2617993878)))});
    }
    return labels;
}

bool SkyPlotGeometry::skipped(const SatInfo &sat, quint8 shownSystems)
{
    if (sat.azimuthDeg == UnsetDouble || sat.azimuthDeg == 0.0)
        return true;
    if (sat.elevationDeg == UnsetDouble || sat.elevationDeg == 0.0)
        return true;
    if (sat.cn0 == UnsetDouble)
        return true;
    if (sat.prn == 0 || sat.prn == -1)
        return true;
    // Systems without a check box (QZSS, GSA system ids) could never be hidden, so never shown.
    const quint8 bit = systemBit(sat.systemCode);
    return (shownSystems & bit) == 0;
}

QPoint SkyPlotGeometry::discCentre(double elevationDeg, double azimuthDeg) const
{
    // Elevation 90 lands on the origin and 0 on the outer ring; azimuth 0 points up and 90 to the
    // right, so elevation 45, azimuth 90 with R = 120 gives (60, 0).
    const double r = (90 - elevationDeg) / 90 * R;
    const double angle = azimuthDeg * 3.1415926536 / 180;
    return QPoint(int(std::lround(std::sin(angle) * r)), -int(std::lround(std::cos(angle) * r)));
}

QVector<SkyPlotGeometry::Disc> SkyPlotGeometry::discs(const QMap<QString, SatInfo> &satellites,
                                                      quint8 shownSystems) const
{
    QVector<Disc> result;
    for (const SatInfo &sat : satellites) {
        if (skipped(sat, shownSystems))
            continue;
        result.append({sat.systemCode, sat.prn, discCentre(sat.elevationDeg, sat.azimuthDeg)});
    }
    return result;
}
