#ifndef REPORTLOG_H
#define REPORTLOG_H

#include "NmeaEpoch.h"

#include <QtGlobal>

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

// One streaming pass over a recorded NMEA log for the evaluation report: the log's epochs as
// compact records (a few dozen bytes per epoch, whatever the sentences' size) and C/N0 counts.
//
// An epoch is the run of sentences between two RMC/GGA time tags: a GGA or RMC with another time
// of day than the epoch's closes it. GSA and GSV lines join the epoch being collected. Lines end
// at "\n" with or without "\r"; the sentence starts at its first '$' and its checksum must hold.
namespace Report
{

enum FixClass { NoFix, Single, Dgnss, Float, Fixed, FixClassCount };
enum System { Gps, Glonass, Galileo, Bds, Qzss, OtherSystem, SystemCount };
enum Signal { Primary, Secondary, SignalCount };

// The decoder's system code (1 GPS, 2 GLONASS, 3 Galileo, 4 BDS, 5 QZSS) as a System.
System systemOf(int systemCode);
const char *systemName(int system);

constexpr float NoValue = std::numeric_limits<float>::quiet_NaN();

struct Epoch {
    qint64 timeMs = 0;    // UTC ms since 1970 when dated, else dayTimeMs
    qint64 dayTimeMs = 0; // time of day plus 86400000 per midnight passed since the log's start
    bool dated = false;
    quint8 fix = NoFix;
    double lat = std::nan(""), lon = std::nan(""); // degrees, signed
    double height = std::nan("");                  // above the ellipsoid (GGA altitude + separation)
    float speed = NoValue;                         // m/s
    float hdop = NoValue, pdop = NoValue;
    float top4 = NoValue; // mean C/N0 of the four strongest primary signals, dB-Hz
    std::array<quint8, SystemCount> inView{}, used{};
};

// A satellite's C/N0 in one epoch: key = system << 9 | prn << 1 | signal.
struct SatCn0 {
    quint32 key;
    quint8 cn0;
};
inline quint32 satKey(int system, int prn, int signal)
{
    return quint32(system) << 9 | quint32(prn & 0xff) << 1 | quint32(signal);
}

// Counts of whole dB-Hz values, 0..99 (the sentences carry whole numbers).
struct Histogram {
    std::array<quint64, 100> counts{};
    quint64 total = 0;
    void add(int cn0);
    double mean() const;
    // The value of rank floor(total * p / 100) in ascending order (from 0), as the CEP ranks.
    double percentile(double p) const;
};

struct LogData {
    std::vector<Epoch> epochs;
    // Per epoch, its satellites' C/N0 in sats[satStart[k], satStart[k + 1]); kept on request only.
    std::vector<quint32> satStart;
    std::vector<SatCn0> sats;
    // Key system << 1 | signal.
    std::map<int, Histogram> cn0;
    qint64 sentences = 0;
};

class LogScanner
{
public:
    static constexpr int MaxLine = 1 << 16;

    explicit LogScanner(bool keepSatellites) : m_keepSats(keepSatellites)
    {
        if (keepSatellites)
            m_data.satStart.push_back(0);
    }

    void feed(const char *data, qint64 size);
    void finish();
    LogData &data() { return m_data; }

private:
    void line(const char *begin, const char *end);
    void sentence(const char *text, int length);
    void closeEpoch();

    LogData m_data;
    bool m_keepSats;
    std::vector<char> m_carry;
    bool m_carryOverlong = false;

    NmeaEpoch m_epoch;
    bool m_open = false; // m_epoch holds a time tag
    int m_tod = -1;      // its time of day, ms
    int m_ggaQuality = -1;
    double m_ggaLat = std::nan(""), m_ggaLon = std::nan(""), m_ggaHeight = std::nan("");
    float m_ggaHdop = NoValue;
    // Date of the last RMC and the day count, to date epochs without an RMC and to step midnight.
    qint64 m_dayMs = -1;
    qint64 m_days = 0;
    int m_lastTod = -1;
};

} // namespace Report

#endif // REPORTLOG_H
