#ifndef SIMRECEIVER_H
#define SIMRECEIVER_H

#include "SimCommands.h"
#include "SimFaults.h"
#include "SimRtcm.h"
#include "SimSchedule.h"
#include "SimSky.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

struct SimSettings {
    quint64 seed = 1;
    double ttffHot = 2, ttffWarm = 8, ttffCold = 15; // seconds without a fix after a restart
    double ttffJitter = 0;   // each restart's no-fix time spread by up to this many seconds either way
    double ttffAssisted = 1; // seconds from valid ephemeris frames to the fix, when that is sooner
    double lat = 39.915, lon = 116.404, height = 50.0;
    int baud = 115200;
    QDateTime start;           // UTC at simulation time 0; the current time when invalid
    double staticSigma = -1.0; // >= 0: stand still with this noise (m, per axis) instead of driving
};

// The simulated receiver without any I/O: it is fed received bytes and asked for the output of
// each epoch, both at a simulation time in seconds.
class SimReceiver
{
public:
    explicit SimReceiver(const SimSettings &settings);

    // Command sentences among the bytes are answered at once; the answers come back in order.
    // A reset answers "$OK" and the start-up banner, then the receiver has no fix for the
    // start mode's time.
    // pausesMs, when given, gets for each answer how long the line stays quiet after it (a fault).
    QList<QByteArray> receive(const QByteArray &bytes, double t, QList<int> *pausesMs = nullptr);

    // The messages due at time t, tick `tick` of its second (see SimSchedule), in output order:
    // NMEA sentences, the receiver logs, then the diagnostic frames closed by the epoch-end frame.
    // Tick 0 carries everything that is on.
    QList<QByteArray> epoch(double t, int tick = 0);
    // The output rates of the current configuration.
    SimSchedule schedule() const { return SimSchedule(m_commands.config(), m_commands.insProduct()); }

    bool hasFix(double t) const { return t >= m_fixAt && m_sky.usedCount() >= 4; }
    double fixTime() const { return m_fixAt; }
    // Non-zero once after a command changed the baud rate of this port.
    int takeBaudChange();
    // True once after a reset command restarted the receiver.
    bool takeRestart();
    const SimConfig &config() const { return m_commands.config(); }
    QDateTime utcAt(double t) const;

    static QByteArray banner(int startMode);
    static constexpr double CorrectionTimeout = 10.0;

    // One line per restart (its no-fix time) and per assistance arrival (frames good and bad, the
    // fix time), for the log of the program and the tests' reference; taken once.
    QStringList takeNotes();
    SimCommandHandler &commands() { return m_commands; }
    SimFaults &faults() { return m_faults; }
    // Answer text held back by a fault (split, late) that is due at time t, in order.
    QList<QByteArray> dueAnswers(double t);
    bool hasHeldAnswers() const { return !m_held.isEmpty(); }

private:
    void restart(double t, int startMode);
    void assist(const SimRtcmSplitter::Result &frames, double t);
    QList<QByteArray> nmea(double t, int tick, const QDateTime &utc, bool fix, const SimKinematics &k);
    QList<QByteArray> logs(double t, int tick, const QDateTime &utc, bool fix, const SimKinematics &k);
    QList<QByteArray> debug(double t, bool fix);

    SimSettings m_settings;
    SimCommandHandler m_commands;
    SimFaults m_faults;
    QList<QPair<double, QByteArray>> m_held; // (due time, text), in due order
    SimLineAssembler m_lines;
    SimRtcmSplitter m_rtcm;
    SimRandom m_jitter;
    QStringList m_notes;
    bool m_restarted = false;
    SimSky m_sky;
    SimMotion m_motion;
    SimRandom m_noise;
    double m_fixAt = 0;
    double m_restartAt = 0;
    int m_startMode = 0;
    bool m_coldKnowledge = false; // no almanac after a cold start: satellites appear when tracked
    quint32 m_epochCount = 0;
    qint64 m_nextSensorTenth = -1; // next GYOACC sample, in tenths of a second
    int m_baudChange = 0;
    bool m_restartPending = false;
    double m_maxSpeed = 0, m_speedSum = 0;
    int m_speedCount = 0;
    // Corrections received: RTCM 3 frames with a valid CRC make the fix differential for 10 s.
    double m_lastCorrection = -1.0;
    int m_station = -1;
};

#endif // SIMRECEIVER_H
