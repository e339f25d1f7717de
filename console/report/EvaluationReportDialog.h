#ifndef EVALUATIONREPORTDIALOG_H
#define EVALUATIONREPORTDIALOG_H

#include "EvaluationReport.h"

#include <QDialog>

#include <atomic>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;

// Tools > "Evaluation Report...": logs with their labels, a reference, TTFF samples files and the
// output file; the figures are worked out on a worker thread (progress, Cancel), the page is
// written on this thread (its plots are widgets) and opened with the desktop's default handler.
class EvaluationReportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit EvaluationReportDialog(QWidget *parent = nullptr);
    ~EvaluationReportDialog() override;

    void addLogs(const QStringList &paths);
    void addTtffFiles(const QStringList &paths);
    void setReference(const QString &text);
    void setOutput(const QString &path);
    EvaluationReport::Request request() const;

signals:
    void progressed(int log, int percent);
    // The report and its JSON are written (and handed to the desktop to open).
    void reportWritten(const QString &path);

private slots:
    void chooseLogs();
    void chooseTtff();
    void chooseOutput();
    void start();
    void cancel();
    void showProgress(int log, int percent);
    void workerDone();

private:
    void setRunning(bool running);

    QTableWidget *logTable;
    QListWidget *ttffList;
    QLineEdit *referenceEdit;
    QLineEdit *outputEdit;
    QProgressBar *progressBar;
    QLabel *statusLabel;
    QPushButton *writeButton;
    QPushButton *cancelButton;
    QList<QPushButton *> inputButtons;

    QThread *worker = nullptr;
    std::atomic<bool> stop{false};
    EvaluationReport report;
    EvaluationReport::Outcome outcome = EvaluationReport::Done;
    int logCount = 0;
};

#endif // EVALUATIONREPORTDIALOG_H
