#ifndef TTFFSTATISTICS_H
#define TTFFSTATISTICS_H

#include <QDateTime>
#include <QString>
#include <QVector>

// Results of one TTFF series: one sample per finished test, the success rate over the tests
// started and the spread of the successful TTFFs.
class TTFFStatistics
{
public:
    struct Sample {
        int test = 0;
        QDateTime resetUtc;
        bool fixed = false;
        double ttffS = 0.0;
        int assistBytes = -1; // -1: no assistance (Alone)
    };

    void clear();
    void setTestsStarted(int n) { started = n; }
    void add(const Sample &sample);

    int testsStarted() const { return started; }
    int successCount() const { return ttffs.size(); }
    const QVector<Sample> &samples() const { return rows; }

    // Percent of the tests started that reached a fix.
    double successRate() const;
    // Over the successful tests; 0 when there is none.
    double mean() const;
    double median() const;
    double p95() const; // nearest rank
    double max() const;

    static QString csvHeader();
    static QString csvRow(const Sample &sample);
    // "ttff_s,fraction": each distinct TTFF with the fraction of all tests started that fixed
    // within it.
    QString cdfCsv() const;
    QString samplesCsv() const;

private:
    QVector<Sample> rows;
    QVector<double> ttffs; // sorted
    int started = 0;
};

#endif // TTFFSTATISTICS_H
