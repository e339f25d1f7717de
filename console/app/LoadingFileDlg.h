#ifndef LOADINGFILEDLG_H
#define LOADINGFILEDLG_H

#include "EpochIndexer.h"

#include <QDialog>
#include <QThread>
#include <QTimer>

#include <atomic>

class LoadingFileDlg;
class QLabel;
class QProgressBar;

// Indexes a log into EpochIndex off the GUI thread. It only calls the indexer: it touches no widget
// and shares with the dialog nothing but its atomics, until it has finished.
class DecodeFileThread : public QThread
{
    Q_OBJECT
public:
    explicit DecodeFileThread(QObject *parent = nullptr) : QThread(parent) {}
    void setTask(const QString &path, qint64 size, LoadingFileDlg *dialog);
    // Read by the GUI thread once the thread has finished.
    const EpochIndexer::Outcome &outcome() const { return result; }

protected:
    void run() override;

private:
    QString filePath;
    qint64 fileSize = 0;
    LoadingFileDlg *dialog = nullptr;
    EpochIndexer::Outcome result;
};

// The progress of loading a log for replay. run() waits in a local event loop until the log is
// indexed; closing the dialog meanwhile offers to cancel.
class LoadingFileDlg : public QDialog
{
    Q_OBJECT
public:
    explicit LoadingFileDlg(QWidget *parent = nullptr);
    ~LoadingFileDlg() override;

    // 1 when epochs were found, -1 when none were (or the user cancelled before any).
    int run(const QString &path, qint64 size);
    const EpochIndexer::Outcome &outcome() const { return thread->outcome(); }
    bool markerIsGGA() const { return outcome().markerIsGGA; }

    std::atomic<int> result{0};
    std::atomic<bool> cancelRequested{false};
    std::atomic<int> progress{0};

public slots:
    void onTimer();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *loadingLabel = nullptr;
    QProgressBar *progressBar = nullptr;
    QTimer timer;
    int dots = 0;
    DecodeFileThread *thread = nullptr;
};

#endif // LOADINGFILEDLG_H
