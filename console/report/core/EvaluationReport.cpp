/*
 * Evaluates receiver logs and TTFF sample files and turns the result into one JSON object. run()
 * clears earlier results, parses an optional reference position, reads every TTFF file, then scans
 * each log in chunks through LogScanner and, when a reference exists, CepScanner. When more than
 * one log is given, compare() aligns them and works out statistics over the shared epochs only.
 * json() reads m_logs, m_ttff, m_reference and m_comparison, and writes NaN figures as null.
 * Results stay in the members until the next run().
 */
#include "EvaluationReport.h"

#include "CepCore.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTextStream>

#include <cmath>
#include <memory>

using namespace Report;

namespace
{

// 4 << 20 is 4194304 bytes per read. scan() allocates one such buffer per log and gives both
// scanners the same bytes.
constexpr qint64 ReadSize = 4 << 20;
// json() pairs the key FixKeys[f] with byFix[f], so this order must follow the fix class index
// used by Availability::byFix.
const char *const FixKeys[FixClassCount] = {"none", "single", "dgnss", "float", "fixed"};

// JSON has no NaN, so a NaN value becomes null. Any other value is rounded; for example,
// number(1.23456, 3) gives 1.235.
QJsonValue number(double v, int decimals)
{
    return std::isnan(v) ? QJsonValue() : QJsonValue(EvaluationReport::rounded(v, decimals));
}

// Both vectors go through decimate() first. Each kept time and value is then rounded to 3 decimals
// into parallel "t" and "v" arrays.
QJsonObject seriesJson(const std::vector<double> &t, const std::vector<double> &v)
{
    const Series s = decimate(t, v);
    QJsonArray x, y;
    for (size_t k = 0; k < s.x.size(); ++k) {
        x.append(EvaluationReport::rounded(s.x[k], 3));
        y.append(EvaluationReport::rounded(s.y[k], 3));
    }
    return QJsonObject{{"t", x}, {"v", y}};
}

// The vertical keys are left out entirely, not set to null, when no fix had a vertical error.
QJsonObject errorJson(const ErrorStats &e)
{
    QJsonObject o{{"fixes", e.count},
                  {"p50_m", number(e.p50, 3)},
                  {"p68_m", number(e.p68, 3)},
                  {"p95_m", number(e.p95, 3)},
                  {"p99_m", number(e.p99, 3)},
                  {"cep50_m", number(e.cep50, 3)},
                  {"cep95_m", number(e.cep95, 3)},
                  {"drms2_m", number(e.drms2, 3)},
                  {"max_m", number(e.max, 3)},
                  {"vertical_fixes", e.verticalCount}};
    if (e.verticalCount > 0) {
        o.insert("v50_m", number(e.v50, 3));
        o.insert("v95_m", number(e.v95, 3));
        o.insert("vmax_m", number(e.vmax, 3));
    }
    return o;
}

// The total is cast to qint64 for QJsonValue. The mean and percentiles have one decimal and become
// null when NaN.
QJsonObject histogramJson(const Histogram &h)
{
    return QJsonObject{{"count", qint64(h.total)},
                       {"mean", number(h.mean(), 1)},
                       {"median", number(h.percentile(50), 1)},
                       {"p10", number(h.percentile(10), 1)},
                       {"p90", number(h.percentile(90), 1)}};
}

} // namespace

// The value is scaled by 10^decimals and rounded to the nearest integer, halves going away from
// zero. For example, rounded(12.3456, 1) gives round(123.456) / 10 = 12.3.
double EvaluationReport::rounded(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::round(v * scale) / scale;
}

// Accepts "lat,lon" or "lat,lon,h". Each field goes through cepReference with 90, 180 or 1e7 as
// its limit argument. Any failure returns false and leaves m_reference and m_hasReference
// untouched.
bool EvaluationReport::parseReference(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    Reference r;
    if (parts.size() < 2 || parts.size() > 3 || !cepReference(parts[0], 90, &r.lat) ||
        !cepReference(parts[1], 180, &r.lon) || (parts.size() == 3 && !cepReference(parts[2], 1e7, &r.h)))
        return false;
    // hasHeight tells later code whether h came from the text. json() writes h as null without it.
    r.hasHeight = parts.size() == 3;
    m_reference = r;
    m_hasReference = true;
    return true;
}

// Every result member is reset first, so outputs describe only this request. After a Failed or
// Cancelled outcome, logs scanned before that point stay in m_logs.
EvaluationReport::Outcome EvaluationReport::run(const Request &request, const std::atomic<bool> *stop,
                                                const std::function<void(int, int)> &progress)
{
    m_error.clear();
    m_logs.clear();
    m_ttff.clear();
    m_comparison.reset();
    m_hasReference = false;
    if (request.logs.isEmpty() && request.ttffFiles.isEmpty()) {
        m_error = tr("no log and no TTFF data");
        return Failed;
    }
    // A blank or whitespace-only reference means none. It must be parsed before any scan, because
    // scan() builds its CepScanner from m_reference.
    if (!request.reference.trimmed().isEmpty() && !parseReference(request.reference)) {
        m_error = tr("The ref is invalid! please input valid ref coordinates");
        return Failed;
    }
    // TTFF files are read before the logs because scan() checks m_ttff.empty() to decide whether a
    // log without any fix is fatal.
    for (const QString &path : request.ttffFiles)
        if (!readTtff(path))
            return Failed;
    // Satellite data is kept only when there are logs to compare, which is also the only case in
    // which compare() runs.
    const bool several = request.logs.size() > 1;
    for (int i = 0; i < request.logs.size(); ++i) {
        // The first Failed or Cancelled outcome ends the run, and compare() is skipped.
        const Outcome o = scan(i, request.logs[i], several, stop, progress);
        if (o != Done)
            return o;
    }
    if (several)
        compare();
    return Done;
}

EvaluationReport::Outcome EvaluationReport::scan(int index, const LogInput &input, bool keepSatellites,
                                                 const std::atomic<bool> *stop,
                                                 const std::function<void(int, int)> &progress)
{
    QFile file(input.path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = tr("cannot read %1: %2").arg(input.path, file.errorString());
        return Failed;
    }
    const qint64 size = file.size();
    LogScanner scanner(keepSatellites);
    std::unique_ptr<CepScanner> cep;
    if (m_hasReference)
        cep.reset(new CepScanner(m_reference.lat, m_reference.lon, m_reference.h));
    std::unique_ptr<char[]> chunk(new char[ReadSize]);
    qint64 done = 0;
    int shown = -1;
    // stop is checked before each read, so a cancel takes effect within one chunk.
    for (;;) {
        if (stop && stop->load())
            return Cancelled;
        const qint64 got = file.read(chunk.get(), ReadSize);
        if (got < 0) {
            m_error = tr("cannot read %1: %2").arg(input.path, file.errorString());
            return Failed;
        }
        if (got == 0)
            break;
        scanner.feed(chunk.get(), got);
        if (cep)
            cep->feed(chunk.get(), got);
        done += got;
        // For example, a 10 MiB file after 4 MiB gives 40. The value is capped at 100 in case the
        // file grows, and an empty file reports 100. shown starts at -1, so the first chunk always
        // reports and later calls happen only when the percent changes.
        const int percent = size > 0 ? int(qMin<qint64>(100, done * 100 / size)) : 100;
        if (progress && percent != shown)
            progress(index, shown = percent);
    }
    // finish() is called once after end of file, before the collected data is taken.
    scanner.finish();
    if (cep)
        cep->finish();

    LogResult r;
    r.path = input.path;
    // Without a label, the file name without its directory is used.
    r.label = input.label.isEmpty() ? QFileInfo(input.path).fileName() : input.label;
    r.data = std::move(scanner.data());
    const std::vector<Epoch> &epochs = r.data.epochs;
    r.availability = availability(epochs);
    r.interval = epochInterval(epochs);
    // When every epoch is NoFix, the log is rejected only if no TTFF data was loaded. With TTFF
    // data, the log is still kept for its availability figures.
    if (r.availability.epochs == r.availability.byFix[NoFix] && m_ttff.empty()) {
        m_error = tr("%1: no fix in the log and no TTFF data").arg(input.path);
        return Failed;
    }
    std::vector<double> speeds;
    for (const Epoch &e : epochs)
        if (e.fix != NoFix && !std::isnan(e.speed))
            speeds.push_back(e.speed);
    // The log counts as moving when rankValue at 90 over the speeds of fixed epochs is at least
    // 1.0. With no speeds at all, it is not moving.
    r.moving = !speeds.empty() && rankValue(speeds, 90) >= 1.0;

    std::vector<double> horizontal, vertical;
    // An explicit reference always wins. Without one, the median position serves only for a log
    // that is not moving and only when medianPosition succeeds, so a moving log without a
    // reference gets no error figures.
    if (cep) {
        r.hasErrors = true;
        r.reference = m_reference;
        horizontal = cep->errors();
        r.scatterEast = cep->east();
        r.scatterNorth = cep->north();
    } else if (!r.moving && medianPosition(epochs, r.reference)) {
        r.hasErrors = true;
        r.medianReference = true;
    }
    if (r.hasErrors) {
        // Offsets are indexed like the epochs. With CepScanner, the horizontal errors and scatter
        // points come from the scanner, and only the vertical errors come from the offsets.
        r.offsets = offsets(epochs, r.reference);
        for (size_t k = 0; k < epochs.size(); ++k) {
            if (!cep && !std::isnan(r.offsets.east[k])) {
                horizontal.push_back(std::hypot(double(r.offsets.east[k]), double(r.offsets.north[k])));
                r.scatterEast.push_back(r.offsets.east[k]);
                r.scatterNorth.push_back(r.offsets.north[k]);
            }
            if (!std::isnan(r.offsets.up[k]))
                vertical.push_back(r.offsets.up[k]);
        }
        r.errors = errorStats(std::move(horizontal), std::move(vertical));
        // errorStats fills cep50 and cep95 too. Here they are overwritten with the CepScanner's
        // figures.
        if (cep) // the CEP analysis's own figures
            cep->cep(r.errors.cep50, r.errors.cep95);
    }
    m_logs.push_back(std::move(r));
    return Done;
}

// The first non-empty line must equal csvHeader() exactly, or the file is rejected. Each read
// takes at most 4096 bytes, and at most 1,000,000 lines are read.
bool EvaluationReport::readTtff(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_error = tr("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    TtffResult t;
    t.label = QFileInfo(path).completeBaseName();
    const QString header = TTFFStatistics::csvHeader().trimmed();
    bool headerSeen = false;
    int line = 0;
    while (!file.atEnd() && line < 1000000) {
        const QString text = QString::fromUtf8(file.readLine(4096)).trimmed();
        ++line;
        if (text.isEmpty())
            continue;
        if (!headerSeen) {
            headerSeen = text == header;
            if (!headerSeen)
                break;
            continue;
        }
        const QStringList f = text.split(QLatin1Char(','));
        TTFFStatistics::Sample s;
        bool okTest = false, okTtff = true;
        // A sample has five fields: test number, reset time, "fix" or "timeout", TTFF seconds and
        // assist bytes. Any other field count leaves okTest false, so the line is rejected. The
        // reset time is not checked, and empty assist bytes become -1.
        if (f.size() == 5) {
            s.test = f[0].toInt(&okTest);
            s.resetUtc = QDateTime::fromString(f[1], Qt::ISODateWithMs);
            s.fixed = f[2] == QLatin1String("fix");
            if (s.fixed)
                s.ttffS = f[3].toDouble(&okTtff);
            s.assistBytes = f[4].isEmpty() ? -1 : f[4].toInt();
        }
        // A test number must be an integer of at least 1. A "fix" needs numeric seconds, and any
        // status other than "fix" must be "timeout".
        if (!okTest || s.test < 1 || !okTtff || (!s.fixed && f[2] != QLatin1String("timeout"))) {
            m_error = tr("%1: line %2 is not a TTFF sample").arg(path, QString::number(line));
            return false;
        }
        t.stats.add(s);
    }
    // This also catches a file that holds only blank lines.
    if (!headerSeen) {
        m_error = tr("%1: not a TTFF samples file").arg(path);
        return false;
    }
    // The CDF has one point per distinct fix time, giving the share of started tests fixed by
    // then. For example, 4 tests with fixes at 10, 12 and 12 give (10, 0.25) and (12, 0.75).
    // Timeouts keep the curve below 1, and qMax avoids a division by zero.
    std::vector<double> fixes;
    for (const TTFFStatistics::Sample &s : t.stats.samples())
        if (s.fixed)
            fixes.push_back(s.ttffS);
    std::sort(fixes.begin(), fixes.end());
    for (size_t i = 0; i < fixes.size(); ++i)
        if (i + 1 == fixes.size() || fixes[i + 1] != fixes[i])
            t.cdf.emplace_back(fixes[i], double(i + 1) / qMax(1, t.stats.testsStarted()));
    m_ttff.push_back(std::move(t));
    return true;
}

// The logs are aligned on common epochs. Each log's availability, C/N0, top-4 mean and errors are
// then recomputed over its aligned rows only.
void EvaluationReport::compare()
{
    Comparison c;
    std::vector<const LogData *> data;
    for (const LogResult &r : m_logs)
        data.push_back(&r.data);
    c.alignment = align(data);
    for (size_t i = 0; i < m_logs.size(); ++i) {
        const LogResult &log = m_logs[i];
        const std::vector<qint32> &rows = c.alignment.rows[i];
        CommonRow row;
        row.availability = availability(log.data.epochs, &rows);
        row.cn0 = cn0Of(log.data, rows);
        double top4 = 0;
        qint64 top4Count = 0;
        std::vector<double> horizontal, vertical;
        // rows[i] holds indexes into log i's epochs. The offsets share that indexing, so the same
        // k addresses both.
        for (qint32 k : rows) {
            const Epoch &e = log.data.epochs[size_t(k)];
            if (!std::isnan(e.top4)) {
                top4 += double(e.top4);
                ++top4Count;
            }
            if (log.hasErrors && !std::isnan(log.offsets.east[size_t(k)]))
                horizontal.push_back(
                    std::hypot(double(log.offsets.east[size_t(k)]), double(log.offsets.north[size_t(k)])));
            if (log.hasErrors && !std::isnan(log.offsets.up[size_t(k)]))
                vertical.push_back(log.offsets.up[size_t(k)]);
        }
        // NaN when no aligned epoch has a top-4 value; json() then writes null.
        row.top4Mean = top4Count ? top4 / double(top4Count) : std::nan("");
        row.errors = errorStats(std::move(horizontal), std::move(vertical));
        c.rows.push_back(row);
        // differences[i - 1] compares log i with log 0, which is why json() labels entry i with
        // m_logs[i + 1].
        if (i > 0)
            c.differences.push_back(cn0Difference(m_logs[0].data, c.alignment.rows[0], log.data, rows));
    }
    // front() and back() need a non-empty row list. The span is taken from the first log's first
    // and last aligned epoch, in seconds.
    if (c.alignment.count() > 0) {
        const std::vector<Epoch> &first = m_logs[0].data.epochs;
        c.spanStart = double(first[size_t(c.alignment.rows[0].front())].timeMs) / 1000.0;
        c.spanEnd = double(first[size_t(c.alignment.rows[0].back())].timeMs) / 1000.0;
    }
    m_comparison = std::move(c);
}

std::vector<double> EvaluationReport::times(const LogResult &log)
{
    std::vector<double> t;
    t.reserve(log.data.epochs.size());
    for (const Epoch &e : log.data.epochs)
        t.push_back(double(e.timeMs) / 1000.0);
    return t;
}

// The stride is ceil(fixes / 2000) above 2000 fixes, which keeps at most 2000 points. For example,
// 5000 fixes give a stride of 3 and 1667 points.
size_t EvaluationReport::scatterStride(size_t fixes)
{
    return fixes > 2000 ? (fixes + 1999) / 2000 : 1;
}

// The mean covers every epoch of the log, not only aligned ones. It is NaN when no epoch has a
// top-4 value.
double EvaluationReport::top4Mean(const LogResult &log)
{
    double sum = 0;
    qint64 n = 0;
    for (const Epoch &e : log.data.epochs) {
        if (!std::isnan(e.top4)) {
            sum += double(e.top4);
            ++n;
        }
    }
    return n ? sum / double(n) : std::nan("");
}

// key >> 1 selects the system, and the low bit tells the primary signal from the others.
QString EvaluationReport::signalName(int key)
{
    return QString::fromLatin1(systemName(key >> 1)) + QLatin1Char(' ') +
           ((key & 1) == Primary ? tr("primary signal") : tr("other signals"));
}

// The system is in bits 9 and up, the satellite number in bits 1 to 8, and the signal class in bit
// 0. For example, (2 << 9) | (17 << 1) | 1 decodes to system 2, satellite 17, low bit 1.
QString EvaluationReport::satelliteName(quint32 key)
{
    return QStringLiteral("%1 %2, %3")
        .arg(QString::fromLatin1(systemName(int(key >> 9))))
        .arg((key >> 1) & 0xff)
        .arg((key & 1) == Primary ? tr("primary signal") : tr("other signals"));
}

QJsonObject EvaluationReport::json() const
{
    QJsonObject root;
    // Written only when a reference was given, with h null when no height was parsed.
    if (m_hasReference)
        root.insert("reference",
                    QJsonObject{{"lat", m_reference.lat},
                                {"lon", m_reference.lon},
                                {"h", m_reference.hasHeight ? QJsonValue(m_reference.h) : QJsonValue()}});
    QJsonArray logs;
    for (const LogResult &r : m_logs) {
        const Availability &a = r.availability;
        QJsonObject fix;
        for (int f = 0; f < FixClassCount; ++f)
            fix.insert(FixKeys[f], a.byFix[size_t(f)]);
        QJsonObject o{{"label", r.label},
                      {"file", r.path},
                      {"epochs", a.epochs},
                      {"duration_s", number(a.duration, 1)},
                      {"interval_s", number(r.interval, 3)},
                      {"fix", fix},
                      {"fix_pct", number(a.fixShare * 100.0, 2)},
                      {"longest_gap_s", number(a.longestGap, 1)},
                      {"top4_cn0_mean", number(top4Mean(r), 1)},
                      {"moving", r.moving}};
        const std::vector<double> t = times(r);
        QJsonObject satellites, series;
        // A system with zero in-view and zero used counts over all epochs is left out. Means
        // divide by the epoch count, and qMax guards an empty log.
        for (int s = 0; s < SystemCount; ++s) {
            double inView = 0, used = 0;
            std::vector<double> usedSeries, inViewSeries;
            usedSeries.reserve(t.size());
            inViewSeries.reserve(t.size());
            for (const Epoch &e : r.data.epochs) {
                inView += e.inView[size_t(s)];
                used += e.used[size_t(s)];
                usedSeries.push_back(e.used[size_t(s)]);
                inViewSeries.push_back(e.inView[size_t(s)]);
            }
            if (inView == 0 && used == 0)
                continue;
            const double n = qMax<double>(1, double(r.data.epochs.size()));
            satellites.insert(systemName(s), QJsonObject{{"in_view_mean", number(inView / n, 1)},
                                                         {"used_mean", number(used / n, 1)}});
            series.insert(QStringLiteral("used_%1").arg(systemName(s)), seriesJson(t, usedSeries));
            series.insert(QStringLiteral("in_view_%1").arg(systemName(s)), seriesJson(t, inViewSeries));
        }
        o.insert("satellites", satellites);
        QJsonArray cn0;
        // Only non-empty bins are written, each as a [bin index, count] pair.
        for (const auto &h : r.data.cn0) {
            QJsonObject c = histogramJson(h.second);
            c.insert("signal", QStringLiteral("%1/%2").arg(systemName(h.first >> 1),
                                                           (h.first & 1) == Primary ? "primary" : "other"));
            QJsonArray bins;
            for (size_t v = 0; v < h.second.counts.size(); ++v)
                if (h.second.counts[v])
                    bins.append(QJsonArray{qint64(v), qint64(h.second.counts[v])});
            c.insert("histogram", bins);
            cn0.append(c);
        }
        o.insert("cn0", cn0);
        // Builds one value per epoch by index, so every series lines up with t.
        auto column = [&](auto get) {
            std::vector<double> v;
            v.reserve(r.data.epochs.size());
            for (size_t k = 0; k < r.data.epochs.size(); ++k)
                v.push_back(get(k));
            return v;
        };
        const auto &ep = r.data.epochs;
        series.insert("top4_cn0", seriesJson(t, column([&](size_t k) { return double(ep[k].top4); })));
        series.insert("hdop", seriesJson(t, column([&](size_t k) { return double(ep[k].hdop); })));
        series.insert("pdop", seriesJson(t, column([&](size_t k) { return double(ep[k].pdop); })));
        // A speed series is written only for moving logs.
        if (r.moving)
            series.insert("speed", seriesJson(t, column([&](size_t k) { return double(ep[k].speed); })));
        if (r.hasErrors) {
            QJsonObject ref{
                {"lat", r.reference.lat}, {"lon", r.reference.lon}, {"median", r.medianReference}};
            if (r.reference.hasHeight)
                ref.insert("h", r.reference.h);
            o.insert("error_reference", ref);
            o.insert("errors", errorJson(r.errors));
            const Offsets &off = r.offsets;
            // The horizontal error series always comes from the offsets, even when CepScanner
            // supplied the summary figures and scatter points.
            series.insert("horizontal_error", seriesJson(t, column([&](size_t k) {
                                                             return std::hypot(double(off.east[k]),
                                                                               double(off.north[k]));
                                                         })));
            series.insert("vertical_error",
                          seriesJson(t, column([&](size_t k) { return double(off.up[k]); })));
            // Every k-th fix, as the scatter plot draws them.
            QJsonArray east, north;
            const size_t n = r.scatterEast.size();
            // The stride is recomputed from n on each step but never changes. For n = 5000 it is
            // 3.
            for (size_t k = 0; k < n; k += scatterStride(n)) {
                east.append(rounded(r.scatterEast[k], 3));
                north.append(rounded(r.scatterNorth[k], 3));
            }
            series.insert("scatter", QJsonObject{{"east", east}, {"north", north}});
        }
        o.insert("series", series);
        logs.append(o);
    }
    root.insert("logs", logs);

    QJsonArray ttff;
    for (const TtffResult &s : m_ttff) {
        QJsonArray cdf;
        for (const auto &p : s.cdf)
            cdf.append(QJsonArray{p.first, rounded(p.second, 6)});
        // With no successful fix, the time figures become null instead of being asked of empty
        // statistics.
        const bool any = s.stats.successCount() > 0;
        ttff.append(QJsonObject{{"label", s.label},
                                {"tests", s.stats.testsStarted()},
                                {"fixes", s.stats.successCount()},
                                {"success_pct", number(s.stats.successRate(), 1)},
                                {"mean_s", any ? number(s.stats.mean(), 3) : QJsonValue()},
                                {"median_s", any ? number(s.stats.median(), 3) : QJsonValue()},
                                {"p95_s", any ? number(s.stats.p95(), 3) : QJsonValue()},
                                {"max_s", any ? number(s.stats.max(), 3) : QJsonValue()},
                                {"cdf", cdf}});
    }
    root.insert("ttff", ttff);

    // Present only after compare() ran, which happens only with more than one log.
    if (m_comparison) {
        const Comparison &c = *m_comparison;
        QJsonArray receivers;
        for (size_t i = 0; i < c.rows.size(); ++i) {
            const CommonRow &row = c.rows[i];
            QJsonObject o{{"label", m_logs[i].label},
                          {"fix_pct", number(row.availability.fixShare * 100.0, 2)},
                          {"cn0", histogramJson(row.cn0)},
                          {"top4_cn0_mean", number(row.top4Mean, 1)}};
            if (m_logs[i].hasErrors)
                o.insert("errors", errorJson(row.errors));
            receivers.append(o);
        }
        QJsonArray differences;
        for (size_t i = 0; i < c.differences.size(); ++i)
            for (const Cn0Difference &d : c.differences[i])
                differences.append(QJsonObject{{"receiver", m_logs[i + 1].label},
                                               {"satellite", satelliteName(d.key)},
                                               {"key", qint64(d.key)},
                                               {"mean_db", number(d.mean, 2)},
                                               {"epochs", d.count}});
        // aligned_by reports whether the alignment matched on full dates or only on time of day.
        root.insert("comparison", QJsonObject{{"aligned_epochs", c.alignment.count()},
                                              {"aligned_by", c.alignment.dated ? "date" : "time_of_day"},
                                              {"receivers", receivers},
                                              {"cn0_difference", differences}});
    }
    return root;
}
