/*
 * Collects a log path, an output path and style and plot options, and runs the conversion in a
 * worker thread so the dialog stays responsive. onProcess fills m_job and starts a QThread that
 * calls runConversion. The worker emits convertProgress, queued to the dialog's thread, writes
 * m_result and ends; onWorkerFinished then reads m_result and reports it. m_stopRequested is the
 * flag the worker is given to stop on. Closing, rejecting or destroying the dialog sets it and
 * waits for the thread before going on.
 */
#include "vantreldlg.h"

#include "colorcombobox.h"
#include "colors.h"
#include "vantrelcli.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// The box is created without a parent; adding it to a layout places it under the dialog, which
// then deletes it.
QCheckBox *checkBox(const QString &text, bool on, const char *name, bool enabled = true)
{
    auto *box = new QCheckBox(text);
    box->setChecked(on);
    box->setEnabled(enabled);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// The folder goes to iconsFolderFor in the local 8-bit file encoding and comes back the same way,
// so non-ASCII paths survive the std::string round trip.
CVantrelIIDlg::CVantrelIIDlg(const QString &appFolder, QWidget *parent)
    : QDialog(parent), m_appFolder(appFolder),
      m_iconsSourceFolder(QFile::decodeName(
          QByteArray::fromStdString(vantrel::iconsFolderFor(QFile::encodeName(appFolder).toStdString()))))
{
    setWindowTitle(QStringLiteral("Vantrel  R2.1.0 Build") + QStringLiteral("2015"));
    QFont f(QStringLiteral("Microsoft YaHei"), 9);
    f.setStyleHint(QFont::SansSerif);
    setFont(f);
    // The window icon comes from the same icons folder the conversion uses.
    setWindowIcon(QIcon(m_iconsSourceFolder + QStringLiteral("/4_99.png")));

    m_logPath = new QLineEdit;
    m_logPath->setObjectName(QStringLiteral("logPath"));
    m_logPath->setMaxLength(256);
    m_logPath->setPlaceholderText(tr("Receiver log to convert"));
    m_openLog = new QPushButton(tr("Open Log"));
    m_openLog->setObjectName(QStringLiteral("openLogButton"));
    m_kmzPath = new QLineEdit;
    m_kmzPath->setObjectName(QStringLiteral("kmzPath"));
    m_kmzPath->setMaxLength(256);
    m_kmzPath->setPlaceholderText(tr("KMZ archive (next to the log unless chosen)"));
    m_saveKmz = new QPushButton(tr("Save KMZ"));
    m_saveKmz->setObjectName(QStringLiteral("saveKmzButton"));

    auto *paths = new QGridLayout;
    paths->addWidget(m_logPath, 0, 0);
    paths->addWidget(m_openLog, 0, 1);
    paths->addWidget(m_kmzPath, 1, 0);
    paths->addWidget(m_saveKmz, 1, 1);

    // Style configuration.
    m_iconSize = new QDoubleSpinBox;
    m_iconSize->setObjectName(QStringLiteral("iconSize"));
    m_iconSize->setRange(0.0, 128.0);
    m_iconSize->setDecimals(1);
    m_iconSize->setSingleStep(0.1);
    m_iconSize->setValue(0.6);
    m_iconSize->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_iconColor = new CColorComboBox;
    m_iconColor->setObjectName(QStringLiteral("iconColor"));
    m_course = checkBox(tr("Course"), false, "course");
    m_replay = checkBox(tr("Replay"), false, "replay");
    m_lineSize = new QSpinBox;
    m_lineSize->setObjectName(QStringLiteral("lineSize"));
    m_lineSize->setRange(0, 128);
    m_lineSize->setValue(2);
    m_lineSize->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_lineColor = new CColorComboBox;
    m_lineColor->setObjectName(QStringLiteral("lineColor"));
    m_lineOnly = checkBox(tr("Line Only"), false, "lineOnly", false);

    auto *style = new QGroupBox(tr("Style Configuration"));
    auto *sg = new QGridLayout(style);
    sg->addWidget(new QLabel(tr("ICON size")), 0, 0);
    sg->addWidget(m_iconSize, 0, 1);
    sg->addWidget(new QLabel(tr("ICON color")), 0, 2);
    sg->addWidget(m_iconColor, 0, 3);
    sg->addWidget(m_course, 0, 4);
    sg->addWidget(m_replay, 0, 5);
    sg->addWidget(new QLabel(tr("Line size")), 1, 0);
    sg->addWidget(m_lineSize, 1, 1);
    sg->addWidget(new QLabel(tr("Line color")), 1, 2);
    sg->addWidget(m_lineColor, 1, 3);
    sg->addWidget(m_lineOnly, 1, 4, 1, 2);
    sg->setColumnStretch(3, 1);

    // Plot configuration.
    m_invokeGE = checkBox(tr("Invoke GE"), true, "invokeGE");
    m_span = checkBox(tr("span"), false, "span");
    m_gps = checkBox(tr("GPS"), true, "gps");
    m_bd2 = checkBox(tr("BD2"), true, "bd2");
    m_glonass = checkBox(tr("Glonass"), true, "glonass");
    m_galileo = checkBox(tr("Galileo"), false, "galileo");
    m_satInView = checkBox(tr("SatInView"), true, "satInView");
    m_cn0Table = checkBox(tr("CN0 Table"), true, "cn0Table");
    m_date = checkBox(tr("Date"), true, "date", false);
    m_brevantInfo = checkBox(tr("Brevant Info"), false, "brevantInfo", false);

    auto *plot = new QGroupBox(tr("Plot Configuration"));
    auto *pg = new QGridLayout(plot);
    const QList<QCheckBox *> boxes = {m_invokeGE, m_span,      m_gps,      m_bd2,  m_glonass,
                                      m_galileo,  m_satInView, m_cn0Table, m_date, m_brevantInfo};
    // Two rows of five: box i goes to row i / 5, column i % 5, so m_cn0Table at index 7 lands in
    // row 1, column 2.
    for (int i = 0; i < boxes.size(); ++i)
        pg->addWidget(boxes[i], i / 5, i % 5);

    // Progress.
    m_kbField = new QLineEdit;
    m_kbField->setObjectName(QStringLiteral("kbField"));
    m_kbField->setReadOnly(true);
    m_kbField->setMaxLength(255);
    m_msField = new QLineEdit;
    m_msField->setObjectName(QStringLiteral("msField"));
    m_msField->setReadOnly(true);
    m_msField->setMaxLength(255);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(tr("Progress")));
    progressRow->addWidget(m_kbField, 2);
    progressRow->addWidget(new QLabel(tr("KB")));
    progressRow->addSpacing(12);
    progressRow->addWidget(new QLabel(tr("Time")));
    progressRow->addWidget(m_msField, 1);
    progressRow->addWidget(new QLabel(tr("ms")));

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);

    m_status = new QLabel(tr("  Ready !"));
    m_status->setObjectName(QStringLiteral("status"));
    m_processButton = new QPushButton(tr("Process"));
    m_processButton->setObjectName(QStringLiteral("processButton"));
    m_processButton->setDefault(true);
    m_closeButton = new QPushButton(tr("Close"));
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Only Process is the default button; Close does not become default when focused, so Enter
    // starts a conversion.
    m_closeButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(m_processButton);
    buttons->addWidget(m_closeButton);

    auto *top = new QVBoxLayout(this);
    top->addLayout(paths);
    top->addWidget(style);
    top->addWidget(plot);
    top->addLayout(progressRow);
    top->addWidget(m_progress);
    top->addLayout(buttons);

    setMinimumWidth(560);

    connect(m_openLog, &QPushButton::clicked, this, &CVantrelIIDlg::onOpenLog);
    connect(m_saveKmz, &QPushButton::clicked, this, &CVantrelIIDlg::onSaveKmz);
    // QOverload selects the int form of the overloaded signal. Changing the icon colour also sets
    // the line colour; a line colour picked afterwards stays until the icon colour changes again.
    connect(m_iconColor, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CVantrelIIDlg::onIconColorChanged);
    connect(m_processButton, &QPushButton::clicked, this, &CVantrelIIDlg::onProcess);
    connect(m_closeButton, &QPushButton::clicked, this, &CVantrelIIDlg::onClose);
    // convertProgress is emitted in the worker thread; queuing it runs the slot in the dialog's
    // thread, where widgets may be touched.
    connect(this, &CVantrelIIDlg::convertProgress, this, &CVantrelIIDlg::onConvertProgress,
            Qt::QueuedConnection);
}

CVantrelIIDlg::~CVantrelIIDlg()
{
    // The worker must have returned before delete, since destroying a running QThread is an error;
    // setting the flag first makes it end soon.
    m_stopRequested = true;
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
}

bool CVantrelIIDlg::isConverting() const
{
    // A finished worker is kept until the next onProcess or the destructor deletes it, so a
    // non-null m_worker alone does not mean a conversion is running.
    return m_worker && !m_worker->isFinished();
}

void CVantrelIIDlg::setLogPath(const QString &path)
{
    // The output path follows the log: "/data/run1.log" gives "/data/run1.kmz", keeping every part
    // of the name before the last suffix.
    m_logPath->setText(QDir::toNativeSeparators(path));
    const QFileInfo info(path);
    m_kmzPath->setText(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                       QStringLiteral(".kmz"));
}

void CVantrelIIDlg::onOpenLog()
{
    // The file dialog opens in the folder of the current log text. Cancel returns an empty path
    // and leaves both fields alone.
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open Log"), QFileInfo(m_logPath->text()).path(),
                                     tr("Log File (*.log *.txt);;All Files (*)"));
    if (!path.isEmpty())
        setLogPath(path);
}

void CVantrelIIDlg::onSaveKmz()
{
    QString path = QFileDialog::getSaveFileName(this, tr("Save KMZ"), m_kmzPath->text(),
                                                tr("KMZ File (*.kmz);;All Files (*)"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets ".kmz": "out" becomes "out.kmz", while "out.kml" is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kmz");
    m_kmzPath->setText(path);
}

void CVantrelIIDlg::onIconColorChanged(int index)
{
    m_lineColor->setCurrentIndex(index);
}

void CVantrelIIDlg::onProcess()
{
    // A second Process while the worker runs is ignored; the button also stays disabled until
    // onWorkerFinished.
    if (isConverting())
        return;
    const QString log = m_logPath->text().trimmed();
    if (log.isEmpty()) {
        QMessageBox::warning(this, tr("Process"), tr("Choose a log first."));
        return;
    }
    const QString kmz = m_kmzPath->text().trimmed();
    // Both paths go in the local 8-bit file encoding, and the kml-only switch of the command line
    // is always off here.
    m_job = vantrel::makeJob(QFile::encodeName(log).toStdString(), QFile::encodeName(kmz).toStdString(),
                             false, QFile::encodeName(m_iconsSourceFolder).toStdString());
    vantrel::PlotOptions &o = m_job.options;
    o.lineColor = vantrel::kmlColor(m_lineColor->selectedColor());
    o.iconColor = vantrel::kmlColor(m_iconColor->selectedColor());
    o.lineSize = static_cast<unsigned>(m_lineSize->value());
    o.gps = m_gps->isChecked();
    o.glonass = m_glonass->isChecked();
    o.bd2 = m_bd2->isChecked();
    o.galileo = m_galileo->isChecked();
    o.cn0Table = m_cn0Table->isChecked();
    o.satInView = m_satInView->isChecked();
    o.course = m_course->isChecked();
    o.replay = m_replay->isChecked();
    o.span = m_span->isChecked();

    // The flag must be false before the thread starts, because the worker is handed it to stop on.
    m_stopRequested = false;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_kbField->clear();
    m_msField->clear();
    m_status->setText(tr(" Working..."));
    m_processButton->setEnabled(false);
    m_startTick.start();

    // Only a finished worker, or none, reaches this point, so deleting the old thread happens
    // between runs.
    delete m_worker;
    // The worker reads m_job and writes m_result from its own thread, so the dialog must not touch
    // either until finished is emitted.
    m_worker = QThread::create([this] {
        m_result =
            vantrel::runConversion(m_job, &m_stopRequested, [this](bool done, uint64_t bytes, uint64_t size) {
                emit convertProgress(done, bytes, size);
            });
    });
    // finished is connected anew for each thread, since each run creates a new QThread object.
    connect(m_worker, &QThread::finished, this, &CVantrelIIDlg::onWorkerFinished);
    m_worker->start();
}

void CVantrelIIDlg::onConvertProgress(bool done, quint64 bytesRead, quint64 logSize)
{
    // Progress still queued after a stop request is dropped, so the fields keep their last values
    // while closing.
    if (m_stopRequested)
        return;
    m_kbField->setText(QStringLiteral("%1/%2").arg(bytesRead >> 10).arg(logSize >> 10));
    // Example: 512 KB read of 2048 KB gives 25%. An empty log shows 0 until done, then 100.
    m_progress->setValue(logSize ? static_cast<int>(bytesRead * 100 / logSize) : (done ? 100 : 0));
    m_msField->setText(QString::number(m_startTick.elapsed()));
    if (done)
        m_status->setText(tr("  Ready !"));
}

void CVantrelIIDlg::onWorkerFinished()
{
    m_processButton->setEnabled(true);
    m_status->setText(tr("  Ready !"));
    // After a close or stop, the slot only resets the button and status: no message box, no viewer
    // and no conversionFinished.
    if (m_closing || m_stopRequested)
        return;
    m_msField->setText(QString::number(m_startTick.elapsed()));
    // The result message is decoded from the local 8-bit encoding.
    const QString message = QString::fromLocal8Bit(m_result.message.c_str());
    switch (m_result.status) {
    case vantrel::ConvertStatus::Ok:
        if (m_invokeGE->isChecked())
            QDesktopServices::openUrl(QUrl::fromLocalFile(QFile::decodeName(m_result.output.c_str())));
        break;
    case vantrel::ConvertStatus::ArchiveFailed:
        QMessageBox::warning(this, tr("Save KMZ"), message);
        break;
    case vantrel::ConvertStatus::LogUnreadable:
        QMessageBox::warning(this, tr("Open Log"), message);
        break;
    case vantrel::ConvertStatus::OutputUnwritable:
        QMessageBox::warning(this, tr("Save KMZ"), message);
        break;
    case vantrel::ConvertStatus::Stopped:
        break;
    }
    emit conversionFinished();
}

void CVantrelIIDlg::onClose()
{
    // The worker polls the flag once per piece of the log, so it ends promptly.
    m_closing = true;
    // m_closing makes a finished slot still waiting in the queue stay silent. The wait blocks the
    // dialog until the worker returns.
    m_stopRequested = true;
    if (m_worker)
        m_worker->wait();
    // The base reject is called rather than reject, which would come back here through onClose.
    QDialog::reject();
}

void CVantrelIIDlg::closeEvent(QCloseEvent *event)
{
    // The window's close button takes the same path as Close: mark closing, request the stop,
    // wait, then run the base handler.
    m_closing = true;
    m_stopRequested = true;
    if (m_worker)
        m_worker->wait();
    QDialog::closeEvent(event);
}

void CVantrelIIDlg::reject()
{
    // Escape and other rejects go through onClose, so the worker is stopped before the dialog
    // hides.
    onClose();
}
