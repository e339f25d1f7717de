/*
 * Drives SimCommandHandler with command sentences and checks its answer lines, acknowledgements
 * and resulting configuration. It also checks SimLineAssembler, which cuts a raw byte stream into
 * sentences. A query returns one checksummed report line. A setting returns $OK or $Fail, and a
 * later query on the same handler shows whether the value changed. Saving, reloading, clearing and
 * reset commands are checked through the answer's action, startMode and newBaud fields and through
 * config().
 */
#include "SimCommands.h"
#include "SimText.h"

#include <QtTest>

// Answers of the simulated receiver to command sentences, checked the way the console reads them:
// the answer line split at "," and "*" must have the field count its page accepts.
class TestSimCommands : public QObject
{
    Q_OBJECT

private:
    // Splits at both separators, so the checksum after * counts as one field: $CFGSYS,h11 followed
    // by * and its checksum gives three fields, namely keyword, h11 and checksum.
    static QStringList fields(const QByteArray &line)
    {
        return QString::fromLatin1(line.trimmed()).split(QRegularExpression(QStringLiteral("[,*]")));
    }

private slots:
    void queryReports_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<int>("fieldCount");
        // Keywords may be sent in lower case and are answered in upper case; each count includes
        // the keyword and the checksum.
        QTest::newRow("port") << QByteArray("$cfgprt") << QByteArray("$CFGPRT") << 7;
        QTest::newRow("port 2") << QByteArray("$cfgprt,2") << QByteArray("$CFGPRT") << 7;
        QTest::newRow("nmea") << QByteArray("$cfgnmea") << QByteArray("$CFGNMEA") << 4;
        QTest::newRow("message") << QByteArray("$CFGMSG,0,3") << QByteArray("$CFGMSG") << 5;
        QTest::newRow("debug message") << QByteArray("$CFGMSG,255,0") << QByteArray("$CFGMSG") << 5;
        QTest::newRow("systems") << QByteArray("$cfgsys") << QByteArray("$CFGSYS") << 3;
        QTest::newRow("navigation") << QByteArray("$cfgnav") << QByteArray("$CFGNAV") << 5;
        QTest::newRow("ins") << QByteArray("$cfgins") << QByteArray("$CFGINS") << 6;
        QTest::newRow("rotation") << QByteArray("$cfgrotat") << QByteArray("$CFGROTAT") << 6;
        QTest::newRow("lever arm") << QByteArray("$cfglarm") << QByteArray("$CFGLARM") << 9;
        QTest::newRow("odometer") << QByteArray("$cfgodofwd") << QByteArray("$CFGODOFWD") << 3;
        // -1 skips the field-count check for this report.
        QTest::newRow("product") << QByteArray("$pdtinfo") << QByteArray("$PDTINFO") << -1;
        QTest::newRow("antenna") << QByteArray("$antstat") << QByteArray("$ANTSTAT") << 4;
        QTest::newRow("upper-case query") << QByteArray("$CFGNAV") << QByteArray("$CFGNAV") << 5;
        // A query that already carries a checksum, as SimText::sentence builds it, is answered in
        // the same way.
        QTest::newRow("query with checksum")
            << SimText::sentence("cfgsys").trimmed() << QByteArray("$CFGSYS") << 3;
    }
    void queryReports()
    {
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, keyword);
        QFETCH(int, fieldCount);
        SimCommandHandler h;
        const SimAnswer a = h.handle(query);
        QCOMPARE(a.lines.size(), 1);
        const QByteArray line = a.lines.first();
        // A comma must follow the keyword, so a report with no fields after the keyword fails
        // here.
        QVERIFY2(line.startsWith(keyword + ","), line.constData());
        QVERIFY(line.endsWith("\r\n"));
        QVERIFY(SimText::hasValidChecksum(line));
        if (fieldCount > 0)
            QCOMPARE(fields(line).size(), fieldCount);
    }

    // A setting is acknowledged and the next query reports it; a refused one changes nothing.
    void settings_data()
    {
        QTest::addColumn<QByteArray>("setting");
        QTest::addColumn<QByteArray>("query");
        QTest::addColumn<QByteArray>("expected"); // report body after the setting
        QTest::addColumn<bool>("accepted");
        QTest::newRow("navigation") << QByteArray("$CFGNAV,1000,500,2") << QByteArray("$cfgnav")
                                    << QByteArray("CFGNAV,1000,500,2") << true;
        // An empty field keeps the value in force; the default second navigation field is 1000, as
        // the refused row below also shows.
        QTest::newRow("navigation empty field keeps")
            << QByteArray("$CFGNAV,1000,,1") << QByteArray("$cfgnav") << QByteArray("CFGNAV,1000,1000,1")
            << true;
        QTest::newRow("navigation bad period") << QByteArray("$CFGNAV,1000,300,3") << QByteArray("$cfgnav")
                                               << QByteArray("CFGNAV,1000,1000,3") << false;
        QTest::newRow("console's port default")
            << QByteArray("$CFGPRT,1,h0,115200,3,2") << QByteArray("$cfgprt")
            << QByteArray("CFGPRT,1,h0,115200,3,2") << true;
        // An empty port field selects port 1.
        QTest::newRow("port") << QByteArray("$CFGPRT,,h0,230400,1025,3") << QByteArray("$cfgprt,1")
                              << QByteArray("CFGPRT,1,h0,230400,1025,3") << true;
        // Setting port 2 is accepted, but a query without a port number reports port 1, whose
        // defaults h0, 115200, 161 and 11 stay unchanged.
        QTest::newRow("port 2 leaves port 1") << QByteArray("$CFGPRT,2,h0,9600,1,2") << QByteArray("$cfgprt")
                                              << QByteArray("CFGPRT,1,h0,115200,161,11") << true;
        // An unknown output bit or an unsupported baud refuses the sentence and leaves port 1 at
        // those defaults.
        QTest::newRow("port unknown output bit")
            << QByteArray("$CFGPRT,1,h0,115200,1,16") << QByteArray("$cfgprt")
            << QByteArray("CFGPRT,1,h0,115200,161,11") << false;
        QTest::newRow("port bad baud") << QByteArray("$CFGPRT,1,h0,4800,1,2") << QByteArray("$cfgprt")
                                       << QByteArray("CFGPRT,1,h0,115200,161,11") << false;
        // An empty message number sets every class 0 message at once; the query for message 4 then
        // reports rate 0.
        QTest::newRow("all nmea messages off")
            << QByteArray("$CFGMSG,0,,0") << QByteArray("$CFGMSG,0,4") << QByteArray("CFGMSG,0,4,0") << true;
        QTest::newRow("one message rate")
            << QByteArray("$CFGMSG,0,3,5") << QByteArray("$CFGMSG,0,3") << QByteArray("CFGMSG,0,3,5") << true;
        // Debug output takes only on or off: 2 is refused and 255,0 keeps the value 1.
        QTest::newRow("debug on/off only") << QByteArray("$CFGMSG,255,0,2") << QByteArray("$CFGMSG,255,0")
                                           << QByteArray("CFGMSG,255,0,1") << false;
        QTest::newRow("systems") << QByteArray("$CFGSYS,h11") << QByteArray("$cfgsys")
                                 << QByteArray("CFGSYS,h11") << true;
        QTest::newRow("systems lower-case hex")
            << QByteArray("$cfgsys,h1001") << QByteArray("$cfgsys") << QByteArray("CFGSYS,h1001") << true;
        // Only known system bits are accepted: h2 is refused and the default h1111 remains.
        QTest::newRow("systems unknown bit")
            << QByteArray("$CFGSYS,h2") << QByteArray("$cfgsys") << QByteArray("CFGSYS,h1111") << false;
        QTest::newRow("nmea version")
            << QByteArray("$CFGNMEA,h51,1") << QByteArray("$cfgnmea") << QByteArray("CFGNMEA,h51,1") << true;
        QTest::newRow("ins") << QByteArray("$CFGINS,0,4,0,0") << QByteArray("$cfgins")
                             << QByteArray("CFGINS,0,4,0,0") << true;
        QTest::newRow("rotation") << QByteArray("$CFGROTAT,1.5,-2,0,0") << QByteArray("$cfgrotat")
                                  << QByteArray("CFGROTAT,1.5,-2,0,0") << true;
        // A non-numeric angle refuses the whole sentence, leaving the defaults 0,0,0,2.
        QTest::newRow("rotation not a number") << QByteArray("$CFGROTAT,x,0,0,2") << QByteArray("$cfgrotat")
                                               << QByteArray("CFGROTAT,0,0,0,2") << false;
        // Empty fields keep their current values, here the zero defaults.
        QTest::newRow("lever arm partly given") << QByteArray("$CFGLARM,0.5,,,,,,") << QByteArray("$cfglarm")
                                                << QByteArray("CFGLARM,0.5,0,0,0,0,0,0") << true;
        QTest::newRow("odometer") << QByteArray("$CFGODOFWD,0") << QByteArray("$cfgodofwd")
                                  << QByteArray("CFGODOFWD,0") << true;
        QTest::newRow("good checksum") << SimText::sentence("CFGODOFWD,0").trimmed()
                                       << QByteArray("$cfgodofwd") << QByteArray("CFGODOFWD,0") << true;
        // A wrong checksum refuses the sentence, and the odometer stays at its default 1.
        QTest::newRow("bad checksum") << QByteArray("$CFGODOFWD,0*00") << QByteArray("$cfgodofwd")
                                      << QByteArray("CFGODOFWD,1") << false;
    }
    void settings()
    {
        QFETCH(QByteArray, setting);
        QFETCH(QByteArray, query);
        QFETCH(QByteArray, expected);
        QFETCH(bool, accepted);
        SimCommandHandler h;
        // Settings are sent with CR LF and queries without it, so both forms must be accepted.
        const SimAnswer a = h.handle(setting + "\r\n");
        QCOMPARE(a.lines, QList<QByteArray>{accepted ? QByteArray("$OK\r\n") : QByteArray("$Fail\r\n")});
        // value(0) gives an empty array when no line comes back, so a missing report fails the
        // comparison instead of crashing.
        QCOMPARE(h.handle(query).lines.value(0), SimText::sentence(expected));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("sentence");
        QTest::newRow("unknown") << QByteArray("$bogus");
        QTest::newRow("unknown with parameters") << QByteArray("$FOO,1,2");
        // Reset acts only with parameters; a bare reset, or a mode that is malformed or too large,
        // is refused with no action.
        QTest::newRow("reset has no query") << QByteArray("$reset");
        QTest::newRow("reset bad mode") << QByteArray("$RESET,0,hXYZ");
        // A mode must fit in one byte: h100 is refused, while hFF is accepted in resetModes.
        QTest::newRow("reset mode too large") << QByteArray("$RESET,0,h100");
        QTest::newRow("save with parameter") << QByteArray("$cfgsave,1");
        QTest::newRow("message query needs a number") << QByteArray("$CFGMSG,0,");
        QTest::newRow("message unknown class") << QByteArray("$CFGMSG,7,0,1");
        QTest::newRow("port query unknown port") << QByteArray("$cfgprt,3");
        QTest::newRow("no dollar") << QByteArray("cfgnav");
        // A checksum must have two hex digits.
        QTest::newRow("checksum one digit") << QByteArray("$cfgnav*4");
    }
    void refusals()
    {
        QFETCH(QByteArray, sentence);
        SimCommandHandler h;
        const SimAnswer a = h.handle(sentence);
        QCOMPARE(a.lines, QList<QByteArray>{QByteArray("$Fail\r\n")});
        // A refused sentence must not also trigger an action.
        QCOMPARE(a.action, SimAnswer::None);
    }

    void resetModes_data()
    {
        QTest::addColumn<QByteArray>("sentence");
        QTest::addColumn<int>("mode");
        // The mode may be hex with an h prefix, in either case, or a plain 0.
        QTest::newRow("default cold") << QByteArray("$reset,0,hff") << 0xFF;
        QTest::newRow("default warm") << QByteArray("$reset,0,h01") << 1;
        QTest::newRow("default hot") << QByteArray("$reset,0,0") << 0;
        QTest::newRow("page hot") << QByteArray("$RESET,0,h0") << 0;
        QTest::newRow("page cold") << QByteArray("$RESET,0,hFF") << 0xFF;
    }
    void resetModes()
    {
        QFETCH(QByteArray, sentence);
        QFETCH(int, mode);
        SimCommandHandler h;
        const SimAnswer a = h.handle(sentence);
        QCOMPARE(a.action, SimAnswer::Reset);
        QCOMPARE(a.startMode, mode);
        QCOMPARE(a.lines, QList<QByteArray>{QByteArray("$OK\r\n")});
    }

    // A restart keeps what was saved, not what was only set; clearing goes back to the defaults.
    void saveAndClear()
    {
        // 9600 is the handler's starting baud, which clearing restores below.
        SimCommandHandler h(9600);
        QCOMPARE(h.handle("$CFGSYS,h1").lines.first(), QByteArray("$OK\r\n"));
        QCOMPARE(h.handle("$cfgsave").lines.first(), QByteArray("$OK\r\n"));
        h.handle("$CFGSYS,h10");
        // Reloading discards the unsaved h10 and brings back the saved h1.
        h.reloadSaved();
        QCOMPARE(h.config().systemMask, 0x1U);

        SimAnswer a = h.handle("$CFGPRT,1,h0,115200,1,2");
        // A port setting reports the new rate through newBaud.
        QCOMPARE(a.newBaud, 115200);
        a = h.handle("$cfgclr");
        QCOMPARE(a.lines.first(), QByteArray("$OK\r\n"));
        // Clearing restores the starting baud and the default systems mask, and it also replaces
        // what was saved, because the next reload still gives 0x1111.
        QCOMPARE(a.newBaud, 9600);
        QCOMPARE(h.config().systemMask, 0x1111U);
        h.reloadSaved();
        QCOMPARE(h.config().systemMask, 0x1111U);
    }

    void lineAssembler_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<QByteArray>>("sentences");
        QTest::newRow("crlf") << QList<QByteArray>{"$cfgnav\r\n"} << QList<QByteArray>{"$cfgnav"};
        // A lone CR or a lone LF each ends a sentence, and line-end bytes are not returned.
        QTest::newRow("cr only and lf only")
            << QList<QByteArray>{"$a\r$b\n"} << QList<QByteArray>{"$a", "$b"};
        QTest::newRow("split over chunks")
            << QList<QByteArray>{"$cf", "gn", "av\r", "\n"} << QList<QByteArray>{"$cfgnav"};
        // Bytes before a dollar sign produce no sentence, even when they end in CR LF.
        QTest::newRow("binary before")
            << QList<QByteArray>{QByteArray("\xd3\x00\x13\x3e\xd0\r\n", 7) + "$cfgsys\r\n"}
            << QList<QByteArray>{"$cfgsys"};
        // Control bytes inside a sentence discard that sentence only; the next one still comes
        // through.
        QTest::newRow("binary inside drops it")
            << QList<QByteArray>{QByteArray("$cfg\x01\x02\r\n$ok\r\n", 14)} << QList<QByteArray>{"$ok"};
        // A 300-character line is dropped whole, and the line after it is still delivered.
        QTest::newRow("overlong dropped")
            << QList<QByteArray>{"$" + QByteArray(300, 'A') + "\r\n$x\r\n"} << QList<QByteArray>{"$x"};
        // A second dollar sign discards the partial sentence and starts a new one.
        QTest::newRow("new dollar restarts")
            << QList<QByteArray>{"$abc$cfgnav\r\n"} << QList<QByteArray>{"$cfgnav"};
    }
    void lineAssembler()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<QByteArray>, sentences);
        SimLineAssembler a;
        QList<QByteArray> got;
        // A sentence may complete in any chunk, so results are collected across all feeds.
        for (const QByteArray &c : chunks)
            got += a.feed(c);
        QCOMPARE(got, sentences);
    }
};

QTEST_GUILESS_MAIN(TestSimCommands)
#include "tst_sim_commands.moc"
