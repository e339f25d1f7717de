#ifndef EVALUATIONREPORT_H
#define EVALUATIONREPORT_H

#include "ReportLog.h"
#include "ReportStats.h"
#include "TTFFStatistics.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

// The figures of an evaluation report: one streaming pass per log, the statistics of each, the
// logs side by side on their common epochs, and the TTFF series from the meter's samples files.
// Plain logic: the front ends write it out (ReportHtml) and run it on any thread.
class EvaluationReport
{
    Q_DECLARE_TR_FUNCTIONS(EvaluationReport)
public:
    struct LogInput {
        QString path;
        QString label; // empty: the file name
    };
    struct Request {
        QVector<LogInput> logs;
        QString reference; // "LAT,LON[,H]", or empty for the median position of a static log
        QStringList ttffFiles;
    };

    struct LogResult {
        QString label;
        QString path;
        Report::LogData data;
        Report::Availability availability;
        bool moving = false;
        double interval = 1.0;
        // Against the reference (given, or the log's median position when static).
        bool hasErrors = false;
        bool medianReference = false;
        Report::Reference reference;
        Report::ErrorStats errors;
        Report::Offsets offsets;
        std::vector<float> scatterEast, scatterNorth; // the fixes the CEP figures rank
    };
    struct TtffResult {
        QString label;
        TTFFStatistics stats;
        std::vector<std::pair<double, double>> cdf; // (ttff s, fraction of the tests started)
    };
    struct CommonRow {
        Report::Availability availability;
        Report::ErrorStats errors; // over the aligned epochs, when the log has errors
        Report::Histogram cn0;
        double top4Mean = 0;
    };
    struct Comparison {
        Report::Alignment alignment;
        double spanStart = 0, spanEnd = 0;                           // s, as plotted
        std::vector<CommonRow> rows;                                 // one per log
        std::vector<std::vector<Report::Cn0Difference>> differences; // per log from the second
    };

    enum Outcome { Done, Cancelled, Failed };

    // progress(log index, percent of its bytes read); stop (may be null) is checked per piece.
    Outcome run(const Request &request, const std::atomic<bool> *stop = nullptr,
                const std::function<void(int, int)> &progress = {});
    // One line saying which input was bad, after Failed.
    QString errorText() const { return m_error; }

    const std::vector<LogResult> &logs() const { return m_logs; }
    const std::vector<TtffResult> &ttff() const { return m_ttff; }
    const std::optional<Comparison> &comparison() const { return m_comparison; }
    bool hasReference() const { return m_hasReference; }

    // The time axis of a log's series: s since 1970 (UTC), or of its first day when undated.
    static std::vector<double> times(const LogResult &log);
    // Every how many fixes the scatter plot shows one, for at most 2000 points.
    static size_t scatterStride(size_t fixes);
    // Mean over the epochs of the four strongest satellites' mean C/N0; NaN without any.
    static double top4Mean(const LogResult &log);
    // "GPS L1" style name of a C/N0 histogram key (system << 1 | signal).
    static QString signalName(int key);
    static QString satelliteName(quint32 satKey);

    // Every figure of the report: tables, statistics and the plotted series (decimated).
    QJsonObject json() const;

    // Rounding of the figures as the report prints them.
    static double metres(double v) { return rounded(v, 3); }
    static double rounded(double v, int decimals);

private:
    bool parseReference(const QString &text);
    Outcome scan(int index, const LogInput &input, bool keepSatellites, const std::atomic<bool> *stop,
                 const std::function<void(int, int)> &progress);
    bool readTtff(const QString &path);
    void compare();

    QString m_error;
    bool m_hasReference = false;
    Report::Reference m_reference;
    std::vector<LogResult> m_logs;
    std::vector<TtffResult> m_ttff;
    std::optional<Comparison> m_comparison;
};

#endif // EVALUATIONREPORT_H
