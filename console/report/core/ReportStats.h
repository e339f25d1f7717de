#ifndef REPORTSTATS_H
#define REPORTSTATS_H

#include "ReportLog.h"

#include <QtGlobal>

#include <array>
#include <vector>

// Statistics of the evaluation report over the records of one pass. Percentiles are the value of
// rank floor(n p / 100) (from 0) in ascending order, the rank the CEP analysis uses, so the 50th
// and 95th percentile of the horizontal errors are CEP50 and CEP95.
namespace Report
{

// Reorders v; NaN when v is empty.
double rankValue(std::vector<double> &v, double p);

// Median spacing of consecutive epochs, s (1 when there are fewer than two).
double epochInterval(const std::vector<Epoch> &epochs);

struct Availability {
    qint64 epochs = 0;
    std::array<qint64, FixClassCount> byFix{};
    double fixShare = 0;   // epochs with any fix / epochs
    double longestGap = 0; // s without a fix: between fixes less one interval, or at either end
    double duration = 0;   // s from the first epoch to the last
};
// Over the epochs of `rows` (all when null), taken in that order.
Availability availability(const std::vector<Epoch> &epochs, const std::vector<qint32> *rows = nullptr);

struct ErrorStats {
    qint64 count = 0;
    double p50 = 0, p68 = 0, p95 = 0, p99 = 0, cep50 = 0, cep95 = 0, drms2 = 0, max = 0;
    qint64 verticalCount = 0;
    double v50 = 0, v95 = 0, vmax = 0;
};
// Horizontal errors in m; vertical errors as their absolute values.
ErrorStats errorStats(std::vector<double> horizontal, std::vector<double> vertical);

// A reference position; h counts only when hasHeight.
struct Reference {
    double lat = 0, lon = 0, h = 0;
    bool hasHeight = false;
};

// East/north/up offsets of every epoch from ref, computed as the CEP analysis does (the fix at
// height 0 for east and north); NaN where the epoch has no position or no height.
struct Offsets {
    std::vector<float> east, north, up;
};
Offsets offsets(const std::vector<Epoch> &epochs, const Reference &ref);

// The per-coordinate median of the fixes' positions (height: of the fixes that have one).
bool medianPosition(const std::vector<Epoch> &epochs, Reference &ref);

// Epochs found in every log at the same time: by date and time when every epoch of every log is
// dated, else by time of day counted from each log's start. rows[i][k] is log i's epoch of the
// k-th common time, in time order.
struct Alignment {
    bool dated = true;
    std::vector<std::vector<qint32>> rows;
    qint64 count() const { return rows.empty() ? 0 : qint64(rows[0].size()); }
};
Alignment align(const std::vector<const LogData *> &logs);

// Mean C/N0 of `other` less `first` per satellite signal seen by both in the same aligned epoch.
struct Cn0Difference {
    quint32 key = 0; // satKey
    double mean = 0;
    qint64 count = 0;
};
std::vector<Cn0Difference> cn0Difference(const LogData &first, const std::vector<qint32> &firstRows,
                                         const LogData &other, const std::vector<qint32> &otherRows);

// Primary-signal C/N0 of the listed epochs (needs the satellites kept).
Histogram cn0Of(const LogData &log, const std::vector<qint32> &rows);

// A plotted series, at most maxPoints points: per bucket of consecutive points its smallest and
// largest value, in their order. NaN values are left out.
struct Series {
    std::vector<double> x, y;
};
Series decimate(const std::vector<double> &x, const std::vector<double> &y, int maxPoints = 2000);

} // namespace Report

#endif // REPORTSTATS_H
