/*
 * Keeps every finished test as a row and, separately, the successful TTFFs in ascending order, so
 * the median, the nearest-rank 95th percentile, the maximum and the CDF are read straight from
 * sorted positions. The success rate and the CDF fractions divide by the tests started. add raises
 * that count to the highest test number seen, and setTestsStarted can also set it directly, so
 * tests that timed out lower both figures.
 */
#include "TTFFStatistics.h"

#include <algorithm>
#include <cmath>

namespace
{

// TTFFs are whole milliseconds.
QString number(double v)
{
    // Three decimals keep millisecond resolution in seconds, so 12.345 s prints as 12.345.
    return QString::number(v, 'f', 3);
}

} // namespace

void TTFFStatistics::clear()
{
    rows.clear();
    ttffs.clear();
    started = 0;
}

void TTFFStatistics::add(const Sample &sample)
{
    rows.append(sample);
    // upper_bound puts the value after any equal ones, which keeps ttffs sorted without a re-sort;
    // timeouts stay out of it and count only against the rate.
    if (sample.fixed)
        ttffs.insert(std::upper_bound(ttffs.begin(), ttffs.end(), sample.ttffS), sample.ttffS);
    // started follows the highest test number, so samples for tests 1 and 3 alone still give 3
    // tests started.
    started = std::max(started, sample.test);
}

double TTFFStatistics::successRate() const
{
    // Example: 3 fixes over 4 tests started give 75.0; with nothing started the result is 0
    // instead of a division by zero.
    return started > 0 ? ttffs.size() * 100.0 / started : 0.0;
}

double TTFFStatistics::mean() const
{
    if (ttffs.isEmpty())
        return 0.0;
    double sum = 0.0;
    for (double v : ttffs)
        sum += v;
    return sum / ttffs.size();
}

double TTFFStatistics::median() const
{
    const int n = ttffs.size();
    if (n == 0)
        return 0.0;
    // Odd n takes the middle value and even n averages the two middle ones, so {2, 4, 6, 8} gives
    // 5.
    return n % 2 ? ttffs[n / 2] : (ttffs[n / 2 - 1] + ttffs[n / 2]) / 2.0;
}

double TTFFStatistics::p95() const
{
    const int n = ttffs.size();
    if (n == 0)
        return 0.0;
    // Smallest value with at least 95 % of the samples at or below it; in integers, so 20 samples
    // give rank 19 exactly.
    const int rank = (95 * n + 99) / 100;
    // The rank is 1-based, so 10 samples give (950 + 99) / 100 = 10, which is the largest value.
    return ttffs[std::max(rank, 1) - 1];
}

double TTFFStatistics::max() const
{
    return ttffs.isEmpty() ? 0.0 : ttffs.last();
}

QString TTFFStatistics::csvHeader()
{
    return QStringLiteral("test,reset_utc,result,ttff_s,assist_bytes\n");
}

QString TTFFStatistics::csvRow(const Sample &s)
{
    // Timeout rows leave ttff_s empty and Alone rows leave assist_bytes empty, so every row still
    // has five columns.
    return QStringLiteral("%1,%2,%3,%4,%5\n")
        .arg(s.test)
        .arg(s.resetUtc.toUTC().toString(Qt::ISODateWithMs))
        .arg(s.fixed ? QStringLiteral("fix") : QStringLiteral("timeout"))
        .arg(s.fixed ? number(s.ttffS) : QString())
        .arg(s.assistBytes >= 0 ? QString::number(s.assistBytes) : QString());
}

QString TTFFStatistics::samplesCsv() const
{
    QString text = csvHeader();
    for (const Sample &s : rows)
        text += csvRow(s);
    return text;
}

QString TTFFStatistics::cdfCsv() const
{
    QString text = QStringLiteral("ttff_s,fraction\n");
    const int n = ttffs.size();
    for (int i = 0; i < n; ++i) {
        // Example: sorted {3, 5, 5, 7} with 5 tests started give the rows 3,0.2 then 5,0.6 then
        // 7,0.8; the last fraction stays below 1 when tests timed out.
        if (i + 1 < n && ttffs[i + 1] == ttffs[i])
            continue; // ties: one row at the last of them
        text += number(ttffs[i]) + QLatin1Char(',') + QString::number(double(i + 1) / started, 'f', 6) +
                QLatin1Char('\n');
    }
    return text;
}
