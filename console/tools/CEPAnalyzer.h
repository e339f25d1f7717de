#ifndef CEPANALYZER_H
#define CEPANALYZER_H

#include "CEPview.h"
#include "CepCore.h"

#include <QObject>
#include <QSize>

#include <atomic>

class QFile;

// The CEP analysis on the dialog's worker thread. It reads the log, ranks the errors and draws
// the marks for the view's size, then raises cepResultReady; the dialog takes the outcome after
// that signal, when the worker is idle. stop() may be called from any thread: it is a flag read
// between the pieces of the file.
class CEPAnalyzer : public QObject
{
    Q_OBJECT
public:
    enum Status { Finished, Cancelled, ReadFailed };
    struct Outcome {
        Status status = Cancelled;
        CEPview::Plot plot;
        CepScanner::Skipped skipped;
        QString error;
    };

    Outcome outcome() const { return m_outcome; }

public slots:
    void analyz(QFile *file, double refLat, double refLon, double refAlt, QSize viewSize);
    void stop();

signals:
    void cepResultReady(bool finished);
    void updateRateOfProgress(int d);

private:
    std::atomic<bool> m_stop{false};
    Outcome m_outcome;
};

#endif // CEPANALYZER_H
