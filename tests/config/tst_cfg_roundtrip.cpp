// The sentences the pages build, answered by the simulated receiver's command handler: every answer
// cut anywhere is recognised, every setting passes the input check and is acknowledged, and a
// following query reads the new values back.
#include "CfgCmdProtocol.h"
#include "CfgSentences.h"
#include "SimCommands.h"

#include <QTest>

using namespace CfgSentences;

// Each data row is one configuration page; every run builds a fresh simulated receiver, so
// settings from one row never reach the next.
class TestCfgRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

namespace
{

// Joins the handler's reply lines for one sentence into one text, back to back as a serial stream
// would carry them.
QString answerText(SimCommandHandler &receiver, const QString &sentence)
{
    QString text;
    for (const QByteArray &line : receiver.handle(sentence.toLatin1()).lines)
        text += QString::fromLatin1(line);
    return text;
}

// Feeds text cut at every position and expects the same outcome and line each time.
void expectEveryCut(const char *keyword, bool query, const QString &text, CfgCmdProtocol::Outcome expected,
                    QString *line)
{
    // A sentence before and after the answer is ordinary receiver output that the protocol must
    // skip.
    const QString noise = "$GNVTG,0.0,T,,M,0.0,N,0.0,K,A*00\r\n";
    const QString stream = noise + text + noise;
    for (int cut = 0; cut <= stream.size(); ++cut) {
        // A fresh protocol per cut, so buffers left from an earlier cut cannot help recognition.
        CfgCmdProtocol protocol(keyword);
        query ? protocol.startQuery() : protocol.startSetting();
        CfgCmdProtocol::Outcome got = protocol.receive(stream.left(cut));
        // The rest is sent only while still waiting, so an outcome reached on the first chunk must
        // already be the expected one.
        if (got == CfgCmdProtocol::Waiting)
            got = protocol.receive(stream.mid(cut));
        QVERIFY2(got == expected,
                 qPrintable(QString("cut at %1 of %2: outcome %3").arg(cut).arg(stream).arg(got)));
        if (cut == 0)
            *line = protocol.line();
        QCOMPARE(protocol.line(), *line);
    }
}

} // namespace

void TestCfgRoundTrip::roundTrip_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("setting");

    QString port;
    // portSentence must succeed; its result is the setting for the first CFGPRT row.
    QVERIFY(portSentence(PortOrBaudChanged, "1", "9600", 1 | 1024, 1 | 2 | 8, &port));
    // Rows with an empty setting only query; rows with an empty query only send a setting, and its
    // acknowledgement is the whole check.
    QTest::newRow("PDTINFO") << "PDTINFO"
                             << "$pdtinfo"
                             << "";
    QTest::newRow("ANTSTAT") << "ANTSTAT"
                             << "$antstat"
                             << "";
    QTest::newRow("RESET") << "RESET"
                           << "" << resetSentence(2, true);
    QTest::newRow("CFGSAVE") << "CFGSAVE"
                             << ""
                             << "$cfgsave";
    QTest::newRow("CFGCLR") << "CFGCLR"
                            << ""
                            << "$cfgclr";
    QTest::newRow("CFGPRT") << "CFGPRT" << portQuery(1) << port;
    QTest::newRow("CFGPRT port 2") << "CFGPRT" << portQuery(2) << "$CFGPRT,2,h0,230400,33,2";
    QTest::newRow("CFGNMEA") << "CFGNMEA"
                             << "$cfgnmea" << nmeaSentence("h51", true, "1-Open 5hz Output");
    QTest::newRow("CFGMSG") << "CFGMSG" << messageQuery(0, 6) << messageSentence(0, 6, 1);
    QTest::newRow("CFGMSG debug") << "CFGMSG" << messageQuery(255, 0) << messageSentence(255, 0, 0);
    QTest::newRow("CFGSYS") << "CFGSYS"
                            << "$cfgsys" << systemSentence(0x1001);
    QTest::newRow("CFGNAV") << "CFGNAV"
                            << "$cfgnav" << navSentence("1000", "200", true, false);
    QTest::newRow("CFGINS") << "CFGINS"
                            << "$cfgins"
                            << insSentence("0-Disable DR", "4-Ex IMU Device UART Input", "0-Close Odo Input",
                                           "0-Close Map Input");
    QTest::newRow("CFGROTAT") << "CFGROTAT"
                              << "$cfgrotat"
                              << rotationSentence({"1.5", "-2", ""}, 2, "0-Artifical installation mode");
    QTest::newRow("CFGLARM") << "CFGLARM"
                             << "$cfglarm" << leverArmSentence({"0.5", "-0.25", "1", "2", "3", "4", ""}, 6);
    QTest::newRow("CFGODOFWD") << "CFGODOFWD"
                               << "$cfgodofwd" << odometerSentence("0-Low level forward,high level backward");
}

void TestCfgRoundTrip::roundTrip()
{
    QFETCH(QString, keyword);
    QFETCH(QString, query);
    QFETCH(QString, setting);
    const QByteArray k = keyword.toLatin1();
    SimCommandHandler receiver;
    CfgCmdProtocol protocol(k.constData());
    QString line;

    if (!query.isEmpty()) {
        expectEveryCut(k.constData(), true, answerText(receiver, query), CfgCmdProtocol::Answered, &line);
        QVERIFY(line.startsWith(protocol.keyword() + ","));
    }
    if (setting.isEmpty())
        return;
    // Only keywords without an action sentence have their setting run through checkSetting before
    // it is sent.
    if (protocol.actionSentence().isEmpty()) {
        const CfgCmdProtocol::InputCheck check = protocol.checkSetting(setting);
        QVERIFY2(check.ok(), qPrintable(setting + ": " + check.text()));
    }
    expectEveryCut(k.constData(), false, answerText(receiver, setting), CfgCmdProtocol::Acknowledged, &line);
    if (query.isEmpty())
        return;

    // The new values come back in the same order.
    expectEveryCut(k.constData(), true, answerText(receiver, query), CfgCmdProtocol::Answered, &line);
    const QStringList sent = setting.split(',');
    // The answer is cut at its '*' first, so the last field compares without the checksum.
    const QStringList read = line.left(line.indexOf('*')).split(',');
    QCOMPARE(read.size(), sent.size());
    // Field 0 holds the keyword and is skipped; values compare case-insensitively, so a value sent
    // in lower case and read back in upper case still matches.
    for (int i = 1; i < sent.size(); ++i)
        QCOMPARE(read[i].toLower(), sent[i].toLower());
}

QTEST_GUILESS_MAIN(TestCfgRoundTrip)
#include "tst_cfg_roundtrip.moc"
