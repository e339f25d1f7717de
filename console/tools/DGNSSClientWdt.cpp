/*
 * A correction-stream client window. It connects to a plain TCP server or an NTRIP caster and
 * relays the received bytes to the main serial port through sendCommand or to a second serial
 * port, optionally saving them to a file. It also counts RTCM 3 frames for the health line. A
 * state machine (Stopped, Connecting, Answering, Relaying, Reconnecting) decides how socket events
 * are handled: a lost stream is retried every RetryMs, while a refusal, a first-connection timeout
 * or a request that cannot be sent ends the run. GGA goes back to the server either as a typed
 * position on whole UTC seconds or as lines forwarded from the receiver. Options persist in the
 * DGNSSpara settings group.
 */
#include "DGNSSClientWdt.h"

#include "GgaBuilder.h"
#include "SecretStore.h"
#include "SerialLink.h"
#include "SerialOptDialog.h"
#include "TcpOptDialog.h"
#include "WindowProtocol.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTcpSocket>
#include <QVBoxLayout>

namespace
{

// QLocale::c() omits group separators by default; resetting the options turns them on, so counts
// read 1,234,567 whatever the user's locale.
QString grouped(qint64 v)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return c.toString(v);
}

} // namespace

// Order matters: buildForm creates the widgets that retranslate labels and readSettings fills.
// clock, started here, is the time base for the scanner's frame times and for the age in
// showState.
DGNSSClientWdt::DGNSSClientWdt(QSettings *settings, QWidget *parent)
    : QWidget(parent), settings(settings), secrets(new SecretStore("Nivaro", this)),
      socket(new QTcpSocket(this))
{
    setObjectName("DGNSSClientWdt");
    buildForm();
    retranslate();
    readSettings();
    clock.start();

    // The widget's own signals drive these slots: sendComState sets mainPortOpen, which gates
    // relaying to the main port, and sendCmdByte adds its size to outputBytes.
    connect(this, &DGNSSClientWdt::sendComState, this, &DGNSSClientWdt::onGetComState);
    connect(this, &DGNSSClientWdt::sendCmdByte, this, &DGNSSClientWdt::onGetSendCmdSize);
    connect(SaveFileCheck, &QCheckBox::clicked, this, &DGNSSClientWdt::onSaveFileCheck);
    connect(SaveFileButton, &QPushButton::clicked, this, &DGNSSClientWdt::onSaveFileButton);
    connect(InOptButton, &QPushButton::clicked, this, &DGNSSClientWdt::onInOptButton);
    connect(OutOptButton, &QPushButton::clicked, this, &DGNSSClientWdt::onOutOptButton);
    connect(InComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DGNSSClientWdt::onInComboBox);
    connect(NmeaComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DGNSSClientWdt::onNmeaComboChange);
    connect(StartButton, &QPushButton::clicked, this, &DGNSSClientWdt::onStartButton);
    connect(StopButton, &QPushButton::clicked, this, &DGNSSClientWdt::onStopButtion);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    connect(socket, &QTcpSocket::connected, this, &DGNSSClientWdt::onBuildNetConnect);
    connect(socket, &QTcpSocket::disconnected, this, &DGNSSClientWdt::onStopNetConnect);
    connect(socket, &QTcpSocket::readyRead, this, &DGNSSClientWdt::onReadNetBlock);
    connect(socket, &QAbstractSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A refused or unreachable caster: while reconnecting, the next attempt follows; on the
        // first connection the 5 s timeout reports it.
        if (state == Reconnecting || (state == Connecting && attempts > 0))
            lost(socket->errorString());
    });
    connect(&pollTimer, &QTimer::timeout, this, &DGNSSClientWdt::onTimerOut);
    connect(&sendTimer, &QTimer::timeout, this, &DGNSSClientWdt::onSendTimerOut);
    connect(&serverTimer, &QTimer::timeout, this, &DGNSSClientWdt::onServerTimerOut);
    connect(&retryTimer, &QTimer::timeout, this, &DGNSSClientWdt::connectSocket);
    // All three timers are single-shot. sendTimer is re-armed for each report by scheduleReport,
    // serverTimer bounds the wait for the first bytes after each connect, and retryTimer calls
    // connectSocket once per lost stream.
    sendTimer.setTimerType(Qt::PreciseTimer);
    sendTimer.setSingleShot(true);
    serverTimer.setSingleShot(true);
    retryTimer.setSingleShot(true);
}

DGNSSClientWdt::~DGNSSClientWdt()
{
    socket->abort();
}

void DGNSSClientWdt::buildForm()
{
    // Returns QWidget *, hence the casts; the widgets are made without a parent and are reparented
    // when the layouts below take them.
    const auto named = [](QWidget *w, const char *name) {
        w->setObjectName(name);
        return w;
    };
    groupBox = static_cast<QGroupBox *>(named(new QGroupBox(this), "groupBox"));
    NmeaComboBox = static_cast<QComboBox *>(named(new QComboBox, "NmeaComboBox"));
    // Three entries, whose index is reportMode: 0 sends nothing, 1 forwards the receiver's GGA
    // lines, and 2 sends the typed position. retranslate supplies the texts.
    NmeaComboBox->addItems({QString(), QString(), QString()});
    NMEACycleEdit = static_cast<QLineEdit *>(named(new QLineEdit("0"), "NMEACycleEdit"));
    LatEdit = static_cast<QLineEdit *>(named(new QLineEdit("0.00000000"), "LatEdit"));
    LonEdit = static_cast<QLineEdit *>(named(new QLineEdit("0.00000000"), "LonEdit"));
    HgtEdit = static_cast<QLineEdit *>(named(new QLineEdit("0.000"), "HgtEdit"));
    label_nmea = new QLabel;
    label_cycle = new QLabel;
    label_pos = new QLabel;
    label_10 = static_cast<QLabel *>(named(new QLabel, "label_10"));
    SaveFileCheck = static_cast<QCheckBox *>(named(new QCheckBox, "SaveFileCheck"));
    SaveFileEdit = static_cast<QLineEdit *>(named(new QLineEdit, "SaveFileEdit"));
    SaveFileEdit->setReadOnly(true);
    SaveFileButton = static_cast<QPushButton *>(named(new QPushButton, "SaveFileButton"));
    label = static_cast<QLabel *>(named(new QLabel, "label"));
    label_2 = static_cast<QLabel *>(named(new QLabel, "label_2"));
    label_3 = static_cast<QLabel *>(named(new QLabel, "label_3"));
    label_4 = static_cast<QLabel *>(named(new QLabel, "label_4"));
    label_5 = static_cast<QLabel *>(named(new QLabel, "label_5"));
    label_7 = static_cast<QLabel *>(named(new QLabel, "label_7"));
    InComboBox = static_cast<QComboBox *>(named(new QComboBox, "InComboBox"));
    // The index is inputType: 0 is a plain TCP client, 1 an NTRIP client that sends a request and
    // waits for the caster's answer.
    InComboBox->addItems({QString(), QString()});
    OutComboBox = static_cast<QComboBox *>(named(new QComboBox, "OutComboBox"));
    OutComboBox->addItem(QString());
    InOptButton = static_cast<QPushButton *>(named(new QPushButton, "InOptButton"));
    OutOptButton = static_cast<QPushButton *>(named(new QPushButton, "OutOptButton"));
    SendByteLabel = static_cast<QLabel *>(named(new QLabel("0"), "SendByteLabel"));
    RecByteLabel = static_cast<QLabel *>(named(new QLabel("0"), "RecByteLabel"));
    progressBar = static_cast<QProgressBar *>(named(new QProgressBar, "progressBar"));
    progressBar->setTextVisible(false);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    PortLabel = static_cast<QLabel *>(named(new QLabel, "PortLabel"));
    StateLabel = static_cast<QLabel *>(named(new QLabel, "StateLabel"));
    HealthLabel = static_cast<QLabel *>(named(new QLabel, "HealthLabel"));
    HealthLabel->setWordWrap(true);
    HealthLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    StartButton = static_cast<QPushButton *>(named(new QPushButton, "StartButton"));
    StopButton = static_cast<QPushButton *>(named(new QPushButton, "StopButton"));
    CloseButton = static_cast<QPushButton *>(named(new QPushButton, "CloseButton"));
    StopButton->setEnabled(false);

    // Row 5 pairs the input type with SendByteLabel, which shows inputBytes; row 6 pairs the
    // output with RecByteLabel, which shows outputBytes.
    auto *params = new QGridLayout(groupBox);
    params->addWidget(label_nmea, 0, 0);
    params->addWidget(NmeaComboBox, 0, 1, 1, 2);
    params->addWidget(label_cycle, 0, 3);
    params->addWidget(NMEACycleEdit, 0, 4);
    params->addWidget(label_pos, 1, 0);
    params->addWidget(LatEdit, 1, 1);
    params->addWidget(LonEdit, 1, 2);
    params->addWidget(HgtEdit, 1, 3);
    params->addWidget(label_10, 2, 1, 1, 4);
    params->addWidget(SaveFileCheck, 3, 0);
    params->addWidget(SaveFileEdit, 3, 1, 1, 3);
    params->addWidget(SaveFileButton, 3, 4);
    params->addWidget(label, 4, 0);
    params->addWidget(label_2, 4, 1);
    params->addWidget(label_3, 4, 2);
    params->addWidget(label_4, 4, 3);
    params->addWidget(label_5, 5, 0);
    params->addWidget(InComboBox, 5, 1);
    params->addWidget(InOptButton, 5, 2);
    params->addWidget(SendByteLabel, 5, 3);
    params->addWidget(label_7, 6, 0);
    params->addWidget(OutComboBox, 6, 1);
    params->addWidget(OutOptButton, 6, 2);
    params->addWidget(RecByteLabel, 6, 3);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(progressBar, 1);
    buttons->addWidget(StartButton);
    buttons->addWidget(StopButton);
    buttons->addWidget(CloseButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addWidget(PortLabel);
    layout->addWidget(StateLabel);
    layout->addWidget(HealthLabel);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(576, 470);
    // Sets the enabled state of the typed-position and save-file fields for the initial choices.
    onNmeaComboChange();
    onSaveFileCheck();
}

void DGNSSClientWdt::retranslate()
{
    groupBox->setTitle(tr("Parameter Configuration"));
    NmeaComboBox->setItemText(0, tr("Do Not Report"));
    NmeaComboBox->setItemText(1, tr("Serial Port Position Data"));
    NmeaComboBox->setItemText(2, tr("External Fix Data"));
    label_nmea->setText(tr("Report Data Source\uff1a"));
    label_cycle->setText(tr("NMEA Cycle(ms)"));
    label_pos->setText(tr("Lat/Lon/Height:"));
    label_10->setText(tr("Lat/Lon unit:deg;Height unit:m"));
    SaveFileCheck->setText(tr("Save File"));
    SaveFileButton->setText(tr("Select"));
    label->setText(tr("In/output Str"));
    label_2->setText(tr("Type"));
    label_3->setText(tr("Option Config"));
    label_4->setText(tr("bytes"));
    label_5->setText(tr("Input Str:"));
    label_7->setText(tr("Output Str:"));
    InComboBox->setItemText(0, tr("TCP Client"));
    InComboBox->setItemText(1, tr("NTRIP Client"));
    OutComboBox->setItemText(0, tr("Serial"));
    InOptButton->setText(tr("Config"));
    OutOptButton->setText(tr("Config"));
    StartButton->setText(tr("Execute"));
    StopButton->setText(tr("Stop"));
    CloseButton->setText(tr("Exit"));
    showState();
}

void DGNSSClientWdt::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void DGNSSClientWdt::readSettings()
{
    // A password stored in clear by an older version moves to the keychain and leaves the file.
    const QString clear = settings->value("TcpOptPara/Password").toString();
    if (settings->contains("TcpOptPara/Password")) {
        settings->remove("TcpOptPara/Password");
        settings->sync();
        if (!clear.isEmpty())
            secrets->write(TcpOptDialog::PasswordKey, clear);
        // Without the old key the password keeps its initial value; onInOptButton hands it to the
        // options dialog.
        password = clear;
    }
    settings->beginGroup("DGNSSpara");
    // qBound keeps a stored index on the combo's entries: a stored 5 becomes 1, and a value that
    // is not a number reads as 0.
    InComboBox->setCurrentIndex(qBound(0, settings->value("InStreamIndex", 0).toInt(), 1));
    // Set directly as well, since setCurrentIndex emits no change when the index is already
    // current.
    inputType = InComboBox->currentIndex();
    SaveFileCheck->setChecked(settings->value("IsSaveToFile", false).toBool());
    const QString name = settings->value("SaveFileName", QString()).toString();
    // A remembered file name is shown only while the file still exists.
    if (QFileInfo::exists(name))
        SaveFileEdit->setText(name);
    NmeaComboBox->setCurrentIndex(qBound(0, settings->value("NMEAReq", 0).toInt(), 2));
    NMEACycleEdit->setText(settings->value("NMEACycleTime", "0").toString());
    LatEdit->setText(settings->value("RefLat", "0.00000000").toString());
    LonEdit->setText(settings->value("RefLon", "0.00000000").toString());
    HgtEdit->setText(settings->value("RefHgt", "0.000").toString());
    settings->endGroup();
    // Re-run for the same reason: the loads above may not have triggered these slots.
    onNmeaComboChange();
    onSaveFileCheck();
}

// SaveFileName and SaveFilePath are not written here; onSaveFileButton stores them as soon as a
// file is chosen.
void DGNSSClientWdt::writeSettings()
{
    settings->beginGroup("DGNSSpara");
    settings->setValue("InStreamIndex", InComboBox->currentIndex());
    settings->setValue("IsSaveToFile", SaveFileCheck->isChecked());
    settings->setValue("NMEAReq", NmeaComboBox->currentIndex());
    settings->setValue("NMEACycleTime", NMEACycleEdit->text());
    settings->setValue("RefLat", LatEdit->text());
    settings->setValue("RefLon", LonEdit->text());
    settings->setValue("RefHgt", HgtEdit->text());
    settings->endGroup();
}

void DGNSSClientWdt::closeEvent(QCloseEvent *event)
{
    // Options are saved on every close, whether a run is going or not.
    writeSettings();
    hideInsteadOfClose(this, event);
    emit windowHided(9);
}

void DGNSSClientWdt::onSaveFileCheck()
{
    SaveFileEdit->setEnabled(SaveFileCheck->isChecked());
    SaveFileButton->setEnabled(SaveFileCheck->isChecked());
}

void DGNSSClientWdt::onSaveFileButton()
{
    const QString start = settings->value("DGNSSpara/SaveFilePath", QString()).toString();
    const QString name =
        QFileDialog::getSaveFileName(this, tr("Save File"), start, tr("log file(*.log);;all file(*.*)"),
                                     nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    settings->setValue("DGNSSpara/SaveFileName", name);
    settings->setValue("DGNSSpara/SaveFilePath", QFileInfo(name).absolutePath());
    SaveFileEdit->setText(name);
}

void DGNSSClientWdt::onInOptButton()
{
    // The dialog's values are taken only on Accept, and inputConfigured, once set, lets Start go
    // ahead.
    TcpOptDialog dialog(inputType, settings, secrets, password, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    host = dialog.host();
    port = dialog.port();
    mountPoint = dialog.mountPoint();
    user = dialog.user();
    password = dialog.password();
    inputConfigured = true;
}

void DGNSSClientWdt::onOutOptButton()
{
    SerialOptDialog dialog(settings, this);
    if (dialog.exec() == QDialog::Accepted) {
        // outputRoute 1 writes to a second port opened at Start; 0 writes through sendCommand to
        // the main port that is already open.
        outputRoute = dialog.useNewPort() ? 1 : 0;
        outPortName = dialog.portName();
        outBaudRate = dialog.baudRate();
        outputConfigured = true;
    }
    // Refreshed even on Cancel; any route other than 0 or 1 leaves the label empty.
    PortLabel->setText(outputRoute == 1   ? tr("output: new serial port")
                       : outputRoute == 0 ? tr("output: opened serial port")
                                          : QString());
    mainPortRoute = outputRoute == 0;
}

void DGNSSClientWdt::onInComboBox()
{
    inputType = InComboBox->currentIndex();
}

void DGNSSClientWdt::onNmeaComboChange()
{
    reportMode = NmeaComboBox->currentIndex();
    // Latitude, longitude, height and cycle are used only in mode 2, so only then can they be
    // edited.
    const bool typed = reportMode == 2;
    for (QWidget *w : {static_cast<QWidget *>(LatEdit), static_cast<QWidget *>(LonEdit),
                       static_cast<QWidget *>(HgtEdit), static_cast<QWidget *>(NMEACycleEdit)})
        w->setEnabled(typed);
}

void DGNSSClientWdt::onStartButton()
{
    const QString title = tr("connect");
    // Checks run in order, and any failure returns with a warning. Only the second port's failure
    // has something to undo: the save file already opened.
    if (!inputConfigured || !outputConfigured) {
        QMessageBox::warning(this, title, tr("input/output device error"));
        return;
    }
    if (outputRoute == 0 && !mainPortOpen) {
        QMessageBox::warning(this, title, tr("open serialport"));
        return;
    }
    saveToFile = SaveFileCheck->isChecked();
    saveFileName = SaveFileEdit->text();
    reportMode = NmeaComboBox->currentIndex();
    if (reportMode == 2) {
        bool ok = false;
        // A cycle of 0 passes, and onBuildNetConnect then schedules no typed reports. A positive
        // cycle below 1000 ms still reports once per second, as scheduleReport uses at least 1000.
        reportCycleMs = NMEACycleEdit->text().toInt(&ok);
        if (!ok || reportCycleMs < 0) {
            QMessageBox::warning(this, title, tr("time must > 0"));
            return;
        }
        bool okLat = false, okLon = false, okHgt = false;
        latitude = LatEdit->text().toDouble(&okLat);
        longitude = LonEdit->text().toDouble(&okLon);
        height = HgtEdit->text().toDouble(&okHgt);
        if (!okLat || !okLon || !okHgt) {
            QMessageBox::warning(this, title, tr("lat/lon/alt error"));
            return;
        }
        // The bounds are inclusive, so exactly 90 or 180 is accepted.
        if (latitude < -90 || latitude > 90) {
            QMessageBox::warning(this, title, tr("-90 < lat < 90"));
            return;
        }
        if (longitude < -180 || longitude > 180) {
            QMessageBox::warning(this, title, tr("-180 < lon < 180"));
            return;
        }
        // The report goes through ECEF as the receiver would see it; the origin of ECEF has no
        // position, so 0,0,0 is reported as typed.
        if (latitude == 0 && longitude == 0 && height == 0)
            reportGeodetic = Wgs84::Geodetic();
        else
            reportGeodetic = Wgs84::toGeodetic(Wgs84::toEcef(latitude, longitude, height));
    }
    if (saveToFile) {
        if (saveFileName.isEmpty()) {
            QMessageBox::warning(this, title, tr("file name is empty"));
            return;
        }
        const QFileInfo info(saveFileName);
        // The question is asked only for an existing file with data; a missing or empty file is
        // opened and truncated at once.
        if (info.exists() && info.size() > 0 &&
            QMessageBox::question(this, title,
                                  tr("The save file %1 is not empty. Overwrite it?").arg(info.fileName())) !=
                QMessageBox::Yes)
            return;
        saveFile.setFileName(saveFileName);
        if (!saveFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QMessageBox::warning(this, title, tr("save file can't open: %1").arg(saveFile.errorString()));
            return;
        }
    }
    // The second port of a previous run is dropped before a new one is made.
    delete secondPort;
    secondPort = nullptr;
    if (outputRoute == 1) {
        secondPort = new SerialLink(this);
        connect(secondPort, &SerialLink::blockRead, this, &DGNSSClientWdt::onReadPortData);
        // Losing the second port only updates the label; the stream and the saving go on.
        connect(secondPort, &SerialLink::deviceLost, this, [this](const QString &reason) {
            PortLabel->setText(
                tr("output: second serial port lost (%1); corrections are not written").arg(reason));
        });
        if (!secondPort->open(outPortName, outBaudRate)) {
            QMessageBox::warning(this, title, tr("serial port can't open"));
            delete secondPort;
            secondPort = nullptr;
            saveFile.close();
            return;
        }
    }
    // Per-run counters start over. attempts 0 marks the next connect as the first, whose failures
    // end the run instead of retrying.
    inputBytes = outputBytes = 0;
    attempts = 0;
    scanner.reset();
    forwarder.clear();
    mainPortSkipped = saveFailed = false;
    setRunning(true);
    connectSocket();
}

void DGNSSClientWdt::connectSocket()
{
    state = Reconnecting; // our own abort is no loss
    socket->abort();
    // A fresh answer parser, and requestSent false so that no GGA goes out before the new request.
    answer = NtripAnswer();
    requestSent = false;
    shortSince.invalidate();
    // Connecting only for the first attempt; later ones show Reconnecting with the attempt count.
    state = attempts > 0 ? Reconnecting : Connecting;
    socket->connectToHost(host, quint16(port), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // The first readyRead stops this timer; if nothing arrives, onServerTimerOut either retries or
    // ends the run.
    serverTimer.start(ServerTimeoutMs);
    showState();
}

void DGNSSClientWdt::setRunning(bool running)
{
    StartButton->setEnabled(!running);
    groupBox->setEnabled(!running);
    StopButton->setEnabled(running);
}

void DGNSSClientWdt::onBuildNetConnect()
{
    // A connect that completes after Stop is ignored.
    if (state == Stopped)
        return;
    if (inputType == 1) {
        // The request carries the mount point and credentials; a build error or a short write ends
        // the run, since the caster could never answer it.
        const NtripRequest::Built request = NtripRequest::build(mountPoint, host, user, password);
        if (!request.error.isEmpty()) {
            onStopButtion();
            QMessageBox::warning(this, tr("Ntrip connect"), tr("request not sent: %1").arg(request.error));
            return;
        }
        const qint64 written = socket->write(request.bytes);
        // The request holds the credentials: only its size goes to the log.
        qDebug() << "NTRIP request of" << request.bytes.size() << "bytes, written" << written;
        if (written < request.bytes.size()) {
            onStopButtion();
            QMessageBox::warning(this, tr("Ntrip connect"),
                                 tr("request not sent: %1").arg(socket->errorString()));
            return;
        }
        // Answering lasts until onReadNetBlock has the caster's full reply.
        state = Answering;
    } else {
        state = Relaying; // a plain TCP server has nothing to refuse
        attempts = 0;
    }
    // From here on, receiver GGA may be forwarded and typed GGA written.
    requestSent = true;
    pollTimer.start(10);
    // The schedule is not restarted while a report is already armed.
    if (reportMode == 2 && reportCycleMs > 0 && !sendTimer.isActive())
        scheduleReport(QDateTime::currentMSecsSinceEpoch());
    showState();
}

// Reports go out at whole UTC seconds: a single-shot precise timer aimed at the due second, period
// max(cycle, 1000) ms. The GUI thread never waits for the second to come.
void DGNSSClientWdt::scheduleReport(qint64 nowMs)
{
    // Example: a cycle of 500 gives a period of 1000. At nowMs 12 345 678 with nothing due yet,
    // the next report is 12 346 000 and the timer waits 322 ms. A due time one period or more in
    // the past, such as 18 500 at now 20 000, is dropped and realigned to 20 000, so a late chain
    // never sends a burst.
    const qint64 period = qMax(reportCycleMs, 1000);
    if (nextReportMs == 0 || nextReportMs <= nowMs - period)
        nextReportMs = (nowMs + 999) / 1000 * 1000; // (re)align to the next whole second
    // Never negative: a due time that has already passed fires at once.
    sendTimer.start(int(qMax<qint64>(0, nextReportMs - nowMs)));
}

void DGNSSClientWdt::onSendTimerOut()
{
    // Stop or a change of report mode ends the chain, because the timer is not re-armed.
    if (state == Stopped || reportMode != 2)
        return;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now < nextReportMs) { // woke early: aim again
        sendTimer.start(int(nextReportMs - now));
        return;
    }
    // Stamped with the scheduled second, not the wake-up time, so the GGA time is a whole second
    // even when the timer fires late.
    const QByteArray gga = GgaBuilder::build(reportGeodetic.lat, reportGeodetic.lon, reportGeodetic.h,
                                             QDateTime::fromMSecsSinceEpoch(nextReportMs, Qt::UTC));
    // Outside a connection with the request sent, this second is skipped, but the chain goes on.
    if (socket->state() == QAbstractSocket::ConnectedState && requestSent) {
        const qint64 written = socket->write(gga);
        qDebug().noquote() << "send GGA" << gga.size() << written << QString::fromLatin1(gga).trimmed();
    }
    // Advances one period from the due time, not from now, so timer lateness does not build up.
    nextReportMs += qMax(reportCycleMs, 1000);
    scheduleReport(QDateTime::currentMSecsSinceEpoch());
}

void DGNSSClientWdt::onReadNetBlock()
{
    // Any data counts as an answer from the server and ends the connect timeout.
    serverTimer.stop();
    if (state == Stopped) {
        // After Stop the bytes are drained and dropped.
        socket->readAll();
        return;
    }
    // A few bytes wait for more; the display timer takes them when nothing follows for a while,
    // so the tail of a stream is not held back for good.
    if (socket->bytesAvailable() < 10) {
        if (!shortSince.isValid())
            shortSince.start();
        if (shortSince.elapsed() < ShortHoldMs)
            return;
    }
    shortSince.invalidate();
    const QByteArray block = socket->readAll();
    // For NTRIP the first bytes are the caster's reply. feed either reports Refused, leaves the
    // state Waiting for more bytes, or accepts and keeps the bytes after the reply as payload,
    // which are the first corrections.
    if (inputType == 1 && answer.state() == NtripAnswer::Waiting) {
        if (answer.feed(block.constData(), block.size()) == NtripAnswer::Refused) {
            refuse(answer.reason());
            return;
        }
        if (answer.state() == NtripAnswer::Waiting)
            return;
        attempts = 0;
        state = Relaying;
        showState();
        const QByteArray first = answer.takePayload();
        if (!first.isEmpty())
            relay(first);
        return;
    }
    // Data on a plain TCP stream, or after the NTRIP reply, marks the stream as flowing and clears
    // the retry count.
    if (state != Relaying) {
        attempts = 0;
        state = Relaying;
        showState();
    }
    relay(block);
}

void DGNSSClientWdt::relay(const QByteArray &block)
{
    // inputBytes counts every relayed byte, whether or not a destination takes it.
    inputBytes += block.size();
    // The scanner gets each block with the clock's time, for the frame counts and the last-frame
    // age in showState.
    scanner.feed(block.constData(), block.size(), clock.elapsed());
    if (saveToFile && saveFile.isOpen()) {
        // Written and flushed block by block. A failed write or flush is reported on the label
        // once, and relaying goes on.
        if (saveFile.write(block) != block.size() || !saveFile.flush()) {
            if (!saveFailed)
                PortLabel->setText(tr("save file: %1").arg(saveFile.errorString()));
            saveFailed = true;
        }
    }
    if (outputRoute == 1) {
        // Only bytes the second port accepted count as output.
        if (secondPort && secondPort->isOpen() && secondPort->writeBytes(block))
            outputBytes += block.size();
    } else if (outputRoute == 0) {
        // With the main port closed there is nowhere to write; say so once, keep saving.
        if (!mainPortOpen) {
            if (!mainPortSkipped)
                PortLabel->setText(tr("output: the main serial port is closed; corrections are not sent"));
            mainPortSkipped = true;
            return;
        }
        // The warning gives way once the main port is open again.
        if (mainPortSkipped)
            PortLabel->setText(tr("output: opened serial port"));
        mainPortSkipped = false;
        // Latin-1 maps each byte value 0 to 255 to one character with no loss. The bytes sent this
        // way are counted by onGetSendCmdSize, not here.
        emit sendCommand(QString::fromLatin1(block.constData(), block.size()));
    }
}

void DGNSSClientWdt::onStopNetConnect()
{
    qDebug() << "stop Network connect";
    // Stopped, or our own abort before the next attempt.
    if (state == Stopped || state == Reconnecting)
        return;
    // Bytes that came with the close still count (an answer, the last corrections).
    if (socket->bytesAvailable() > 0) {
        const QByteArray rest = socket->readAll();
        // A reply that arrives with the close is parsed as in onReadNetBlock, and a refusal ends
        // the run.
        if (inputType == 1 && answer.state() == NtripAnswer::Waiting) {
            if (answer.feed(rest.constData(), rest.size()) == NtripAnswer::Refused) {
                refuse(answer.reason());
                return;
            }
            const QByteArray first = answer.takePayload();
            if (!first.isEmpty())
                relay(first);
        } else if (state == Relaying) {
            relay(rest);
        }
    }
    // On the first NTRIP connection, a close before the reply is complete counts as a refusal:
    // closed() settles the answer and the run stops without retrying. Any other close is a lost
    // stream.
    if (inputType == 1 && answer.state() == NtripAnswer::Waiting && attempts == 0 && state != Relaying) {
        answer.closed();
        refuse(answer.reason());
        return;
    }
    lost(tr("the caster closed the connection"));
}

// The stream is gone without a refusal: call again in RetryMs.
void DGNSSClientWdt::lost(const QString &why)
{
    if (state == Stopped)
        return;
    qDebug().noquote() << "corrections stream lost:" << why;
    // All timers stop and nextReportMs is cleared, so reports realign to a whole second on the
    // next connection.
    pollTimer.stop();
    serverTimer.stop();
    sendTimer.stop();
    nextReportMs = 0;
    requestSent = false;
    // Reconnecting is set before abort, so onStopNetConnect ignores the disconnect this abort
    // causes.
    state = Reconnecting;
    socket->abort();
    // attempts above 0 makes later errors and timeouts retry instead of ending the run.
    ++attempts;
    retryTimer.start(RetryMs);
    showState();
}

void DGNSSClientWdt::refuse(const QString &reason)
{
    qDebug().noquote() << "caster refused:" << reason;
    // Stopped first, so events handled while the modal warning is open find the state Stopped.
    onStopButtion();
    QMessageBox::warning(this, tr("Ntrip connect"), tr("input stream error") + "\n" + reason);
}

void DGNSSClientWdt::onServerTimerOut()
{
    serverTimer.stop();
    // A reconnect that gets no answer is retried; on the first connection the timeout ends the
    // run.
    if (attempts > 0) {
        lost(tr("no answer within 5 s"));
        return;
    }
    onStopButtion();
    QMessageBox::warning(this, tr("input stream connect"), tr("connect service timeout"));
}

void DGNSSClientWdt::onTimerOut()
{
    // Releases bytes held back as a short arrival once ShortHoldMs has passed with nothing more
    // coming.
    if (shortSince.isValid() && shortSince.elapsed() >= ShortHoldMs && socket->bytesAvailable() > 0)
        onReadNetBlock();
    // The second port reads small arrivals when asked, as the main window's 100 ms timer does.
    if (secondPort && ++pollTicks % 10 == 0)
        secondPort->onForceReadTimer();
    SendByteLabel->setText(grouped(inputBytes));
    RecByteLabel->setText(grouped(outputBytes));
    // A moving indicator, not a share. inputBytes / 300 is taken modulo 105 and capped at 100: 30
    // 000 bytes gives 100, 30 600 gives 102 shown as full, and 31 500 wraps to 0. The bar
    // therefore fills every 30 000 bytes and rests full for 1 500.
    progressBar->setValue(qMin<qint64>(100, (inputBytes / 300) % 105));
    showState();
}

void DGNSSClientWdt::showState()
{
    switch (state) {
    case Stopped:
        StateLabel->setText(tr("stream: stopped"));
        break;
    case Connecting:
        StateLabel->setText(tr("stream: connecting to %1:%2").arg(host).arg(port));
        break;
    case Answering:
        StateLabel->setText(tr("stream: waiting for the caster's answer"));
        break;
    case Relaying:
        StateLabel->setText(tr("stream: relaying"));
        break;
    case Reconnecting:
        StateLabel->setText(
            tr("stream: reconnecting every %1 s (attempt %2)").arg(RetryMs / 1000).arg(attempts));
        break;
    }
    // Message types are listed as type×count, in the order of the scanner's map.
    const RtcmScanner::Stats &s = scanner.stats();
    QStringList types;
    for (auto it = s.types.cbegin(); it != s.types.cend(); ++it)
        types += QString("%1\u00d7%2").arg(it.key()).arg(it.value());
    // Age of the last valid frame on the same clock, to a tenth of a second; a negative
    // lastFrameMs means there is none yet.
    const QString age = s.lastFrameMs < 0
                            ? tr("none yet")
                            : tr("%1 s ago").arg((clock.elapsed() - s.lastFrameMs) / 1000.0, 0, 'f', 1);
    HealthLabel->setText(
        tr("received %1 bytes; RTCM 3 frames %2: %3\nbad CRC %4, junk bytes %5; last valid frame %6")
            .arg(grouped(qint64(s.bytes)))
            .arg(grouped(qint64(s.frames)))
            .arg(types.isEmpty() ? tr("none") : types.join(' '))
            .arg(grouped(qint64(s.badCrc)))
            .arg(grouped(qint64(s.junk)))
            .arg(age));
}

void DGNSSClientWdt::onStopButtion()
{
    // Serves Stop and every failure that ends a run; the output count is zeroed while the input
    // count stays on its label.
    pollTimer.stop();
    outputBytes = 0;
    SendByteLabel->setText(grouped(inputBytes));
    RecByteLabel->setText(grouped(outputBytes));
    progressBar->setValue(0);
    if (saveFile.isOpen())
        saveFile.close();
    sendTimer.stop();
    serverTimer.stop();
    retryTimer.stop();
    nextReportMs = 0;
    if (secondPort) {
        secondPort->close();
        secondPort->deleteLater();
        secondPort = nullptr;
    }
    // Stopped is set before abort, so onStopNetConnect ignores any disconnect the abort causes.
    state = Stopped;
    requestSent = false;
    attempts = 0;
    socket->abort();
    setRunning(false);
    showState();
}

void DGNSSClientWdt::onGetComState(bool isOpen)
{
    // Checked at Start for route 0 and on every relayed block.
    mainPortOpen = isOpen;
}

void DGNSSClientWdt::onGetSendCmdSize(int size)
{
    outputBytes += size;
}

void DGNSSClientWdt::onReadPortData(const QByteArray &bytes)
{
    // Latin-1 both ways, so the bytes reach the forwarder unchanged.
    forwardReceiverGga(QString::fromLatin1(bytes.constData(), bytes.size()));
}

void DGNSSClientWdt::forwardReceiverGga(const QString &text)
{
    // Only reports of the receiver's own position are buffered, and only once the request is out:
    // a GGA written before it would go ahead of the GET.
    if (reportMode != 1 || state == Stopped || !requestSent)
        return;
    const QByteArray bytes = text.toLatin1();
    // Each line the forwarder hands back is written and flushed at once.
    for (const QByteArray &line : forwarder.feed(bytes.constData(), bytes.size())) {
        socket->write(line);
        socket->flush();
        qDebug().noquote() << "send str to in" << QString::fromLatin1(line).trimmed();
    }
}
