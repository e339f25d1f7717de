// Recognition of command answers in the receiver's output, chunk by chunk, and the checks a setting
// line passes before it is sent.
#include "CfgCmdProtocol.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace
{

// "$" + body + "*" + checksum, as the receiver writes its reports.
QString sum(const QString &body)
{
    // XOR of each character between '$' and '*'; for example, body "AB" gives 0x41 ^ 0x42 = 0x03,
    // written as "03", hence the two-digit padding and upper case.
    int x = 0;
    for (QChar c : body)
        x ^= c.toLatin1();
    return QLatin1Char('$') + body + QStringLiteral("*%1").arg(x, 2, 16, QLatin1Char('0')).toUpper();
}

using Outcome = CfgCmdProtocol::Outcome;

// Any letter not in the switch, W included, maps to Waiting.
Outcome outcomeOf(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'A':
        return CfgCmdProtocol::Answered;
    case 'K':
        return CfgCmdProtocol::Acknowledged;
    case 'R':
        return CfgCmdProtocol::Refused;
    case 'I':
        return CfgCmdProtocol::Invalid;
    case 'P':
        return CfgCmdProtocol::Incomplete;
    case 'N':
        return CfgCmdProtocol::NoAnswer;
    }
    return CfgCmdProtocol::Waiting;
}

// Answers the receiver gives to each page's query.
const QList<QPair<const char *, QString>> &sampleAnswers()
{
    // Built once on first use; each answer gets its correct checksum from sum.
    static const QList<QPair<const char *, QString>> answers = {
        {"PDTINFO", sum("PDTINFO,RV330,HW:A2,FW:V3.0.0,SN:0000000001")},
        {"ANTSTAT", sum("ANTSTAT,0,0")},
        {"CFGPRT", sum("CFGPRT,1,h0,115200,161,11")},
        {"CFGNMEA", sum("CFGNMEA,h41,0")},
        {"CFGMSG", sum("CFGMSG,0,3,1")},
        {"CFGSYS", sum("CFGSYS,h1111")},
        {"CFGNAV", sum("CFGNAV,1000,1000,3")},
        {"CFGINS", sum("CFGINS,1,1,1,4")},
        {"CFGROTAT", sum("CFGROTAT,0,0,0,2")},
        {"CFGLARM", sum("CFGLARM,0,0,0,0,0,0,0")},
        {"CFGODOFWD", sum("CFGODOFWD,1")},
    };
    return answers;
}

} // namespace

class TestCfgCmdProtocol : public QObject
{
    Q_OBJECT

private slots:
    void recognition_data();
    void recognition();
    void everyCut_data();
    void everyCut();
    void boundedBuffers();
    void settingCheck_data();
    void settingCheck();
    void oneSentence_data();
    void oneSentence();
};

// Each row: the page, what was sent ("q" query, "s" setting, "qs" both), the chunks received ("!"
// stands for the request timing out) and the outcome letter after each chunk (W waiting, A answered,
// K acknowledged, R refused, I invalid, P incomplete, N no answer).
void TestCfgCmdProtocol::recognition_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QString>("outcomes");
    QTest::addColumn<QString>("line");

    const QString nav = sum("CFGNAV,1000,500,3");
    const QString gga = "$GNGGA,030405.00,3954.9000,N,11624.2400,E,1,12,0.9,50.0,M,-8.0,M,,*4B\r\n";

    // The first chunk ends inside the keyword, so a partial match must survive into the next
    // chunk.
    QTest::newRow("keyword cut after six characters")
        << "CFGNAV"
        << "q" << QStringList{"$CFGNA", nav.mid(6) + "\r\n"} << "WA" << nav;
    QTest::newRow("long keyword cut after eight characters")
        << "CFGODOFWD"
        << "q" << QStringList{gga + "$CFGODOF", sum("CFGODOFWD,0").mid(8) + "\r\n"} << "WA"
        << sum("CFGODOFWD,0");
    // The answer counts only once its line end arrives; until then the outcome stays Waiting.
    QTest::newRow("line end in a later chunk") << "CFGNAV"
                                               << "q" << QStringList{gga + nav, "\r\n" + gga} << "WA" << nav;
    QTest::newRow("line end cut between CR and LF") << "CFGNAV"
                                                    << "q" << QStringList{nav + "\r", "\n"} << "WA" << nav;
    QTest::newRow("answer among other output") << "CFGNAV"
                                               << "q" << QStringList{gga + nav + "\r\n" + gga} << "A" << nav;
    // Answers are matched case-sensitively, so only the timeout ends this request, as NoAnswer
    // with no line.
    QTest::newRow("lower-case answer is not the answer")
        << "CFGNAV"
        << "q" << QStringList{"$cfgnav,1000,500,3\r\n", "!"} << "WN"
        << "";
    // A wrong checksum or a wrong field count makes the answer Invalid, but its line is still
    // kept.
    QTest::newRow("wrong checksum") << "CFGNAV"
                                    << "q" << QStringList{"$CFGNAV,1000,500,3*00\r\n"} << "I"
                                    << "$CFGNAV,1000,500,3*00";
    QTest::newRow("one field fewer") << "CFGNAV"
                                     << "q" << QStringList{sum("CFGNAV,1000,500") + "\r\n"} << "I"
                                     << sum("CFGNAV,1000,500");
    QTest::newRow("one field more") << "CFGSYS"
                                    << "q" << QStringList{sum("CFGSYS,h11,1") + "\r\n"} << "I"
                                    << sum("CFGSYS,h11,1");
    // CFGNMEA accepts one field or two, while CFGSYS rejects a second field.
    QTest::newRow("either NMEA field count")
        << "CFGNMEA"
        << "q" << QStringList{sum("CFGNMEA,h30") + "\r\n"} << "A" << sum("CFGNMEA,h30");
    // A new sentence before the line end ends the answer as Incomplete, keeping what arrived.
    QTest::newRow("answer cut off by the next sentence") << "CFGNAV"
                                                         << "q" << QStringList{nav, gga} << "WP" << nav;
    QTest::newRow("answer never finished") << "CFGNAV"
                                           << "q" << QStringList{"$CFGNAV,1000", "!"} << "WP"
                                           << "$CFGNAV,1000";
    QTest::newRow("silence") << "CFGLARM"
                             << "q" << QStringList{gga, gga, "!"} << "WWN"
                             << "";
    // A "$Fail" split across chunks still refuses the query; the expected line stays empty.
    QTest::newRow("refusal of a query") << "CFGINS"
                                        << "q" << QStringList{gga + "$Fa", "il\r\n"} << "WR"
                                        << "";
    // The CR alone still leaves the answer Waiting; it is judged, here as Invalid, only when the
    // LF arrives.
    QTest::newRow("whole-line answer")
        << "PDTINFO"
        << "q" << QStringList{"$PDTI", "NFO,RV330,HW:A2,FW:V3.0.0*11\r", "\n"} << "WWI"
        << "$PDTINFO,RV330,HW:A2,FW:V3.0.0*11";
    // An answer without any checksum is accepted for ANTSTAT.
    QTest::newRow("whole-line answer without checksum") << "ANTSTAT"
                                                        << "q" << QStringList{"$AN", "TSTAT,0,1\r\n"} << "WA"
                                                        << "$ANTSTAT,0,1";
    QTest::newRow("acknowledgement cut") << "CFGNAV"
                                         << "s" << QStringList{gga + "$O", "K\r\n"} << "WK"
                                         << "";
    // For a setting, any "$OK" line counts, since it carries no keyword to match.
    QTest::newRow("any $OK completes a setting") << "CFGLARM"
                                                 << "s" << QStringList{"$OK\r\n"} << "K"
                                                 << "";
    QTest::newRow("refusal of a setting") << "CFGLARM"
                                          << "s" << QStringList{"$F", "ail\r\n"} << "WR"
                                          << "";
    // After the timeout nothing is pending, so a late $OK yields Waiting, not Acknowledged.
    QTest::newRow("setting unanswered") << "CFGSYS"
                                        << "s" << QStringList{gga, "!", "$OK\r\n"} << "WNW"
                                        << "";
    // A reset is acknowledged by the receiver's start-up banner, even when the banner is split
    // across chunks.
    QTest::newRow("banner acknowledges a reset")
        << "RESET"
        << "s" << QStringList{gga + "Copyright (", "c) 2020 Receiver\r\n"} << "WK"
        << "";
    // With a query and a setting both started, a $OK before the query's answer is ignored; the
    // setting is acknowledged only after the answer.
    QTest::newRow("setting waits for the pending query")
        << "CFGNAV"
        << "qs" << QStringList{"$OK\r\n", nav + "\r\n", gga, "$OK\r\n"} << "WAWK" << nav;
    QTest::newRow("acknowledgement right behind the answer")
        << "CFGNAV"
        << "qs" << QStringList{nav + "\r\n$OK\r\n", gga} << "AK" << nav;
}

void TestCfgCmdProtocol::recognition()
{
    QFETCH(QString, keyword);
    QFETCH(QString, sent);
    QFETCH(QStringList, chunks);
    QFETCH(QString, outcomes);
    QFETCH(QString, line);

    CfgCmdProtocol protocol(keyword.toLatin1().constData());
    if (sent.contains('q'))
        protocol.startQuery();
    if (sent.contains('s'))
        protocol.startSetting();
    QString lastLine;
    for (int i = 0; i < chunks.size(); ++i) {
        // "!" calls expire() instead of receive(), as the request timer running out would.
        const Outcome got = chunks[i] == "!" ? protocol.expire() : protocol.receive(chunks[i]);
        QVERIFY2(got == outcomeOf(outcomes[i]),
                 qPrintable(QString("chunk %1: outcome %2, expected %3").arg(i).arg(got).arg(outcomes[i])));
        // Only outcomes that end a query record a line, so an acknowledgement after the answer
        // keeps the answer's line.
        if (got != CfgCmdProtocol::Waiting && protocol.endedQuery())
            lastLine = protocol.line();
    }
    QCOMPARE(lastLine, line);
    // Every row must end with nothing pending, whatever the last outcome was.
    QVERIFY(!protocol.pending());
}

void TestCfgCmdProtocol::everyCut_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("answer");
    for (const auto &a : sampleAnswers())
        QTest::newRow(a.first) << QString(a.first) << a.second;
}

// Every answer cut at every position, its line end also on its own: recognised whole, same fields.
void TestCfgCmdProtocol::everyCut()
{
    QFETCH(QString, keyword);
    QFETCH(QString, answer);
    // The text ends in "$CF", a false start right before the answer's own '$' that the protocol
    // must drop and restart from.
    const QString before = "$GNRMC,030405.00,A,3954.9000,N*00\r\n$CF";
    const QString text = before + answer + "\r\n$GNGGA,1";
    // Cuts run from 1 to one short of the end, so both chunks are non-empty.
    for (int cut = 1; cut < text.size(); ++cut) {
        for (bool apartLineEnd : {false, true}) {
            CfgCmdProtocol protocol(keyword.toLatin1().constData());
            protocol.startQuery();
            QStringList chunks = {text.left(cut), text.mid(cut)};
            const int eol = before.size() + answer.size();
            // eol is the index of the answer's CR; with the line end apart, the CR LF and the text
            // after it arrive as a third chunk.
            if (apartLineEnd && cut < eol)
                chunks = QStringList{text.left(cut), text.mid(cut, eol - cut), text.mid(eol)};
            Outcome last = CfgCmdProtocol::Waiting;
            // Later chunks are not sent once the outcome has left Waiting.
            for (const QString &c : chunks)
                if (last == CfgCmdProtocol::Waiting)
                    last = protocol.receive(c);
            QVERIFY2(last == CfgCmdProtocol::Answered, qPrintable(QString("cut at %1").arg(cut)));
            QCOMPARE(protocol.line(), answer);
        }
    }
}

// Megabytes of output without the awaited text never grow the buffers beyond a keyword or a sentence.
void TestCfgCmdProtocol::boundedBuffers()
{
    QByteArray output;
    const QDir dir(QStringLiteral(NIVARO_SHARED_DATA "/nmea"));
    // Every log in the shared directory, in name order; files that cannot be opened are skipped.
    for (const QString &name : dir.entryList({"*.log"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // Some receivers acknowledge commands in these logs; only the rest is output "without".
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.contains("$OK") && !line.contains("$Fail") && !line.contains("Copyright"))
                output += line + '\n';
    }
    if (output.isEmpty()) {
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing under " NIVARO_SHARED_DATA);
        // Off CI, a single GGA line is used instead, doubled like the logs.
        output = "$GNGGA,030405.00,3954.9000,N,11624.2400,E,1,12,0.9,50.0,M,-8.0,M,,*4B\r\n";
    }
    // Doubling reaches a megabyte in a few steps; for example, 100 bytes become 1,638,400 after 14
    // doublings.
    while (output.size() < 1024 * 1024)
        output += output;

    // CFGODOFWD, the longest keyword among these pages, waits for a query answer, and RESET waits
    // for a setting's acknowledgement, so both kinds of search run over the same output.
    for (const char *keyword : {"CFGODOFWD", "RESET"}) {
        CfgCmdProtocol protocol(keyword);
        qstrcmp(keyword, "RESET") == 0 ? protocol.startSetting() : protocol.startQuery();
        // 4093 is prime, so chunk edges fall at shifting offsets within lines.
        for (int pos = 0; pos < output.size(); pos += 4093) {
            QCOMPARE(protocol.receive(QString::fromLatin1(output.mid(pos, 4093))), CfgCmdProtocol::Waiting);
            // The buffers may hold only a possible partial match, never the skipped output: at
            // most 12 and 4 characters.
            QVERIFY(protocol.replyBuffer().size() <= 12);
            QVERIFY(protocol.failBuffer().size() <= 4);
        }
    }

    // The keyword followed by a megabyte without a line end or another sentence ends the query.
    CfgCmdProtocol protocol("CFGLARM");
    protocol.startQuery();
    QCOMPARE(protocol.receive("$CFGLARM,1"), CfgCmdProtocol::Waiting);
    const QString noise(1024 * 1024, QLatin1Char('7'));
    // Once the line reaches MaxSentence characters without an end, the answer is Incomplete, its
    // line is cut to exactly MaxSentence characters, and both buffers are emptied.
    QCOMPARE(protocol.receive(noise), CfgCmdProtocol::Incomplete);
    QCOMPARE(protocol.line().size(), int(CfgCmdProtocol::MaxSentence));
    QVERIFY(protocol.replyBuffer().isEmpty() && protocol.failBuffer().isEmpty());
}

void TestCfgCmdProtocol::settingCheck_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("field");

    // Faults are held as ints so that they fit one data column.
    const int ok = CfgCmdProtocol::InputOk, parts = CfgCmdProtocol::WrongPartCount,
              empty = CfgCmdProtocol::EmptyField, bad = CfgCmdProtocol::BadValue,
              chr = CfgCmdProtocol::BadCharacter;
    QTest::newRow("port default, input mask 3") << "CFGPRT"
                                                << "$CFGPRT,1,h0,115200,3,2" << ok << "";
    QTest::newRow("port empty means this port") << "CFGPRT"
                                                << "$CFGPRT,,h0,9600,1025,11" << ok << "";
    QTest::newRow("port output mask empty") << "CFGPRT"
                                            << "$CFGPRT,1,h0,115200,1," << empty << "Output Protocol";
    QTest::newRow("port mask zero") << "CFGPRT"
                                    << "$CFGPRT,1,h0,115200,0,2" << bad << "Input Protocol";
    QTest::newRow("port baud") << "CFGPRT"
                               << "$CFGPRT,1,h0,4800,1,2" << bad << "Baud Rate";
    QTest::newRow("port port 3") << "CFGPRT"
                                 << "$CFGPRT,3,h0,9600,1,2" << bad << "Serial Port";
    QTest::newRow("port part missing") << "CFGPRT"
                                       << "$CFGPRT,1,h0,115200,1" << parts << "";
    QTest::newRow("nav any case") << "CFGNAV"
                                  << "$cfgnav,1000,500,3" << ok << "";
    QTest::newRow("nav period empty") << "CFGNAV"
                                      << "$CFGNAV,1000,,3" << empty << "Positioning Frequency";
    QTest::newRow("nav corrections 4") << "CFGNAV"
                                       << "$CFGNAV,1000,200,4" << bad << "Atmospheric Corrections";
    // For a keyword mismatch, the field column holds the expected keyword with its '$'.
    QTest::newRow("nav keyword") << "CFGNAV"
                                 << "$CFGNAVX,1000,200,3" << int(CfgCmdProtocol::WrongKeyword) << "$CFGNAV";
    QTest::newRow("system galileo") << "CFGSYS"
                                    << "$CFGSYS,h1000" << ok << "";
    QTest::newRow("system zero") << "CFGSYS"
                                 << "$CFGSYS,h0" << bad << "Satellite System";
    QTest::newRow("system without h") << "CFGSYS"
                                      << "$CFGSYS,11" << bad << "Satellite System";
    QTest::newRow("message all of class") << "CFGMSG"
                                          << "$CFGMSG,0,,1" << ok << "";
    QTest::newRow("message debug") << "CFGMSG"
                                   << "$CFGMSG,255,0,1" << ok << "";
    QTest::newRow("message DHV 5 Hz") << "CFGMSG"
                                      << "$CFGMSG,0,8,5" << ok << "";
    QTest::newRow("message past the class") << "CFGMSG"
                                            << "$CFGMSG,1,3,1" << bad << "Message Name";
    QTest::newRow("message rate of class 4") << "CFGMSG"
                                             << "$CFGMSG,4,2,2" << bad << "Output Frequency";
    QTest::newRow("message unknown class") << "CFGMSG"
                                           << "$CFGMSG,3,0,1" << bad << "Message Type";
    QTest::newRow("lever arm numbers") << "CFGLARM"
                                       << "$CFGLARM,0.5,-1,2.,.5,+3,0,1.25" << ok << "";
    // The first empty field is reported, here the second of seven, named Ly.
    QTest::newRow("lever arm empty field") << "CFGLARM"
                                           << "$CFGLARM,0.5,,,,,," << empty << "Ly";
    // Signed numbers, a trailing point and a leading point pass, as the row above shows; exponent
    // notation does not.
    QTest::newRow("lever arm exponent") << "CFGLARM"
                                        << "$CFGLARM,1e3,0,0,0,0,0,0" << bad << "Lx";
    // A line break inside the setting is a bad character even when the text after it looks like a
    // valid sentence.
    QTest::newRow("lever arm hidden sentence") << "CFGLARM"
                                               << "$CFGLARM,1,2,3,4,5,6,7\r\n$RESET,0,hFF" << chr << "B";
    QTest::newRow("lever arm non-ASCII")
        << "CFGLARM" << QString("$CFGLARM,1,2,3,4,5,6,7") + QChar(0xB0) << chr << "B";
    QTest::newRow("angles, empty mode") << "CFGROTAT"
                                        << "$CFGROTAT,1.5,-2,3," << ok << "";
    QTest::newRow("angle empty") << "CFGROTAT"
                                 << "$CFGROTAT,,0,0,2" << empty << "AngleX";
    QTest::newRow("star inside a field") << "CFGROTAT"
                                         << "$CFGROTAT,1*2,0,0,2" << chr << "AngleX";
    // A line copied from an answer passes while its checksum still matches; editing a field
    // without updating the checksum gives BadChecksum.
    QTest::newRow("re-sent answer with its checksum") << "CFGROTAT" << sum("CFGROTAT,0,0,0,2") << ok << "";
    QTest::newRow("edited answer with a stale checksum")
        << "CFGROTAT" << sum("CFGROTAT,0,0,0,2").replace(",2*", ",0*") << int(CfgCmdProtocol::BadChecksum)
        << "";
    QTest::newRow("ins external imu") << "CFGINS"
                                      << "$CFGINS,1,4,1,0" << ok << "";
    QTest::newRow("ins source 2") << "CFGINS"
                                  << "$CFGINS,1,2,1,0" << bad << "ImuSrcType";
    QTest::newRow("odometer 2") << "CFGODOFWD"
                                << "$CFGODOFWD,2" << bad << "High/Low Level Configuration";
    QTest::newRow("nmea with 5 Hz") << "CFGNMEA"
                                    << "$CFGNMEA,h51,1" << ok << "";
    QTest::newRow("nmea version") << "CFGNMEA"
                                  << "$CFGNMEA,h50" << bad << "Nmea Version";
    QTest::newRow("reset cold") << "RESET"
                                << "$RESET,0,hFF" << ok << "";
    QTest::newRow("reset mode") << "RESET"
                                << "$RESET,0,h02" << bad << "Start Modes";
    // A missing final field is a part-count fault, which names no field.
    QTest::newRow("reset without mode") << "RESET"
                                        << "$RESET,0" << parts << "";
    QTest::newRow("empty line") << "CFGNAV"
                                << "" << int(CfgCmdProtocol::EmptyLine) << "";
}

void TestCfgCmdProtocol::settingCheck()
{
    QFETCH(QString, keyword);
    QFETCH(QString, line);
    QFETCH(int, fault);
    QFETCH(QString, field);

    // checkSetting runs on a temporary protocol that never started a request.
    const CfgCmdProtocol::InputCheck check =
        CfgCmdProtocol(keyword.toLatin1().constData()).checkSetting(line);
    QCOMPARE(int(check.fault), fault);
    QCOMPARE(check.field, field);
    // Faults tied to a field or value must come with a text; empty-line and part-count faults may
    // have none.
    if (fault != CfgCmdProtocol::InputOk && fault != CfgCmdProtocol::EmptyLine &&
        fault != CfgCmdProtocol::WrongPartCount)
        QVERIFY(!check.text().isEmpty());
}

void TestCfgCmdProtocol::oneSentence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("one");
    // A lower-case keyword and a missing checksum still make one sentence.
    QTest::newRow("default hot") << "$reset,0,0" << true;
    QTest::newRow("with checksum") << sum("RESET,0,hFF") << true;
    // A checksum that does not match the body fails the check.
    QTest::newRow("stale checksum") << "$RESET,0,hFF*00" << false;
    QTest::newRow("two sentences") << "$reset,0,0\r\n$cfgclr" << false;
    QTest::newRow("second dollar") << "$reset,0,0$cfgclr" << false;
    QTest::newRow("no dollar") << "reset,0,0" << false;
    // 301 characters in all are rejected as too long.
    QTest::newRow("too long") << "$" + QString(300, 'a') << false;
}

void TestCfgCmdProtocol::oneSentence()
{
    QFETCH(QString, text);
    QFETCH(bool, one);
    QCOMPARE(CfgCmdProtocol::isOneSentence(text), one);
}

QTEST_GUILESS_MAIN(TestCfgCmdProtocol)
#include "tst_cfgcmdprotocol.moc"
