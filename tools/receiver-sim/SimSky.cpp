/*
 * Models the satellite sky and the antenna path from seeded splitmix64 random numbers. The
 * constructor draws each satellite's pass and sorts them. update(t) then moves every satellite
 * along its pass and recomputes signal strength, tracking and use. restart() and hurry() set when
 * each satellite is reacquired, and update() applies that. dops() works only on the used set that
 * the last update left. SimMotion computes each position from t alone and the seed, so it holds no
 * state between calls.
 */
#include "SimSky.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double Pi = 3.14159265358979323846;
constexpr double Deg = Pi / 180.0;
} // namespace

quint64 SimRandom::next()
{
    quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double SimRandom::uniform(double lo, double hi)
{
    // The top 53 bits fill a double's mantissa exactly, so the fraction lies in [0, 1) and never
    // reaches hi.
    return lo + (hi - lo) * double(next() >> 11) / double(1ULL << 53);
}

double SimRandom::normal()
{
    // Box-Muller; the first uniform is kept away from zero.
    const double u1 = uniform(1e-12, 1.0);
    const double u2 = uniform(0.0, 1.0);
    // Only the cosine half of the pair is returned, so each call uses two draws.
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2 * Pi * u2);
}

SimSky::SimSky(quint64 seed) : m_rng(seed)
{
    struct Constellation {
        int system, count, firstPrn, lastPrn;
    };
    // Each entry is (system, satellites drawn, first PRN, last PRN). A drawn PRN is removed from
    // the pool, so, for example, the 12 GPS satellites get 12 different PRNs from 1 to 32.
    const Constellation systems[] = {{1, 12, 1, 32}, {2, 8, 65, 88}, {3, 9, 1, 36}, {4, 12, 1, 46}};
    for (const Constellation &c : systems) {
        QVector<int> prns;
        for (int p = c.firstPrn; p <= c.lastPrn; ++p)
            prns.append(p);
        for (int i = 0; i < c.count; ++i) {
            const int pick = int(m_rng.next() % quint64(prns.size()));
            SimSatellite s;
            s.system = c.system;
            s.prn = prns.takeAt(pick);
            // next() % 7 gives 0..6, so the frequency number ends up in -3..3; it is drawn for
            // every system.
            s.gloFrequency = int(m_rng.next() % 7) - 3;
            s.dualSignal = i % 2 == 0; // modern satellites send a second civil signal
            s.elMax = m_rng.uniform(25, 88);
            // Most satellites start above the horizon; a pass lasts about 25 minutes.
            s.phase = m_rng.uniform(0.15, 1.15) * Pi;
            // Half a sine period lasts 1300 to 1700 s, so a pass that starts at the horizon stays
            // above it for about 22 to 28 minutes.
            s.rate = Pi / m_rng.uniform(1300, 1700);
            s.az0 = m_rng.uniform(0, 360);
            s.azRate = m_rng.uniform(-0.08, 0.08);
            s.cn0Bias = m_rng.uniform(-3, 3);
            // acquireAt stays 0 here, so update(0) tracks every satellite that is already above
            // the horizon.
            s.tracked = true;
            m_sats.append(s);
        }
    }
    // visible() and used() copy satellites in this order, which gives PRN order within each
    // system.
    std::sort(m_sats.begin(), m_sats.end(), [](const SimSatellite &a, const SimSatellite &b) {
        return a.system != b.system ? a.system < b.system : a.prn < b.prn;
    });
    update(0);
}

bool SimSky::systemEnabled(int system) const
{
    switch (system) {
    case 1:
        return m_mask & 0x1;
    case 2:
        return m_mask & 0x100;
    case 3:
        return m_mask & 0x1000;
    case 4:
        return m_mask & 0x10;
    }
    return false;
}

void SimSky::restart(double t, double acquireSpan)
{
    for (SimSatellite &s : m_sats) {
        // Reacquisition falls between 10% and 85% of the span; a 15 s span gives 1.5 to 12.75 s
        // after t. A negative span is treated as zero. The cleared flags come back only at the
        // next update().
        s.acquireAt = t + m_rng.uniform(0.1, 0.85) * qMax(0.0, acquireSpan);
        s.tracked = false;
        s.used = false;
    }
}

void SimSky::hurry(double t, double acquireSpan)
{
    for (SimSatellite &s : m_sats) {
        const double at = t + m_rng.uniform(0.1, 0.85) * qMax(0.0, acquireSpan);
        // Only moves reacquisition earlier and never delays it; a satellite that is already
        // tracked keeps its state.
        if (!s.tracked && s.acquireAt > at)
            s.acquireAt = at;
    }
}

void SimSky::update(double t)
{
    for (SimSatellite &s : m_sats) {
        const double e = s.elMax * std::sin(s.phase + s.rate * t);
        s.elevation = e;
        s.azimuth = std::fmod(s.az0 + s.azRate * t + 720.0, 360.0);
        // Stronger near the zenith, with a little scintillation.
        const double noise = m_rng.normal() * 0.7;
        // Zenith gives 28 + 20 = 48 dB-Hz plus bias and noise; at or below the horizon the sine
        // term is 0, giving 28 plus bias. The result is clamped to 20..52.
        s.cn0 = qBound(20.0, 28.0 + 20.0 * std::sin(qMax(e, 0.0) * Deg) + s.cn0Bias + noise, 52.0);
        s.cn0Secondary = s.dualSignal ? s.cn0 - 3.0 : 0.0;
        // A satellite that sets loses tracking, and it is tracked again when it rises, because
        // acquireAt is already in the past.
        s.tracked = t >= s.acquireAt && e > 0;
        // Use needs at least 10° elevation and 30 dB-Hz, so a low or weak satellite is tracked but
        // left out of the solution and the DOPs.
        s.used = s.tracked && e >= 10.0 && s.cn0 >= 30.0;
    }
}

QVector<SimSatellite> SimSky::visible(int system) const
{
    QVector<SimSatellite> out;
    if (!systemEnabled(system))
        return out;
    for (const SimSatellite &s : m_sats)
        if (s.system == system && s.elevation > 0)
            out.append(s);
    return out;
}

QVector<SimSatellite> SimSky::used(int system) const
{
    QVector<SimSatellite> out;
    if (!systemEnabled(system))
        return out;
    for (const SimSatellite &s : m_sats)
        if (s.system == system && s.used)
            out.append(s);
    return out;
}

int SimSky::usedCount() const
{
    int n = 0;
    for (int sys = 1; sys <= 4; ++sys)
        n += used(sys).size();
    return n;
}

SimDops SimSky::dops() const
{
    // Q = (G^T G)^-1 with rows (-cos el sin az, -cos el cos az, -sin el, 1): one receiver clock.
    double a[4][8] = {};
    int n = 0;
    for (int sys = 1; sys <= 4; ++sys) {
        for (const SimSatellite &s : used(sys)) {
            const double el = s.elevation * Deg, az = s.azimuth * Deg;
            const double g[4] = {-std::cos(el) * std::sin(az), -std::cos(el) * std::cos(az), -std::sin(el),
                                 1.0};
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j)
                    a[i][j] += g[i] * g[j];
            ++n;
        }
    }
    SimDops d;
    if (n < 4)
        return d;
    for (int i = 0; i < 4; ++i)
        a[i][4 + i] = 1.0;
    // Gauss-Jordan with partial pivoting.
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        // A near-singular geometry, such as all satellites in one direction, leaves the 99.99
        // defaults.
        if (std::fabs(a[p][c]) < 1e-12)
            return d;
        for (int k = 0; k < 8; ++k)
            std::swap(a[c][k], a[p][k]);
        const double inv = 1.0 / a[c][c];
        for (int k = 0; k < 8; ++k)
            a[c][k] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == c)
                continue;
            const double f = a[r][c];
            for (int k = 0; k < 8; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    // The diagonal of Q holds the east, north and up terms; the clock term a[3][7] is not
    // reported.
    const double qe = a[0][4], qn = a[1][5], qu = a[2][6];
    d.hdop = qMin(99.99, std::sqrt(qe + qn));
    d.vdop = qMin(99.99, std::sqrt(qu));
    d.pdop = qMin(99.99, std::sqrt(qe + qn + qu));
    return d;
}

SimMotion::SimMotion(double lat, double lon, double height, quint64 seed)
    : m_lat(lat), m_lon(lon), m_height(height), m_seed(seed)
{
}

SimKinematics SimMotion::at(double t) const
{
    // Counter-clockwise circle that starts at the given point heading east; or standing still.
    const bool still = m_staticSigma >= 0.0;
    // When moving, w = 1.5 / 100 = 0.015 rad/s, so a lap takes about 419 s.
    const double w = still ? 0.0 : Speed / Radius;
    const double th = w * t;
    const double east = Radius * std::sin(th);
    const double north = Radius * (1.0 - std::cos(th));
    // Height swings by ±2 m, once every three laps.
    const double up = 2.0 * std::sin(th / 3.0);

    // Half a metre of noise (or the static sigma), the same for the same second and seed.
    SimRandom noise(m_seed * 1000003ULL + quint64(qMax(0.0, std::floor(t))));
    const double sigma = still ? m_staticSigma : 0.5;
    const double ne = sigma * noise.normal(), nn = sigma * noise.normal(),
                 nu = (still ? sigma : 0.8) * noise.normal();

    constexpr double A = 6378137.0, E2 = 0.0066943799901413165;
    const double lat0 = m_lat * Deg;
    const double sl = std::sin(lat0);
    // rn (prime vertical) and rm (meridian) radii at the start latitude turn metres east and north
    // into degrees. They are used unchanged for the whole 100 m circle.
    const double rn = A / std::sqrt(1 - E2 * sl * sl);
    const double rm = rn * (1 - E2) / (1 - E2 * sl * sl);

    SimKinematics k;
    k.lat = m_lat + (north + nn) / rm / Deg;
    k.lon = m_lon + (east + ne) / (rn * std::cos(lat0)) / Deg;
    k.height = m_height + up + nu;
    const double speed = still ? 0.0 : Speed;
    // These are the time derivatives of east, north and up above. When standing still, w and speed
    // are zero, so all three are zero.
    k.vEast = speed * std::cos(th);
    k.vNorth = speed * std::sin(th);
    k.vUp = 2.0 / 3.0 * w * std::cos(th / 3.0);
    k.speed = speed;
    // Course is measured from north towards east. At th = 0 the velocity is (1.5 east, 0 north),
    // which gives 90°.
    k.course = std::fmod(std::atan2(k.vEast, k.vNorth) / Deg + 360.0, 360.0);
    k.yawRate = w;
    return k;
}

void simGeodeticToEcef(double latDeg, double lonDeg, double h, double *x, double *y, double *z)
{
    constexpr double A = 6378137.0, E2 = 0.0066943799901413165;
    const double lat = latDeg * Deg, lon = lonDeg * Deg;
    const double n = A / std::sqrt(1 - E2 * std::sin(lat) * std::sin(lat));
    *x = (n + h) * std::cos(lat) * std::cos(lon);
    *y = (n + h) * std::cos(lat) * std::sin(lon);
    *z = (n * (1 - E2) + h) * std::sin(lat);
}

// Rotates a local east-north-up vector into ECEF axes without adding the origin, so it suits
// velocities and offsets rather than positions.
void simEnuToEcef(double latDeg, double lonDeg, double e, double n, double u, double *x, double *y, double *z)
{
    const double lat = latDeg * Deg, lon = lonDeg * Deg;
    const double sl = std::sin(lat), cl = std::cos(lat), so = std::sin(lon), co = std::cos(lon);
    *x = -so * e - sl * co * n + cl * co * u;
    *y = co * e - sl * so * n + cl * so * u;
    *z = cl * n + sl * u;
}
