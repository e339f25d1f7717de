/*
 * Runs a series of time-to-first-fix tests from a dialog and shows their results. The form
 * collects the reset command, the test count and timeout, stand-alone or assisted mode,
 * assistance-server credentials and a reference position. TTFFCampaign does the testing: the
 * dialog passes it these values as TTFFParams and forwards its commands to the main window and its
 * raw bytes to the second serial port. It also routes RXNAgnss assistance data and states into the
 * campaign and turns campaign signals into table rows, a progress bar, a phase line and
 * statistics. The main port must have been reported open through sendComState before a start is
 * accepted, and the main window feeds NMEA arrivals through onNMEAReceived. Form values persist in
 * the "TTFFMeterInfo" settings group, except the password, which goes through SecretStore.
 */
#include "TTFFMeter.h"

#include "CampaignClock.h"
#include "RXNAgnss.h"
#include "SecretStore.h"
#include "SerialLink.h"
#include "TTFFCampaign.h"
#include "WindowProtocol.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// Settings group for every key this dialog stores. The keys written directly elsewhere repeat this
// prefix by hand.
const char Group[] = "TTFFMeterInfo";
// Keychain key for the assistance-server password. It is never written to the settings file.
const char PasswordKey[] = "TTFFMeterInfo/Password";

// Assistance data files go next to the program when that folder is writable, else to the
// per-user data folder.
QString ephDataDir()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QFileInfo info(exeDir);
    // The program folder is used only when it exists and is writable. Otherwise the per-user data
    // folder is created if needed and returned.
    if (!exeDir.isEmpty() && info.isDir() && info.isWritable())
        return exeDir;
    const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(dataDir);
    return dataDir;
}

QString phaseText(TTFFCampaign::Phase phase)
{
    switch (phase) {
    case TTFFCampaign::AveragingWait:
        return TTFFMeter::tr("reference: waiting for a fix");
    case TTFFCampaign::AveragingCollect:
        return TTFFMeter::tr("reference: averaging");
    case TTFFCampaign::BetweenTests:
        return TTFFMeter::tr("between tests");
    case TTFFCampaign::Fetching:
        return TTFFMeter::tr("fetching assistance data");
    case TTFFCampaign::Resetting:
        return TTFFMeter::tr("reset sent");
    case TTFFCampaign::WaitingFix:
        return TTFFMeter::tr("waiting for a fix");
    case TTFFCampaign::Fixed:
        return TTFFMeter::tr("fixed, cycle running");
    case TTFFCampaign::Idle:
        break;
    }
    // Idle, and any phase the switch does not name, shows as "idle".
    return TTFFMeter::tr("idle");
}

} // namespace

TTFFMeter::TTFFMeter(QSettings *settings, QWidget *parent)
    : QDialog(parent), settings(settings), clock(new SystemCampaignClock(this)), series(nullptr),
      client(new RXNAgnss(this)), secrets(new SecretStore(QStringLiteral("Nivaro"), this)),
      otherPort(new SerialLink(this)), phaseTimer(new QTimer(this))
{
    setObjectName("TTFFMeter");
    // The campaign is built here rather than in the initializer list because it needs the clock,
    // which must exist first. Its data folder is set before any fetch can be requested.
    series = new TTFFCampaign(clock, this);
    series->setEphDir(ephDataDir());
    buildForm();
    retranslateUi();

    // Any emit of sendComState on this dialog reaches onGetMainComState, so mainPortOpen and the
    // campaign's port-loss handling follow the main port state.
    connect(this, &TTFFMeter::sendComState, this, &TTFFMeter::onGetMainComState);
    connect(SelfRadioBtn, &QRadioButton::clicked, this, &TTFFMeter::onTestModeRadio);
    connect(AssitRadioBtn, &QRadioButton::clicked, this, &TTFFMeter::onTestModeRadio);
    connect(MeanRadioBtn, &QRadioButton::clicked, this, &TTFFMeter::onRefPosRadio);
    connect(FixRadioBtn, &QRadioButton::clicked, this, &TTFFMeter::onRefPosRadio);
    connect(ResetTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TTFFMeter::onResetTypeCombo);
    connect(SaveScriptPathButton, &QPushButton::clicked, this, &TTFFMeter::onChooseSaveScriptPathButton);
    connect(StartTestButton, &QPushButton::clicked, this, &TTFFMeter::onStartTestButton);
    connect(NewPortRadioBtn, &QRadioButton::clicked, this, &TTFFMeter::onTransitPortRadio);
    connect(MainPortRadioBtn, &QRadioButton::clicked, this, &TTFFMeter::onTransitPortRadio);
    connect(ConnectButton, &QPushButton::clicked, this, &TTFFMeter::onConnectNewPort);
    connect(GetEph, &QPushButton::clicked, this, &TTFFMeter::onGetEph);
    connect(ExportButton, &QPushButton::clicked, this, &TTFFMeter::onExportButton);
    connect(client, &RXNAgnss::ephDataReady, this, &TTFFMeter::onRTCMReady);
    connect(client, &RXNAgnss::stateUpdate, this, &TTFFMeter::onRXNStateUpdate);
    // A refusal from the assistance server goes straight to the campaign without passing through
    // the dialog.
    connect(client, &RXNAgnss::dataRefused, series, &TTFFCampaign::onEphRefused);

    connect(series, &TTFFCampaign::sendCommand, this,
            [this](const QString &text) { emit sendCommand(text); });
    connect(series, &TTFFCampaign::sendOtherPort, otherPort, &SerialLink::writeBytes);
    // Data arriving on the second port is read by the link and dropped: nothing takes its blocks.
    connect(otherPort, &SerialLink::deviceLost, this, [this](const QString &reason) {
        qDebug() << "second serial port lost:" << reason;
        releaseOtherPort();
        series->portLost();
    });
    connect(series, &TTFFCampaign::buildConnect, this, &TTFFMeter::sendBuildConnect);
    connect(series, &TTFFCampaign::fetchRequested, this, [this](int mask) {
        // The client is reloaded from the form before every campaign-driven fetch, so edits made
        // since the start take effect.
        applyClient();
        client->requestData(mask);
    });
    connect(series, &TTFFCampaign::testStarted, this, [this](int index, int count) {
        // index counts from 1. For test 3 of 10 the field shows "3/10" and the bar shows 2 of 10
        // done.
        CurTestStatueEdit->setText(QStringLiteral("%1/%2").arg(index).arg(count));
        ProgressBar->setRange(0, count);
        ProgressBar->setValue(index - 1);
    });
    connect(series, &TTFFCampaign::resultRow, this,
            [this](int row, const QString &ttff, const QString &rate) {
                // Column 0 holds the TTFF text and column 1 the success rate. row counts from 0,
                // so row 4 moves the bar to 5.
                for (int column = 0; column < 2; ++column) {
                    auto *item = new QTableWidgetItem(column == 0 ? ttff : rate);
                    item->setTextAlignment(Qt::AlignCenter);
                    ResultTableWidget->setItem(row, column, item);
                }
                ResultTableWidget->scrollToItem(ResultTableWidget->item(row, 0));
                ProgressBar->setValue(row + 1);
            });
    connect(series, &TTFFCampaign::meanTtffChanged, MeanTTFFEdit, &QLineEdit::setText);
    connect(series, &TTFFCampaign::sampleAdded, this, &TTFFMeter::refreshStatistics);
    connect(series, &TTFFCampaign::phaseChanged, this, &TTFFMeter::refreshPhaseLine);
    connect(series, &TTFFCampaign::seriesEnded, this, [this](TTFFCampaign::EndReason reason) {
        // Every end unlocks the form. Only a normal finish raises the notice; a stop or failure
        // ends silently here.
        setRunning(false);
        if (reason == TTFFCampaign::Finished)
            warn(QStringLiteral("ttff"), QStringLiteral("finished"));
    });
    // While a series runs, the phase line is rebuilt five times a second so the
    // seconds-since-reset value keeps moving.
    phaseTimer->setInterval(200);
    connect(phaseTimer, &QTimer::timeout, this, &TTFFMeter::refreshPhaseLine);

    // Settings are restored after all connections exist, because restoring emits clicked on radio
    // buttons and those slots must already be connected.
    restoreSettings();
    refreshPhaseLine();
}

TTFFMeter::~TTFFMeter()
{
    // The campaign's timers live in the clock; stop it before either goes.
    series->stop();
}

void TTFFMeter::buildForm()
{
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    root->addLayout(left, 1);
    root->addLayout(right, 1);

    ParaGroupBox = new QGroupBox(this);
    ParaGroupBox->setObjectName("ParaGroupBox");
    auto *para = new QGridLayout(ParaGroupBox);
    resetModeLabel = new QLabel(ParaGroupBox);
    ResetTypeCombo = new QComboBox(ParaGroupBox);
    ResetTypeCombo->setObjectName("ResetTypeCombo");
    // Three empty items hold the places for Cold, Hot and Custom; retranslateUi fills in their
    // texts. onResetTypeCombo relies on this order.
    ResetTypeCombo->addItems({QString(), QString(), QString()});
    CmdEdit = new QLineEdit(QStringLiteral("$RESET,0,hFF"), ParaGroupBox);
    CmdEdit->setObjectName("CmdEdit");
    CmdEdit->setReadOnly(true);
    testNumLabel = new QLabel(ParaGroupBox);
    TestNumEdit = new QLineEdit(ParaGroupBox);
    TestNumEdit->setObjectName("TestNumEdit");
    // Accepts whole numbers from 1 to the campaign's maximum test count.
    TestNumEdit->setValidator(new QIntValidator(1, TTFFCampaign::MaxTestCount, TestNumEdit));
    perTestLabel = new QLabel(ParaGroupBox);
    PerTestTimeEdit = new QLineEdit(ParaGroupBox);
    PerTestTimeEdit->setObjectName("PerTestTimeEdit");
    para->addWidget(resetModeLabel, 0, 0);
    para->addWidget(ResetTypeCombo, 0, 1);
    para->addWidget(CmdEdit, 0, 2, 1, 2);
    para->addWidget(testNumLabel, 1, 0);
    para->addWidget(TestNumEdit, 1, 1);
    para->addWidget(perTestLabel, 1, 2);
    para->addWidget(PerTestTimeEdit, 1, 3);
    left->addWidget(ParaGroupBox);

    TestModeGroupBox = new QGroupBox(this);
    TestModeGroupBox->setObjectName("TestModeGroupBox");
    auto *mode = new QHBoxLayout(TestModeGroupBox);
    SelfRadioBtn = new QRadioButton(TestModeGroupBox);
    SelfRadioBtn->setObjectName("SelfRadioBtn");
    // Automatic exclusivity is off for this pair. onTestModeRadio keeps exactly one checked by
    // setting the other to the opposite of the clicked one, so clicking a checked button unchecks
    // it and checks its partner.
    SelfRadioBtn->setAutoExclusive(false);
    SelfRadioBtn->setChecked(true);
    AssitRadioBtn = new QRadioButton(TestModeGroupBox);
    AssitRadioBtn->setObjectName("AssitRadioBtn");
    AssitRadioBtn->setAutoExclusive(false);
    mode->addWidget(SelfRadioBtn);
    mode->addWidget(AssitRadioBtn);
    left->addWidget(TestModeGroupBox);

    AssitGroupBox = new QGroupBox(this);
    AssitGroupBox->setObjectName("AssitGroupBox");
    AssitGroupBox->setEnabled(false);
    auto *assist = new QVBoxLayout(AssitGroupBox);
    PortGroupBox = new QGroupBox(AssitGroupBox);
    PortGroupBox->setObjectName("PortGroupBox");
    auto *port = new QGridLayout(PortGroupBox);
    NewPortRadioBtn = new QRadioButton(PortGroupBox);
    NewPortRadioBtn->setObjectName("NewPortRadioBtn");
    MainPortRadioBtn = new QRadioButton(PortGroupBox);
    MainPortRadioBtn->setObjectName("MainPortRadioBtn");
    MainPortRadioBtn->setChecked(true);
    PortComboBox = new QComboBox(PortGroupBox);
    PortComboBox->setObjectName("PortComboBox");
    PortComboBox->setEditable(true); // ptys and some adapters are not listed
    BaudComboBox = new QComboBox(PortGroupBox);
    BaudComboBox->setObjectName("BaudComboBox");
    BaudComboBox->addItems({QStringLiteral("9600"), QStringLiteral("115200"), QStringLiteral("230400")});
    ConnectButton = new QPushButton(PortGroupBox);
    ConnectButton->setObjectName("ConnectButton");
    port->addWidget(MainPortRadioBtn, 0, 0);
    port->addWidget(NewPortRadioBtn, 0, 1);
    port->addWidget(PortComboBox, 1, 0);
    port->addWidget(BaudComboBox, 1, 1);
    port->addWidget(ConnectButton, 1, 2);
    assist->addWidget(PortGroupBox);

    NetGroupBox = new QGroupBox(AssitGroupBox);
    NetGroupBox->setObjectName("NetGroupBox");
    auto *net = new QGridLayout(NetGroupBox);
    auto *systems = new QHBoxLayout;
    // Takes a reference to the member pointer so the lambda can assign the new box to it.
    auto check = [this](QCheckBox *&box, const char *name, const char *text, bool on) {
        box = new QCheckBox(QLatin1String(text), NetGroupBox);
        box->setObjectName(QLatin1String(name));
        box->setChecked(on);
    };
    check(AgnssGPSCheck, "AgnssGPSCheck", "GPS", true);
    check(AgnssQZSCheck, "AgnssQZSCheck", "QZSS", true);
    check(AgnssBDSCheck, "AgnssBDSCheck", "BDS", true);
    check(AgnssGLOCheck, "AgnssGLOCheck", "GLO", false);
    check(AgnssGALCheck, "AgnssGALCheck", "GAL", false);
    for (QCheckBox *b : {AgnssGPSCheck, AgnssQZSCheck, AgnssBDSCheck, AgnssGLOCheck, AgnssGALCheck})
        systems->addWidget(b);
    net->addLayout(systems, 0, 0, 1, 4);
    auto edit = [this](QLineEdit *&e, const char *name) {
        e = new QLineEdit(NetGroupBox);
        e->setObjectName(QLatin1String(name));
    };
    edit(IPAddressEdit, "IPAddressEdit");
    edit(ModelIDEdit, "ModelIDEdit");
    edit(DeviceIDEdit, "DeviceIDEdit");
    edit(UserNameEdit, "UserNameEdit");
    edit(PasswordEdit, "PasswordEdit");
    PasswordEdit->setEchoMode(QLineEdit::Password);
    urlLabel = new QLabel(NetGroupBox);
    modelLabel = new QLabel(NetGroupBox);
    deviceLabel = new QLabel(NetGroupBox);
    userLabel = new QLabel(NetGroupBox);
    passwordLabel = new QLabel(NetGroupBox);
    net->addWidget(urlLabel, 1, 0);
    net->addWidget(IPAddressEdit, 1, 1, 1, 3);
    net->addWidget(modelLabel, 2, 0);
    net->addWidget(ModelIDEdit, 2, 1);
    net->addWidget(deviceLabel, 2, 2);
    net->addWidget(DeviceIDEdit, 2, 3);
    net->addWidget(userLabel, 3, 0);
    net->addWidget(UserNameEdit, 3, 1);
    net->addWidget(passwordLabel, 3, 2);
    net->addWidget(PasswordEdit, 3, 3);
    AGNSSInfo = new QLabel(NetGroupBox);
    AGNSSInfo->setObjectName("AGNSSInfo");
    GetEph = new QPushButton(NetGroupBox);
    GetEph->setObjectName("GetEph");
    net->addWidget(AGNSSInfo, 4, 0, 1, 3);
    net->addWidget(GetEph, 4, 3);
    assist->addWidget(NetGroupBox);
    left->addWidget(AssitGroupBox);

    RefPosGroupBox = new QGroupBox(this);
    RefPosGroupBox->setObjectName("RefPosGroupBox");
    RefPosGroupBox->setEnabled(false);
    auto *ref = new QGridLayout(RefPosGroupBox);
    MeanRadioBtn = new QRadioButton(RefPosGroupBox);
    MeanRadioBtn->setObjectName("MeanRadioBtn");
    MeanRadioBtn->setEnabled(false);
    FixRadioBtn = new QRadioButton(RefPosGroupBox);
    FixRadioBtn->setObjectName("FixRadioBtn");
    FixRadioBtn->setChecked(true);
    extractLabel = new QLabel(RefPosGroupBox);
    ExtractTimeEdit = new QLineEdit(QStringLiteral("30"), RefPosGroupBox);
    ExtractTimeEdit->setObjectName("ExtractTimeEdit");
    ExtractTimeEdit->setEnabled(false);
    lonLabel = new QLabel(RefPosGroupBox);
    latLabel = new QLabel(RefPosGroupBox);
    RefLonEdit = new QLineEdit(RefPosGroupBox);
    RefLonEdit->setObjectName("RefLonEdit");
    RefLatEdit = new QLineEdit(RefPosGroupBox);
    RefLatEdit->setObjectName("RefLatEdit");
    ref->addWidget(MeanRadioBtn, 0, 0);
    ref->addWidget(extractLabel, 0, 1);
    ref->addWidget(ExtractTimeEdit, 0, 2);
    ref->addWidget(FixRadioBtn, 1, 0);
    ref->addWidget(lonLabel, 1, 1);
    ref->addWidget(RefLonEdit, 1, 2);
    ref->addWidget(latLabel, 1, 3);
    ref->addWidget(RefLatEdit, 1, 4);
    left->addWidget(RefPosGroupBox);
    left->addStretch(1);

    auto *pathRow = new QHBoxLayout;
    ScriptFilePathEdit = new QLineEdit(this);
    ScriptFilePathEdit->setObjectName("ScriptFilePathEdit");
    SaveScriptPathButton = new QPushButton(this);
    SaveScriptPathButton->setObjectName("SaveScriptPathButton");
    pathRow->addWidget(ScriptFilePathEdit, 1);
    pathRow->addWidget(SaveScriptPathButton);
    left->addLayout(pathRow);
    auto *startRow = new QHBoxLayout;
    StartTestButton = new QPushButton(this);
    StartTestButton->setObjectName("StartTestButton");
    ExportButton = new QPushButton(this);
    ExportButton->setObjectName("ExportButton");
    startRow->addWidget(StartTestButton, 1);
    startRow->addWidget(ExportButton);
    left->addLayout(startRow);

    groupBox_4 = new QGroupBox(this);
    groupBox_4->setObjectName("groupBox_4");
    auto *result = new QGridLayout(groupBox_4);
    // The table has a fixed 10000 rows. resultRow writes into existing rows and scrolls to them.
    ResultTableWidget = new QTableWidget(10000, 2, groupBox_4);
    ResultTableWidget->setObjectName("ResultTableWidget");
    ResultTableWidget->setColumnWidth(1, 150);
    ResultTableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    statusLabel = new QLabel(groupBox_4);
    CurTestStatueEdit = new QLineEdit(groupBox_4);
    CurTestStatueEdit->setObjectName("CurTestStatueEdit");
    CurTestStatueEdit->setReadOnly(true);
    meanLabel = new QLabel(groupBox_4);
    MeanTTFFEdit = new QLineEdit(groupBox_4);
    MeanTTFFEdit->setObjectName("MeanTTFFEdit");
    MeanTTFFEdit->setReadOnly(true);
    ProgressBar = new QProgressBar(groupBox_4);
    ProgressBar->setObjectName("ProgressBar");
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    PhaseLabel = new QLabel(groupBox_4);
    PhaseLabel->setObjectName("PhaseLabel");
    StatsLabel = new QLabel(groupBox_4);
    StatsLabel->setObjectName("StatsLabel");
    result->addWidget(ResultTableWidget, 0, 0, 1, 4);
    result->addWidget(statusLabel, 1, 0);
    result->addWidget(CurTestStatueEdit, 1, 1);
    result->addWidget(meanLabel, 1, 2);
    result->addWidget(MeanTTFFEdit, 1, 3);
    result->addWidget(ProgressBar, 2, 0, 1, 4);
    result->addWidget(PhaseLabel, 3, 0, 1, 4);
    result->addWidget(StatsLabel, 4, 0, 1, 4);
    right->addWidget(groupBox_4);
}

void TTFFMeter::retranslateUi()
{
    setWindowTitle(tr("TTFF"));
    ParaGroupBox->setTitle(tr("Parameter Configuration"));
    resetModeLabel->setText(tr("Reset Mode"));
    ResetTypeCombo->setItemText(0, tr("Cold"));
    ResetTypeCombo->setItemText(1, tr("Hot"));
    ResetTypeCombo->setItemText(2, tr("Custom"));
    testNumLabel->setText(tr("Test Number:"));
    perTestLabel->setText(tr("Interval Time/s\uFF1A"));
    TestModeGroupBox->setTitle(tr("Test Mode"));
    SelfRadioBtn->setText(tr("Alone"));
    AssitRadioBtn->setText(tr("Assistant"));
    AssitGroupBox->setTitle(tr("Assistant Positioning"));
    PortGroupBox->setTitle(tr("Select Transport Serial Port"));
    NewPortRadioBtn->setText(tr("Other serial ports"));
    MainPortRadioBtn->setText(tr("Main interface"));
    // The button texts depend on run state, so they are recomputed on a language change as well.
    ConnectButton->setText(otherPort->isOpen() ? tr("disconnect") : tr("Connect"));
    NetGroupBox->setTitle(tr("Network Configuration"));
    urlLabel->setText(tr("URL:"));
    modelLabel->setText(tr("mId:"));
    deviceLabel->setText(tr("dId:"));
    userLabel->setText(tr("cId:"));
    passwordLabel->setText(tr("pw:"));
    GetEph->setText(tr("Get Data"));
    RefPosGroupBox->setTitle(tr("Reference Coordinate"));
    MeanRadioBtn->setText(tr("Average Coordinate"));
    extractLabel->setText(tr("P Time/s\uFF1A"));
    FixRadioBtn->setText(tr("Fixed Coordinate"));
    lonLabel->setText(tr("Lon/deg\uFF1A"));
    latLabel->setText(tr("Lat/deg\uFF1A"));
    groupBox_4->setTitle(tr("Test Result"));
    ResultTableWidget->setHorizontalHeaderLabels({tr("TTFF"), tr("Success Rate")});
    statusLabel->setText(tr("Status:"));
    meanLabel->setText(tr("Average Time:"));
    SaveScriptPathButton->setText(tr("Select path"));
    StartTestButton->setText(series->isRunning() ? tr("Stop testing") : tr("Start"));
    ExportButton->setText(tr("Export"));
}

void TTFFMeter::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The phase line and the assistance status are built with tr at display time, so they are
        // rebuilt here too.
        refreshPhaseLine();
        showAgnssState();
    }
    QDialog::changeEvent(event);
}

void TTFFMeter::restoreSettings()
{
    // The port list is rebuilt before the stored port name is looked up, so the name can match a
    // listed port.
    refreshPortList();
    settings->beginGroup(QLatin1String(Group));
    ResetTypeCombo->setCurrentIndex(settings->value("ResetCmdIndex", 0).toInt());
    // Called by hand because setting index 0 when the combo is already at 0 emits no change. The
    // stored ResetCmd is applied afterwards, so a custom command typed earlier replaces the empty
    // text set for Custom.
    onResetTypeCombo();
    CmdEdit->setText(settings->value("ResetCmd", CmdEdit->text()).toString());
    TestNumEdit->setText(settings->value("TestNum").toString());
    PerTestTimeEdit->setText(settings->value("GateTime").toString());
    const bool alone = settings->value("IsSeltPos", true).toBool();
    SelfRadioBtn->setChecked(alone);
    AssitRadioBtn->setChecked(!alone);
    // Emitting clicked runs the same slots as a user click, so the enabled state of the dependent
    // groups matches the restored choice.
    emit(alone ? SelfRadioBtn : AssitRadioBtn)->clicked(true);
    const bool mean = settings->value("IsUseMeanPos", false).toBool();
    MeanRadioBtn->setChecked(mean);
    FixRadioBtn->setChecked(!mean);
    emit(mean ? MeanRadioBtn : FixRadioBtn)->clicked(true);
    ExtractTimeEdit->setText(settings->value("ExtractTime", ExtractTimeEdit->text()).toString());
    RefLonEdit->setText(settings->value("RefLon").toString());
    RefLatEdit->setText(settings->value("RefLat").toString());
    AgnssGPSCheck->setChecked(settings->value("AgnssGPS", true).toBool());
    AgnssBDSCheck->setChecked(settings->value("AgnssBDS", true).toBool());
    AgnssGLOCheck->setChecked(settings->value("AgnssGLO", false).toBool());
    AgnssGALCheck->setChecked(settings->value("AgnssGAL", false).toBool());
    IPAddressEdit->setText(settings->value("IPAddress").toString());
    ModelIDEdit->setText(settings->value("ModelID").toString());
    DeviceIDEdit->setText(settings->value("DeviceID").toString());
    UserNameEdit->setText(settings->value("UserName").toString());
    const QString storedPort = settings->value("PortName").toString();
    const int portIndex = PortComboBox->findText(storedPort, Qt::MatchExactly);
    if (portIndex >= 0)
        PortComboBox->setCurrentIndex(portIndex);
    else if (!storedPort.isEmpty())
        PortComboBox->setEditText(storedPort);
    BaudComboBox->setCurrentText(settings->value("BaudRate", QStringLiteral("115200")).toString());
    const bool newPort = settings->value("IsUseNewPort", false).toBool();
    NewPortRadioBtn->setChecked(newPort);
    MainPortRadioBtn->setChecked(!newPort);
    emit(newPort ? NewPortRadioBtn : MainPortRadioBtn)->clicked(true);
    ScriptFilePathEdit->setText(settings->value("ScriptFilePath").toString());
    parentScriptFilePath = settings->value("ParentScriptFilePath").toString();
    // A password from an older version sat in the settings in clear: it moves to the keychain.
    const QString oldPassword = settings->value("Password").toString();
    // The clear-text entry is removed in every case, so it cannot survive a run even when the
    // keychain write fails.
    settings->remove("Password");
    settings->endGroup();
    if (!oldPassword.isEmpty()) {
        PasswordEdit->setText(oldPassword);
        secrets->write(QLatin1String(PasswordKey), oldPassword);
        // Flushes the removal to disk at once instead of waiting for the next save.
        settings->sync();
    } else {
        // The keychain answers asynchronously. The stored password is filled in only if the field
        // is still empty, so anything typed in the meantime is kept.
        secrets->read(QLatin1String(PasswordKey), [this](const QString &stored) {
            if (PasswordEdit->text().isEmpty())
                PasswordEdit->setText(stored);
        });
    }
}

void TTFFMeter::saveSettings()
{
    settings->beginGroup(QLatin1String(Group));
    settings->setValue("ResetCmdIndex", ResetTypeCombo->currentIndex());
    settings->setValue("ResetCmd", CmdEdit->text());
    settings->setValue("TestNum", TestNumEdit->text());
    settings->setValue("GateTime", PerTestTimeEdit->text());
    settings->setValue("IsSeltPos", SelfRadioBtn->isChecked());
    settings->setValue("IsUseMeanPos", MeanRadioBtn->isChecked());
    settings->setValue("ExtractTime", ExtractTimeEdit->text());
    settings->setValue("RefLon", RefLonEdit->text());
    settings->setValue("RefLat", RefLatEdit->text());
    settings->setValue("AgnssGPS", AgnssGPSCheck->isChecked());
    settings->setValue("AgnssBDS", AgnssBDSCheck->isChecked());
    settings->setValue("AgnssGLO", AgnssGLOCheck->isChecked());
    settings->setValue("AgnssGAL", AgnssGALCheck->isChecked());
    settings->setValue("IPAddress", IPAddressEdit->text());
    settings->setValue("ModelID", ModelIDEdit->text());
    settings->setValue("DeviceID", DeviceIDEdit->text());
    settings->setValue("UserName", UserNameEdit->text());
    settings->setValue("PortName", PortComboBox->currentText());
    settings->setValue("BaudRate", BaudComboBox->currentText());
    settings->setValue("IsUseNewPort", NewPortRadioBtn->isChecked());
    settings->setValue("ScriptFilePath", ScriptFilePathEdit->text());
    settings->setValue("ParentScriptFilePath", parentScriptFilePath);
    settings->endGroup();
    // An empty field leaves the keychain entry as it was. Only non-empty text is written.
    if (!PasswordEdit->text().isEmpty())
        secrets->write(QLatin1String(PasswordKey), PasswordEdit->text());
}

void TTFFMeter::refreshPortList()
{
    const QString shown = PortComboBox->currentText();
    // Blocks the combo's signals while it is cleared and refilled, so the transient index changes
    // are not reported.
    const QSignalBlocker block(PortComboBox);
    PortComboBox->clear();
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        if (!info.portName().isEmpty())
            PortComboBox->addItem(info.portName());
    }
    const int index = PortComboBox->findText(shown, Qt::MatchExactly);
    if (index >= 0)
        PortComboBox->setCurrentIndex(index);
    else if (!shown.isEmpty() && otherPort->isOpen())
        PortComboBox->setEditText(shown); // a typed device path stays
    else
        PortComboBox->setCurrentIndex(PortComboBox->count() ? 0 : -1);
}

void TTFFMeter::warn(const QString &title, const QString &text)
{
    // Not modal to the event loop: the campaign's timers keep running while it is shown.
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TTFFMeter::onTestModeRadio()
{
    // sender is null when the slot is called directly; then only the group's enabled state is
    // updated.
    auto *clicked = qobject_cast<QRadioButton *>(sender());
    if (clicked) {
        QRadioButton *other = clicked == SelfRadioBtn ? AssitRadioBtn : SelfRadioBtn;
        other->setChecked(!clicked->isChecked());
    }
    // The assistance group is usable only in assisted mode.
    AssitGroupBox->setEnabled(!SelfRadioBtn->isChecked());
}

void TTFFMeter::onRefPosRadio()
{
    const bool mean = MeanRadioBtn->isChecked();
    ExtractTimeEdit->setEnabled(mean);
    RefLonEdit->setEnabled(!mean);
    RefLatEdit->setEnabled(!mean);
}

void TTFFMeter::onResetTypeCombo()
{
    // Cold and Hot put a fixed, read-only command in CmdEdit. Any other index clears the field and
    // makes it editable for a custom command.
    switch (ResetTypeCombo->currentIndex()) {
    case 0:
        CmdEdit->setText(QStringLiteral("$RESET,0,hFF"));
        CmdEdit->setReadOnly(true);
        break;
    case 1:
        CmdEdit->setText(QStringLiteral("$RESET,0,h0"));
        CmdEdit->setReadOnly(true);
        break;
    default:
        CmdEdit->clear();
        CmdEdit->setReadOnly(false);
        break;
    }
}

void TTFFMeter::onGetMainComState(bool isOpen)
{
    mainPortOpen = isOpen;
    // Losing the main port is reported to the campaign, which decides what happens to a running
    // series.
    if (!isOpen)
        series->portLost();
}

void TTFFMeter::onChooseSaveScriptPathButton()
{
    const QString dir = QFileDialog::getExistingDirectory(this, tr("select dir"), parentScriptFilePath,
                                                          QFileDialog::ShowDirsOnly);
    // Cancelling the dialog also returns an empty path and raises the warning.
    if (dir.isEmpty()) {
        warn(tr("select dir"), tr("can't be empty"));
        return;
    }
    ScriptFilePathEdit->setText(dir);
    // The next folder dialog opens one level above the chosen folder. For example, choosing
    // /data/ttff/run1 stores /data/ttff.
    QDir parent(dir);
    parent.cdUp();
    parentScriptFilePath = parent.path();
    // Written at once with the group prefix spelled out, under the same keys saveSettings uses, so
    // the choice survives even without a later close.
    settings->setValue(QStringLiteral("TTFFMeterInfo/ParentScriptFilePath"), parentScriptFilePath);
    settings->setValue(QStringLiteral("TTFFMeterInfo/ScriptFilePath"), dir);
}

int TTFFMeter::systemMask() const
{
    // Each system sets one bit: GPS 1, BDS 2, GLO 4, GAL 8, QZSS 16. The default boxes GPS, QZSS
    // and BDS give 1|2|16 = 19.
    return (AgnssGPSCheck->isChecked() ? 1 : 0) | (AgnssBDSCheck->isChecked() ? 2 : 0) |
           (AgnssGLOCheck->isChecked() ? 4 : 0) | (AgnssGALCheck->isChecked() ? 8 : 0) |
           (AgnssQZSCheck->isChecked() ? 16 : 0);
}

void TTFFMeter::onStartTestButton()
{
    // The same button stops a running series. The form is unlocked later, through seriesEnded.
    if (series->isRunning()) {
        series->stop();
        return;
    }
    // No series starts unless the main port has been reported open.
    if (!mainPortOpen) {
        warn(tr("TTFF test"), tr("Must connect serialport"));
        return;
    }
    // Fields are passed as raw text. The campaign validates them and returns a refusal message,
    // where empty means it started.
    TTFFParams p;
    p.resetCommand = CmdEdit->text();
    p.testCountText = TestNumEdit->text();
    p.timeoutText = PerTestTimeEdit->text();
    p.aloneMode = SelfRadioBtn->isChecked();
    p.useMeanPosition = MeanRadioBtn->isChecked();
    p.extractTimeText = ExtractTimeEdit->text();
    p.refLonText = RefLonEdit->text();
    p.refLatText = RefLatEdit->text();
    p.url = IPAddressEdit->text();
    p.model = ModelIDEdit->text();
    p.device = DeviceIDEdit->text();
    p.user = UserNameEdit->text();
    p.password = PasswordEdit->text();
    p.systemMask = systemMask();
    p.useOtherPort = NewPortRadioBtn->isChecked();
    p.otherPortConnected = otherPort->isOpen();
    p.scriptDir = ScriptFilePathEdit->text();
    // Assisted mode needs the client loaded with the current credentials before the campaign can
    // fetch.
    if (!p.aloneMode)
        applyClient();
    CurTestStatueEdit->clear();
    MeanTTFFEdit->clear();
    const QString refused = series->start(p);
    if (!refused.isEmpty()) {
        warn(tr("start test"), refused);
        return;
    }
    // The previous results are cleared only after the campaign has accepted the start, so a
    // refused start keeps them on screen.
    ResultTableWidget->clearContents();
    StatsLabel->clear();
    setRunning(true);
}

void TTFFMeter::setRunning(bool running)
{
    ParaGroupBox->setEnabled(!running);
    TestModeGroupBox->setEnabled(!running);
    SaveScriptPathButton->setEnabled(!running);
    GetEph->setEnabled(!running);
    // Connect stays usable only between runs, and only when the second-port route is chosen.
    ConnectButton->setEnabled(!running && NewPortRadioBtn->isChecked());
    StartTestButton->setText(running ? tr("Stop testing") : tr("start test"));
    if (running)
        phaseTimer->start();
    else
        phaseTimer->stop();
    refreshPhaseLine();
}

void TTFFMeter::refreshPhaseLine()
{
    if (!series->isRunning()) {
        PhaseLabel->setText(phaseText(TTFFCampaign::Idle));
        return;
    }
    // A negative value means no reset has been sent yet in this test, and the elapsed part is left
    // out. For example, 12345 ms shows as "12.3 s".
    const qint64 ms = series->msSinceReset();
    QString text = tr("Test %1/%2, %3")
                       .arg(series->testIndex())
                       .arg(series->testCount())
                       .arg(phaseText(series->phase()));
    if (ms >= 0)
        text += tr(", %1 s since the reset").arg(ms / 1000.0, 0, 'f', 1);
    PhaseLabel->setText(text);
}

void TTFFMeter::refreshStatistics()
{
    const TTFFStatistics &s = series->statistics();
    // Rate, median, 95th percentile and maximum are printed with two decimals.
    StatsLabel->setText(tr("Success %1 of %2 (%3%), median %4 s, p95 %5 s, max %6 s")
                            .arg(s.successCount())
                            .arg(s.testsStarted())
                            .arg(s.successRate(), 0, 'f', 2)
                            .arg(s.median(), 0, 'f', 2)
                            .arg(s.p95(), 0, 'f', 2)
                            .arg(s.max(), 0, 'f', 2));
}

void TTFFMeter::onTransitPortRadio()
{
    auto *clicked = qobject_cast<QRadioButton *>(sender());
    if (clicked) {
        QRadioButton *other = clicked == NewPortRadioBtn ? MainPortRadioBtn : NewPortRadioBtn;
        other->setChecked(!clicked->isChecked());
    }
    const bool newPort = NewPortRadioBtn->isChecked();
    // Switching to the main port closes any open second port.
    if (!newPort)
        releaseOtherPort();
    // Port and baud stay locked while the second port is open, so the shown settings match the
    // open link.
    PortComboBox->setEnabled(newPort && !otherPort->isOpen());
    BaudComboBox->setEnabled(newPort && !otherPort->isOpen());
    ConnectButton->setEnabled(newPort);
}

void TTFFMeter::releaseOtherPort()
{
    // Called both on a lost device and on a user disconnect, so it always unlocks the combos and
    // resets the button text.
    otherPort->close();
    PortComboBox->setEnabled(true);
    BaudComboBox->setEnabled(true);
    ConnectButton->setText(tr("connect"));
}

void TTFFMeter::onConnectNewPort()
{
    // The button toggles: a click while the port is open disconnects it.
    if (otherPort->isOpen()) {
        releaseOtherPort();
        return;
    }
    // A port that failed to open leaves nothing behind: the next click tries again.
    const QString name = PortComboBox->currentText(); // a device path is taken as it is
    bool ok = false;
    const int baud = BaudComboBox->currentText().toInt(&ok);
    // A baud text that is not a number falls back to 115200.
    if (!otherPort->open(name, ok ? baud : 115200)) {
        warn(tr("open serial port"), tr("Can't open serial port!"));
        ConnectButton->setText(tr("connect"));
        return;
    }
    PortComboBox->setEnabled(false);
    BaudComboBox->setEnabled(false);
    ConnectButton->setText(tr("disconnect"));
    // The port is saved only after it has opened, so a name that failed to open is not remembered.
    settings->setValue(QStringLiteral("TTFFMeterInfo/PortName"), name);
    settings->setValue(QStringLiteral("TTFFMeterInfo/BaudRate"), BaudComboBox->currentText());
}

void TTFFMeter::onNMEAReceived()
{
    series->onNMEAReceived();
}

void TTFFMeter::applyClient()
{
    // Copies the form into the client. Every fetch path calls this first, so edits since the last
    // fetch are used.
    client->setHost(IPAddressEdit->text());
    client->setModelId(ModelIDEdit->text());
    client->setDeviceId(DeviceIDEdit->text());
    client->setPassword(PasswordEdit->text());
    client->setUserId(UserNameEdit->text());
}

void TTFFMeter::onGetEph()
{
    applyClient();
    // A manual fetch goes through the campaign with the current system mask, not straight to the
    // client.
    series->requestEph(systemMask());
}

void TTFFMeter::onRTCMReady(QByteArray data)
{
    series->onEphData(data);
}

void TTFFMeter::onRXNStateUpdate(int state)
{
    qDebug() << "RXNState:" << state;
    series->onEphState(state);
    // Kept so that the label can be re-rendered in a new language later.
    agnssState = state;
    showAgnssState();
}

void TTFFMeter::showAgnssState()
{
    // QT_TR_NOOP only marks the strings for translation; tr is applied at display time, so a
    // language change shows them translated.
    static const struct {
        int state;
        const char *text;
    } texts[] = {
        {1, QT_TR_NOOP("Connecting...")},
        {2, QT_TR_NOOP("Connected, Waiting Data...")},
        {3, QT_TR_NOOP("Connect Failed")},
        {5, QT_TR_NOOP("EPH Data Ready")},
        {RXNAgnss::InvalidData, QT_TR_NOOP("Invalid Data")},
        {204, QT_TR_NOOP("No Data")},
        {400, QT_TR_NOOP("Bad Request")},
        {401, QT_TR_NOOP("Username Or Password Error")},
        {500, QT_TR_NOOP("Internal Server Error")},
        {503, QT_TR_NOOP("Service Unavailable")},
    };
    for (const auto &t : texts) {
        if (t.state == agnssState) {
            AGNSSInfo->setText(tr(t.text));
            return;
        }
    }
    // An unlisted state of 300 or more shows as its number, for example "HTTP 404". An unlisted
    // state below 300 leaves the label unchanged.
    if (agnssState >= 300)
        AGNSSInfo->setText(tr("HTTP %1").arg(agnssState));
}

void TTFFMeter::onExportButton()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export"), ScriptFilePathEdit->text(), tr("CSV files (*.csv)"));
    if (path.isEmpty())
        return;
    QString stem = path;
    // At most one known suffix is stripped, longest-specific first. Picking run_samples.csv,
    // run_cdf.csv or run.csv all give the stem "run".
    for (const char *suffix : {"_samples.csv", "_cdf.csv", ".csv"}) {
        if (stem.endsWith(QLatin1String(suffix))) {
            stem.chop(int(qstrlen(suffix)));
            break;
        }
    }
    if (!series->exportCsv(stem))
        warn(tr("Export"), tr("Can't write %1").arg(stem));
}

void TTFFMeter::reject()
{
    // Esc goes through close, so closeEvent saves the settings and hides the dialog instead of
    // dismissing it.
    close();
}

void TTFFMeter::closeEvent(QCloseEvent *event)
{
    // Settings are saved before the dialog is hidden and the main window is notified with id 10.
    saveSettings();
    hideInsteadOfClose(this, event);
    emit windowHided(10);
}
