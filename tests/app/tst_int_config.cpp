// The configuration window against the simulated receiver over a real pseudo-terminal: each row
// starts nivaro-sim (with its faults), works one page like a user, and checks the page's status and
// sentence line and the exact bytes the receiver got (the simulator records them).
#include "bvApp.h"

#include "CfgBaseWidget.h"
#include "ConfigurationView.h"
#include "SettingsCheck.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

class TestIntConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void pages_data();
    void pages();
    void hotResetSendsSavedSentence();

private:
    bool startSim(const QStringList &args);
    QByteArray recorded() const;
    bvApp *connectedWindow();
    CfgBaseWidget *openPage(const QString &keyword);

    QString m_port;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_sim;
    QPointer<bvApp> m_app;
};

namespace
{

QString lineOf(CfgBaseWidget *page)
{
    for (const char *name : {"MsgLine", "PdtInfoLine", "AntstatLine"})
        if (auto *edit = page->findChild<QLineEdit *>(name))
            return edit->text();
    return QString();
}

QString statusOf(CfgBaseWidget *page)
{
    return page->findChild<QLabel *>("StatusLabel")->text();
}

// "click:Name", "index:Name:N", "text:Name:value", "query", "send", separated by ";".
void act(CfgBaseWidget *page, const QString &script)
{
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = step.split(':');
        if (p[0] == "query")
            page->findChild<QAbstractButton *>("PollButton")->click();
        else if (p[0] == "send")
            page->findChild<QAbstractButton *>("SendButton")->click();
        else if (p[0] == "click")
            page->findChild<QAbstractButton *>(p[1])->click();
        else if (p[0] == "index")
            page->findChild<QComboBox *>(p[1])->setCurrentIndex(p[2].toInt());
        else if (p[0] == "text")
            page->findChild<QLineEdit *>(p[1])->setText(p.mid(2).join(':'));
    }
}

} // namespace

void TestIntConfig::initTestCase()
{
    if (!QFileInfo(QStringLiteral(NIVARO_SIM_PATH)).isExecutable()) {
        if (qgetenv("CI") == "true")
            QFAIL("nivaro-sim was not built");
        QSKIP("nivaro-sim was not built");
    }
}

void TestIntConfig::cleanup()
{
    if (m_app) {
        m_app->close();
        QTRY_VERIFY(m_app.isNull());
    }
    if (m_sim && m_sim->state() != QProcess::NotRunning) {
        m_sim->terminate();
        if (!m_sim->waitForFinished(3000)) {
            m_sim->kill();
            m_sim->waitForFinished(3000);
        }
    }
    m_sim.reset();
    m_dir.reset();
}

bool TestIntConfig::startSim(const QStringList &args)
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sim = std::make_unique<QProcess>();
    m_sim->setProcessChannelMode(QProcess::SeparateChannels);
    m_sim->start(QStringLiteral(NIVARO_SIM_PATH),
                 QStringList{"--baud", "115200", "--record", m_dir->filePath("received.bin")} + args);
    if (!m_sim->waitForStarted(5000))
        return false;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!m_sim->waitForReadyRead(5000))
            return false;
        out += m_sim->readAllStandardOutput();
    }
    const QByteArray line = out.left(out.indexOf('\n'));
    if (!line.startsWith("nivaro-sim: "))
        return false;
    m_port = QString::fromLocal8Bit(line.mid(12)).trimmed();
    return QFileInfo::exists(m_port);
}

QByteArray TestIntConfig::recorded() const
{
    QFile f(m_dir->filePath("received.bin"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bvApp *TestIntConfig::connectedWindow()
{
    QFile::remove(mainSettingsFilePath());
    m_app = new bvApp;
    m_app->resize(1200, 800);
    m_app->showNormal();
    if (!m_app->connectTo(m_port, 115200))
        return nullptr;
    m_app->findChild<QAction *>("actionConfig_View")->trigger();
    return m_app;
}

CfgBaseWidget *TestIntConfig::openPage(const QString &keyword)
{
    auto *view = qobject_cast<ConfigurationView *>(m_app->subWindow(bvApp::ConfigId)->widget());
    if (!view)
        return nullptr;
    for (CfgBaseWidget *page : view->pages())
        if (page->treeItem->text(0) == keyword) {
            view->onShowCfgContext(page->treeItem, 0);
            return page;
        }
    return nullptr;
}

// Each row: simulator options, the page, then up to two steps of "script => status | line start";
// sent is every byte the receiver must have got, in order.
void TestIntConfig::pages_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("sent");

    const QString noAnswer = "No answer from the receiver, please re-try!";
    auto step = [](const QString &script, const QString &status, const QString &line) {
        return script + " => " + status + " | " + line;
    };
    QTest::newRow("product info") << QStringList() << "PDTINFO"
                                  << QStringList{step("query", "Succeed", "$PDTINFO,RV330,")}
                                  << QByteArray("$pdtinfo\r\n");
    QTest::newRow("antenna short circuit")
        << QStringList{"--antenna", "short"} << "ANTSTAT"
        << QStringList{step("query", "Antenna status query success!", "$ANTSTAT,0,1*")}
        << QByteArray("$antstat\r\n");
    QTest::newRow("port read") << QStringList() << "CFGPRT"
                               << QStringList{step("query", "Succeed", "$CFGPRT,1,h0,115200,")}
                               << QByteArray("$cfgprt\r\n");
    QTest::newRow("positioning set and read back")
        << QStringList() << "CFGNAV"
        << QStringList{step("click:TropoCheck;index:NavRateCombo:1;send", "Succeed", "$CFGNAV,1000,500,2"),
                       step("query", "Succeed!", "$CFGNAV,1000,500,2*")}
        << QByteArray("$CFGNAV,1000,500,2\r\n$cfgnav\r\n");
    QTest::newRow("GPS only") << QStringList() << "CFGSYS"
                              << QStringList{step("click:BD2Check;send", "Succeed", "$CFGSYS,h1"),
                                             step("query", "Succeed", "$CFGSYS,h1*")}
                              << QByteArray("$CFGSYS,h1\r\n$cfgsys\r\n");
    QTest::newRow("message rate") << QStringList() << "CFGMSG"
                                  << QStringList{step("index:MsgIDCombo:6;index:RateCombo:1;send", "Succeed",
                                                      "$CFGMSG,0,6,1"),
                                                 step("query", "Succeed", "$CFGMSG,0,6,1*")}
                                  << QByteArray("$CFGMSG,0,6,1\r\n$CFGMSG,0,6\r\n");
    QTest::newRow("lever arm") << QStringList() << "CFGLARM"
                               << QStringList{step("text:MsgLine:$CFGLARM,0.5,0,0,0,0,0,1.2;send",
                                                   "Configuration success", "$CFGLARM,0.5"),
                                              step("query", "Query success!", "$CFGLARM,0.5,0,0,0,0,0,1.2*")}
                               << QByteArray("$CFGLARM,0.5,0,0,0,0,0,1.2\r\n$cfglarm\r\n");
    QTest::newRow("odometer") << QStringList() << "CFGODOFWD"
                              << QStringList{step("index:FWDCombo:1;send", "Configuration success!",
                                                  "$CFGODOFWD,0"),
                                             step("query", "Query success!", "$CFGODOFWD,0*")}
                              << QByteArray("$CFGODOFWD,0\r\n$cfgodofwd\r\n");
    QTest::newRow("save") << QStringList() << "CFGSAVE"
                          << QStringList{step("send", "Save setting succeed", "$CFGSAVE")}
                          << QByteArray("$cfgsave\r\n");
    QTest::newRow("cold reset") << QStringList() << "RESET"
                                << QStringList{step("click:ColdStartRadio;send", "Reseted", "$RESET,0,hFF")}
                                << QByteArray("$RESET,0,hFF\r\n");
    QTest::newRow("GNSS product refuses INS")
        << QStringList{"--product", "gnss"} << "CFGINS" << QStringList{step("query", "Failed", "")}
        << QByteArray("$cfgins\r\n");

    // Faults on a page that fills its controls: the controls and line stay, the next request works.
    const QString navLine = "$CFGNAV,1000,1000,3";
    QTest::newRow("nav silent") << QStringList{"--fault", "CFGNAV:silent"} << "CFGNAV"
                                << QStringList{step("query", noAnswer, navLine)} << QByteArray("$cfgnav\r\n");
    QTest::newRow("nav fail") << QStringList{"--fault", "cfgnav:fail"} << "CFGNAV"
                              << QStringList{step("query", "Failed", "")} << QByteArray("$cfgnav\r\n");
    QTest::newRow("nav one field fewer")
        << QStringList{"--fault", "CFGNAV:fewer"} << "CFGNAV"
        << QStringList{step("query", "Invalid data, please check again!", navLine)}
        << QByteArray("$cfgnav\r\n");
    QTest::newRow("nav bad checksum")
        << QStringList{"--fault", "CFGNAV:badsum"} << "CFGNAV"
        << QStringList{step("query", "Invalid data, please check again!", navLine)}
        << QByteArray("$cfgnav\r\n");
    QTest::newRow("nav lower case") << QStringList{"--fault", "CFGNAV:lower"} << "CFGNAV"
                                    << QStringList{step("query", noAnswer, navLine)}
                                    << QByteArray("$cfgnav\r\n");
    QTest::newRow("nav split") << QStringList{"--fault", "CFGNAV:split"} << "CFGNAV"
                               << QStringList{step("query", "Succeed!", "$CFGNAV,1000,1000,3*")}
                               << QByteArray("$cfgnav\r\n");
    QTest::newRow("nav without line end")
        << QStringList{"--fault", "CFGNAV:noeol"} << "CFGNAV"
        << QStringList{step("query", "Invalid data, please check again!", navLine)}
        << QByteArray("$cfgnav\r\n");
    QTest::newRow("system late, then answered")
        << QStringList{"--fault", "CFGSYS:late=4500"} << "CFGSYS"
        << QStringList{step("query", noAnswer, "$CFGSYS,h11"),
                       step("click:GLOCheck;send", noAnswer, "$CFGSYS,h111")}
        << QByteArray("$cfgsys\r\n$CFGSYS,h111\r\n");
    // A whole-line page, an action page and a setting.
    QTest::newRow("product info silent")
        << QStringList{"--fault", "PDTINFO:silent"} << "PDTINFO"
        << QStringList{step("query", noAnswer, "$PDTINFO")} << QByteArray("$pdtinfo\r\n");
    QTest::newRow("clear refused") << QStringList{"--fault", "CFGCLR:fail"} << "CFGCLR"
                                   << QStringList{step("send",
                                                       "Clear current configuration failed,please re-try!",
                                                       "$CFGCLR")}
                                   << QByteArray("$cfgclr\r\n");
    QTest::newRow("reset silent") << QStringList{"--fault", "RESET:silent"} << "RESET"
                                  << QStringList{step("send", noAnswer, "$RESET,0,h0")}
                                  << QByteArray("$RESET,0,h0\r\n");
    QTest::newRow("angles refused") << QStringList{"--fault", "CFGROTAT:fail"} << "CFGROTAT"
                                    << QStringList{step("index:AngleModeCombo:1;send",
                                                        "Configuration failed,please reconfigure!", ""),
                                                   step("query", "Query failed,please re-query!", "")}
                                    << QByteArray("$CFGROTAT,0,0,0,0\r\n$cfgrotat\r\n");

    // Input that would spoil the sentence never leaves.
    QTest::newRow("lever arm part missing")
        << QStringList() << "CFGLARM"
        << QStringList{step("text:MsgLine:$CFGLARM,1,2,3;send",
                            "The returned statement is incomplete,please re-try!", "$CFGLARM,1,2,3")}
        << QByteArray();
    QTest::newRow("angle with a comma")
        << QStringList() << "CFGROTAT"
        << QStringList{step("text:AnglexEdit:1,5;send",
                            "The returned statement is incomplete,please re-query!", "$CFGROTAT,1,5,0,0,2")}
        << QByteArray();
}

void TestIntConfig::pages()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QString, keyword);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, sent);

    QVERIFY2(startSim(simArgs), "nivaro-sim did not start");
    QVERIFY(connectedWindow());
    CfgBaseWidget *page = openPage(keyword);
    QVERIFY(page);
    // The sub-window names the page, and keeps its place.
    QMdiSubWindow *sub = m_app->subWindow(bvApp::ConfigId);
    QCOMPARE(sub->windowTitle(), "MSG Config View - " + keyword);
    for (const QString &s : steps) {
        const QString script = s.section(" => ", 0, 0);
        const QString status = s.section(" => ", 1).section(" | ", 0, 0);
        const QString line = s.section(" | ", 1);
        page->findChild<QLabel *>("StatusLabel")->setText("-");
        act(page, script);
        // Timeouts run a few seconds; a loaded machine gets more.
        QTRY_VERIFY_WITH_TIMEOUT(
            statusOf(page) != "-" && (statusOf(page) != "" || !page->protocol().pending()), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(page), status, 15000);
        if (line.isEmpty())
            QCOMPARE(lineOf(page), QString());
        else
            QVERIFY2(lineOf(page).startsWith(line), qPrintable(lineOf(page)));
    }
    QTRY_COMPARE_WITH_TIMEOUT(recorded(), sent, 3000);
}

void TestIntConfig::hotResetSendsSavedSentence()
{
    QVERIFY2(startSim({}), "nivaro-sim did not start");
    QSettings(settingsFilePath("/customcmd.ini"), QSettings::IniFormat)
        .setValue("customCommand/hot_reset_cmd", "$RESET,0,h0");
    QVERIFY(connectedWindow());
    m_app->findChild<QAction *>("action_HotReset")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(recorded(), QByteArray("$RESET,0,h0\r\n"), 5000);
    QFile::remove(settingsFilePath("/customcmd.ini"));
}

QTEST_MAIN(TestIntConfig)
#include "tst_int_config.moc"
