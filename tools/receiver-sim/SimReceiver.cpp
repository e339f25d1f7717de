/*
 * Simulates a receiver's serial behaviour over time. receive() separates RTCM frames from text
 * commands, answers each command through the configuration handler and a fault filter, and tracks
 * restarts, correction age and station. epoch() is called once per tick and builds, for each
 * enabled protocol, NMEA sentences, logs and binary diagnostic frames from the sky model, the
 * motion model and the current configuration. A restart sets the time when the fix is due, and
 * ephemeris assistance can bring that time forward. Callers collect side effects through
 * takeBaudChange(), takeRestart(), takeNotes() and dueAnswers(), which returns delayed answers
 * once their time comes.
 */
#include "SimReceiver.h"

#include "DebugFrameBuilder.h"
#include "SimText.h"

#include <cmath>

namespace
{

constexpr double Pi = 3.14159265358979323846;
constexpr double Deg = Pi / 180.0;
// Converts m/s to knots: 1 m/s is about 1.944 knots.
constexpr double KnotsPerMs = 3600.0 / 1852.0;
// Written as the geoid separation field, and subtracted from the height to give altitude: a height
// of 100 m gives 109.000.
constexpr double GeoidSeparation = -9.0;
// Added to UTC to reach GPS time in gpsTime().
constexpr int LeapSeconds = 18;

using SimText::fixed;
using SimText::sentence;

QByteArray num(qint64 v)
{
    return QByteArray::number(v);
}
// two(5) gives "05". Values of 100 or more keep all their digits.
QByteArray two(int v)
{
    return QByteArray::number(v).rightJustified(2, '0');
}

// System 1 to 3 get their own talker ids. Any other value, 4 included, gives "GB".
const char *talker(int system)
{
    switch (system) {
    case 1:
        return "GP";
    case 2:
        return "GL";
    case 3:
        return "GA";
    }
    return "GB";
}

// NMEA 4.11 signal ids: GPS L1 C/A and L5-Q, GLONASS G1 and G2, Galileo E1 and E5b, BDS B1I and B2a.
int primarySignal(int system)
{
    // Galileo uses signal id 7 and every other system uses 1.
    return system == 3 ? 7 : 1;
}
int secondarySignal(int system)
{
    switch (system) {
    case 1:
        return 8;
    case 2:
        return 3;
    case 3:
        return 2;
    }
    return 5;
}

struct GpsTime {
    int week;
    double tow;
};

GpsTime gpsTime(const QDateTime &utc)
{
    static const QDateTime origin(QDate(1980, 1, 6), QTime(0, 0), Qt::UTC);
    // Counts ms from the GPS origin in UTC, then adds the fixed leap seconds. The week is the
    // quotient by a week's ms and tow is the remainder in seconds: 8 days plus 18 s gives week 1,
    // tow 86418.
    const qint64 ms = origin.msecsTo(utc) + LeapSeconds * 1000LL;
    return {int(ms / (7 * 86400000LL)), double(ms % (7 * 86400000LL)) / 1000.0};
}

// Before NMEA 4.10 there were no system or signal ids; GSA told the constellations apart by PRN
// ranges: Galileo from 101, BDS from 161.
int legacyPrn(const SimSatellite &s)
{
    // For example Galileo PRN 5 becomes 105 and BDS PRN 5 becomes 165.
    return s.system == 3 ? s.prn + 100 : s.system == 4 ? s.prn + 160 : s.prn;
}

// One GSV message set for one signal: up to four satellites per sentence. signal < 0: the older
// form without a signal id.
QList<QByteArray> gsvSet(int system, const QVector<SimSatellite> &sats, int signal, bool secondary)
{
    QList<QByteArray> out;
    // Four satellites per sentence, with at least one sentence: 9 satellites give 3 sentences (4,
    // 4, 1), and none give one sentence with count 00.
    const int total = qMax(1, (sats.size() + 3) / 4);
    for (int m = 0; m < total; ++m) {
        QByteArray body =
            QByteArray(talker(system)) + "GSV," + num(total) + "," + num(m + 1) + "," + two(sats.size());
        for (int i = m * 4; i < qMin(sats.size(), m * 4 + 4); ++i) {
            const SimSatellite &s = sats[i];
            body += "," + two(signal < 0 ? legacyPrn(s) : s.prn) + "," + two(int(std::lround(s.elevation))) +
                    "," + num(int(std::lround(s.azimuth)) % 360).rightJustified(3, '0') + ",";
            // An untracked satellite keeps its field but leaves C/N0 empty.
            if (s.tracked)
                body += two(int(std::lround(secondary ? s.cn0Secondary : s.cn0)));
        }
        if (signal >= 0)
            body += "," + QByteArray::number(signal, 16).toUpper();
        out.append(sentence(body));
    }
    return out;
}

quint64 prnMask(const QVector<SimSatellite> &sats)
{
    quint64 m = 0;
    for (const SimSatellite &s : sats) {
        // GLONASS PRNs count from 65, so PRN 65 is bit 0. Other systems count from 1. Bits outside
        // 0 to 61 are ignored.
        const int bit = s.system == 2 ? s.prn - 65 : s.prn - 1;
        if (bit >= 0 && bit < 62)
            m |= quint64(1) << bit;
    }
    return m;
}

} // namespace

SimReceiver::SimReceiver(const SimSettings &settings)
    : m_settings(settings), m_commands(settings.baud), m_jitter(settings.seed ^ 0x3C3C3C3CULL),
      m_sky(settings.seed), m_motion(settings.lat, settings.lon, settings.height, settings.seed),
      m_noise(settings.seed ^ 0x5A5A5A5AULL)
{
    // A negative staticSigma leaves the motion model unchanged.
    if (settings.staticSigma >= 0)
        m_motion.setStatic(settings.staticSigma);
    if (!m_settings.start.isValid())
        m_settings.start = QDateTime::currentDateTimeUtc();
    m_settings.start = m_settings.start.toUTC();
    // The serial is the seed mod 10^10, zero-padded to ten digits.
    m_commands.setProductSerial(QByteArray::number(settings.seed % 10000000000ULL).rightJustified(10, '0'));
    // The receiver has been running for a while when the simulation starts: it has a fix.
    m_fixAt = -1;
    m_restartAt = -3600;
}

QDateTime SimReceiver::utcAt(double t) const
{
    // Rounds to the nearest millisecond.
    return m_settings.start.addMSecs(qint64(std::llround(t * 1000.0)));
}

int SimReceiver::takeBaudChange()
{
    // Read-and-clear: 0 means no change is pending.
    const int b = m_baudChange;
    m_baudChange = 0;
    return b;
}

// The console starts its TTFF clock on the line beginning "RV330"; its frame translator holds back
// the last three bytes of every read, so a further line follows to let that one through at once.
QByteArray SimReceiver::banner(int startMode)
{
    // Uses the same mapping as restart(): 0 is hot, 0xFF is cold and anything else is warm.
    const QByteArray mode = startMode == 0 ? "hot" : startMode == 0xFF ? "cold" : "warm";
    return "\r\nCopyright (c) 2016-2026 Brevant Technology Co.,Ltd. All rights reserved.\r\n"
           "RV330 GNSS receiver V3.0.0 build 20261201, " +
           mode + " start\r\nHardware A2, self test passed\r\n";
}

bool SimReceiver::takeRestart()
{
    const bool restarted = m_restartPending;
    m_restartPending = false;
    return restarted;
}

QList<QByteArray> SimReceiver::receive(const QByteArray &bytes, double t, QList<int> *pausesMs)
{
    QList<QByteArray> out;
    // RTCM frames first: their bytes may look like anything, a "$" included.
    const SimRtcmSplitter::Result split = m_rtcm.feed(bytes);
    // assist() also runs for a batch that holds only bad frames, so a note is still recorded.
    if (!split.messages.isEmpty() || split.bad)
        assist(split, t);
    if (!split.messages.isEmpty())
        m_lastCorrection = t;
    if (split.station >= 0)
        m_station = split.station;
    // Only the bytes outside RTCM frames reach the line splitter. Complete lines are handled in
    // order.
    for (const QByteArray &line : m_lines.feed(split.text)) {
        const SimAnswer a = m_commands.handle(line);
        QList<QByteArray> answer = a.lines;
        if (a.newBaud)
            m_baudChange = a.newBaud;
        // restart() reloads saved settings, so the port rate is compared before and after to
        // report a saved rate that differs. The banner follows the reset answer.
        if (a.action == SimAnswer::Reset) {
            const int before = m_commands.config().ports[0].baud;
            restart(t, a.startMode);
            answer.append(banner(a.startMode));
            if (m_commands.config().ports[0].baud != before)
                m_baudChange = m_commands.config().ports[0].baud;
        }
        // A fault set for the command's name changes what goes out, and when.
        QByteArray name = line.mid(1);
        for (int i = 0; i < name.size(); ++i)
            if (name[i] == ',' || name[i] == '*') {
                name.truncate(i);
                break;
            }
        for (const SimFaults::Piece &piece : m_faults.apply(name, answer)) {
            // Immediate pieces go out now, each with one pause entry, so pausesMs stays parallel
            // to the pieces added to out.
            if (piece.delayMs == 0) {
                out += piece.bytes;
                if (pausesMs)
                    pausesMs->append(piece.pauseAfterMs);
                continue;
            }
            const double due = t + piece.delayMs / 1000.0;
            // Scans back only past later due times, so m_held stays sorted and equal due times
            // keep their arrival order.
            int at = m_held.size();
            while (at > 0 && m_held[at - 1].first > due)
                --at;
            m_held.insert(at, {due, piece.bytes});
        }
    }
    return out;
}

QStringList SimReceiver::takeNotes()
{
    QStringList notes;
    notes.swap(m_notes);
    return notes;
}

void SimReceiver::assist(const SimRtcmSplitter::Result &frames, double t)
{
    int ephemeris = 0;
    for (int m : frames.messages)
        ephemeris += SimRtcmSplitter::isEphemeris(m) ? 1 : 0;
    const int good = frames.messages.size();
    // Ephemerides help only a receiver that restarted and has no fix yet.
    if (ephemeris > 0 && m_restarted && t < m_fixAt && t + m_settings.ttffAssisted < m_fixAt) {
        m_fixAt = t + m_settings.ttffAssisted;
        m_sky.hurry(t, m_settings.ttffAssisted);
    }
    m_notes << QStringLiteral(
                   "assistance: %1 frames good (%2 ephemeris), %3 bad, fix at %4 s after the restart")
                   .arg(good)
                   .arg(ephemeris)
                   .arg(frames.bad)
                   .arg(m_fixAt - m_restartAt, 0, 'f', 3);
}

QList<QByteArray> SimReceiver::dueAnswers(double t)
{
    QList<QByteArray> out;
    // m_held is sorted by due time, so the loop stops at the first answer not yet due.
    while (!m_held.isEmpty() && m_held.first().first <= t)
        out.append(m_held.takeFirst().second);
    return out;
}

void SimReceiver::restart(double t, int startMode)
{
    // The jitter is uniform within ±ttffJitter and clamped at zero: 25 ± 5 gives 20 to 30 s.
    double ttff = startMode == 0      ? m_settings.ttffHot
                  : startMode == 0xFF ? m_settings.ttffCold
                                      : m_settings.ttffWarm;
    if (m_settings.ttffJitter > 0)
        ttff = qMax(0.0, ttff + m_jitter.uniform(-m_settings.ttffJitter, m_settings.ttffJitter));
    m_restarted = true;
    m_restartPending = true;
    m_notes << QStringLiteral("restart (%1), no fix for %2 s")
                   .arg(QLatin1String(startMode == 0      ? "hot"
                                      : startMode == 0xFF ? "cold"
                                                          : "warm"))
                   .arg(ttff, 0, 'f', 3);
    m_commands.reloadSaved();
    m_startMode = startMode;
    m_coldKnowledge = startMode == 0xFF;
    m_restartAt = t;
    m_fixAt = t + ttff;
    m_sky.restart(t, ttff);
    // Clears the epoch counter and the speed statistics that feed DHV and the diagnostic frames.
    m_epochCount = 0;
    m_maxSpeed = m_speedSum = 0;
    m_speedCount = 0;
}

QList<QByteArray> SimReceiver::epoch(double t, int tick)
{
    const SimConfig &cfg = m_commands.config();
    // The mask is set every epoch, so a configuration change shows in the next epoch.
    m_sky.setSystemMask(cfg.systemMask);
    m_sky.update(t);
    const bool fix = hasFix(t);
    const QDateTime utc = utcAt(t);
    const SimKinematics k = m_motion.at(t);
    // Only epochs with a fix count, so the DHV maximum and average leave out time without one.
    if (fix) {
        m_maxSpeed = qMax(m_maxSpeed, k.speed);
        m_speedSum += k.speed;
        ++m_speedCount;
    }
    // The diagnostic epochs count seconds.
    if (tick == 0)
        ++m_epochCount;

    QList<QByteArray> out;
    if (cfg.protocolOn(2))
        out += nmea(t, tick, utc, fix, k);
    if (cfg.protocolOn(1))
        out += logs(t, tick, utc, fix, k);
    // Diagnostic frames need protocol 8 and the schedule entry (255, 0).
    if (cfg.protocolOn(8) && schedule().due(255, 0, tick))
        out += debug(t, fix);
    return out;
}

// Order: GSA before GSV (a later GSA would replace the satellites GSV filled), GGA followed by
// DHV and RMC. A console ends a live epoch at GGA and a replayed one at RMC (or at the sentence
// after DHV), so both see every sentence type in each epoch.
QList<QByteArray> SimReceiver::nmea(double t, int tick, const QDateTime &utc, bool fix,
                                    const SimKinematics &k)
{
    const SimConfig &cfg = m_commands.config();
    const SimSchedule rates = schedule();
    const auto due = [&](int msg) { return rates.due(0, msg, tick); };
    const QByteArray time = SimText::utcTime(utc);
    const QByteArray lat = SimText::latitude(k.lat), ns = SimText::latHemisphere(k.lat);
    const QByteArray lon = SimText::longitude(k.lon), ew = SimText::lonHemisphere(k.lon);
    const SimDops dops = m_sky.dops();
    // CFGNMEA h30 and h40 select the older sentence forms.
    const bool v41 = cfg.nmeaVersion != "h30" && cfg.nmeaVersion != "h40";
    QList<QByteArray> out;

    if (due(MsgGSA)) {
        for (int sys = 1; sys <= 4; ++sys) {
            if (!m_sky.systemEnabled(sys))
                continue;
            // Without a fix the fix mode is 1, the PRN fields are empty and all three DOPs are
            // 99.99.
            const QVector<SimSatellite> used = fix ? m_sky.used(sys) : QVector<SimSatellite>();
            QByteArray body = QByteArray("GNGSA,A,") + (fix ? "3" : "1");
            // There are always twelve PRN fields, and used satellites beyond twelve are left out.
            for (int i = 0; i < 12; ++i)
                body += "," + (i < used.size() ? two(v41 ? used[i].prn : legacyPrn(used[i])) : QByteArray());
            if (fix)
                body += "," + fixed(dops.pdop, 2) + "," + fixed(dops.hdop, 2) + "," + fixed(dops.vdop, 2);
            else
                body += ",99.99,99.99,99.99";
            if (v41)
                body += "," + num(sys);
            out.append(sentence(body));
        }
    }
    if (due(MsgGSV)) {
        for (int sys = 1; sys <= 4; ++sys) {
            if (!m_sky.systemEnabled(sys))
                continue;
            QVector<SimSatellite> primary, secondary;
            for (const SimSatellite &s : m_sky.visible(sys)) {
                // Without an almanac (cold start) only satellites being tracked are known.
                if (s.tracked || !m_coldKnowledge)
                    primary.append(s);
                if (s.tracked && s.dualSignal)
                    secondary.append(s);
            }
            // The older form passes -1, which gives legacy PRNs and no signal field. Second-signal
            // sets appear only in the newer form.
            out += gsvSet(sys, primary, v41 ? primarySignal(sys) : -1, false);
            if (v41 && !secondary.isEmpty())
                out += gsvSet(sys, secondary, secondarySignal(sys), true);
        }
    }
    if (due(MsgGLL))
        out.append(fix ? sentence("GNGLL," + lat + "," + ns + "," + lon + "," + ew + "," + time + ",A,A")
                       : sentence("GNGLL,,,,," + time + ",V,N"));
    // 10 m/s gives "19.438" knots and "36.000" km/h.
    const QByteArray knots = fixed(k.speed * KnotsPerMs, 3), kmh = fixed(k.speed * 3.6, 3);
    const QByteArray course = fixed(k.course, 2);
    if (due(MsgVTG))
        out.append(fix ? sentence("GNVTG," + course + ",T,,M," + knots + ",N," + kmh + ",K,A")
                       : sentence("GNVTG,,T,,M,,N,,K,N"));
    if (due(MsgZDA))
        out.append(sentence("GNZDA," + time + "," + utc.toString(QStringLiteral("dd,MM,yyyy")).toLatin1() +
                            ",00,00"));
    if (due(MsgGST))
        out.append(fix ? sentence("GNGST," + time + ",1.2,0.9,0.6,35.0,0.8,0.7,1.3")
                       : sentence("GNGST," + time + ",,,,,,,"));
    if (due(MsgGGA)) {
        // Quality 2 with the age of the corrections and their station while they keep coming.
        const bool differential = m_lastCorrection >= 0 && t - m_lastCorrection < CorrectionTimeout;
        const int station = qMax(0, m_station);
        const QByteArray dgps = differential ? fixed(t - m_lastCorrection, 1) + "," +
                                                   QByteArray::number(station).rightJustified(4, '0')
                                             : QByteArray(",");
        if (fix)
            out.append(sentence("GNGGA," + time + "," + lat + "," + ns + "," + lon + "," + ew + "," +
                                (differential ? "2," : "1,") + two(m_sky.usedCount()) + "," +
                                fixed(dops.hdop, 2) + "," + fixed(k.height - GeoidSeparation, 3) + ",M," +
                                fixed(GeoidSeparation, 3) + ",M," + dgps));
        else
            out.append(sentence("GNGGA," + time + ",,,,,0,00,99.99,,,,,,"));
    }
    if (due(MsgDHV)) {
        if (fix) {
            double vx, vy, vz;
            simEnuToEcef(k.lat, k.lon, k.vEast, k.vNorth, k.vUp, &vx, &vy, &vz);
            // 3D speed in km/h. Velocity axes, maximum and average are also converted from m/s.
            const double s3 = std::sqrt(k.speed * k.speed + k.vUp * k.vUp) * 3.6;
            // The average is written twice, and the horizontal km/h speed appears twice.
            const double avg = m_speedCount ? m_speedSum / m_speedCount * 3.6 : 0.0;
            out.append(sentence("GNDHV," + time + "," + fixed(s3, 3) + "," + fixed(vx * 3.6, 3) + "," +
                                fixed(vy * 3.6, 3) + "," + fixed(vz * 3.6, 3) + "," + kmh + "," +
                                fixed(m_maxSpeed * 3.6, 3) + "," + fixed(avg, 3) + "," + fixed(avg, 3) + "," +
                                kmh + ",K"));
        } else {
            out.append(sentence("GNDHV," + time + ",,,,,,,,,,K"));
        }
    }
    if (due(MsgRMC)) {
        const QByteArray date = SimText::utcDate(utc);
        // The newer form adds a status field set to V.
        out.append(fix ? sentence("GNRMC," + time + ",A," + lat + "," + ns + "," + lon + "," + ew + "," +
                                  knots + "," + course + "," + date + (v41 ? ",,,A,V" : ",,,A"))
                       : sentence("GNRMC," + time + ",V,,,,,,," + date + (v41 ? ",,,N,V" : ",,,N")));
    }
    return out;
}

QList<QByteArray> SimReceiver::logs(double t, int tick, const QDateTime &utc, bool fix,
                                    const SimKinematics &k)
{
    const SimConfig &cfg = m_commands.config();
    const SimSchedule rates = schedule();
    const QByteArray time = SimText::utcTime(utc);
    const GpsTime gt = gpsTime(utc);
    const QByteArray towMs = num(qint64(std::llround(gt.tow * 1000.0)));
    // Bit 1 is set for GPS, 4 for BDS and 16 for GLONASS, and only with a fix. Galileo adds no
    // bit.
    int systems = 0;
    if (fix) {
        if (!m_sky.used(1).isEmpty())
            systems |= 1;
        if (!m_sky.used(4).isEmpty())
            systems |= 4;
        if (!m_sky.used(2).isEmpty())
            systems |= 16;
    }
    const QByteArray quality = fix ? "8" : "0";
    QList<QByteArray> out;

    if (rates.due(1, 0, tick)) {
        double x = 0, y = 0, z = 0;
        if (fix)
            simGeodeticToEcef(k.lat, k.lon, k.height, &x, &y, &z);
        out.append(sentence("NAVPOS," + towMs + "," + num(systems) + "," + quality + "," +
                            (fix ? "16" : "0") + "," + fixed(x, 3) + "," + fixed(y, 3) + "," + fixed(z, 3) +
                            "," + fixed(fix ? k.lat : 0, 8) + "," + fixed(fix ? k.lon : 0, 8) + "," +
                            fixed(fix ? k.height : 0, 3)));
    }
    if (rates.due(1, 1, tick)) {
        double vx = 0, vy = 0, vz = 0;
        if (fix)
            simEnuToEcef(k.lat, k.lon, k.vEast, k.vNorth, k.vUp, &vx, &vy, &vz);
        // A slow sinusoid with a period of 600π s (about 1885 s). Written as 0 without a fix.
        const double drift = 152.3 + 0.8 * std::sin(t / 300.0);
        out.append(sentence("NAVVEL," + towMs + "," + num(systems) + "," + quality + "," + fixed(vx, 3) +
                            "," + fixed(vy, 3) + "," + fixed(vz, 3) + "," + fixed(fix ? drift : 0, 3)));
    }
    if (rates.due(1, 2, tick)) {
        // GLONASS time is Moscow time; its calendar counts days within four-year periods from 1996.
        const QDateTime msk = utc.addSecs(3 * 3600);
        const QDate d = msk.date();
        // 2025 falls in period 8 (2024 to 2027), so its 1 January is day 367.
        const int period = (d.year() - 1996) / 4 + 1;
        const int day = int(QDate(1996 + (period - 1) * 4, 1, 1).daysTo(d)) + 1;
        const double glot = msk.time().msecsSinceStartOfDay() / 1000.0;
        const QByteArray q = fix ? "3" : "2";
        out.append(sentence("NAVTIME," + num(gt.week) + "," + fixed(gt.tow, 3) + "," + q + "," + num(period) +
                            "," + num(day) + "," + fixed(glot, 3) + "," + q + "," + num(gt.week - 1356) +
                            "," + fixed(gt.tow - 14.0 < 0 ? gt.tow - 14.0 + 604800.0 : gt.tow - 14.0, 3) +
                            "," + q + ",-14.000000012,10782.000000021"));
    }
    // NAVACC and MAPFB have no message switch of their own: they follow the Brevant protocol, once
    // a second.
    if (tick != 0)
        return out;
    out.append(sentence("NAVACC," + time + "," + (fix ? "A" : "V") + "," +
                        num(fix ? 1800 + qint64(m_noise.uniform(0, 600)) : 0) + "," +
                        num(fix ? 80 + qint64(m_noise.uniform(0, 40)) : 0) + "," +
                        num(fix ? 500 + qint64(m_noise.uniform(0, 300)) : 0)));
    // Two road candidates. The second's azimuth is the course plus 90° in hundredths, wrapping at
    // 36000: a course of 350.00 gives 35000 and 8000.
    if (fix && cfg.mapSource == 4) {
        const int azi = int(std::lround(k.course * 100.0));
        for (int road = 0; road < 2; ++road)
            out.append(sentence("MAPFB," + time + ",2," + num(road) + "," + (road == 0 ? "1" : "4") + "," +
                                num(road == 0 ? 930 : 70) + "," + num(qint64(m_noise.uniform(-8, 8))) + "," +
                                num(qint64(m_noise.uniform(-8, 8))) + "," + (road == 0 ? "0.2" : "6.5") +
                                "," + (road == 0 ? "7.5" : "12.0") + "," +
                                num(road == 0 ? azi : (azi + 9000) % 36000)));
    }
    if (rates.due(4, 2, tick)) {
        // Position, velocity and attitude of the integrated solution: week and seconds, then the
        // solution after ";", ended by its status word.
        const QByteArray week = num(gt.week), sow = fixed(gt.tow, 3);
        out.append(sentence("INSPVA," + week + "," + sow + ";" + week + "," + sow + "," +
                            fixed(fix ? k.lat : 0, 9) + "," + fixed(fix ? k.lon : 0, 9) + "," +
                            fixed(fix ? k.height : 0, 3) + "," + fixed(fix ? k.vNorth : 0, 3) + "," +
                            fixed(fix ? k.vEast : 0, 3) + "," + fixed(fix ? k.vUp : 0, 3) + ",0.150,-0.320," +
                            fixed(fix ? k.course : 0, 3) + "," +
                            (fix ? "INS_SOLUTION_GOOD" : "INS_ALIGNING")));
    }
    if (rates.due(4, 1, tick)) {
        const double sinceFix = t - m_fixAt;
        int ins = 1, odo = 1, install = 1, map = -1;
        // Without a fix the INS and odometer stages stay 1 unless switched off. With a fix the INS
        // goes 1, 2, 3 at 10 and 20 s: 12 s gives 2.
        if (cfg.insMode == 0 || cfg.insSource == 0)
            ins = 0;
        else if (fix)
            ins = sinceFix < 10 ? 1 : sinceFix < 20 ? 2 : 3;
        if (cfg.odoSource == 0)
            odo = 0;
        else if (fix)
            odo = sinceFix < 15 ? 1 : sinceFix < 30 ? 2 : 3;
        if (fix)
            install = sinceFix < 30 ? 0 : 3;
        if (cfg.mapSource == 4)
            map = fix ? 2 : 0;
        out.append(sentence("SNRSTAT," + num(ins) + "," + num(odo) + "," + num(install) + "," + num(map)));
    }
    if (rates.due(4, 0, tick)) {
        // Sensor samples come ten times a second, 0.1 s apart, up to this epoch's time; after a
        // stall only the last second is sent.
        const qint64 now = qint64(std::floor(t * 10.0 + 1e-6));
        // The first call starts at now. A gap of more than ten tenths restarts nine tenths back:
        // next 50 and now 80 give samples 71 to 80.
        if (m_nextSensorTenth < 0 || now - m_nextSensorTenth > 10)
            m_nextSensorTenth = m_nextSensorTenth < 0 ? now : now - 9;
        for (; m_nextSensorTenth <= now; ++m_nextSensorTenth) {
            const double ts = m_nextSensorTenth / 10.0;
            const QDateTime sampleUtc = utcAt(ts);
            const SimKinematics ks = m_motion.at(ts);
            // Date and time fields stay empty until a second after the restart, unless there is a
            // fix.
            const bool known = fix || ts - m_restartAt > 1.0;
            const double yaw = ks.yawRate + 0.0005 * m_noise.normal();
            const double lateral = ks.speed * ks.yawRate + 0.01 * m_noise.normal();
            // At 12.5 m/s this gives 5 pulses.
            const double pulses = ks.speed * 0.4; // 4 pulses a metre, counted over 0.1 s
            out.append(sentence("GYOACC," + (known ? SimText::utcDate(sampleUtc) : QByteArray()) + "," +
                                (known ? SimText::utcTime(sampleUtc) : QByteArray()) + "," +
                                fixed(0.0004 * m_noise.normal(), 5) + "," +
                                fixed(0.0004 * m_noise.normal(), 5) + "," + fixed(yaw, 5) + ",100," +
                                fixed(0.01 * m_noise.normal(), 4) + "," + fixed(lateral, 4) + "," +
                                fixed(9.8066 + 0.01 * m_noise.normal(), 4) + ",100," +
                                fixed(36.5 + 0.1 * m_noise.normal(), 1) + "," +
                                num(qint64(std::lround(pulses))) + ",100," + (cfg.odoForward ? "0" : "1")));
        }
    }
    return out;
}

QList<QByteArray> SimReceiver::debug(double t, bool fix)
{
    constexpr double K = 4125000.0 / 4294967296.0; // R x 2^-32: one unit of the raw frequency words
    QList<QByteArray> out;
    // The epoch counter is wrapped to 0..1023.
    out.append(DebugFrameBuilder::pmbegin(1, fix ? 1 : 0, m_epochCount % 1024));

    int channel = 0;
    int gpsChannels = 0, bdsChannels = 0;
    QVector<SimSatellite> all;
    for (int sys = 1; sys <= 4; ++sys)
        all += m_sky.visible(sys);
    for (const SimSatellite &s : all) {
        if (!s.tracked)
            continue;
        // Each tracked satellite gets up to two channels, with 128 channels in total. Past the
        // cap, the remaining satellites add nothing.
        for (int sig = 0; sig < (s.dualSignal ? 2 : 1) && channel < 128; ++sig) {
            ChannelStatusFields f;
            f.channel = quint8(++channel);
            double a = 1023000, w = 0, extra = 0, secondRate = 0;
            int chips = 1023;
            if (sig == 1) {
                // The second band of each system, with its own code rate: GPS L5 (16), GLONASS L2
                // (60), Galileo E5b (29), BDS B2 (26).
                static const struct {
                    quint8 type;
                    double rate;
                } Second[5] = {{16, 10230000}, {16, 10230000}, {60, 511500}, {29, 10230000}, {26, 2046000}};
                // The system index is clamped to 0..4 before the lookup.
                const auto &band = Second[qBound(0, s.system, 4)];
                f.signalType = band.type;
                // The 10.23 MHz codes use 1023. Other rates use rate / 1000: 511500 gives 511 and
                // 2046000 gives 2046.
                chips = band.rate >= 10230000 ? 1023 : int(band.rate / 1000);
                secondRate = band.rate;
            } else if (s.system == 2) {
                f.signalType = 52;
                a = 511000;
                chips = 511;
                // The slot is the frequency number plus 8, so -7 gives 1. Each frequency number
                // adds 562500 Hz to the carrier.
                f.slotNumber = quint8(s.gloFrequency + 8);
                extra = s.gloFrequency * 562500.0;
            } else if (s.system == 3) {
                f.signalType = 5;
                w = 1023000;
            } else if (s.system == 4) {
                f.signalType = 34;
                a = 2046000;
                chips = 2046;
            }
            const double doppler = 3200.0 * std::cos(s.phase + s.rate * t) + 40.0 * s.azRate;
            const double codeDoppler = doppler / 1540.0;
            // The carrier word sums the Doppler and the system's offsets, in units of K, rounded.
            f.carrierRaw = qint32(std::lround((doppler + w + extra) / K));
            f.value10 = quint16(chips);
            // A second band's code word gives its own code rate plus the code Doppler over `chips`.
            if (secondRate > 0)
                f.codeRaw =
                    quint32(std::llround((secondRate + codeDoppler) * chips / (secondRate * 0.001) / K));
            else
                f.codeRaw =
                    quint32(std::llround(qMax(0.0, a + (a > 0 ? codeDoppler : std::fabs(codeDoppler))) / K));
            f.raw5 = quint32(m_noise.next());
            f.raw9 = quint32(m_noise.next());
            f.value6 = quint32(s.prn);
            f.value7 = quint32(std::llround(qMax(0.0, t - s.acquireAt) * 1000.0));
            f.hexFlags = fix ? 0x0000000F : 0x00000007;
            f.value12 = quint8(qBound(0, int(std::lround(s.elevation)), 90));
            f.value13Centi = qint16(std::lround((sig ? s.cn0Secondary : s.cn0) * 100.0));
            f.value14 = quint16(std::lround(s.azimuth));
            f.field20 = quint32((s.system << 8) | s.prn);
            QVector<quint32> words;
            // Only the first channel carries an extra data word.
            if (channel == 1) {
                f.pdataCount = 32;
                words.append(quint32(m_noise.next()));
            }
            out.append(DebugFrameBuilder::channelStatus(f, words));
            if (s.system == 1)
                ++gpsChannels;
            else if (s.system == 4)
                ++bdsChannels;
        }
    }

    out.append(DebugFrameBuilder::utc({18, 18, 0, 1, 4, 4, 0, 1, 18, 18, 0, 1, 0, 1}));

    QVector<SatInViewItem> inView;
    QVector<ReceiverModeItem> modes;
    // Systems are listed as GPS, BDS, Galileo, then GLONASS.
    for (int sys : {1, 4, 3, 2}) {
        if (!m_sky.systemEnabled(sys))
            continue;
        QVector<SimSatellite> tracked;
        for (const SimSatellite &s : m_sky.visible(sys))
            if (s.tracked)
                tracked.append(s);
        QVector<SimSatellite> everyone;
        for (const SimSatellite &s : m_sky.satellites())
            if (s.system == sys)
                everyone.append(s);
        SatInViewItem item;
        item.width = 63;
        const qint64 visible = qint64(prnMask(m_sky.visible(sys)));
        // After a cold start only tracked satellites are known. Otherwise every satellite of the
        // system in the sky model is.
        const qint64 known = m_coldKnowledge ? qint64(prnMask(tracked)) : qint64(prnMask(everyone));
        item.fields = {visible, qint64(prnMask(tracked)), known, known, known};
        inView.append(item);
        ReceiverModeItem mode;
        mode.width = 63;
        mode.p = quint8(sys);
        mode.q = quint16(fix ? m_sky.used(sys).size() : 0);
        mode.r1 = fix ? prnMask(m_sky.used(sys)) : 0;
        mode.r2 = prnMask(tracked);
        modes.append(mode);
    }
    out.append(DebugFrameBuilder::satInView(inView));
    ReceiverModeFields rm;
    rm.items = modes;
    rm.mode = fix ? 3 : 0;
    rm.tamb = 36;
    rm.rf = 0x0A5F;
    rm.s = fix ? 0x00000101 : 0x00000100;
    rm.pvf = fix ? 1 : 0;
    // Time from restart to fix, in ms, kept to 24 bits.
    rm.ft = quint32(std::llround(qMax(0.0, m_fixAt - m_restartAt) * 1000.0)) & 0xFFFFFF;
    out.append(DebugFrameBuilder::receiverMode(rm));

    // Baseband FIFO levels; the first value (overflow) stays 0.
    out.append("$FSTAT,0," + num(gpsChannels * 3 + qint64(m_noise.uniform(0, 4))) + "," +
               num(bdsChannels * 3 + qint64(m_noise.uniform(0, 4))) + "\r\n");

    EpochEndFields end;
    end.a = m_epochCount;
    end.b = quint16(channel);
    end.c = quint32(std::llround(gpsTime(utcAt(t)).tow * 1000.0));
    end.d = quint32(fix ? m_sky.usedCount() : 0);
    end.e = quint32(channel);
    end.values = {qint32(std::lround(1000.0 * std::sin(t / 200.0))), qint32(fix ? 1 : 0)};
    end.x = quint16(m_startMode);
    out.append(DebugFrameBuilder::epochEnd(end));
    return out;
}
