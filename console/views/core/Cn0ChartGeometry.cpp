/*
 * Works out pixel geometry for the four-panel carrier-to-noise chart from the widget size. Bars
 * are computed in coordinates relative to each panel's base line, with negative y above it. bars()
 * numbers the satellites of each panel in map key order and builds each bar through bar().
 */
#include "Cn0ChartGeometry.h"

#include <cmath>

const Cn0ChartGeometry::Panel Cn0ChartGeometry::panels[PanelCount] = {
    {1, "GPS", 0xffffe6, 0x00cc00},
    {4, "BD2", 0xe6ffff, 0xff9933},
    {2, "GLO", 0xffe6e6, 0x3399ff},
    {3, "GAL", 0xe6e6e6, 0xdccd50},
};

int Cn0ChartGeometry::panelOf(int systemCode)
{
    for (int p = 0; p < PanelCount; ++p)
        if (panels[p].systemCode == systemCode)
            return p;
    return -1;
}

Cn0ChartGeometry::Cn0ChartGeometry(int width, int height)
{
    // For a 1116 x 830 widget this gives W 1080, H 200, u 20, t 29, s 59, bw 50, z 51 and rr 25.
    W = width - 36;
    H = (height - 30) / 4;
    u = H / 10;
    t = u + 9;
    s = qMin((W - 18) / 18, 60);
    bw = qMin(s - 6, 50);
    z = H - 6 * u - t;
    rr = qMin(qMin(z, bw) / 2 + 2, 25);
}

QString Cn0ChartGeometry::valueText(double v)
{
    return QString::number(v, 'g', 6);
}

int Cn0ChartGeometry::barHeight(double value) const
{
    // A corrupt sentence may carry any number; keep the product inside int before truncating.
    const double clamped = qBound(-1000.0, value, 1000.0);
    // With u 20, a value of 45 dB-Hz gives a 90 px bar.
    return int(u * clamped / 10);
}

static bool isSet(double v)
{
    return v != UnsetDouble;
}

Cn0ChartGeometry::Bar Cn0ChartGeometry::bar(int panel, int n, const SatInfo &sat, bool filled) const
{
    Bar b;
    b.panel = panel;
    b.index = n;
    b.prn = sat.prn;
    b.filled = filled;
    const double a = sat.cn0;
    const double second = sat.cn0Secondary;
    const int x = n * s;
    const bool primarySet = isSet(a) && a != 0.0;
    // With a positive second signal, the bar splits into a left half for the first signal and a
    // right half for the second.
    if (isSet(second) && second > 0) {
        b.split = true;
        if (primarySet) {
            b.hasPrimaryRect = true;
            b.primaryRect = QRect(x, -barHeight(a), bw / 2, barHeight(a));
        }
        b.hasSecondaryRect = true;
        b.secondaryRect = QRect(x + bw / 2, -barHeight(second), bw / 2, barHeight(second));
        // An unset primary has no value to print; 0 prints as "0".
        if (isSet(a)) {
            b.primaryText = valueText(a);
            b.primaryTextRect = QRect(x, -2 * u, bw, 2 * u);
        }
        // The second value's text is printed only when the first value is positive.
        if (a > 0) {
            b.secondaryText = valueText(second);
            b.secondaryTextRect = QRect(x, int(-1.5 * u), bw, 2 * u);
        }
    } else if (primarySet) {
        b.hasPrimaryRect = true;
        b.primaryRect = QRect(x, -barHeight(a), bw, barHeight(a));
        b.primaryText = valueText(a);
        b.primaryTextRect = QRect(x, -2 * u, bw, 2 * u);
    }
    b.bubbleCentre = QPoint(x + bw / 2, z / 2);
    b.prnRect = QRect(x, 0, bw, z);
    return b;
}

QVector<Cn0ChartGeometry::Bar> Cn0ChartGeometry::bars(const QMap<QString, SatInfo> &satellites) const
{
    int used[PanelCount] = {0, 0, 0, 0};
    for (const SatInfo &sat : satellites) {
        const int p = panelOf(sat.systemCode);
        if (p >= 0 && sat.usedInFix)
            ++used[p];
    }
    int next[PanelCount] = {0, 0, 0, 0};
    QVector<Bar> result;
    for (const SatInfo &sat : satellites) {
        const bool takesPart =
            (isSet(sat.cn0) && sat.cn0 != 0.0) || (isSet(sat.cn0Secondary) && sat.cn0Secondary != 0.0);
        const int p = panelOf(sat.systemCode);
        if (!takesPart || p < 0)
            continue;
        // The counter still advances past MaxBarsPerPanel, so later satellites of a full panel are
        // skipped.
        const int n = next[p]++;
        if (n >= MaxBarsPerPanel)
            continue;
        // Once a panel has 12 or more satellites used in the fix, every bar in it is drawn filled.
        result.append(bar(p, n, sat, used[p] >= 12 || sat.usedInFix));
    }
    return result;
}
