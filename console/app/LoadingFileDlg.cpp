/*
 * run() hands the file to a DecodeFileThread, starts it and spins a local event loop until the
 * thread finishes. Meanwhile a 300 ms timer copies the progress atomic into the bar and animates
 * the dots. The thread writes only the atomics progress and result and reads cancelRequested,
 * which closeEvent or the destructor sets; the indexer's outcome is read through outcome() after
 * the thread has finished.
 */
#include "LoadingFileDlg.h"

#include "ReceiverState.h"

#include <QCloseEvent>
#include <QDebug>
#include <QEventLoop>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>

void DecodeFileThread::setTask(const QString &path, qint64 size, LoadingFileDlg *owner)
{
    filePath = path;
    fileSize = size;
    dialog = owner;
}

void DecodeFileThread::run()
{
    LoadingFileDlg *d = dialog;
    result = EpochIndexer::run(filePath, EpochIndex, &d->cancelRequested,
                               [d](int permille) { d->progress.store(permille, std::memory_order_relaxed); });
    d->result = result.result;
    qDebug() << "FileTagInfo: " << qint64(EpochIndex.size()) - 2;
}

LoadingFileDlg::LoadingFileDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("LoadingLogFile");
    setWindowTitle(tr("Load Replay Data"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    loadingLabel = new QLabel(this);
    loadingLabel->setObjectName("loadingLabel");
    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setRange(0, 1000);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(loadingLabel);
    layout->addWidget(progressBar);
    timer.setInterval(300);
    connect(&timer, &QTimer::timeout, this, &LoadingFileDlg::onTimer);
    thread = new DecodeFileThread(this);
}

LoadingFileDlg::~LoadingFileDlg()
{
    cancelRequested = true;
    // Waits for the thread, which still uses this dialog's atomics, before those members are
    // destroyed.
    thread->wait();
}

int LoadingFileDlg::run(const QString &path, qint64 size)
{
    progress = 0;
    result = 0;
    cancelRequested = false;
    dots = 0;
    onTimer();
    timer.start();
    thread->setTask(path, size, this);
    QEventLoop loop;
    connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    show();
    thread->start();
    loop.exec();
    timer.stop();
    hide();
    return result;
}

void LoadingFileDlg::onTimer()
{
    dots = (dots + 1) % 7;
    loadingLabel->setText(tr("Loading relay data,please wait!") + QString("......").right(dots));
    progressBar->setValue(progress.load(std::memory_order_relaxed));
}

void LoadingFileDlg::closeEvent(QCloseEvent *event)
{
    event->ignore();
    if (result != 0)
        return;
    const QPointer<LoadingFileDlg> alive(this);
    const auto answer =
        QMessageBox::question(this, tr("load file"), tr("Is cancel?"), QMessageBox::Yes | QMessageBox::No);
    // QMessageBox::question runs its own event loop, during which the dialog may be destroyed or
    // the thread may set result, so both are checked again before cancelling.
    if (alive && answer == QMessageBox::Yes && result == 0) {
        cancelRequested = true;
        result = -1;
    }
}
