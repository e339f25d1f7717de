#ifndef TTFFCAMPAIGN_H
#define TTFFCAMPAIGN_H

#include "TTFFStatistics.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

class CampaignClock;

// What a series is started with: the texts as typed (some go to the script log as they are) and
// the numbers validate() reads from them.
struct TTFFParams {
    QString resetCommand;
    QString testCountText;
    QString timeoutText;
    bool aloneMode = true;
    bool useMeanPosition = false;
    QString extractTimeText;
    QString refLonText;
    QString refLatText;
    QString url, model, device, user, password;
    int systemMask = 0; // GPS 1, BDS 2, GLO 4, GAL 8, QZSS 16
    bool useOtherPort = false;
    bool otherPortConnected = false;
    QString scriptDir;

    // Filled by validate().
    int testCount = 0;
    double timeout = 0.0;
    double extractTime = 0.0;
    double refLon = 0.0;
    double refLat = 0.0;
};

// A series of TTFF tests as a state machine on an injected clock: averaging -> [fetch] -> reset ->
// banner -> [injection at +3 s, aiding sentences at +4 s] -> first fix -> cycle end or timeout ->
// 2 s -> next test. Receiver bytes leave through sendCommand (main port, raw) or sendOtherPort.
// Every wait is a one-shot timer of the clock; stopping cancels them all, so nothing is sent after.
class TTFFCampaign : public QObject
{
    Q_OBJECT
public:
    enum Phase {
        Idle,
        AveragingWait,    // reset sent, waiting for the first fix
        AveragingCollect, // summing fixes for the reference position
        BetweenTests,
        Fetching,  // waiting for the assistance client
        Resetting, // reset about to go out or sent, injection pending
        WaitingFix,
        Fixed, // first fix counted, waiting for the end of the cycle
    };
    Q_ENUM(Phase)
    enum EndReason { Finished, Stopped, PortLost, AveragingFailed };
    Q_ENUM(EndReason)

    // Refused on the way in: a test count above this, a timeout its timers cannot hold.
    static constexpr int MaxTestCount = 10000;
    static constexpr double MaxTimeoutS = 2000000.0;
    // Assistance data is used again while it is at most this old.
    static constexpr qint64 EphReuseMs = 599999;
    // State reported by the assistance client for a body it refused.
    static constexpr int InvalidDataState = 6;

    explicit TTFFCampaign(CampaignClock *clock, QObject *parent = nullptr);
    ~TTFFCampaign() override;

    // Checks the texts and fills the numbers; returns the warning text, empty when all is well.
    static QString validate(TTFFParams &params);

    // Starts a series: the warning text when it cannot start, else empty.
    QString start(const TTFFParams &params);
    void stop();     // by the user
    void portLost(); // the main port or the second port went away

    // Where assistance data files go.
    void setEphDir(const QString &dir) { ephDir = dir; }
    // Asks for assistance data (also the "Get Data" button): fetchRequested(mask) is emitted.
    void requestEph(int mask);

    bool isRunning() const { return phase_ != Idle; }
    Phase phase() const { return phase_; }
    int testIndex() const { return index; }
    int testCount() const { return params.testCount; }
    // Milliseconds since the current test's reset command, -1 when none runs.
    qint64 msSinceReset() const;
    const TTFFStatistics &statistics() const { return stats; }
    QString scriptLogPath() const { return logPath; }
    QString samplesCsvPath() const { return samplesPath; }
    QString cdfCsvPath() const { return cdfPath; }
    QByteArray ephData() const { return eph; }
    double meanLatitude() const { return meanLat; }
    double meanLongitude() const { return meanLon; }

    // Writes the two CSV files of the current or last series to `stem` + "_samples.csv" and
    // "_cdf.csv"; false when one cannot be written.
    bool exportCsv(const QString &stem) const;

    static QString systemsText(int mask);

public slots:
    void onNMEAReceived();
    void onEphData(const QByteArray &data);
    void onEphState(int state);
    // The client dropped an answer (state InvalidDataState follows): one script-log line.
    void onEphRefused(const QString &reason);

signals:
    void sendCommand(const QString &latin1Text);
    void sendOtherPort(const QByteArray &bytes);
    void buildConnect(bool isConnect);
    void fetchRequested(int mask);
    void testStarted(int index, int count);
    void phaseChanged(TTFFCampaign::Phase phase);
    void resultRow(int row, const QString &ttff, const QString &rate);
    void meanTtffChanged(const QString &seconds);
    void sampleAdded(const TTFFStatistics::Sample &sample);
    void seriesEnded(TTFFCampaign::EndReason reason);
    void ephSaved(const QString &path);

private:
    void setPhase(Phase p);
    void writeLog(const QString &text);
    QString localStamp() const;
    void step(int &slot, qint64 ms, void (TTFFCampaign::*next)());
    void cancel(int &slot);
    void cancelAll();
    void connectNmea(bool on);
    void sendReceiver(const QString &text);

    void nextTest();
    void resetAlone();
    void resetAssisted();
    void injectAssistance();
    void sendAiding();
    void gateExpired();
    void cycleEnd();
    void averagingEnd();
    void finish();
    void endSeries(EndReason reason, const QString &lines);
    void addSample(bool fixed, double ttffS);
    QString rateText() const;
    bool openFiles();

    CampaignClock *clock;
    TTFFParams params;
    Phase phase_ = Idle;
    TTFFStatistics stats;

    int index = 0;
    int successCount = 0;
    int fixCount = 0;
    double totalTtffMs = 0.0;
    qint64 resetMs = -1;    // start of the test's clock: the reset, or the injection
    qint64 resetCmdMs = -1; // the reset command itself
    QDateTime resetWall;
    quint32 bannerBase = 0;
    int sentBytes = -1;

    double meanLat = 0.0;
    double meanLon = 0.0;
    int meanSamples = 0;
    double firstLat = 0.0; // the fix that started averaging, used when no other follows
    double firstLon = 0.0;

    QByteArray eph;
    qint64 ephMs = -1;
    QString ephDir;

    int gateTimer = 0;
    int stepTimer = 0;
    int aidTimer = 0;

    QString logPath, samplesPath, cdfPath;
    QFile scriptLog;
    QFile samplesFile;
};

#endif // TTFFCAMPAIGN_H
