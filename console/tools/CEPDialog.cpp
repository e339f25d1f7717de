/*
 * Builds the CEP window by hand at fixed geometry and drives one analysis at a time. PrecisionView
 * checks the inputs, opens the file, creates a CEPAnalyzer, moves it to the worker thread and
 * starts it through the queued startAnalyz. Progress and the result come back as queued signals.
 * onCEPResultReady keeps the result text and quits the thread. The thread's finished signal then
 * deletes the analyzer and, through onAnalyzFinished, clears the pointer and re-enables Process. A
 * non-null analyzer is what marks a run in progress.
 */
#include "CEPDialog.h"

#include "CEPAnalyzer.h"
#include "CEPview.h"
#include "CepCore.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

CEPDialog::CEPDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("CEPDialog");
    setFixedSize(480, 600);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Returns the pointer with the type it was given, so each member keeps its own widget type.
    const auto make = [this](auto *w, const char *name, const QRect &geometry) {
        w->setObjectName(name);
        w->setGeometry(geometry);
        return w;
    };
    LoadFileName = make(new QLineEdit(this), "LoadFileName", {10, 10, 370, 24});
    LoadFileButton = make(new QPushButton(this), "LoadFileButton", {390, 9, 80, 26});
    label = make(new QLabel(this), "label", {10, 42, 30, 24});
    label_2 = make(new QLabel(this), "label_2", {42, 42, 30, 24});
    refLat = make(new QLineEdit(this), "refLat", {72, 42, 110, 24});
    label_5 = make(new QLabel(this), "label_5", {186, 42, 30, 24});
    label_3 = make(new QLabel(this), "label_3", {216, 42, 30, 24});
    refLon = make(new QLineEdit(this), "refLon", {246, 42, 110, 24});
    label_4 = make(new QLabel(this), "label_4", {360, 42, 26, 24});
    ProcessButton = make(new QPushButton(this), "ProcessButton", {390, 41, 80, 26});
    lb_status = make(new QLabel(this), "lb_status", {10, 72, 150, 24});
    progressBar = make(new QProgressBar(this), "progressBar", {166, 74, 214, 20});
    CancelButton = make(new QPushButton(this), "CancelButton", {390, 71, 80, 26});
    cepView = make(new CEPview(this), "cepView", {9, 101, 460, 460});
    // The marks are pixels computed for the size handed to the analysis at start, so the view
    // keeps one size.
    cepView->setFixedSize(460, 460);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    CancelButton->setEnabled(false);
    retranslate();

    connect(LoadFileButton, &QPushButton::clicked, this, &CEPDialog::LoadFile);
    connect(ProcessButton, &QPushButton::clicked, this, &CEPDialog::PrecisionView);
    connect(CancelButton, &QPushButton::clicked, this, &CEPDialog::onCancel);
}

CEPDialog::~CEPDialog()
{
    // The flag reaches the worker at once; a queued request would wait behind the running analysis.
    if (analyzer)
        analyzer->stop();
    // quit ends the worker's event loop only once analyz has returned. wait blocks until then, so
    // the QFile the analysis reads is deleted after it is done.
    worker.quit();
    worker.wait();
    delete file;
}

void CEPDialog::retranslate()
{
    setWindowTitle(tr("CEP"));
    LoadFileButton->setText(tr("Load"));
    label->setText(tr("ref"));
    label_2->setText(tr("Lat:"));
    label_3->setText(tr("Lon:"));
    label_4->setText(tr("deg"));
    label_5->setText(tr("deg"));
    ProcessButton->setText(tr("Process"));
    CancelButton->setText(tr("Cancel"));
}

void CEPDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void CEPDialog::LoadFile()
{
    const QString name =
        QFileDialog::getOpenFileName(this, tr("open log file"), QString(), tr("log file(*.log)"));
    if (!name.isEmpty())
        LoadFileName->setText(name);
}

void CEPDialog::PrecisionView()
{
    // One run at a time; Process is disabled too, and this covers direct calls.
    if (analyzer)
        return;
    // The previous run's file can go here because no analyzer is alive. A check that fails below
    // leaves the new file unopened until the next call or the destructor.
    delete file;
    file = new QFile(LoadFileName->text());
    if (refLat->text().isEmpty() || refLon->text().isEmpty()) {
        QMessageBox::warning(nullptr, tr("ref"), tr("The ref can't be empty!"));
        return;
    }
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        QMessageBox::warning(nullptr, tr("load file"), tr("file can't open!"));
        return;
    }
    // Text that is not a number is no reference at all: refused like one out of range.
    double lat = 0, lon = 0;
    if (!cepReference(refLat->text(), 90, &lat) || !cepReference(refLon->text(), 180, &lon)) {
        file->close();
        QMessageBox::warning(nullptr, tr("ref"),
                             tr("The ref is invalid! please input valid ref coordinates"));
        return;
    }
    // clear repaints at once, so the old scatter is gone before the new run starts.
    cepView->clear();
    progressBar->setValue(0);
    lb_status->setText(QString::asprintf("%d%%", 0));

    // A fresh analyzer each run, created without a parent because moveToThread refuses objects
    // that have one.
    analyzer = new CEPAnalyzer;
    analyzer->moveToThread(&worker);
    // These connections are made per run and removed in onAnalyzFinished; otherwise they would
    // pile up and fire once per past run.
    connect(&worker, &QThread::finished, this, &CEPDialog::onAnalyzFinished);
    connect(this, &CEPDialog::startAnalyz, analyzer, &CEPAnalyzer::analyz);
    // stop only sets the atomic flag, so calling it directly from the GUI thread takes effect
    // while analyz is still reading.
    connect(this, &CEPDialog::stopAnalyz, analyzer, &CEPAnalyzer::stop, Qt::DirectConnection);
    connect(analyzer, &CEPAnalyzer::cepResultReady, this, &CEPDialog::onCEPResultReady);
    connect(analyzer, &CEPAnalyzer::updateRateOfProgress, this, &CEPDialog::onUpdateRateOfProgress);
    connect(&worker, &QThread::finished, analyzer, &QObject::deleteLater);
    worker.start();
    // The analyzer lives in the worker, so this emission is queued and returns at once; the height
    // of the reference is 0.
    emit startAnalyz(file, lat, lon, 0.0, cepView->size());
    ProcessButton->setEnabled(false);
    CancelButton->setEnabled(true);
}

void CEPDialog::onCancel()
{
    if (analyzer)
        emit stopAnalyz();
}

void CEPDialog::onUpdateRateOfProgress(int r)
{
    // Progress arrives queued; a cancelled run may still have some in flight.
    if (!analyzer)
        return;
    lb_status->setText(QString::asprintf("%d%%", r));
    progressBar->setValue(r);
}

void CEPDialog::onCEPResultReady(bool finished)
{
    // finished is true only for a complete read; false with status still Cancelled means the stop
    // flag ended it.
    const CEPAnalyzer::Outcome outcome = analyzer->outcome();
    if (finished) {
        cepView->setPlot(outcome.plot);
        resultText = QString::asprintf("%d%%", 100);
        progressBar->setValue(100);
    } else if (outcome.status == CEPAnalyzer::ReadFailed) {
        resultText = tr("read error: %1").arg(outcome.error);
    } else {
        resultText = tr("Cancelled");
    }
    // The label is updated only in onAnalyzFinished, once the thread is really down.
    worker.quit();
}

void CEPDialog::onAnalyzFinished()
{
    disconnect(&worker, nullptr, this, nullptr);
    disconnect(this, &CEPDialog::startAnalyz, nullptr, nullptr);
    disconnect(this, &CEPDialog::stopAnalyz, nullptr, nullptr);
    // The object itself is freed by the deleteLater tied to finished. Clearing the pointer makes
    // isRunning false and drops late progress.
    analyzer = nullptr;
    lb_status->setText(resultText);
    ProcessButton->setEnabled(true);
    CancelButton->setEnabled(false);
}
