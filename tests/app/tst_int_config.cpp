// The configuration window against the simulated receiver over a real pseudo-terminal: each row
// starts nivaro-sim (with its faults), works pages like a user, and checks each page's status,
// sentence line and controls, the exact bytes the receiver got (the simulator records them) and
// what the receiver's output then shows the console.
#include "bvApp.h"

#include "CfgPageDriver.h"
#include "SettingsCheck.h"
#include "SimProcess.h"
#include "TextRouter.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>

using namespace CfgPageDriver;

namespace
{

// What the console received, with the time each piece arrived: decoded NMEA and diagnostic
// epochs, and the text lines.
class OutputWatch
{
public:
    // Every connection uses m_context as its context object, so the lambdas that capture this are
    // disconnected when the watch is destroyed. All times are milliseconds since construction.
    explicit OutputWatch(TextRouter *router)
    {
        m_clock.start();
        QObject::connect(&router->nmeaDecoder, &CNemaDecoder::NMEAMessageReceived, &m_context,
                         [this] { m_epochs << m_clock.elapsed(); });
        QObject::connect(router, &TextRouter::debugEpochReceived, &m_context,
                         [this] { m_debug << m_clock.elapsed(); });
        // Raw blocks can split a line, so text collects in m_pending and only CRLF-terminated
        // lines are stored. For example, the block "$GNGGA,1\r\n$GN" stores "$GNGGA,1" and keeps
        // "$GN" for the next block.
        QObject::connect(router, &TextRouter::rawTextReceived, &m_context, [this](const QByteArray &block) {
            m_pending += block;
            int end;
            while ((end = m_pending.indexOf("\r\n")) >= 0) {
                m_lines.append({m_clock.elapsed(), QString::fromLatin1(m_pending.left(end))});
                m_pending.remove(0, end + 2);
            }
            // More than 4096 bytes without a CRLF are dropped, so output that has no line ends
            // cannot grow the buffer without limit.
            if (m_pending.size() > 4096)
                m_pending.clear();
        });
    }

    qint64 now() const { return m_clock.elapsed(); }

    // "epochs", "debug" or a regular expression over the lines: how many in [from, to).
    int count(const QString &what, qint64 from, qint64 to) const
    {
        // A half-open interval: an event at exactly `to` is not counted.
        const auto within = [&](qint64 t) { return t >= from && t < to; };
        int n = 0;
        // "epochs" and "debug" are keywords and cannot be used as patterns; anything else is
        // compiled as a regular expression that matches anywhere in a line unless it is anchored.
        if (what == "epochs" || what == "debug") {
            for (qint64 t : what == "epochs" ? m_epochs : m_debug)
                n += within(t) ? 1 : 0;
            return n;
        }
        const QRegularExpression pattern(what);
        for (const auto &line : m_lines)
            n += within(line.first) && pattern.match(line.second).hasMatch() ? 1 : 0;
        return n;
    }

private:
    QObject m_context;
    QElapsedTimer m_clock;
    QList<qint64> m_epochs, m_debug;
    // Each entry pairs the arrival time with the line text, CRLF removed.
    QList<QPair<qint64, QString>> m_lines;
    QByteArray m_pending;
};

} // namespace

// For each test the simulator is started and a freshly configured window is connected to it;
// cleanup closes the window and stops the simulator after each row.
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
    bvApp *connectedWindow();
    ConfigurationView *view() const;

    // The simulator process; port() names the port that connectTo opens.
    SimProcess m_sim;
    // A QPointer, so cleanup can tell whether the window has already been deleted.
    QPointer<bvApp> m_app;
};

void TestIntConfig::initTestCase()
{
    // NIVARO_SIM_PATH comes from the build. When CI is "true" a missing simulator fails the run
    // instead of skipping it.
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
        // Waits until the window object is deleted, so the next row starts with a new one.
        QTRY_VERIFY(m_app.isNull());
    }
    m_sim.stop();
}

bvApp *TestIntConfig::connectedWindow()
{
    // The main settings file is removed, so every window starts without earlier settings. A failed
    // connect returns nullptr, which makes the caller's QVERIFY fail.
    QFile::remove(mainSettingsFilePath());
    m_app = new bvApp;
    m_app->resize(1200, 800);
    m_app->showNormal();
    if (!m_app->connectTo(m_sim.port(), 115200))
        return nullptr;
    m_app->findChild<QAction *>("actionConfig_View")->trigger();
    return m_app;
}

ConfigurationView *TestIntConfig::view() const
{
    // Assumes m_app is set; a sub-window widget that is not a ConfigurationView gives nullptr.
    return qobject_cast<ConfigurationView *>(m_app->subWindow(bvApp::ConfigId)->widget());
}

// Each row: simulator options, the first page, then steps of
// "[page:KEYWORD;]script => status | line start[ | controls]" ("reconnect:BAUD" opens the port
// again at that rate); sent is every byte the receiver must have got, in order. effect: after the
// last step and a moment for output already on its way, "WHAT OP N" holds over the next four
// seconds, WHAT being decoded "epochs", diagnostic "debug" epochs or a pattern of received lines.
void TestIntConfig::pages_data()
{
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("sent");
    QTest::addColumn<QStringList>("effect");

    const QString noAnswer = "No answer from the receiver, please re-try!";
    // Builds the step text that pages() splits again, e.g. step("query", "Succeed",
    // "$PDTINFO,RV330,") gives "query => Succeed | $PDTINFO,RV330,".
    auto step = [](const QString &script, const QString &status, const QString &line,
                   const QString &controls = QString()) {
        return script + " => " + status + " | " + line + (controls.isEmpty() ? "" : " | " + controls);
    };
    // At one epoch a second four seconds hold four or five; these rows want clearly more.
    const QString fiveAsecond = "epochs >= 12";
    // fixed: the GGA latitude field starts with a digit. unfixed: after the time, four empty
    // position fields and fix quality 0.
    const QString fixed = "^\\$GNGGA,[^,]*,\\d", unfixed = "^\\$GNGGA,[^,]*,,,,,0,";

    QTest::newRow("product info") << QStringList() << "PDTINFO"
                                  << QStringList{step("query", "Succeed", "$PDTINFO,RV330,")}
                                  << QByteArray("$pdtinfo\r\n") << QStringList();
    QTest::newRow("antenna short circuit")
        << QStringList{"--antenna", "short"} << "ANTSTAT"
        << QStringList{step("query", "Antenna status query success!", "$ANTSTAT,0,1*")}
        << QByteArray("$antstat\r\n") << QStringList();
    // The probe shows OutputDebugCheck set; clicking it changes the sentence's last field from 11
    // to 3, and the effect then expects no diagnostic epochs while NMEA epochs continue.
    QTest::newRow("port output without debug frames")
        << QStringList() << "CFGPRT"
        << QStringList{step("query", "Succeed", "$CFGPRT,1,h0,115200,161,11*",
                            "PortCombo=COM1;BaudRateCombo=115200;InputRtcm32Check=1;OutputDebugCheck=1"),
                       step("click:OutputDebugCheck;send", "Succeed", "$CFGPRT,1,h0,115200,161,3")}
        << QByteArray("$cfgprt\r\n$CFGPRT,1,h0,115200,161,3\r\n") << QStringList{"debug == 0", "epochs >= 2"};
    // Index 2 puts 230400 in the sentence. The port is then reopened at that rate before the
    // query, which goes out as "$cfgprt,1".
    QTest::newRow("baud change read back after reconnecting")
        << QStringList() << "CFGPRT"
        << QStringList{step("query", "Succeed", "$CFGPRT,1,h0,115200,"),
                       step("index:BaudRateCombo:2;send", "Succeed", "$CFGPRT,1,h0,230400,161,11"),
                       step("reconnect:230400;query", "Succeed", "$CFGPRT,1,h0,230400,161,11*",
                            "BaudRateCombo=230400")}
        << QByteArray("$cfgprt\r\n$CFGPRT,1,h0,230400,161,11\r\n$cfgprt,1\r\n") << QStringList{"epochs >= 2"};
    // Clicking TropoCheck clears it (the probe reads 0), and NavRateCombo index 1 gives 500.
    QTest::newRow("positioning set and read back")
        << QStringList() << "CFGNAV"
        << QStringList{step("click:TropoCheck;index:NavRateCombo:1;send", "Succeed", "$CFGNAV,1000,500,2"),
                       step("query", "Succeed!", "$CFGNAV,1000,500,2*",
                            "NavRateCombo=500;TropoCheck=0;IonoCheck=1")}
        << QByteArray("$CFGNAV,1000,500,2\r\n$cfgnav\r\n") << QStringList();
    // One row spans two pages: index 2 sets a nav rate of 200, then the CFGMSG page asks for
    // message 0 at the rate in index 5.
    QTest::newRow("GGA five a second at five fixes a second")
        << QStringList() << "CFGNAV"
        << QStringList{step("index:NavRateCombo:2;send", "Succeed", "$CFGNAV,1000,200,3"),
                       step("page:CFGMSG;index:MsgIDCombo:0;index:RateCombo:5;send", "Succeed",
                            "$CFGMSG,0,0,5")}
        << QByteArray("$CFGNAV,1000,200,3\r\n$CFGMSG,0,0,5\r\n") << QStringList{fiveAsecond};
    QTest::newRow("5 Hz NMEA switch")
        << QStringList() << "CFGNMEA"
        << QStringList{step("click:INSProductRadio;index:NmeaVerCombo:2;index:InsNmeaOpenCombo:1;send",
                            "Configuration success!", "$CFGNMEA,h41,1"),
                       step("query", "Query success!", "$CFGNMEA,h41,1*")}
        << QByteArray("$CFGNMEA,h41,1\r\n$cfgnmea\r\n") << QStringList{fiveAsecond};
    // Before NMEA 4.10 RMC had no navigational status: 12 fields instead of 13.
    QTest::newRow("older NMEA forms")
        << QStringList() << "CFGNMEA" << QStringList{step("send", "Configuration success!", "$CFGNMEA,h30")}
        << QByteArray("$CFGNMEA,h30\r\n")
        << QStringList{"^\\$GNRMC(,[^,*]*){12}\\* >= 2", "^\\$GNRMC(,[^,*]*){13}\\* == 0"};
    // Unchecking BD2 turns h11 into h1; GPS satellites must still be reported and no other
    // system's GSV may appear.
    QTest::newRow("GPS only") << QStringList() << "CFGSYS"
                              << QStringList{step("click:BD2Check;send", "Succeed", "$CFGSYS,h1"),
                                             step("query", "Succeed", "$CFGSYS,h1*",
                                                  "GPSCheck=1;BD2Check=0;GLOCheck=0;GALCheck=0")}
                              << QByteArray("$CFGSYS,h1\r\n$cfgsys\r\n")
                              << QStringList{"^\\$GPGSV >= 2", "^\\$G[BLA]GSV == 0"};
    // The message page's query carries class and id ("$CFGMSG,0,6") instead of a bare keyword, and
    // the probe shows id 6 as ZDA at 1Hz.
    QTest::newRow("message rate")
        << QStringList() << "CFGMSG"
        << QStringList{step("index:MsgIDCombo:6;index:RateCombo:1;send", "Succeed", "$CFGMSG,0,6,1"),
                       step("query", "Succeed", "$CFGMSG,0,6,1*",
                            "MsgClassCombo=NMEA Message;MsgIDCombo=ZDA;RateCombo=1Hz")}
        << QByteArray("$CFGMSG,0,6,1\r\n$CFGMSG,0,6\r\n") << QStringList{"^\\$GNZDA >= 2"};
    // Map type index 1 sets the fourth field to 0; map feedback sentences must stop while NAVACC
    // continues.
    QTest::newRow("no map input") << QStringList() << "CFGINS"
                                  << QStringList{step("index:MapTypeCombo:1;send", "Succeed",
                                                      "$CFGINS,1,1,1,0"),
                                                 step("query", "Succeed", "$CFGINS,1,1,1,0*")}
                                  << QByteArray("$CFGINS,1,1,1,0\r\n$cfgins\r\n")
                                  << QStringList{"^\\$MAPFB == 0", "^\\$NAVACC >= 2"};
    QTest::newRow("installation angles")
        << QStringList() << "CFGROTAT"
        << QStringList{step("text:AnglexEdit:1.5;text:AngleyEdit:-2;index:AngleModeCombo:1;send",
                            "Configuration success!", "$CFGROTAT,1.5,-2,0,0"),
                       step("query", "Query success!", "$CFGROTAT,1.5,-2,0,0*")}
        << QByteArray("$CFGROTAT,1.5,-2,0,0\r\n$cfgrotat\r\n") << QStringList();
    QTest::newRow("lever arm") << QStringList() << "CFGLARM"
                               << QStringList{step("text:MsgLine:$CFGLARM,0.5,0,0,0,0,0,1.2;send",
                                                   "Configuration success", "$CFGLARM,0.5"),
                                              step("query", "Query success!", "$CFGLARM,0.5,0,0,0,0,0,1.2*")}
                               << QByteArray("$CFGLARM,0.5,0,0,0,0,0,1.2\r\n$cfglarm\r\n") << QStringList();
    QTest::newRow("odometer") << QStringList() << "CFGODOFWD"
                              << QStringList{step("index:FWDCombo:1;send", "Configuration success!",
                                                  "$CFGODOFWD,0"),
                                             step("query", "Query success!", "$CFGODOFWD,0*")}
                              << QByteArray("$CFGODOFWD,0\r\n$cfgodofwd\r\n") << QStringList();
    // The second nav change is never saved, so after the reset the query reads back the saved 500,
    // not 1000.
    QTest::newRow("saved setting survives a reset")
        << QStringList() << "CFGNAV"
        << QStringList{step("index:NavRateCombo:1;send", "Succeed", "$CFGNAV,1000,500,3"),
                       step("page:CFGSAVE;send", "Save setting succeed", "$CFGSAVE"),
                       step("page:CFGNAV;index:NavRateCombo:0;send", "Succeed", "$CFGNAV,1000,1000,3"),
                       step("page:RESET;send", "Reseted", "$RESET,0,h0"),
                       step("page:CFGNAV;query", "Succeed!", "$CFGNAV,1000,500,3*", "NavRateCombo=500")}
        << QByteArray("$CFGNAV,1000,500,3\r\n$cfgsave\r\n$CFGNAV,1000,1000,3\r\n$RESET,0,h0\r\n$cfgnav\r\n")
        << QStringList();
    // After the clear, the query returns h1111 with BD2 and GAL checked again, and BeiDou GSV
    // output returns.
    QTest::newRow("clear returns to the defaults")
        << QStringList() << "CFGSYS"
        << QStringList{step("click:BD2Check;send", "Succeed", "$CFGSYS,h1"),
                       step("page:CFGCLR;send", "Clear current configuration success!", "$CFGCLR"),
                       step("page:CFGSYS;query", "Succeed", "$CFGSYS,h1111*", "BD2Check=1;GALCheck=1")}
        << QByteArray("$CFGSYS,h1\r\n$cfgclr\r\n$cfgsys\r\n") << QStringList{"^\\$GBGSV >= 2"};
    // With --ttff-cold 30 the simulator stays unfixed for longer than the effect window after a
    // cold-start sentence with hFF.
    QTest::newRow("cold reset, then no fix")
        << QStringList{"--ttff-cold", "30"} << "RESET"
        << QStringList{step("click:ColdStartRadio;send", "Reseted", "$RESET,0,hFF")}
        << QByteArray("$RESET,0,hFF\r\n") << QStringList{fixed + " == 0", unfixed + " >= 2"};
    // A GNSS-only product refuses the INS query, and the line stays empty.
    QTest::newRow("GNSS product refuses INS")
        << QStringList{"--product", "gnss"} << "CFGINS" << QStringList{step("query", "Failed", "")}
        << QByteArray("$cfgins\r\n") << QStringList();

    // Faults on a page that fills its controls: the controls and line stay, the next request works.
    const QString navLine = "$CFGNAV,1000,1000,3";
    QTest::newRow("nav silent") << QStringList{"--fault", "CFGNAV:silent"} << "CFGNAV"
                                << QStringList{step("query", noAnswer, navLine)} << QByteArray("$cfgnav\r\n")
                                << QStringList();
    QTest::newRow("nav fail") << QStringList{"--fault", "cfgnav:fail"} << "CFGNAV"
                              << QStringList{step("query", "Failed", "")} << QByteArray("$cfgnav\r\n")
                              << QStringList();
    QTest::newRow("nav one field fewer")
        << QStringList{"--fault", "CFGNAV:fewer"} << "CFGNAV"
        << QStringList{step("query", "Invalid data, please check again!", navLine)}
        << QByteArray("$cfgnav\r\n") << QStringList();
    QTest::newRow("nav bad checksum")
        << QStringList{"--fault", "CFGNAV:badsum"} << "CFGNAV"
        << QStringList{step("query", "Invalid data, please check again!", navLine)}
        << QByteArray("$cfgnav\r\n") << QStringList();
    QTest::newRow("nav lower case") << QStringList{"--fault", "CFGNAV:lower"} << "CFGNAV"
                                    << QStringList{step("query", noAnswer, navLine)}
                                    << QByteArray("$cfgnav\r\n") << QStringList();
    QTest::newRow("nav split") << QStringList{"--fault", "CFGNAV:split"} << "CFGNAV"
                               << QStringList{step("query", "Succeed!", "$CFGNAV,1000,1000,3*")}
                               << QByteArray("$cfgnav\r\n") << QStringList();
    QTest::newRow("nav without line end")
        << QStringList{"--fault", "CFGNAV:noeol"} << "CFGNAV"
        << QStringList{step("query", "Invalid data, please check again!", navLine)}
        << QByteArray("$cfgnav\r\n") << QStringList();
    // Answers come 4500 ms late, beyond what the page waits, so both the query and the following
    // send report no answer; the line still reflects the controls, h11 and then h111 after
    // GLOCheck.
    QTest::newRow("system late, then answered")
        << QStringList{"--fault", "CFGSYS:late=4500"} << "CFGSYS"
        << QStringList{step("query", noAnswer, "$CFGSYS,h11"),
                       step("click:GLOCheck;send", noAnswer, "$CFGSYS,h111")}
        << QByteArray("$cfgsys\r\n$CFGSYS,h111\r\n") << QStringList();
    // The message page's query for id 0 is "$CFGMSG,0,0"; an answer with an extra field is
    // reported as incomplete.
    QTest::newRow("message answer with a field more")
        << QStringList{"--fault", "CFGMSG:more"} << "CFGMSG"
        << QStringList{step("index:MsgIDCombo:0;query",
                            "The returned statement is incomplete, please re-try!", "$CFGMSG,0,,1")}
        << QByteArray("$CFGMSG,0,0\r\n") << QStringList();
    // Whole-line pages, action pages and the reset.
    QTest::newRow("product info refused")
        << QStringList{"--fault", "PDTINFO:fail"} << "PDTINFO" << QStringList{step("query", "Failed", "")}
        << QByteArray("$pdtinfo\r\n") << QStringList();
    QTest::newRow("antenna bad checksum")
        << QStringList{"--fault", "ANTSTAT:badsum"} << "ANTSTAT"
        << QStringList{step("query", "The returned antenna status is incomplete,please re-query!",
                            "$ANTSTAT")}
        << QByteArray("$antstat\r\n") << QStringList();
    QTest::newRow("product info silent")
        << QStringList{"--fault", "PDTINFO:silent"} << "PDTINFO"
        << QStringList{step("query", noAnswer, "$PDTINFO")} << QByteArray("$pdtinfo\r\n") << QStringList();
    QTest::newRow("clear refused") << QStringList{"--fault", "CFGCLR:fail"} << "CFGCLR"
                                   << QStringList{step("send",
                                                       "Clear current configuration failed,please re-try!",
                                                       "$CFGCLR")}
                                   << QByteArray("$cfgclr\r\n") << QStringList();
    QTest::newRow("save silent") << QStringList{"--fault", "CFGSAVE:silent"} << "CFGSAVE"
                                 << QStringList{step("send", noAnswer, "$CFGSAVE")}
                                 << QByteArray("$cfgsave\r\n") << QStringList();
    QTest::newRow("reset refused") << QStringList{"--fault", "RESET:fail"} << "RESET"
                                   << QStringList{step("send", "Failed", "$RESET,0,h0")}
                                   << QByteArray("$RESET,0,h0\r\n") << QStringList();
    QTest::newRow("reset silent") << QStringList{"--fault", "RESET:silent"} << "RESET"
                                  << QStringList{step("send", noAnswer, "$RESET,0,h0")}
                                  << QByteArray("$RESET,0,h0\r\n") << QStringList();
    // A refused send and a refused query both leave the sentence line empty.
    QTest::newRow("angles refused") << QStringList{"--fault", "CFGROTAT:fail"} << "CFGROTAT"
                                    << QStringList{step("index:AngleModeCombo:1;send",
                                                        "Configuration failed,please reconfigure!", ""),
                                                   step("query", "Query failed,please re-query!", "")}
                                    << QByteArray("$CFGROTAT,0,0,0,0\r\n$cfgrotat\r\n") << QStringList();

    // Input that would spoil the sentence never leaves.
    QTest::newRow("lever arm part missing")
        << QStringList() << "CFGLARM"
        << QStringList{step("text:MsgLine:$CFGLARM,1,2,3;send", "Invalid data, please check again!",
                            "$CFGLARM,1,2,3")}
        << QByteArray() << QStringList();
    // "1,5" would add a field to the sentence, so the line shows six fields and nothing is sent.
    QTest::newRow("angle with a comma")
        << QStringList() << "CFGROTAT"
        << QStringList{step("text:AnglexEdit:1,5;send", "Invalid data, please check again!",
                            "$CFGROTAT,1,5,0,0,2")}
        << QByteArray() << QStringList();
}

void TestIntConfig::pages()
{
    QFETCH(QStringList, simArgs);
    QFETCH(QString, keyword);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, effect);

    QVERIFY2(m_sim.start(QStringLiteral(NIVARO_SIM_PATH), simArgs), "nivaro-sim did not start");
    QVERIFY(connectedWindow());
    // Created right after connecting, so every time in the effect window is measured from this
    // point.
    OutputWatch watch(m_app->router());
    CfgBaseWidget *page = openPage(*view(), keyword);
    QVERIFY(page);
    // The sub-window names the page, and keeps its place.
    QCOMPARE(m_app->subWindow(bvApp::ConfigId)->windowTitle(), "MSG Config View - " + keyword);
    for (const QString &s : steps) {
        // The script is what precedes " => ". The rest splits on " | " into status, line and
        // controls; value() gives an empty string for a missing part, such as absent controls.
        QString script = s.section(" => ", 0, 0);
        const QStringList expected = s.section(" => ", 1).split(" | ");
        const QString status = expected.value(0), line = expected.value(1), controls = expected.value(2);
        // A "page:" prefix opens another page before the script runs:
        // "page:CFGMSG;index:MsgIDCombo:0;send" opens CFGMSG and leaves "index:MsgIDCombo:0;send".
        // A step with both prefixes must put page first.
        if (script.startsWith("page:")) {
            page = openPage(*view(), script.section(';', 0, 0).mid(5));
            QVERIFY(page);
            script = script.section(';', 1);
        }
        if (script.startsWith("reconnect:")) {
            // mid(10) skips "reconnect:", e.g. "reconnect:230400;query" reopens at 230400 and
            // leaves "query".
            QVERIFY(m_app->connectTo(m_sim.port(), script.section(';', 0, 0).mid(10).toInt()));
            script = script.section(';', 1);
        }
        // Resetting the label to "-" keeps the wait below from accepting the previous step's
        // status.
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
        probe(page, controls);
        // Checks inside helpers such as probe return only from the helper, so a failure is caught
        // here to stop later steps that build on this one.
        if (QTest::currentTestFailed())
            return;
    }
    // m_sim.recorded() holds every byte the simulator received; the bytes must match exactly,
    // allowing up to 3 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.recorded(), sent, 3000);

    if (effect.isEmpty())
        return;
    // Output the receiver queued before the change may still be on its way.
    const qint64 from = watch.now() + 1500, to = from + 4000;
    // Sleeps until 200 ms past the end of the window, so every event inside it has been counted.
    QTest::qWait(int(to - watch.now()) + 200);
    for (const QString &e : effect) {
        // "epochs >= 12" splits into ["epochs", ">=", "12"]. what joins all but the last two
        // parts, so a pattern containing blanks survives. Any operator other than == or >= is
        // treated as <=.
        const QStringList p = e.split(' ');
        const QString what = p.mid(0, p.size() - 2).join(' ');
        const int n = watch.count(what, from, to), limit = p.last().toInt();
        const QString op = p.value(p.size() - 2);
        const bool holds = op == "==" ? n == limit : op == ">=" ? n >= limit : n <= limit;
        QVERIFY2(holds, qPrintable(QString("%1 (%2 in 4 s)").arg(e).arg(n)));
    }
}

void TestIntConfig::hotResetSendsSavedSentence()
{
    QVERIFY2(m_sim.start(QStringLiteral(NIVARO_SIM_PATH)), "nivaro-sim did not start");
    // Written before the window exists; connectedWindow removes only the main settings file, so
    // this entry remains for the hot reset.
    QSettings(settingsFilePath("/customcmd.ini"), QSettings::IniFormat)
        .setValue("customCommand/hot_reset_cmd", "$RESET,0,h0");
    QVERIFY(connectedWindow());
    m_app->findChild<QAction *>("action_HotReset")->trigger();
    // The sentence from customcmd.ini must reach the receiver exactly once, with CRLF appended.
    QTRY_COMPARE_WITH_TIMEOUT(m_sim.recorded(), QByteArray("$RESET,0,h0\r\n"), 5000);
    QFile::remove(settingsFilePath("/customcmd.ini"));
}

QTEST_MAIN(TestIntConfig)
#include "tst_int_config.moc"
