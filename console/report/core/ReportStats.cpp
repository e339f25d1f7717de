/*
 * Derives the report's statistics from scanned epochs: the typical epoch interval, fix
 * availability and gaps, horizontal and vertical error ranks, ENU offsets from a reference or from
 * the median position, the alignment of several logs on shared time tags, C/N0 differences and
 * histograms over the aligned rows, and min/max decimation of plotted series. Every percentile
 * uses one rule: the value at index floor(n * p / 100) of the ascending order, as
 * Histogram::percentile does. The C/N0 functions need logs scanned with their satellites kept, and
 * row indices such as align returns.
 */
#include "ReportStats.h"

#include "Wgs84.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Report
{

// Reorders v in place with nth_element, in linear time. With 10 values and p 50 the rank is 5, the
// sixth smallest, with no averaging of two middle values.
double rankValue(std::vector<double> &v, double p)
{
    if (v.empty())
        return std::nan("");
    const size_t rank = std::min(v.size() - 1, size_t(double(v.size()) * p / 100.0));
    std::nth_element(v.begin(), v.begin() + qint64(rank), v.end());
    return v[rank];
}

// Median of the positive steps only: repeated and backward times are ignored, and 1 s is returned
// for fewer than two distinct times. Steps 1, 1, 1, 5 give rank 2, which is 1 s.
double epochInterval(const std::vector<Epoch> &epochs)
{
    std::vector<double> steps;
    steps.reserve(epochs.size());
    for (size_t k = 1; k < epochs.size(); ++k) {
        const qint64 d = epochs[k].timeMs - epochs[k - 1].timeMs;
        if (d > 0)
            steps.push_back(double(d) / 1000.0);
    }
    return steps.empty() ? 1.0 : rankValue(steps, 50);
}

// rows null means every epoch; otherwise only the listed epochs count. The interval is always
// taken from the whole log.
Availability availability(const std::vector<Epoch> &epochs, const std::vector<qint32> *rows)
{
    Availability a;
    const size_t n = rows ? rows->size() : epochs.size();
    if (n == 0)
        return a;
    auto at = [&](size_t k) -> const Epoch & { return epochs[rows ? size_t((*rows)[k]) : k]; };
    const double interval = epochInterval(epochs);
    const double first = double(at(0).timeMs) / 1000.0;
    const double last = double(at(n - 1).timeMs) / 1000.0;
    a.epochs = qint64(n);
    a.duration = last - first;
    double lastFix = std::nan("");
    for (size_t k = 0; k < n; ++k) {
        const Epoch &e = at(k);
        ++a.byFix[e.fix];
        if (e.fix == NoFix)
            continue;
        const double t = double(e.timeMs) / 1000.0;
        // A gap is the time without a fix beyond one interval: the first one runs from the start
        // to the first fix, and consecutive fixes give 0. With a 1 s interval, fixes at 10 and 14
        // give 3.
        const double gap = std::isnan(lastFix) ? t - first : t - lastFix - interval;
        a.longestGap = std::max(a.longestGap, gap);
        lastFix = t;
    }
    // Adds the trailing gap after the last fix; with no fix at all it is the whole duration plus
    // one interval. The division below is safe from zero because n > 0.
    a.longestGap = std::max(a.longestGap, std::isnan(lastFix) ? a.duration + interval : last - lastFix);
    a.fixShare = double(a.epochs - a.byFix[NoFix]) / double(a.epochs);
    return a;
}

// Takes both vectors by value because rankValue reorders them. With errors 3 and 4, the RMS is
// sqrt(12.5) = 3.536, so drms2 is 7.07.
ErrorStats errorStats(std::vector<double> horizontal, std::vector<double> vertical)
{
    ErrorStats s;
    s.count = qint64(horizontal.size());
    if (s.count > 0) {
        double squares = 0;
        for (double e : horizontal)
            squares += e * e;
        s.drms2 = 2.0 * std::sqrt(squares / double(s.count));
        s.max = *std::max_element(horizontal.begin(), horizontal.end());
        s.p50 = s.cep50 = rankValue(horizontal, 50);
        s.p68 = rankValue(horizontal, 68);
        s.p95 = s.cep95 = rankValue(horizontal, 95);
        s.p99 = rankValue(horizontal, 99);
    }
    for (double &v : vertical)
        v = std::fabs(v);
    s.verticalCount = qint64(vertical.size());
    if (s.verticalCount > 0) {
        s.vmax = *std::max_element(vertical.begin(), vertical.end());
        s.v50 = rankValue(vertical, 50);
        s.v95 = rankValue(vertical, 95);
    }
    return s;
}

Offsets offsets(const std::vector<Epoch> &epochs, const Reference &ref)
{
    Offsets o;
    // Epochs without a usable fix keep NoValue, so every series stays index-aligned with epochs.
    o.east.resize(epochs.size(), NoValue);
    o.north.resize(epochs.size(), NoValue);
    o.up.resize(epochs.size(), NoValue);
    const Wgs84::EnuFrame frame(ref.lat, ref.lon, ref.h);
    for (size_t k = 0; k < epochs.size(); ++k) {
        const Epoch &e = epochs[k];
        if (e.fix == NoFix || std::isnan(e.lat))
            continue;
        // East and north come from the position at height 0. Up is the plain height difference,
        // and only when both heights are known.
        const Wgs84::Enu d = frame.offset(Wgs84::toEcef(e.lat, e.lon, 0.0));
        o.east[k] = float(d.east);
        o.north[k] = float(d.north);
        if (ref.hasHeight && !std::isnan(e.height))
            o.up[k] = float(e.height - ref.h);
    }
    return o;
}

// Each coordinate's median is taken on its own. Returns false when no epoch has a fix with a
// position.
bool medianPosition(const std::vector<Epoch> &epochs, Reference &ref)
{
    std::vector<double> lat, lon, h;
    for (const Epoch &e : epochs) {
        if (e.fix == NoFix || std::isnan(e.lat))
            continue;
        lat.push_back(e.lat);
        lon.push_back(e.lon);
        if (!std::isnan(e.height))
            h.push_back(e.height);
    }
    if (lat.empty())
        return false;
    ref.lat = rankValue(lat, 50);
    ref.lon = rankValue(lon, 50);
    ref.hasHeight = !h.empty();
    ref.h = ref.hasHeight ? rankValue(h, 50) : 0.0;
    return true;
}

Alignment align(const std::vector<const LogData *> &logs)
{
    Alignment a;
    // dated can only end true when every epoch of every log is dated; otherwise all logs align on
    // dayTimeMs.
    for (const LogData *log : logs)
        for (const Epoch &e : log->epochs)
            a.dated = a.dated && e.dated;
    // Each log's (time, epoch) in time order, the first epoch of a repeated time only.
    std::vector<std::vector<std::pair<qint64, qint32>>> keyed(logs.size());
    for (size_t i = 0; i < logs.size(); ++i) {
        auto &k = keyed[i];
        const auto &epochs = logs[i]->epochs;
        k.reserve(epochs.size());
        for (size_t j = 0; j < epochs.size(); ++j)
            k.emplace_back(a.dated ? epochs[j].timeMs : epochs[j].dayTimeMs, qint32(j));
        // The stable sort keeps file order among equal times, so unique keeps the first epoch of a
        // repeated time.
        std::stable_sort(k.begin(), k.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
        k.erase(
            std::unique(k.begin(), k.end(), [](const auto &x, const auto &y) { return x.first == y.first; }),
            k.end());
    }
    a.rows.assign(logs.size(), {});
    if (logs.empty())
        return a;
    std::vector<size_t> at(logs.size(), 0);
    // Merge walk: each cursor only moves forward over sorted times, and a time of the first log is
    // kept only when every other log has exactly that time. Times {1, 2, 3} and {2, 3, 4} give
    // rows at 2 and 3.
    for (const auto &first : keyed[0]) {
        bool all = true;
        for (size_t i = 1; i < logs.size() && all; ++i) {
            auto &k = keyed[i];
            while (at[i] < k.size() && k[at[i]].first < first.first)
                ++at[i];
            all = at[i] < k.size() && k[at[i]].first == first.first;
        }
        if (!all)
            continue;
        a.rows[0].push_back(first.second);
        for (size_t i = 1; i < logs.size(); ++i)
            a.rows[i].push_back(keyed[i][at[i]].second);
    }
    return a;
}

std::vector<Cn0Difference> cn0Difference(const LogData &first, const std::vector<qint32> &firstRows,
                                         const LogData &other, const std::vector<qint32> &otherRows)
{
    // Sums are per satellite-and-signal key: the other log minus the first over the aligned rows,
    // so a positive mean means the other log is stronger. Satellites absent from either epoch are
    // skipped.
    std::map<quint32, std::pair<double, qint64>> sums;
    std::unordered_map<quint32, int> seen;
    for (size_t k = 0; k < firstRows.size() && k < otherRows.size(); ++k) {
        seen.clear();
        const size_t f = size_t(firstRows[k]);
        for (quint32 s = first.satStart[f]; s < first.satStart[f + 1]; ++s)
            seen.emplace(first.sats[s].key, first.sats[s].cn0);
        const size_t o = size_t(otherRows[k]);
        for (quint32 s = other.satStart[o]; s < other.satStart[o + 1]; ++s) {
            const auto it = seen.find(other.sats[s].key);
            if (it == seen.end())
                continue;
            auto &sum = sums[it->first];
            sum.first += double(other.sats[s].cn0) - double(it->second);
            ++sum.second;
        }
    }
    std::vector<Cn0Difference> out;
    // std::map yields the differences in ascending key order.
    for (const auto &s : sums)
        out.push_back({s.first, s.second.first / double(s.second.second), s.second.second});
    return out;
}

Histogram cn0Of(const LogData &log, const std::vector<qint32> &rows)
{
    Histogram h;
    for (qint32 row : rows)
        for (quint32 s = log.satStart[size_t(row)]; s < log.satStart[size_t(row) + 1]; ++s)
            if ((log.sats[s].key & 1) == Primary)
                h.add(log.sats[s].cn0);
    return h;
}

Series decimate(const std::vector<double> &x, const std::vector<double> &y, int maxPoints)
{
    std::vector<size_t> valid;
    for (size_t k = 0; k < y.size() && k < x.size(); ++k)
        if (!std::isnan(y[k]))
            valid.push_back(k);
    Series s;
    // NaN points are dropped first, and up to maxPoints valid points are returned unchanged.
    if (valid.size() <= size_t(maxPoints)) {
        for (size_t k : valid) {
            s.x.push_back(x[k]);
            s.y.push_back(y[k]);
        }
        return s;
    }
    // Otherwise maxPoints / 2 buckets each keep their minimum and maximum, so spikes stay visible
    // within maxPoints points: 10000 valid points with a limit of 2000 give 1000 buckets of 10.
    const size_t buckets = size_t(maxPoints / 2);
    for (size_t b = 0; b < buckets; ++b) {
        const size_t from = valid.size() * b / buckets;
        const size_t to = valid.size() * (b + 1) / buckets;
        size_t lo = valid[from], hi = valid[from];
        for (size_t j = from; j < to; ++j) {
            if (y[valid[j]] < y[lo])
                lo = valid[j];
            if (y[valid[j]] > y[hi])
                hi = valid[j];
        }
        // The earlier index goes first, keeping x in order, and a flat bucket emits a single
        // point.
        for (size_t k : {std::min(lo, hi), std::max(lo, hi)}) {
            s.x.push_back(x[k]);
            s.y.push_back(y[k]);
            if (lo == hi)
                break;
        }
    }
    return s;
}

} // namespace Report
