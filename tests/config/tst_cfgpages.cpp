// The configuration view and its pages offscreen: sentences built from the controls, what Send and
// Query emit, answers filling the controls, and requests ended by a page change, a hidden window or
// silence.
#include "CfgPageDriver.h"
#include "CustomCommand.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace CfgPageDriver;

namespace
{

// Builds a checksummed sentence from body: every character's Latin-1 code is XORed together and
// the result follows a '*' as two uppercase hex digits, with '$' in front. For example, "AB" gives
// 0x41 ^ 0x42 = 0x03, so the result is "$AB*03". No line ending is added, so callers append "\r\n"
// when the text is fed to the view as a full received line.
QString sum(const QString &body)
{
    // Starting at 0 means an empty body still yields a valid form, "$*00".
    int x = 0;
    for (QChar c : body)
        x ^= c.toLatin1();
    // toUpper applies only to the "*%1" part, so the body keeps its own case; width 2 with fill
    // '0' pads values below 0x10, so 3 becomes "03".
    return QLatin1Char('$') + body + QStringLiteral("*%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Every slot creates its own ConfigurationView or CustomCommand, so nothing carries from one test
// to the next. Each _data slot fills rows that QTest hands one by one to the slot of the same name
// through QFETCH.
class TestCfgPages : public QObject
{
    Q_OBJECT

private slots:
    void building_data();
    void building();
    void answers_data();
    void answers();
    void pageChangeEndsRequest();
    void sendButtonInSight();
    void hiddenWindowEndsRequest();
    void silenceEndsRequest();
    void customCommands_data();
    void customCommands();
    void customCommandsUnsavedTypingDiscarded();
};

// Each row opens the page named by keyword and runs script, a ';' list of steps written as
// click:Name, index:Combo:n, text:Edit:value, send or query. It then expects the page's line, the
// last text emitted by sendCommand (empty if nothing was emitted) and the page's status.
void TestCfgPages::building_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("status");

    // Shared by rows where the controls leave the page with no line at all.
    const QString emptyCmd = "Command statement is empty,please check the configuration content!";
    // Unchecking the NMEA output leaves the protocol field empty, so the line ends in a comma;
    // Send then emits nothing and the status names that field.
    QTest::newRow("port: no output protocol leaves a trailing comma, Send names it")
        << "CFGPRT"
        << "click:OutputNmeaCheck;send"
        << "$CFGPRT,,h0,9600,33,"
        << ""
        << "Output Protocol is empty, please fill it in!";
    // A query emits the lowercase keyword with only the port number, while the page's line still
    // shows every field.
    QTest::newRow("port: COM2 query") << "CFGPRT"
                                      << "index:PortCombo:2;query"
                                      << "$CFGPRT,2,h0,9600,33,2"
                                      << "$cfgprt,2"
                                      << "";
    QTest::newRow("port: masks and baud") << "CFGPRT"
                                          << "click:InputRtcm32Check;index:BaudRateCombo:1;send"
                                          << "$CFGPRT,,h0,115200,161,2"
                                          << "$CFGPRT,,h0,115200,161,2"
                                          << "";
    // With no steps except send, the line the page opens with is emitted unchanged.
    QTest::newRow("port: default sentence goes") << "CFGPRT"
                                                 << "send"
                                                 << "$CFGPRT,1,h0,115200,3,2"
                                                 << "$CFGPRT,1,h0,115200,3,2"
                                                 << "";
    QTest::newRow("system: Galileo only") << "CFGSYS"
                                          << "click:GPSCheck;click:BD2Check;click:GALCheck;send"
                                          << "$CFGSYS,h1000"
                                          << "$CFGSYS,h1000"
                                          << "";
    // With both GPS and BD2 cleared, no system remains, so the line is empty and Send reports
    // emptyCmd instead of emitting.
    QTest::newRow("system: none") << "CFGSYS"
                                  << "click:GPSCheck;click:BD2Check;send"
                                  << ""
                                  << "" << emptyCmd;
    // There is no send or query here, so the line follows the controls alone and, with nothing
    // emitted, building expects no pending request.
    QTest::newRow("nav: ionosphere only at 500 ms") << "CFGNAV"
                                                    << "click:TropoCheck;index:NavRateCombo:1"
                                                    << "$CFGNAV,1000,500,2"
                                                    << ""
                                                    << "";
    // Typing into MsgLine replaces the line directly, and Send checks that typed text field by
    // field, here finding the period empty.
    QTest::newRow("nav: empty period named") << "CFGNAV"
                                             << "text:MsgLine:$CFGNAV,1000,,3;send"
                                             << "$CFGNAV,1000,,3"
                                             << ""
                                             << "Positioning Frequency is empty, please fill it in!";
    // Two parts instead of four fail the part-count check before any single field is named.
    QTest::newRow("nav: wrong part count") << "CFGNAV"
                                           << "text:MsgLine:$CFGNAV,1000;send"
                                           << "$CFGNAV,1000"
                                           << ""
                                           << "Invalid data, please check again!";
    QTest::newRow("message: debug class") << "CFGMSG"
                                          << "index:MsgClassCombo:2;query"
                                          << "$CFGMSG,255,0,1"
                                          << "$CFGMSG,255,0"
                                          << "";
    // Combo index 9 leaves the ID field empty; a query with an empty ID is refused, while the next
    // row shows the same line accepted by Send.
    QTest::newRow("message: all of a class is not queried") << "CFGMSG"
                                                            << "index:MsgIDCombo:9;query"
                                                            << "$CFGMSG,0,,0"
                                                            << ""
                                                            << "Can't select all sentence!";
    QTest::newRow("message: all of a class is set") << "CFGMSG"
                                                    << "send"
                                                    << "$CFGMSG,0,,1"
                                                    << "$CFGMSG,0,,1"
                                                    << "";
    // A message query drops the rate, so the line's "5" is missing from what is emitted.
    QTest::newRow("message: DHV listed from the start") << "CFGMSG"
                                                        << "index:MsgIDCombo:8;index:RateCombo:5;query"
                                                        << "$CFGMSG,0,8,5"
                                                        << "$CFGMSG,0,8"
                                                        << "";
    QTest::newRow("nmea: version") << "CFGNMEA"
                                   << "index:NmeaVerCombo:3;send"
                                   << "$CFGNMEA,h51"
                                   << "$CFGNMEA,h51"
                                   << "";
    // The INS product radio changes the NMEA line's shape; with no send, only the line is checked.
    QTest::newRow("nmea: ins 5 Hz") << "CFGNMEA"
                                    << "click:INSProductRadio;index:InsNmeaOpenCombo:1"
                                    << "$CFGNMEA,h30,1"
                                    << ""
                                    << "";
    QTest::newRow("lever arm: one value, others empty") << "CFGLARM"
                                                        << "text:IMUxEdit:0.5;send"
                                                        << "$CFGLARM,0.5,,,,,,"
                                                        << ""
                                                        << "Ly is empty, please fill it in!";
    // Clearing an edit after typing puts 0 in that field rather than leaving it empty.
    QTest::newRow("lever arm: cleared edit gives 0") << "CFGLARM"
                                                     << "text:IMUxEdit:0.5;text:IMUxEdit:"
                                                     << "$CFGLARM,0,,,,,,"
                                                     << ""
                                                     << "";
    // A comma typed into a field: the line's part count is wrong, which is no answer's fault.
    QTest::newRow("lever arm: comma in Lx") << "CFGLARM"
                                            << "text:IMUxEdit:0,5;send"
                                            << "$CFGLARM,0,5,,,,,,"
                                            << ""
                                            << "Invalid data, please check again!";
    // A line typed with CR LF and a second sentence is refused on Send; the expected status quotes
    // the offending text exactly as the page renders it.
    QTest::newRow("lever arm: hidden second sentence")
        << "CFGLARM"
        << "text:MsgLine:$CFGLARM,1,1,1,1,1,1,1\r\n$cfgclr;send"
        << "$CFGLARM,1,1,1,1,1,1,1\r\n$cfgclr"
        << ""
        << "B holds a character that cannot be sent: \"1??$cfgclr\"";
    // Here an empty last field is still sent, unlike the port page's empty protocol field.
    QTest::newRow("angles: empty mode item") << "CFGROTAT"
                                             << "index:AngleModeCombo:2;send"
                                             << "$CFGROTAT,0,0,0,"
                                             << "$CFGROTAT,0,0,0,"
                                             << "";
    // The exponent form is refused by the angle check, and the status quotes the typed text.
    QTest::newRow("angles: not a number") << "CFGROTAT"
                                          << "text:AnglexEdit:1e5;send"
                                          << "$CFGROTAT,1e5,0,0,2"
                                          << ""
                                          << "AngleX cannot be \"1e5\", please check it!";
    QTest::newRow("ins: external IMU") << "CFGINS"
                                       << "index:ImuTypeCombo:2;send"
                                       << "$CFGINS,1,4,1,4"
                                       << "$CFGINS,1,4,1,4"
                                       << "";
    QTest::newRow("odometer") << "CFGODOFWD"
                              << "index:FWDCombo:1;query"
                              << "$CFGODOFWD,0"
                              << "$cfgodofwd"
                              << "";
    QTest::newRow("reset cold") << "RESET"
                                << "click:ColdStartRadio;send"
                                << "$RESET,0,hFF"
                                << "$RESET,0,hFF"
                                << "";
    // Save emits its fixed sentence whatever MsgLine holds, and the typed text stays in the line.
    QTest::newRow("save ignores the line") << "CFGSAVE"
                                           << "text:MsgLine:anything;send"
                                           << "anything"
                                           << "$cfgsave"
                                           << "";
    QTest::newRow("product info") << "PDTINFO"
                                  << "query"
                                  << "$PDTINFO"
                                  << "$pdtinfo"
                                  << "";
}

// The spy is attached before the page opens, so any emission from opening also counts, but only
// the last one is compared.
void TestCfgPages::building()
{
    QFETCH(QString, keyword);
    QFETCH(QString, script);
    QFETCH(QString, line);
    QFETCH(QString, sent);
    QFETCH(QString, status);

    ConfigurationView view;
    view.show();
    QSignalSpy spy(&view, &ConfigurationView::sendCommand);
    CfgBaseWidget *page = openPage(view, keyword);
    QVERIFY(page);
    act(page, script);
    QCOMPARE(lineOf(page), line);
    QCOMPARE(spy.isEmpty() ? QString() : spy.last().at(0).toString(), sent);
    QCOMPARE(statusOf(page), status);
    // A request stays pending exactly when something was emitted; rows that emit nothing must
    // leave no request open.
    QCOMPARE(page->protocol().pending(), !sent.isEmpty());
}

// Chunks go to the view in order, so rows that split a sentence across chunks test reassembly.
// Rows that put a GGA line first test that an unrelated sentence before the answer is passed over.
// controls lists Name=value pairs separated by ';' for probe.
void TestCfgPages::answers_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("controls");

    const QString gga = "$GNGGA,030405.00,3954.9000,N,11624.2400,E,1,12,0.9,50.0,M,-8.0,M,,*4B\r\n";
    // left(9) is "$CFGPRT,2", so the first chunk ends partway through the answer, right after a
    // complete GGA line.
    const QString prt = sum("CFGPRT,2,h0,115200,1025,11");
    QTest::newRow("port filled") << "CFGPRT"
                                 << "query" << QStringList{gga + prt.left(9), prt.mid(9) + "\r\n"} << prt
                                 << "Succeed"
                                 << "PortCombo=COM2;BaudRateCombo=115200;InputMapCheck=1;InputRtcm23Check=0;"
                                    "OutputDebugCheck=1;OutputNmeaCheck=1;OutputReserveCheck=0";
    QTest::newRow("systems h1111") << "CFGSYS"
                                   << "query" << QStringList{sum("CFGSYS,h1111") + "\r\n"}
                                   << sum("CFGSYS,h1111") << "Succeed"
                                   << "GPSCheck=1;GLOCheck=1;GALCheck=1";
    QTest::newRow("message class 4") << "CFGMSG"
                                     << "index:MsgIDCombo:1;query"
                                     << QStringList{sum("CFGMSG,4,2,1") + "\r\n"} << sum("CFGMSG,4,2,1")
                                     << "Succeed"
                                     << "MsgClassCombo=Sensor Fusion Message;RateCombo=1Hz;MsgIDCombo=INSPVA";
    // An answer naming class 3 is not applied: the line keeps the page's own text and the class
    // combo stays on NMEA Message.
    QTest::newRow("message unknown class")
        << "CFGMSG"
        << "index:MsgIDCombo:1;query" << QStringList{sum("CFGMSG,3,0,1") + "\r\n"} << "$CFGMSG,0,1,0"
        << "The returned statement is incomplete, please re-try!"
        << "MsgClassCombo=NMEA Message";
    // The "*00" checksum does not match the body, so the line keeps the page's default and the
    // controls keep their values.
    QTest::newRow("nav bad checksum")
        << "CFGNAV"
        << "query" << QStringList{"$CFGNAV,1000,200,0*00\r\n"} << "$CFGNAV,1000,1000,3"
        << "Invalid data, please check again!"
        << "NavRateCombo=1000;IonoCheck=1";
    QTest::newRow("nav filled") << "CFGNAV"
                                << "query" << QStringList{sum("CFGNAV,1000,200,1") + "\r\n"}
                                << sum("CFGNAV,1000,200,1") << "Succeed!"
                                << "NavRateCombo=200;IonoCheck=0;TropoCheck=1";
    // "$Fail" arrives split after "$Fa", and the refusal leaves the line empty.
    QTest::newRow("nav refused") << "CFGNAV"
                                 << "query" << QStringList{"$Fa", "il\r\n"} << ""
                                 << "Failed"
                                 << "";
    QTest::newRow("product info") << "PDTINFO"
                                  << "query"
                                  << QStringList{sum("PDTINFO,RV330,HW:A2,FW:V3.0.0,SN:7") + "\r\n"}
                                  << sum("PDTINFO,RV330,HW:A2,FW:V3.0.0,SN:7") << "Succeed"
                                  << "";
    // Three chunks, with the line ending arriving alone, must still end in one answer.
    QTest::newRow("antenna cut") << "ANTSTAT"
                                 << "query" << QStringList{"$AN", sum("ANTSTAT,0,1").mid(3), "\r\n"}
                                 << sum("ANTSTAT,0,1") << "Antenna status query success!"
                                 << "";
    // A plain "$OK" split across two chunks after a GGA line acknowledges a send.
    QTest::newRow("lever arm set") << "CFGLARM"
                                   << "text:MsgLine:$CFGLARM,1,2,3,4,5,6,7;send"
                                   << QStringList{gga + "$O", "K\r\n"} << "$CFGLARM,1,2,3,4,5,6,7"
                                   << "Configuration success"
                                   << "";
    // An answer for another keyword arriving on the lever-arm page changes neither line nor
    // status.
    QTest::newRow("lever arm ignores another answer")
        << "CFGLARM"
        << "query" << QStringList{sum("CFGROTAT,0,0,0,2") + "\r\n"} << ""
        << ""
        << "";
    // The status reports success, but controls is empty, so probe is given no edit to check
    // against the answered angles.
    QTest::newRow("angles answer leaves the edits")
        << "CFGROTAT"
        << "query" << QStringList{sum("CFGROTAT,5,6,7,0") + "\r\n"} << sum("CFGROTAT,5,6,7,0")
        << "Query success!"
        << "";
    // A text banner with no '$' sentence is taken as the reset's answer.
    QTest::newRow("reset banner") << "RESET"
                                  << "send" << QStringList{"Copyright (c) 2020\r\n"} << "$RESET,0,h0"
                                  << "Reseted"
                                  << "";
    // A refused clear leaves "$CFGCLR" in the line.
    QTest::newRow("clear refused keeps the line") << "CFGCLR"
                                                  << "send" << QStringList{"$Fail\r\n"} << "$CFGCLR"
                                                  << "Clear current configuration failed,please re-try!"
                                                  << "";
}

// The page is opened and its script run before any chunk is fed, so the request is already open
// when the answer starts. The temporary QByteArray from toLatin1 lives until the end of each call
// statement, so the char pointer stays valid during dispatch.
void TestCfgPages::answers()
{
    QFETCH(QString, keyword);
    QFETCH(QString, script);
    QFETCH(QStringList, chunks);
    QFETCH(QString, line);
    QFETCH(QString, status);
    QFETCH(QString, controls);

    ConfigurationView view;
    view.show();
    CfgBaseWidget *page = openPage(view, keyword);
    act(page, script);
    for (const QString &c : chunks)
        view.dispatchReceivedText(c.toLatin1().constData());
    QCOMPARE(lineOf(page), line);
    QCOMPARE(statusOf(page), status);
    probe(page, controls);
}

// Opening another page ends the open request of the page left behind. When the user comes back, a
// matching answer is no longer applied: the line keeps its default and the status stays empty.
void TestCfgPages::pageChangeEndsRequest()
{
    ConfigurationView view;
    view.show();
    CfgBaseWidget *nav = openPage(view, "CFGNAV");
    act(nav, "query");
    QVERIFY(nav->protocol().pollPending());
    openPage(view, "CFGLARM");
    // The window title carries the keyword of the page now shown.
    QCOMPARE(view.windowTitle(), QString("MSG Config View - CFGLARM"));
    QVERIFY(!nav->protocol().pending());
    openPage(view, "CFGNAV");
    view.dispatchReceivedText((sum("CFGNAV,1000,200,1") + "\r\n").toLatin1().constData());
    QCOMPARE(lineOf(nav), QString("$CFGNAV,1000,1000,3"));
    QCOMPARE(statusOf(nav), QString());
}

// Each page is laid out for its own width: a page narrower than the widest one keeps its Send
// button in sight without scrolling sideways.
void TestCfgPages::sendButtonInSight()
{
    ConfigurationView view;
    view.resize(900, 520);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // findChild returns null when no child has that name, so QVERIFY stops the test before area is
    // used.
    auto *area = view.findChild<QScrollArea *>("ScrollArea");
    QVERIFY(area);
    for (const char *keyword : {"CFGPRT", "CFGNMEA", "CFGROTAT", "CFGSYS", "CFGNAV", "CFGINS"}) {
        CfgBaseWidget *page = openPage(view, keyword);
        auto *send = page->findChild<QAbstractButton *>("SendButton");
        // The Send button's right edge is mapped into viewport coordinates and must not pass the
        // viewport's width. QTRY retries so that layout work queued by the page switch can run
        // first, and the keyword names the failing page.
        QTRY_VERIFY2(send->mapTo(area->viewport(), QPoint(send->width(), 0)).x() <= area->viewport()->width(),
                     keyword);
    }
}

// Hiding the window ends the open request, and an answer arriving after it is shown again does not
// replace the line, which stays "$CFGSYS,h11".
void TestCfgPages::hiddenWindowEndsRequest()
{
    ConfigurationView view;
    view.show();
    CfgBaseWidget *sys = openPage(view, "CFGSYS");
    act(sys, "query");
    view.hide();
    QVERIFY(!sys->protocol().pending());
    view.show();
    view.dispatchReceivedText((sum("CFGSYS,h1") + "\r\n").toLatin1().constData());
    QCOMPARE(lineOf(sys), QString("$CFGSYS,h11"));
}

// The wait is the protocol's own timeout plus 10 s of slack, so the no-answer status must appear
// after silence alone.
void TestCfgPages::silenceEndsRequest()
{
    ConfigurationView view;
    view.show();
    CfgBaseWidget *ins = openPage(view, "CFGINS");
    act(ins, "query");
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(ins), QString("No answer from the receiver, please re-try!"),
                              ins->protocol().timeoutMs() + 10000);
    // A stray acknowledgement later is no longer taken for anything.
    view.dispatchReceivedText("$OK\r\n");
    // The timeout ended the request, so the later "$OK" leaves the status as it was.
    QCOMPARE(statusOf(ins), QString("No answer from the receiver, please re-try!"));
}

// What Save stores, what the reset actions then send, and what the dialog says.
void TestCfgPages::customCommands_data()
{
    QTest::addColumn<QStringList>("typed"); // hot, warm, cold
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("status");
    // Empty warm and cold fields fall back to the defaults listed in sent; only the hot sentence
    // is replaced.
    QTest::newRow("hot replaced") << QStringList{"$RESET,0,h0", "", ""}
                                  << QStringList{"$RESET,0,h0", "$reset,0,h01", "$reset,0,hff"} << "Saved.";
    QTest::newRow("all empty gives the defaults")
        << QStringList{"", "", ""} << QStringList{"$reset,0,0", "$reset,0,h01", "$reset,0,hff"} << "Saved.";
    // One field holding two sentences blocks the whole save, so even the valid hot entry is not
    // stored.
    QTest::newRow("two sentences not saved")
        << QStringList{"$RESET,0,h0", "$reset,0,h01$cfgclr", ""}
        << QStringList{"$reset,0,0", "$reset,0,h01", "$reset,0,hff"}
        << "Warm Reset: \"$reset,0,h01$cfgclr\" is not one command sentence; nothing was saved.";
}

// Each row gets a fresh QTemporaryDir, so the ini file starts absent. resetSentence reads from
// path with no dialog, so the check sees what Save put in the file rather than what the edits
// show.
void TestCfgPages::customCommands()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, sent);
    QFETCH(QString, status);
    QTemporaryDir dir;
    const QString path = dir.filePath("customcmd.ini");
    CustomCommand dialog(path);
    dialog.show();
    const char *edits[3] = {"le_hotcmd", "le_warmcmd", "le_coldcmd"};
    // The edits are filled in the column's order: hot, warm, cold.
    for (int i = 0; i < 3; ++i)
        dialog.findChild<QLineEdit *>(edits[i])->setText(typed[i]);
    dialog.findChild<QAbstractButton *>("pb_save")->click();
    QCOMPARE(dialog.findChild<QLabel *>("lb_status")->text(), status);
    // Index i follows the same hot, warm, cold order as the typed and sent columns.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(CustomCommand::resetSentence(path, i), sent[i]);
}

// The cold entry is seeded with a temporary QSettings that writes on destruction at the end of the
// statement, before the dialog reads the file. Typing without Save, then hiding and showing the
// dialog, brings back the stored text.
void TestCfgPages::customCommandsUnsavedTypingDiscarded()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("customcmd.ini");
    QSettings(path, QSettings::IniFormat).setValue("customCommand/cold_reset_cmd", "$RESET,0,hFF");
    CustomCommand dialog(path);
    dialog.show();
    auto *cold = dialog.findChild<QLineEdit *>("le_coldcmd");
    QCOMPARE(cold->text(), QString("$RESET,0,hFF"));
    cold->setText("$reset,0,h01");
    dialog.hide();
    dialog.show();
    QCOMPARE(cold->text(), QString("$RESET,0,hFF"));

    // A file that cannot be written is reported, not passed over.
    QFile blocker(dir.filePath("not-a-folder"));
    // A regular file named "not-a-folder" cannot hold a path beneath it, so the ini under it
    // cannot be created and Save must fail.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CustomCommand unwritable(dir.filePath("not-a-folder/customcmd.ini"));
    unwritable.show();
    unwritable.findChild<QLineEdit *>("le_hotcmd")->setText("$RESET,0,h0");
    unwritable.findChild<QAbstractButton *>("pb_save")->click();
    // Only the start of the message is fixed, since the rest follows it.
    QVERIFY(unwritable.findChild<QLabel *>("lb_status")->text().startsWith("Could not write "));
}

// QTEST_MAIN supplies main, and the moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestCfgPages)
#include "tst_cfgpages.moc"
