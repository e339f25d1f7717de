#ifndef SIMSCHEDULE_H
#define SIMSCHEDULE_H

#include "SimCommands.h"

// When each message goes out within a second. The receiver computes a fix every positioning
// period (CFGNAV: 1, 2 or 5 times a second) and sends a message whose rate index is r (CFGMSG)
// r times a second, never more often than it has a fix. The 5 Hz switch of an inertial product
// (CFGNMEA) sends every NMEA sentence that is on five times a second, at 115200 baud only; GSV
// keeps its own rate then, as the line could not carry it. The receiver logs without a switch of
// their own, sensor fusion and diagnostics go once a second, at the whole second.
class SimSchedule
{
public:
    SimSchedule(const SimConfig &config, bool insProduct);

    // Output ticks a second (1, 2 or 5), evenly spaced from the whole second.
    int ticksPerSecond() const { return m_ticks; }
    int fixesPerSecond() const { return m_fixes; }
    bool nmeaAt5Hz() const { return m_fast; }
    // Copies a second of message `msg` of class `cls`.
    int rate(int cls, int msg) const;
    // Whether that message goes out at tick `tick` (0: the whole second) of a second.
    bool due(int cls, int msg, int tick) const;

    struct Tick {
        double time;
        int index; // within its second
    };
    // The first tick later than `after` seconds at `ticks` a second.
    static Tick next(double after, int ticks);

private:
    SimConfig m_config;
    int m_fixes = 1;
    bool m_fast = false;
    int m_ticks = 1;
};

#endif // SIMSCHEDULE_H
