/*
 * Decides which output tick of a second each message goes out on. It derives the fix rate, the 5
 * Hz NMEA switch and the ticks per second from a configuration snapshot. due() spreads a message's
 * rate evenly over those ticks, and next() finds the following tick on the clock.
 */
#include "SimSchedule.h"

#include <QtGlobal>

#include <cmath>

SimSchedule::SimSchedule(const SimConfig &config, bool insProduct) : m_config(config)
{
    // navPeriod is in milliseconds: 1000 gives 1 fix a second, 500 gives 2, 200 gives 5, and
    // anything faster is capped at 5.
    m_fixes = qBound(1, 1000 / qMax(1, config.navPeriod), 5);
    m_fast = insProduct && config.nmea5Hz == 1 && config.ports[0].baud == 115200;
    m_ticks = m_fast ? 5 : m_fixes;
}

int SimSchedule::rate(int cls, int msg) const
{
    if (!m_config.messageOn(cls, msg))
        return 0;
    const int index = m_config.rates.value(cls).value(msg);
    if (cls == 0 && m_fast && msg != MsgGSV)
        return 5;
    if (cls == 0 || cls == 1)
        return qMin(index, m_fixes);
    return 1;
}

bool SimSchedule::due(int cls, int msg, int tick) const
{
    // With 5 ticks and r = 2, ticks 0 and 3 pass (0 % 5 = 0 and 6 % 5 = 1); with r = 1 only tick 0
    // passes.
    const int r = rate(cls, msg);
    // r of the m_ticks ticks, spread over the second: tick k when k * r / m_ticks reaches a new
    // whole number.
    return r > 0 && tick >= 0 && tick < m_ticks && (tick * r) % m_ticks < r;
}

SimSchedule::Tick SimSchedule::next(double after, int ticks)
{
    ticks = qMax(1, ticks);
    // The 1e-6 keeps a tick that lies exactly at `after` from coming back through rounding; for
    // example, after 1.2 at 5 ticks gives k = 7, which is time 1.4, index 2.
    const qint64 k = qint64(std::floor(after * ticks + 1e-6)) + 1;
    return {double(k) / ticks, int(((k % ticks) + ticks) % ticks)};
}
