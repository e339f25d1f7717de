/*
 * Runs a series of time-to-first-fix tests. Each test resets the receiver with
 * params.resetCommand; in assisted mode it also fetches or reuses assistance data (fetchRequested,
 * then onEphState and onEphData) and injects it. It then waits for a fix in onNMEAReceived or for
 * the timeout gate. Steps chain through one-shot timers on the campaign clock, kept in three slots
 * (gate, step and aid), and each step schedules the next; phase_ tells the NMEA and client
 * callbacks which step is under way. With useMeanPosition the series first averages fixes to get a
 * reference position. Results go to a script log and a samples CSV as they come, and to a CDF CSV
 * at the end.
 */
#include "TTFFCampaign.h"

#include "CampaignClock.h"
#include "ReceiverState.h"
#include "Wgs84.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace
{

const QString DashLine = QString(61, QLatin1Char('-')) + QStringLiteral("\r\n");

double signedDegrees(double value, quint8 hemisphere)
{
    return hemisphere == 28 || hemisphere == 32 ? -value : value; // S, W
}

// Rejects text that does not parse and any non-finite result, so NaN or infinity never reaches the
// range checks.
bool parseNumber(const QString &text, double &out)
{
    bool ok = false;
    out = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(out);
}

// A name in `dir` built from `stem` + "_N" (N from 2) + each suffix such that none exists yet.
QString freeStem(const QDir &dir, const QString &stem, const QStringList &suffixes)
{
    // n = 1 tries the bare stem. A stem counts as taken when any one of its suffixed files exists,
    // so all the files of one series share a stem: "S" gives S, then S_2, S_3 and so on.
    for (int n = 1;; ++n) {
        const QString candidate = n == 1 ? stem : stem + QStringLiteral("_%1").arg(n);
        bool taken = false;
        for (const QString &s : suffixes)
            taken = taken || QFileInfo::exists(dir.filePath(candidate + s));
        if (!taken)
            return dir.filePath(candidate);
    }
}

// Final states of the fetch are 3, 5, the invalid-data state or an HTTP status other than 200.
// States 1, 2 and 200 are progress, so Fetching keeps waiting through them.
bool isFinalEphState(int state)
{
    return state == 3 || state == 5 || state == TTFFCampaign::InvalidDataState ||
           (state >= 100 && state != 200);
}

} // namespace

TTFFCampaign::TTFFCampaign(CampaignClock *clock, QObject *parent) : QObject(parent), clock(clock) {}

TTFFCampaign::~TTFFCampaign()
{
    cancelAll();
}

// Parses the texts into the numbers of p and returns the first error message, or an empty string
// when p can be used.
QString TTFFCampaign::validate(TTFFParams &p)
{
    bool ok = false;
    p.testCount = p.testCountText.trimmed().toInt(&ok);
    if (!ok || p.testCount < 1)
        return QStringLiteral("count must > 1");
    if (p.testCount > MaxTestCount)
        return QStringLiteral("count must <= %1").arg(MaxTestCount);
    if (!parseNumber(p.timeoutText, p.timeout) || p.timeout <= 0.0)
        return QStringLiteral("Timeout must > 0");
    if (p.timeout > MaxTimeoutS)
        return QStringLiteral("Timeout must <= %1").arg(qint64(MaxTimeoutS));
    // The reference position is measured by averaging, or typed in (both coordinates are required
    // once either is given), or 0, 0 when neither is given.
    if (p.useMeanPosition) {
        if (!parseNumber(p.extractTimeText, p.extractTime) || p.extractTime < 0.0 ||
            p.extractTime > MaxTimeoutS)
            return QStringLiteral("t > 0");
    } else if (!p.refLonText.isEmpty() || !p.refLatText.isEmpty()) {
        if (!parseNumber(p.refLonText, p.refLon) || p.refLon < -180.0 || p.refLon > 180.0)
            return QStringLiteral("-180 < lon < 180");
        if (!parseNumber(p.refLatText, p.refLat) || p.refLat < -90.0 || p.refLat > 90.0)
            return QStringLiteral("-90 < lat < 90!");
    } else {
        p.refLon = p.refLat = 0.0;
    }
    // Alone mode needs no service account and no other port.
    if (p.aloneMode)
        return QString();
    if (p.url.isEmpty())
        return QStringLiteral("URL is empty!");
    if (p.model.isEmpty() || p.device.isEmpty())
        return QStringLiteral("model is empty!");
    if (p.user.isEmpty() || p.password.isEmpty())
        return QStringLiteral("username or passwd is empty!");
    if (p.useOtherPort && !p.otherPortConnected)
        return QStringLiteral("Connect the other serial port first!");
    return QString();
}

QString TTFFCampaign::systemsText(int mask)
{
    QString text;
    const char *names[] = {"GPS,", "BDS,", "GLO,", "GAL,", "QZSS,"};
    for (int bit = 0; bit < 5; ++bit) {
        if (mask & (1 << bit))
            text += QLatin1String(names[bit]);
    }
    return text;
}

QString TTFFCampaign::start(const TTFFParams &given)
{
    // A second start while running is ignored with an empty answer, the same as success.
    if (isRunning())
        return QString();
    TTFFParams p = given;
    // Validated on a copy, so params keeps the running series' values when validation fails.
    const QString invalid = validate(p);
    if (!invalid.isEmpty())
        return invalid;
    params = p;
    // The files are opened before any counter is reset or any command sent, so a failure leaves
    // nothing started.
    if (!openFiles())
        return QStringLiteral("Can't read file, try again!");

    index = successCount = fixCount = meanSamples = 0;
    totalTtffMs = meanLat = meanLon = 0.0;
    resetMs = resetCmdMs = -1;
    stats.clear();
    stats.setTestsStarted(0);

    QString header = localStamp() + QStringLiteral(" start test\r\n") +
                     QStringLiteral("count: %1; timeout:").arg(params.testCount) + params.timeoutText +
                     QStringLiteral("test mode") +
                     (params.aloneMode ? QStringLiteral("alone") : QStringLiteral("AGNSS")) +
                     QStringLiteral("\r\n");
    if (!params.aloneMode) {
        header += DashLine + QStringLiteral("connect info\r\n") + QStringLiteral("URL:") + params.url +
                  QStringLiteral("\r\nmodel") + params.model + QStringLiteral("\r\ndevice ID") +
                  params.device + QStringLiteral("\r\nUserName") + params.user + QStringLiteral("\r\n");
    }
    writeLog(header);

    // Averaging comes first: the receiver is reset and gets 120 s for a first fix, after which the
    // gate ends the series.
    if (params.useMeanPosition) {
        resetMs = resetCmdMs = clock->monotonicMs();
        resetWall = clock->wallTime();
        setPhase(AveragingWait);
        sendReceiver(QStringLiteral("$reset,0,hff\r\n"));
        step(gateTimer, 120000, &TTFFCampaign::gateExpired);
        connectNmea(true);
        writeLog(DashLine + QStringLiteral("send:$reset,0,hff\uFF0Cwaiting...\r\n"));
        return QString();
    }
    // A typed or zero reference stands in as the mean position for the offset of each fix.
    meanLat = params.refLat;
    meanLon = params.refLon;
    if (params.refLonText.isEmpty() && params.refLatText.isEmpty())
        writeLog(QStringLiteral("Don't care hor err\r\n"));
    else
        writeLog(QStringLiteral("ref pos:") + params.refLonText + QStringLiteral("deg;") + params.refLatText +
                 QStringLiteral("deg\r\n"));
    writeLog(DashLine);
    setPhase(BetweenTests);
    step(stepTimer, 1000, &TTFFCampaign::nextTest);
    return QString();
}

bool TTFFCampaign::openFiles()
{
    // The stem comes from the wall clock, and the three names are checked together so that none of
    // them collides with an earlier series.
    const QDir dir(params.scriptDir.isEmpty() ? QDir::currentPath() : params.scriptDir);
    const QString stem =
        freeStem(dir, clock->wallTime().toString(QStringLiteral("yyyyMMdd_hhmmss")),
                 {QStringLiteral("_script.log"), QStringLiteral("_samples.csv"), QStringLiteral("_cdf.csv")});
    logPath = stem + QStringLiteral("_script.log");
    samplesPath = stem + QStringLiteral("_samples.csv");
    // The CDF name is only reserved here; endSeries writes the file.
    cdfPath = stem + QStringLiteral("_cdf.csv");
    // NewOnly: a file that appeared meanwhile is never truncated.
    scriptLog.setFileName(logPath);
    if (!scriptLog.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    samplesFile.setFileName(samplesPath);
    if (!samplesFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        scriptLog.close();
        return false;
    }
    // The CSV header goes first; each sample row is appended and flushed as it comes.
    samplesFile.write(TTFFStatistics::csvHeader().toLatin1());
    samplesFile.flush();
    return true;
}

void TTFFCampaign::stop()
{
    if (!isRunning())
        return;
    endSeries(Stopped, QStringLiteral("\n") + DashLine + QStringLiteral("user stoped\r\n"));
}

void TTFFCampaign::portLost()
{
    if (!isRunning())
        return;
    endSeries(PortLost, QStringLiteral("\n") + DashLine + QStringLiteral("serial port closed\r\n"));
}

void TTFFCampaign::endSeries(EndReason reason, const QString &lines)
{
    // Timers are cancelled first so no step can fire into a finished series. The CDF is written
    // after the files close, and only if it can be created new.
    cancelAll();
    setPhase(Idle);
    writeLog(lines);
    scriptLog.close();
    samplesFile.close();
    QFile cdf(cdfPath);
    if (cdf.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        cdf.write(stats.cdfCsv().toLatin1());
    connectNmea(false);
    // Reported last, after every file is closed.
    emit seriesEnded(reason);
}

bool TTFFCampaign::exportCsv(const QString &stem) const
{
    QFile samples(stem + QStringLiteral("_samples.csv"));
    QFile cdf(stem + QStringLiteral("_cdf.csv"));
    // Opens with truncation, unlike the series files. The && stops at the first failure, so cdf is
    // not touched when samples fails.
    return samples.open(QIODevice::WriteOnly) && samples.write(stats.samplesCsv().toLatin1()) >= 0 &&
           cdf.open(QIODevice::WriteOnly) && cdf.write(stats.cdfCsv().toLatin1()) >= 0;
}

qint64 TTFFCampaign::msSinceReset() const
{
    // Returns -1 when idle or before the first reset command.
    return isRunning() && resetCmdMs >= 0 ? clock->monotonicMs() - resetCmdMs : -1;
}

void TTFFCampaign::setPhase(Phase p)
{
    if (phase_ == p)
        return;
    phase_ = p;
    emit phaseChanged(p);
}

void TTFFCampaign::writeLog(const QString &text)
{
    if (!scriptLog.isOpen())
        return;
    scriptLog.write(text.toLocal8Bit());
    scriptLog.flush();
}

QString TTFFCampaign::localStamp() const
{
    return clock->wallTime().toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

void TTFFCampaign::step(int &slot, qint64 ms, void (TTFFCampaign::*next)())
{
    cancel(slot);
    // The delay is clamped to 0..INT_MAX ms, so a deadline already passed fires at once. The slot
    // is cleared before next runs, so next can schedule into the same slot. Since cancel runs
    // first, each slot holds one timer.
    slot = clock->startOneShot(int(qBound<qint64>(0, ms, INT_MAX)), [this, &slot, next] {
        slot = 0;
        (this->*next)();
    });
}

void TTFFCampaign::cancel(int &slot)
{
    if (slot)
        clock->cancel(slot);
    slot = 0;
}

void TTFFCampaign::cancelAll()
{
    cancel(gateTimer);
    cancel(stepTimer);
    cancel(aidTimer);
}

void TTFFCampaign::connectNmea(bool on)
{
    emit buildConnect(on);
}

void TTFFCampaign::sendReceiver(const QString &text)
{
    // The other port is used only in assisted mode; alone mode always uses the command port.
    if (!params.aloneMode && params.useOtherPort)
        emit sendOtherPort(text.toLatin1());
    else
        emit sendCommand(text);
}

void TTFFCampaign::nextTest()
{
    // index counts started tests: with testCount 3, the fourth call ends the series.
    if (index >= params.testCount) {
        finish();
        return;
    }
    ++index;
    fixCount = 0;
    stats.setTestsStarted(index);
    emit testStarted(index, params.testCount);
    writeLog(QStringLiteral("\n**************************%1st/%2nd tests**************************")
                 .arg(index)
                 .arg(params.testCount) +
             QStringLiteral("\r\n"));
    if (params.aloneMode) {
        resetAlone();
        return;
    }
    sentBytes = -1;
    if (index == 1)
        eph.clear(); // every series starts with fresh data
    // Data younger than EphReuseMs is reused. Otherwise a new fetch starts, and the reset waits
    // for its final state in onEphState.
    if (eph.isEmpty() || clock->monotonicMs() - ephMs > EphReuseMs) {
        setPhase(Fetching);
        requestEph(params.systemMask);
        // With mask 0, no request goes out and no state will come, so the reset is scheduled here
        // instead.
        if (params.systemMask == 0)
            step(stepTimer, 20, &TTFFCampaign::resetAssisted);
        return;
    }
    setPhase(Resetting);
    step(stepTimer, 20, &TTFFCampaign::resetAssisted);
}

void TTFFCampaign::resetAlone()
{
    resetMs = resetCmdMs = clock->monotonicMs();
    resetWall = clock->wallTime();
    // Banner count at the reset; a later difference means the receiver restarted.
    bannerBase = ttffBanners;
    sendReceiver(params.resetCommand + QStringLiteral("\r\n"));
    connectNmea(true);
    setPhase(WaitingFix);
    // In alone mode the timeout gate counts from the reset command.
    step(gateTimer, qint64(params.timeout * 1000), &TTFFCampaign::gateExpired);
    writeLog(localStamp() + QStringLiteral(" Start sending reset cmd:") + params.resetCommand +
             QStringLiteral(";Wait positioning...\r\n"));
}

void TTFFCampaign::requestEph(int mask)
{
    // Cleared first, so a failed fetch leaves the test without data: nothing is injected and the
    // sample shows 0 bytes.
    eph.clear();
    ephMs = -1;
    if (mask == 0)
        return;
    emit fetchRequested(mask);
    writeLog(localStamp() + QStringLiteral(" send req to service(") + systemsText(mask) +
             QStringLiteral(")\r\n"));
}

void TTFFCampaign::onEphState(int state)
{
    // The reset waits for the client's answer, so the data is in hand before its injection.
    if (phase_ == Fetching && isFinalEphState(state)) {
        setPhase(Resetting);
        step(stepTimer, 20, &TTFFCampaign::resetAssisted);
    }
}

void TTFFCampaign::onEphRefused(const QString &reason)
{
    writeLog(localStamp() + QStringLiteral(" EphData dropped: ") + reason + QStringLiteral("\r\n"));
}

void TTFFCampaign::onEphData(const QByteArray &data)
{
    // An empty answer changes nothing, and the data from an earlier fetch stays.
    if (data.isEmpty())
        return;
    writeLog(localStamp() + QStringLiteral(" %1 Byte of EphData received\r\n").arg(data.size()));
    const QDir dir(ephDir.isEmpty() ? QDir::currentPath() : ephDir);
    const QString path =
        freeStem(dir,
                 QStringLiteral("ephdata_") + clock->wallTime().toString(QStringLiteral("yyyyMMddhhmmss")),
                 {QStringLiteral(".dat")}) +
        QStringLiteral(".dat");
    QFile file(path);
    // The data is kept for injection even when saving it fails.
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly) && file.write(data) == data.size() &&
        file.flush()) {
        writeLog(QStringLiteral("Save EphData to ") + path + QStringLiteral("\r\n"));
        emit ephSaved(path);
    } else {
        writeLog(QStringLiteral("Can't save EphData to ") + path + QStringLiteral("\r\n"));
    }
    eph = data;
    // Records the age of the data so later tests can decide whether to reuse it.
    ephMs = clock->monotonicMs();
}

void TTFFCampaign::resetAssisted()
{
    setPhase(Resetting);
    const QString text = params.resetCommand + QStringLiteral("\r\n");
    resetWall = clock->wallTime();
    // resetCmdMs stays at the command; injectAssistance later moves resetMs to the injection time.
    resetMs = resetCmdMs = clock->monotonicMs();
    bannerBase = ttffBanners;
    sendReceiver(text);
    // Fixes are not counted before the injection, but an old one must be seen to be set aside.
    connectNmea(true);
    writeLog(localStamp() + QStringLiteral(" Sending reset command:") + text);
    // 2 s for the restart, then 1 s more before the data goes in.
    step(stepTimer, 3000, &TTFFCampaign::injectAssistance);
}

void TTFFCampaign::injectAssistance()
{
    // Recorded even when empty, for the sample's assistBytes.
    sentBytes = eph.size();
    writeLog(localStamp() + QStringLiteral(" sent %1 Byte EPH data,waiting fix...\r\n").arg(eph.size()));
    if (!eph.isEmpty()) {
        if (params.useOtherPort)
            emit sendOtherPort(eph);
        else
            emit sendCommand(QString::fromLatin1(eph.constData(), eph.size())); // NULs included
    }
    // From here on, the gate, the 600 ms guard and the cycle end count from the injection, not
    // from the reset.
    resetMs = clock->monotonicMs();
    setPhase(WaitingFix);
    step(gateTimer, qint64(params.timeout * 1000), &TTFFCampaign::gateExpired);
    // The aiding commands follow 1 s after the data.
    step(aidTimer, 1000, &TTFFCampaign::sendAiding);
}

void TTFFCampaign::sendAiding()
{
    if (params.useOtherPort) {
        // One write on the other port, or three commands on the command port.
        emit sendOtherPort(QByteArrayLiteral("$aidinfo\r\n$cfgaid,0\r\n$cfgaid,1\r\n"));
    } else {
        emit sendCommand(QStringLiteral("$aidinfo\r\n"));
        emit sendCommand(QStringLiteral("$cfgaid,0\r\n"));
        emit sendCommand(QStringLiteral("$cfgaid,1\r\n"));
    }
}

void TTFFCampaign::onNMEAReceived()
{
    if (!isRunning())
        return;
    // Only the newest epoch is looked at in each call.
    const NmeaEpoch &e = NmeaEpochHistory.newest();
    const bool fix = isFixQuality(e.gga.quality);
    const double lat = signedDegrees(e.gga.latitude, e.gga.latHemisphere);
    const double lon = signedDegrees(e.gga.longitude, e.gga.lonHemisphere);
    if (phase_ == AveragingWait) {
        if (!fix)
            return;
        // The first fix ends the 120 s wait. Its position is kept as the fallback for when no
        // later fix is collected.
        cancel(gateTimer);
        meanSamples = 0;
        meanLat = meanLon = 0.0;
        firstLat = lat;
        firstLon = lon;
        setPhase(AveragingCollect);
        step(stepTimer, qint64(params.extractTime * 1000), &TTFFCampaign::averagingEnd);
        writeLog(QStringLiteral("Fixed, waitting") + params.extractTimeText + QStringLiteral("s...\r\n"));
        return;
    }
    if (phase_ == AveragingCollect) {
        if (fix) {
            meanLat += lat;
            meanLon += lon;
            ++meanSamples;
        }
        return;
    }
    // Other phases, such as between tests, fetching or idle, ignore fixes.
    if (phase_ != Resetting && phase_ != WaitingFix && phase_ != Fixed)
        return;
    // A fix reported this soon after the reset command predates it. Behind the banner it has
    // stopped the decoder's clock, which must keep running for the real first fix.
    const bool restarted = ttffBanners != bannerBase;
    if (fix && restarted && clock->monotonicMs() - resetCmdMs < 600)
        resumeTtffClock();
    // One without a banner since the reset is the receiver that never restarted.
    if (phase_ == Resetting || clock->monotonicMs() - resetMs < 600 || !fix || !restarted || ttffMs < 0)
        return;
    // Only the first accepted fix of a test counts; fixCount is reset at the next test and at the
    // cycle end.
    if (++fixCount > 1)
        return;

    ++successCount;
    cancel(gateTimer);
    const double ttff = ttffMs;
    totalTtffMs += ttff;
    // The mean is taken over successful tests only: 30,000 and 40,000 ms give 70,000 / 2 / 1000 =
    // "35.00".
    const QString mean = QString::asprintf("%.2f", totalTtffMs / successCount / 1000.0);
    const QString ttffText = QString::asprintf("%.2f", ttff / 1000.0);
    emit meanTtffChanged(mean);
    // Rows are zero-based, hence index - 1.
    emit resultRow(index - 1, ttffText, rateText());
    writeLog(QStringLiteral("TTFF:") + ttffText + QStringLiteral("s, succeed rate:") + rateText() +
             QStringLiteral(", Mean TTFF:") + mean + QStringLiteral("s\r\n"));
    // Both points at the fix's height (an unset part counts 0).
    const double height = (e.gga.altitude == UnsetDouble ? 0.0 : e.gga.altitude) +
                          (e.gga.geoidSeparation == UnsetDouble ? 0.0 : e.gga.geoidSeparation);
    // The offset from the reference position goes only to the debug log.
    const Wgs84::Enu enu = Wgs84::EnuFrame(meanLat, meanLon, height).offset(Wgs84::toEcef(lat, lon, height));
    qDebug() << "TTFF fix offset e" << enu.east << "n" << enu.north << "u" << enu.up << "hor"
             << std::hypot(enu.east, enu.north);
    addSample(true, ttff / 1000.0);

    // The cycle ends once whole seconds since the clock start exceed the timeout, fixes or not.
    setPhase(Fixed);
    // With a timeout of 60.5 s, the cycle ends 61 s after resetMs; if that time has passed, step
    // fires at once.
    const qint64 end = resetMs + (qint64(std::floor(params.timeout)) + 1) * 1000;
    step(stepTimer, end - clock->monotonicMs(), &TTFFCampaign::cycleEnd);
}

QString TTFFCampaign::rateText() const
{
    // Share of started tests: 3 successes out of 4 give "75.00%".
    return QString::asprintf("%.2f%%", successCount * 100.0 / index);
}

void TTFFCampaign::addSample(bool fixed, double ttffS)
{
    TTFFStatistics::Sample s;
    s.test = index;
    s.resetUtc = resetWall.toUTC();
    s.fixed = fixed;
    s.ttffS = ttffS;
    // -1 marks alone mode. sentBytes is -1 until injection, so it is floored to 0 here.
    s.assistBytes = params.aloneMode ? -1 : std::max(sentBytes, 0);
    stats.add(s);
    samplesFile.write(TTFFStatistics::csvRow(s).toLatin1());
    // Flushed for each row, so a series cut short keeps its samples on disk.
    samplesFile.flush();
    emit sampleAdded(s);
}

void TTFFCampaign::cycleEnd()
{
    connectNmea(false);
    fixCount = 0;
    setPhase(BetweenTests);
    // A 2 s pause before the next test.
    step(stepTimer, 2000, &TTFFCampaign::nextTest);
}

void TTFFCampaign::gateExpired()
{
    qDebug() << "current test time out";
    connectNmea(false);
    // A failed averaging wait ends the whole series.
    if (phase_ == AveragingWait) {
        endSeries(AveragingFailed, QStringLiteral("Can't fixed in 120s, please check!\r\n") + DashLine);
        return;
    }
    const bool banner = ttffBanners != bannerBase;
    emit resultRow(index - 1, QStringLiteral("Timeout"), rateText());
    // The log tells a timeout after a restart apart from one where no banner arrived after the
    // reset.
    writeLog((banner ? QStringLiteral("Timeout") : QStringLiteral("Timeout (no banner since the reset)")) +
             QStringLiteral(", succeed rate:") + rateText() + QStringLiteral("\r\n"));
    // A timeout is recorded as a failed sample with 0 s.
    addSample(false, 0.0);
    setPhase(BetweenTests);
    step(stepTimer, 2000, &TTFFCampaign::nextTest);
}

void TTFFCampaign::averagingEnd()
{
    connectNmea(false);
    // If no fix came during collection, the first fix's position serves as the reference.
    if (meanSamples == 0) {
        meanLat = firstLat;
        meanLon = firstLon;
    } else {
        meanLat /= meanSamples;
        meanLon /= meanSamples;
    }
    // Longitude is written first, with 8 decimals.
    writeLog(QStringLiteral("get ref pos:%1deg, %2deg\r\n").arg(meanLon, 0, 'f', 8).arg(meanLat, 0, 'f', 8) +
             DashLine + QStringLiteral("testing...\r\n"));
    setPhase(BetweenTests);
    step(stepTimer, 1000, &TTFFCampaign::nextTest);
}

void TTFFCampaign::finish()
{
    // Reached from nextTest after the last test.
    endSeries(Finished, QStringLiteral("\n") + DashLine + QStringLiteral("Finished test!\r\n"));
}
