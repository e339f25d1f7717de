#ifndef SIMSKY_H
#define SIMSKY_H

#include <QVector>
#include <QtGlobal>

// Small deterministic generator (splitmix64), so a seed gives the same output on every platform.
class SimRandom
{
public:
    explicit SimRandom(quint64 seed = 1) : m_state(seed) {}
    quint64 next();
    double uniform(double lo, double hi); // [lo, hi)
    double normal();                      // mean 0, deviation 1

private:
    quint64 m_state;
};

// One satellite of the simulated sky. System codes: 1 GPS, 2 GLONASS, 3 Galileo, 4 BDS.
struct SimSatellite {
    int system = 1;
    int prn = 1;
    int gloFrequency = 0; // GLONASS frequency number, -3..3
    bool dualSignal = false;
    double elevation = 0; // degrees, current
    double azimuth = 0;   // degrees 0..360, current
    double cn0 = 0;       // dB-Hz of the primary signal, current
    double cn0Secondary = 0;
    bool tracked = false; // signal acquired since the last restart
    bool used = false;    // tracked, high and strong enough for the solution

    // Pass model: elevation = elMax * sin(phase + rate * t), azimuth drifts linearly.
    double elMax = 60, phase = 0, rate = 0, az0 = 0, azRate = 0, cn0Bias = 0;
    double acquireAt = 0; // simulation time at which tracking starts
};

struct SimDops {
    double pdop = 99.99, hdop = 99.99, vdop = 99.99;
};

// A sky of GPS, GLONASS, Galileo and BDS satellites that rise and set slowly.
class SimSky
{
public:
    explicit SimSky(quint64 seed);

    // CFGSYS mask: 0x1 GPS, 0x10 BDS, 0x100 GLONASS, 0x1000 Galileo.
    void setSystemMask(uint mask) { m_mask = mask; }
    bool systemEnabled(int system) const;

    // A receiver restart at time t: every satellite is lost and reacquired at a random moment
    // within the next `acquireSpan` seconds.
    // Assistance arrived: satellites not yet acquired are acquired within the span.
    void hurry(double t, double acquireSpan);
    void restart(double t, double acquireSpan);
    void update(double t);

    const QVector<SimSatellite> &satellites() const { return m_sats; }
    // Satellites above the horizon of an enabled system, in PRN order.
    QVector<SimSatellite> visible(int system) const;
    QVector<SimSatellite> used(int system) const;
    int usedCount() const;
    // Dilutions of precision of the used satellites (99.99 when fewer than four).
    SimDops dops() const;

private:
    QVector<SimSatellite> m_sats;
    SimRandom m_rng;
    uint m_mask = 0x1111;
};

// Position and velocity of the simulated antenna: a slow circle around the start point.
struct SimKinematics {
    double lat = 0, lon = 0, height = 0; // degrees, metres above the ellipsoid
    double vEast = 0, vNorth = 0, vUp = 0;
    double speed = 0;  // horizontal, m/s
    double course = 0; // degrees from true north
    double yawRate = 0;
};

class SimMotion
{
public:
    SimMotion(double lat, double lon, double height, quint64 seed);
    SimKinematics at(double t) const;
    // Stand still at the start point with this much noise (metres, 1 sigma, per axis) instead.
    void setStatic(double sigma) { m_staticSigma = sigma; }
    static constexpr double Radius = 100.0; // metres
    static constexpr double Speed = 1.5;    // m/s

private:
    double m_lat, m_lon, m_height;
    quint64 m_seed;
    double m_staticSigma = -1.0;
};

// WGS-84 geodetic position to earth-centred coordinates, and an east-north-up vector to ECEF.
void simGeodeticToEcef(double latDeg, double lonDeg, double h, double *x, double *y, double *z);
void simEnuToEcef(double latDeg, double lonDeg, double e, double n, double u, double *x, double *y,
                  double *z);

#endif // SIMSKY_H
