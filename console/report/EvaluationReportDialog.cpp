/*
 * Collects the inputs for an evaluation report and runs it. The user fills a log table (the path
 * is fixed, the label is editable), a TTFF file list, a reference text and an output path. start
 * packs these into a Request and runs report.run on a QThread. An atomic stop flag serves Cancel,
 * and a progress callback reaches showProgress through a queued signal. When the thread finishes,
 * workerDone writes the files with ReportHtml::write on the dialog's thread and opens the page.
 * setRunning locks the inputs for the length of a run.
 */
#include "EvaluationReportDialog.h"

#include "ReportHtml.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

EvaluationReportDialog::EvaluationReportDialog(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Evaluation Report"));
    logTable = new QTableWidget(0, 2, this);
    logTable->setObjectName("logTable");
    logTable->setHorizontalHeaderLabels({tr("Log"), tr("Label")});
    logTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    logTable->setColumnWidth(1, 180);
    logTable->verticalHeader()->hide();
    ttffList = new QListWidget(this);
    ttffList->setObjectName("ttffList");
    referenceEdit = new QLineEdit(this);
    referenceEdit->setObjectName("referenceEdit");
    referenceEdit->setPlaceholderText(tr("LAT,LON[,H]; empty: the median position of a static log"));
    outputEdit = new QLineEdit(this);
    outputEdit->setObjectName("outputEdit");
    progressBar = new QProgressBar(this);
    progressBar->setRange(0, 100);
    statusLabel = new QLabel(this);
    statusLabel->setObjectName("statusLabel");
    statusLabel->setWordWrap(true);

    auto button = [this](const QString &text, const char *name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without auto-default, pressing Enter in a line edit does not press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *addLog = button(tr("Add Logs..."), "addLogButton");
    QPushButton *removeLog = button(tr("Remove"), "removeLogButton");
    QPushButton *addTtff = button(tr("Add TTFF CSV..."), "addTtffButton");
    QPushButton *removeTtff = button(tr("Remove"), "removeTtffButton");
    QPushButton *browse = button(tr("Browse..."), "browseButton");
    writeButton = button(tr("Write Report"), "writeButton");
    cancelButton = button(tr("Cancel"), "cancelButton");
    // These are the buttons setRunning disables during a run. Cancel is not among them, so it
    // stays usable for stopping the worker.
    inputButtons = {addLog, removeLog, addTtff, removeTtff, browse};

    auto *logButtons = new QVBoxLayout;
    logButtons->addWidget(addLog);
    logButtons->addWidget(removeLog);
    logButtons->addStretch();
    auto *logRow = new QHBoxLayout;
    logRow->addWidget(logTable);
    logRow->addLayout(logButtons);
    auto *ttffButtons = new QVBoxLayout;
    ttffButtons->addWidget(addTtff);
    ttffButtons->addWidget(removeTtff);
    ttffButtons->addStretch();
    auto *ttffRow = new QHBoxLayout;
    ttffRow->addWidget(ttffList);
    ttffRow->addLayout(ttffButtons);
    auto *outputRow = new QHBoxLayout;
    outputRow->addWidget(outputEdit);
    outputRow->addWidget(browse);
    auto *form = new QFormLayout;
    form->addRow(tr("Logs:"), logRow);
    form->addRow(tr("Reference:"), referenceEdit);
    form->addRow(tr("TTFF samples:"), ttffRow);
    form->addRow(tr("Report:"), outputRow);
    auto *actions = new QHBoxLayout;
    actions->addWidget(progressBar, 1);
    actions->addWidget(writeButton);
    actions->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(statusLabel);
    layout->addLayout(actions);
    resize(720, 460);

    connect(addLog, &QPushButton::clicked, this, &EvaluationReportDialog::chooseLogs);
    connect(removeLog, &QPushButton::clicked, this, [this] { logTable->removeRow(logTable->currentRow()); });
    connect(addTtff, &QPushButton::clicked, this, &EvaluationReportDialog::chooseTtff);
    // Deleting the item takes it out of the list; with no current item this deletes a null
    // pointer, which does nothing.
    connect(removeTtff, &QPushButton::clicked, this, [this] { delete ttffList->currentItem(); });
    connect(browse, &QPushButton::clicked, this, &EvaluationReportDialog::chooseOutput);
    connect(writeButton, &QPushButton::clicked, this, &EvaluationReportDialog::start);
    connect(cancelButton, &QPushButton::clicked, this, &EvaluationReportDialog::cancel);
    // progressed is emitted from the worker thread. Queued delivery runs showProgress on the
    // dialog's thread, where the progress bar may be touched.
    connect(this, &EvaluationReportDialog::progressed, this, &EvaluationReportDialog::showProgress,
            Qt::QueuedConnection);
    setRunning(false);
}

EvaluationReportDialog::~EvaluationReportDialog()
{
    if (worker) {
        // The worker's lambda writes outcome and uses report through this. The destructor
        // therefore stops the worker and waits for it before the members go away.
        stop = true;
        worker->wait();
    }
}

void EvaluationReportDialog::addLogs(const QStringList &paths)
{
    for (const QString &path : paths) {
        const int row = logTable->rowCount();
        logTable->insertRow(row);
        auto *file = new QTableWidgetItem(path);
        // Only the label column stays editable.
        file->setFlags(file->flags() & ~Qt::ItemIsEditable);
        logTable->setItem(row, 0, file);
        // The label starts as the file name; for example, "/data/a.log" gives "a.log".
        logTable->setItem(row, 1, new QTableWidgetItem(QFileInfo(path).fileName()));
    }
}

void EvaluationReportDialog::addTtffFiles(const QStringList &paths)
{
    ttffList->addItems(paths);
}

void EvaluationReportDialog::setReference(const QString &text)
{
    referenceEdit->setText(text);
}

void EvaluationReportDialog::setOutput(const QString &path)
{
    outputEdit->setText(path);
}

EvaluationReport::Request EvaluationReportDialog::request() const
{
    EvaluationReport::Request r;
    for (int row = 0; row < logTable->rowCount(); ++row)
        r.logs.append({logTable->item(row, 0)->text(),
                       logTable->item(row, 1) ? logTable->item(row, 1)->text().trimmed() : QString()});
    for (int i = 0; i < ttffList->count(); ++i)
        r.ttffFiles.append(ttffList->item(i)->text());
    r.reference = referenceEdit->text();
    return r;
}

void EvaluationReportDialog::chooseLogs()
{
    addLogs(QFileDialog::getOpenFileNames(this, tr("Logs to report"), QString(),
                                          tr("log file(*.log);;all files(*)")));
}

void EvaluationReportDialog::chooseTtff()
{
    addTtffFiles(QFileDialog::getOpenFileNames(this, tr("TTFF samples"), QString(),
                                               tr("TTFF samples(*_samples.csv *.csv)")));
}

void EvaluationReportDialog::chooseOutput()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Report file"), outputEdit->text(), tr("HTML page(*.html)"));
    if (!path.isEmpty())
        setOutput(path);
}

void EvaluationReportDialog::start()
{
    // Only one run at a time.
    if (worker)
        return;
    if (outputEdit->text().trimmed().isEmpty()) {
        statusLabel->setText(tr("Choose the report file."));
        return;
    }
    const EvaluationReport::Request r = request();
    // Fixed for the run so that showProgress can scale each log's progress.
    logCount = r.logs.size();
    stop = false;
    progressBar->setValue(0);
    statusLabel->setText(tr("Reading the logs..."));
    setRunning(true);
    // The request is captured by value, so the thread reads no widgets. outcome is written here
    // and read in workerDone only after the thread has finished.
    worker = QThread::create([this, r] {
        outcome = report.run(r, &stop, [this](int log, int percent) { emit progressed(log, percent); });
    });
    // The QThread object belongs to the dialog's thread, so workerDone runs there and not on the
    // worker.
    connect(worker, &QThread::finished, this, &EvaluationReportDialog::workerDone);
    worker->start();
}

void EvaluationReportDialog::cancel()
{
    // While a run is going, Cancel only sets the stop flag and the dialog stays open. Otherwise it
    // closes the dialog with reject.
    if (worker)
        stop = true;
    else
        reject();
}

void EvaluationReportDialog::showProgress(int log, int percent)
{
    // Each log counts for 100 points. With 3 logs, log 1 at 50% gives (100 + 50) / 3 = 50.
    if (logCount > 0)
        progressBar->setValue((log * 100 + percent) / logCount);
}

void EvaluationReportDialog::workerDone()
{
    // deleteLater rather than delete, since this slot is answering the thread's own finished
    // signal.
    worker->deleteLater();
    worker = nullptr;
    setRunning(false);
    // A cancelled or failed run, like a failed write below, only sets the status text and leaves
    // the inputs unlocked for another try.
    if (outcome == EvaluationReport::Cancelled) {
        statusLabel->setText(tr("Cancelled"));
        return;
    }
    if (outcome == EvaluationReport::Failed) {
        statusLabel->setText(report.errorText());
        return;
    }
    const QString path = outputEdit->text().trimmed();
    QString error;
    if (!ReportHtml::write(report, path, &error)) {
        statusLabel->setText(error);
        return;
    }
    progressBar->setValue(100);
    statusLabel->setText(tr("Written: %1").arg(path));
    // Opened by absolute path so that the URL does not depend on the current directory.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    emit reportWritten(path);
}

void EvaluationReportDialog::setRunning(bool running)
{
    writeButton->setEnabled(!running);
    for (QPushButton *b : qAsConst(inputButtons))
        b->setEnabled(!running);
    logTable->setEnabled(!running);
    ttffList->setEnabled(!running);
    referenceEdit->setEnabled(!running);
    outputEdit->setEnabled(!running);
}
