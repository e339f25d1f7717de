/*
 * Streams a recorded NMEA log into compact per-epoch records. feed splits raw bytes into lines and
 * carries a partial line across calls. line keeps only RMC, GGA, GSA and GSV sentences whose
 * checksum holds, and sentence routes them: GSA and GSV go into the pending NmeaEpoch, while the
 * time of an RMC or GGA closes the previous epoch. closeEpoch merges the decoder's state with the
 * GGA fields the scanner holds into one Epoch, then resets them. finish must follow the last feed:
 * it flushes the trailing line and epoch and back-dates epochs that came before the first RMC
 * date.
 */
#include "ReportLog.h"

#include "CNemaDecoder.h"
#include "FieldScan.h"

#include <QDate>

#include <algorithm>
#include <cstring>
#include <functional>

namespace Report
{

namespace
{

// Milliseconds per day, used to step midnight and to turn a calendar date into ms since 1970.
constexpr qint64 DayMs = 86400000;
// Metres per second in one knot: 1852 m per nautical mile over 3600 s, about 0.5144.
constexpr double KnotMs = 1852.0 / 3600.0;

// ddmm.mmmm as sent to signed degrees; hemisphere letters hold their base-36 value.
double degrees(double ddmm, double hemisphere)
{
    // Example: 4807.038 gives d = 48 and v = 48 + 7.038 / 60 = 48.1173 degrees.
    const double d = std::floor(ddmm / 100.0);
    const double v = d + (ddmm - d * 100.0) / 60.0;
    return hemisphere == 28 /* S */ || hemisphere == 32 /* W */ ? -v : v;
}

bool typeIs(const char *text, const char *type)
{
    // Skips the '$' and the two-letter talker, so "$GNRMC" matches "RMC"; line guarantees at least
    // 7 characters before any call.
    return std::memcmp(text + 3, type, 3) == 0;
}

// Time of day in ms of the field after the sentence's address, or -1.
int timeOfDay(const char *text, int length)
{
    int h = -1, m = -1, s = -1, ms = -1;
    // Starts at offset 7, the first field after "$GPGGA,". s up to 60 admits a leap second, and h
    // = 12, m = 35, s = 19, ms = 500 gives 45319500.
    FieldScan::FieldWalker(text, length, 7).readTime(h, m, s, ms);
    if (h < 0 || h > 23 || m > 59 || s > 60)
        return -1;
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// Quality 0, and any code not listed, yields NoFix, so closeEpoch stores no position for that
// epoch.
FixClass ggaFix(int quality)
{
    switch (quality) {
    case 1:
    case 3:
        return Single;
    case 2:
        return Dgnss;
    case 4:
        return Fixed;
    case 5:
        return Float;
    default:
        return NoFix;
    }
}

} // namespace

System systemOf(int systemCode)
{
    // Codes 1..5 shift down to enum indices 0..4; every other code, 0 included, becomes
    // OtherSystem.
    return systemCode >= 1 && systemCode <= 5 ? System(systemCode - 1) : OtherSystem;
}

const char *systemName(int system)
{
    static const char *const names[SystemCount] = {"GPS", "GLONASS", "Galileo", "BDS", "QZSS", "Other"};
    // An out-of-range index falls back to the "Other" entry instead of reading past the table.
    return system >= 0 && system < SystemCount ? names[system] : names[OtherSystem];
}

void Histogram::add(int cn0)
{
    // Out-of-range values are clamped into bin 0 or 99, so every add is counted in total.
    ++counts[size_t(qBound(0, cn0, 99))];
    ++total;
}

double Histogram::mean() const
{
    if (total == 0)
        return std::nan("");
    double sum = 0;
    for (size_t v = 0; v < counts.size(); ++v)
        sum += double(v) * double(counts[v]);
    return sum / double(total);
}

double Histogram::percentile(double p) const
{
    if (total == 0)
        return std::nan("");
    // rank = floor(total * p / 100), capped at total - 1 so that p = 100 picks the largest value.
    // With total 10 and p 95, rank is 9, and the scan returns the first value whose running count
    // exceeds 9.
    const quint64 rank = std::min<quint64>(quint64(double(total) * p / 100.0), total - 1);
    quint64 below = 0;
    for (size_t v = 0; v < counts.size(); ++v) {
        below += counts[v];
        if (below > rank)
            return double(v);
    }
    return 99.0;
}

void LogScanner::feed(const char *data, qint64 size)
{
    const char *p = data;
    const char *const end = data + size;
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = nl ? nl : end;
        // Fast path: a complete line with nothing pending is parsed straight from the caller's
        // buffer, without a copy.
        if (m_carry.empty() && !m_carryOverlong && nl) {
            line(p, nl);
        } else {
            // Bounded: an overlong line is dropped whole.
            if (!m_carryOverlong) {
                // Once the pending line would exceed MaxLine (65536 bytes), it is discarded and
                // the flag skips every byte up to the next newline.
                if (qint64(m_carry.size()) + (stop - p) > MaxLine) {
                    m_carry.clear();
                    m_carryOverlong = true;
                } else {
                    m_carry.insert(m_carry.end(), p, stop);
                }
            }
            if (nl) {
                if (!m_carryOverlong)
                    line(m_carry.data(), m_carry.data() + m_carry.size());
                m_carry.clear();
                m_carryOverlong = false;
            }
        }
        // Moves past the newline, or ends the loop when the chunk had none; its tail is already in
        // m_carry.
        p = nl ? nl + 1 : end;
    }
}

void LogScanner::finish()
{
    // A last line without a final newline is still parsed.
    if (!m_carry.empty() && !m_carryOverlong)
        line(m_carry.data(), m_carry.data() + m_carry.size());
    m_carry.clear();
    m_carryOverlong = false;
    if (m_open)
        closeEpoch();
    // Epochs before the first RMC date take it from there, counting back by their time of day.
    auto &epochs = m_data.epochs;
    const auto firstDated =
        std::find_if(epochs.begin(), epochs.end(), [](const Epoch &e) { return e.dated; });
    // Runs only when some epoch is dated; otherwise every timeMs stays equal to dayTimeMs.
    // Example: the first dated epoch has timeMs T and dayTimeMs 36005000, so an earlier epoch at
    // 36000000 gets T - 5000.
    for (auto it = epochs.begin(); it != firstDated && firstDated != epochs.end(); ++it) {
        it->timeMs = firstDated->timeMs - (firstDated->dayTimeMs - it->dayTimeMs);
        it->dated = true;
    }
}

void LogScanner::line(const char *begin, const char *end)
{
    // Trailing CR and NUL bytes are cut so that the checksum and the field count see the
    // sentence's real end.
    while (end > begin && (end[-1] == '\r' || end[-1] == '\0'))
        --end;
    const char *dollar = static_cast<const char *>(std::memchr(begin, '$', size_t(end - begin)));
    // Running on to the last '$' keeps the type check at the right offset.
    while (dollar && dollar + 1 < end && dollar[1] == '$') // "$$GNRMC": the sentence starts at the last
        ++dollar;
    // Needs at least "$GPxxx," (7 characters). Staying below MaxSentenceLength also lets sentence
    // copy the text plus one comma into its padded buffer.
    if (!dollar || end - dollar < 7 || end - dollar >= CAsciiDecoder::MaxSentenceLength)
        return;
    const int length = int(end - dollar);
    if (!typeIs(dollar, "RMC") && !typeIs(dollar, "GGA") && !typeIs(dollar, "GSA") && !typeIs(dollar, "GSV"))
        return;
    if (!CNemaDecoder::checksumOk(dollar, length))
        return;
    // Counts only the sentences that passed both the type and the checksum checks.
    ++m_data.sentences;
    sentence(dollar, length);
}

void LogScanner::sentence(const char *text, int length)
{
    // GSA and GSV carry no time, so they always join the epoch being collected.
    if (typeIs(text, "GSA")) {
        CNemaDecoder::parseGsa(text, length, m_epoch);
        return;
    }
    if (typeIs(text, "GSV")) {
        CNemaDecoder::parseGsv(text, length, m_epoch);
        return;
    }
    const int tod = timeOfDay(text, length);
    // A changed time closes the previous epoch before this sentence's data is stored, so an RMC
    // and a GGA with the same time fall into one epoch. A sentence with an unreadable time joins
    // the open epoch.
    if (tod >= 0) {
        if (m_open && tod != m_tod)
            closeEpoch();
        m_open = true;
        m_tod = tod;
    }
    if (typeIs(text, "RMC")) {
        // An NMEA 2.x RMC has no mode field: read it as empty, as the CEP analysis accepts it.
        if (FieldScan::countParts(text, length) == 13) {
            // The star exists because the checksum passed. The comma inserted before it adds an
            // empty last field, so "…,W*6A" becomes "…,W,*6A", and length grows by one.
            const char *star = static_cast<const char *>(std::memchr(text, '*', size_t(length)));
            char padded[CAsciiDecoder::MaxSentenceLength + 1];
            const int head = int(star - text);
            std::memcpy(padded, text, size_t(head));
            padded[head] = ',';
            std::memcpy(padded + head + 1, star, size_t(length - head));
            CNemaDecoder::parseRmc(padded, length + 1, m_epoch);
        } else {
            CNemaDecoder::parseRmc(text, length, m_epoch);
        }
        return;
    }
    // GGA read here rather than by the decoder's parser, which also runs the console's TTFF clock.
    const FieldScan::SentenceParts p(text, length);
    if (p.count != 16 && p.count != 17)
        return;
    // An empty quality leaves the fix to the RMC status.
    m_ggaQuality = p.isEmpty(6) ? -1 : p.toInt(6);
    // An empty HDOP field keeps the value from an earlier GGA of the same epoch, because
    // closeEpoch is what clears it.
    if (!p.isEmpty(8))
        m_ggaHdop = float(p.toDouble(8));
    const bool position = !p.isEmpty(2) && !p.isEmpty(4);
    // The hemisphere is passed in the same codes that degrees tests for RMC's decoded letters.
    m_ggaLat = position ? degrees(p.toDouble(2), p.equals(3, 'S') ? 28 : 0) : std::nan("");
    m_ggaLon = position ? degrees(p.toDouble(4), p.equals(5, 'W') ? 32 : 0) : std::nan("");
    if (!p.isEmpty(9))
        m_ggaHeight = p.toDouble(9) + p.toDouble(11);
}

void LogScanner::closeEpoch()
{
    Epoch e;
    const NmeaRmc &r = m_epoch.rmc;
    // Midnight is counted only when the time of day falls by more than half a day, e.g. 86399000
    // followed by 1000. Smaller backward steps leave the day count alone.
    const bool rollover = m_lastTod >= 0 && m_tod + DayMs / 2 < m_lastTod;
    if (rollover) {
        ++m_days;
        if (m_dayMs >= 0)
            m_dayMs += DayMs;
    }
    m_lastTod = m_tod;
    if (r.day >= 1 && r.month >= 1) {
        // Two-digit years below 80 are taken as 20xx, the rest as 19xx. A later RMC date overrides
        // the stepped day.
        const QDate date(r.year < 80 ? 2000 + r.year : 1900 + r.year, r.month, r.day);
        if (date.isValid())
            m_dayMs = (date.toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * DayMs;
    }
    // dayTimeMs counts days from the log's start; timeMs uses the calendar date once any RMC has
    // carried one.
    e.dayTimeMs = m_days * DayMs + m_tod;
    e.dated = m_dayMs >= 0;
    e.timeMs = e.dated ? m_dayMs + m_tod : e.dayTimeMs;

    const bool rmcFix = r.status == 10; // 'A'
    // A GGA quality takes precedence over the RMC status and mode whenever the epoch had one.
    if (m_ggaQuality >= 0) {
        e.fix = ggaFix(m_ggaQuality);
    } else if (rmcFix) {
        e.fix = r.modeIndicator == 13   ? Dgnss
                : r.modeIndicator == 27 ? Fixed
                : r.modeIndicator == 15 ? Float
                                        : Single;
    }
    // The GGA position needs quality above 0 and a parsed latitude. Otherwise the RMC position is
    // used when its status is valid, and it carries no height.
    if (e.fix != NoFix && m_ggaQuality > 0 && !std::isnan(m_ggaLat)) {
        e.lat = m_ggaLat;
        e.lon = m_ggaLon;
        e.height = m_ggaHeight;
    } else if (e.fix != NoFix && rmcFix && r.latitude != UnsetDouble && r.longitude != UnsetDouble) {
        e.lat = degrees(r.latitude, r.latHemisphere);
        e.lon = degrees(r.longitude, r.lonHemisphere);
    }
    if (r.speedKnots != UnsetDouble && rmcFix)
        e.speed = float(r.speedKnots * KnotMs);
    e.hdop = !std::isnan(m_ggaHdop)            ? m_ggaHdop
             : m_epoch.gsa.hdop != UnsetDouble ? float(m_epoch.gsa.hdop)
                                               : NoValue;
    if (m_epoch.gsa.pdop != UnsetDouble)
        e.pdop = float(m_epoch.gsa.pdop);

    float strongest[4] = {0, 0, 0, 0};
    int strong = 0;
    for (auto it = m_epoch.satellites.cbegin(); it != m_epoch.satellites.cend(); ++it) {
        const QString &key = it.key();
        const int colon = key.indexOf(QLatin1Char(':'));
        const int code = QStringView(key).left(colon).toInt();
        const int prn = QStringView(key).mid(colon + 1).toInt();
        const System system = systemOf(code);
        const SatInfo &s = it.value();
        if (s.usedInFix)
            e.used[system] = quint8(qMin(255, e.used[system] + 1));
        const bool inView =
            s.elevationDeg != UnsetDouble || s.cn0 != UnsetDouble || s.cn0Secondary != UnsetDouble;
        if (inView)
            e.inView[system] = quint8(qMin(255, e.inView[system] + 1));
        const double cn0[SignalCount] = {s.cn0, s.cn0Secondary};
        for (int signal = 0; signal < SignalCount; ++signal) {
            // Unset values, values of 0 or less and values above 99 are skipped, so they enter
            // neither the histogram, the kept satellites nor the top-four mean.
            if (cn0[signal] == UnsetDouble || cn0[signal] <= 0 || cn0[signal] > 99)
                continue;
            const int v = int(cn0[signal]);
            // Example key: Galileo (2) with its secondary signal (1) gives 2 << 1 | 1 = 5.
            m_data.cn0[system << 1 | signal].add(v);
            if (m_keepSats)
                m_data.sats.push_back({satKey(system, prn, signal), quint8(v)});
            if (signal == Primary) {
                // Keep the four largest, smallest first.
                if (strong < 4) {
                    strongest[strong++] = float(v);
                    std::sort(strongest, strongest + strong);
                } else if (v > strongest[0]) {
                    strongest[0] = float(v);
                    std::sort(strongest, strongest + 4);
                }
            }
        }
    }
    // Fewer than four primary signals leave top4 at NaN.
    if (strong == 4)
        e.top4 = (strongest[0] + strongest[1] + strongest[2] + strongest[3]) / 4.0f;
    if (m_keepSats)
        m_data.satStart.push_back(quint32(m_data.sats.size()));
    m_data.epochs.push_back(e);

    // Clears all per-epoch state so the next epoch inherits no GGA or satellite data. m_days,
    // m_dayMs and m_lastTod carry on.
    m_epoch = NmeaEpoch();
    m_open = false;
    m_ggaQuality = -1;
    m_ggaLat = m_ggaLon = m_ggaHeight = std::nan("");
    m_ggaHdop = NoValue;
}

} // namespace Report
