/*
 * Exercises the RXNAgnss client against a local Python service started for each test, plus its
 * helpers isRtcm3Body and serviceUrl. Service writes the answer body to a temporary directory,
 * starts the script with a scenario name, and reads the port the script prints. Afterwards it
 * returns the raw request the script recorded. exchange issues one requestData call and polls the
 * stateUpdate spy until isFinal accepts the last state or the timeout passes, so each test
 * compares the whole state sequence. A message handler installed for the whole run collects log
 * text for the checks in request.
 */
#include "FileBytes.h"
#include "RXNAgnss.h"
#include "RtcmBody.h"
#include "RtcmFrame.h"

#include <QTcpServer>
#include <QtTest>

namespace
{

// Two frames built by rtcmFrame from fixed payloads. bodyCheck accepts them, and the service
// scenarios serve them as the answer, so a delivered ephDataReady payload can be compared with
// them byte for byte.
const QByteArray Frames = rtcmFrame(QByteArray("\x3F\xB0", 2) + QByteArray(59, '\x11')) +
                          rtcmFrame(QByteArray("\x40\x60", 2) + QByteArray(62, '\x22'));

// Log text gathered by keepMessage while it is the installed handler; request clears it before its
// exchange so that only that request's log is checked.
QStringList messages;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    messages << text;
}

// The stand-in service in tests/tools, on a port of its own.
struct Service {
    QTemporaryDir dir;
    QProcess process;
    int port = 0;
    QString record() const { return dir.filePath("request.bin"); }

    // Returns false if the body file cannot be written in full, if the process does not start
    // within 10 s, or if the first stdout line does not parse as a positive port.
    bool start(const QString &scenario, const QByteArray &body)
    {
        QFile f(dir.filePath("body.bin"));
        if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size())
            return false;
        f.close();
        process.start("/usr/bin/python3", {QStringLiteral(NIVARO_TESTS_DIR "/tools/agnss_server.py"),
                                           scenario, f.fileName(), record()});
        if (!process.waitForStarted(10000))
            return false;
        // Waits until a whole line is buffered, allowing 10 s for each wait; a wait that times out
        // ends the loop, so readLine may return nothing and the port stays 0.
        while (!process.canReadLine() && process.waitForReadyRead(10000)) {
        }
        port = process.readLine().trimmed().toInt();
        return port > 0;
    }
    // Kills the script even when start failed or a failing QVERIFY left the test early, so no
    // server outlives its test.
    ~Service()
    {
        process.kill();
        process.waitForFinished(5000);
    }
    QByteArray request() const { return fileBytes(record()); }
};

// Tells exchange when to stop waiting: 3, 5, InvalidData and any status of 100 or more end a
// request, but 200 does not, because every sequence here follows 200 with a further state (1, 2,
// 200, 5). Another status such as 404 is final by itself, as in 1, 2, 404.
bool isFinal(int state)
{
    return state == 3 || state == 5 || state == RXNAgnss::InvalidData || (state >= 100 && state != 200);
}

// Runs one request and returns the states reported up to the final one.
QList<int> exchange(RXNAgnss &client, QSignalSpy &states, int mask, int timeoutMs = 20000)
{
    states.clear();
    client.requestData(mask);
    QElapsedTimer t;
    t.start();
    // Polls in 20 ms steps while the event loop runs; on timeout it returns whatever states
    // arrived, so the caller's comparison fails instead of hanging.
    while (t.elapsed() < timeoutMs && (states.isEmpty() || !isFinal(states.last().at(0).toInt())))
        QTest::qWait(20);
    QList<int> out;
    for (const QList<QVariant> &s : states)
        out << s.at(0).toInt();
    return out;
}

} // namespace

class TestRXNAgnss : public QObject
{
    Q_OBJECT

private slots:
    // The handler stays installed for every test function and is removed at the end of the run.
    void initTestCase() { qInstallMessageHandler(keepMessage); }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void bodyCheck_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("valid");
        // Flipping one bit of one byte inside the frames must make a CRC check fail.
        QByteArray badCrc = Frames;
        badCrc[70] = char(badCrc[70] ^ 1);
        QTest::newRow("two frames") << Frames << true;
        QTest::newRow("trailing CR LF") << Frames + "\r\n" << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("only CR LF") << QByteArray("\r\n") << false;
        QTest::newRow("CRC broken") << badCrc << false;
        // Dropping the final byte leaves the last frame incomplete, which must be rejected even
        // though the first frame is whole.
        QTest::newRow("cut in the last frame") << Frames.left(Frames.size() - 1) << false;
        QTest::newRow("text after the frames") << Frames + "\r\nOK" << false;
        // The body must hold frames only: any bytes before or after them, other than one final CR
        // LF, reject it.
        QTest::newRow("text in front") << "HTTP" + Frames << false;
        QTest::newRow("reserved bits set") << QByteArray("\xD3\x04\x00\x00\x00\x00", 6) << false;
        QTest::newRow("HTML") << QByteArray("<html><body>rate limited</body></html>") << false;
    }

    void bodyCheck()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, valid);
        QCOMPARE(isRtcm3Body(body), valid);
    }

    void serviceUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::newRow("host") << "agnss.example.net"
                              << "http://agnss.example.net/rxn-api/locationApi/rtcm";
        QTest::newRow("host:port") << "127.0.0.1:8080"
                                   << "http://127.0.0.1:8080/rxn-api/locationApi/rtcm";
        // The rows show the normalisation: surrounding spaces are trimmed, the scheme is
        // lower-cased, any path and query are replaced by the fixed API path, http is assumed
        // without a scheme, and no host gives an empty string.
        QTest::newRow("URL with path") << " HTTPS://h.example:8443/other?x=1 "
                                       << "https://h.example:8443/rxn-api/locationApi/rtcm";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no host") << "http://"
                                 << "";
    }

    void serviceUrl()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QCOMPARE(RXNAgnss::serviceUrl(text).toString(), url);
    }

    // The request as the service receives it: the account line, the body byte for byte.
    void request_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("GPS+BDS")
            << 3
            << QByteArray(
                   "[{\"rtAssistance\":{\"format\":\"rtcm\",\"msgs\":[\"GPS:2NAF\",\"BDS:2NAF\"]}}]\r\n");
        QTest::newRow("QZSS only")
            << 16 << QByteArray("[{\"rtAssistance\":{\"format\":\"rtcm\",\"msgs\":[\"QZS:2NAF\"]}}]\r\n");
    }

    void request()
    {
        QFETCH(int, mask);
        QFETCH(QByteArray, body);
        // Pins the GPS+BDS fixture at 69 bytes, so the Content-Length header checked below is
        // tested against a known count.
        if (mask == 3)
            QCOMPARE(body.size(), 69);
        Service service;
        QVERIFY(service.start("ok", Frames));
        RXNAgnss client;
        client.setHost(QStringLiteral("127.0.0.1:%1").arg(service.port));
        client.setModelId("M-7");
        client.setDeviceId("D-9");
        client.setPassword("s3cr3t-pw");
        client.setUserId("client-1");
        QSignalSpy states(&client, &RXNAgnss::stateUpdate);
        messages.clear();
        // The service answers 200 with Frames here, and the request must end in 5.
        QCOMPARE(exchange(client, states, mask), (QList<int>{1, 2, 200, 5}));

        const QByteArray got = service.request();
        // Headers and body are divided at the first blank line; a recorded request without one
        // fails here.
        const int split = got.indexOf("\r\n\r\n");
        QVERIFY(split > 0);
        // Splitting at LF leaves a CR at the end of each header line, which is why every expected
        // header ends in a CR.
        const QList<QByteArray> lines = got.left(split).split('\n');
        QCOMPARE(lines[0], QByteArray("POST /rxn-api/locationApi/rtcm HTTP/1.1\r"));
        QVERIFY(lines.contains("Authorization: RXN-BASIC cId=client-1,mId=M-7,dId=D-9,pw=s3cr3t-pw\r"));
        QVERIFY(lines.contains("Content-type: application/json\r"));
        QVERIFY(lines.contains("Accept: application/octet-stream\r"));
        QVERIFY(lines.contains("Content-Length: " + QByteArray::number(body.size()) + "\r"));
        QVERIFY(lines.contains("Host: 127.0.0.1:" + QByteArray::number(service.port) + "\r"));
        // Everything after the blank line must equal the expected JSON body exactly, including its
        // CR LF.
        QCOMPARE(got.mid(split + 4), body);

        // The log names the request, host and systems, never the account.
        const QString log = messages.join('\n');
        QVERIFY(log.contains("POST /rxn-api/locationApi/rtcm"));
        QVERIFY(log.contains("127.0.0.1"));
        // The password and the Authorization scheme were both sent in the request but must not
        // appear in the log.
        QVERIFY(!log.contains("s3cr3t-pw"));
        QVERIFY(!log.contains("RXN-BASIC"));
    }

    // Each answer the service may give, and what the client reports and hands over.
    void answers_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QString>("refusal"); // the reason given for a dropped body
        QByteArray corrupt = Frames;
        corrupt[10] = char(corrupt[10] ^ 0x40);
        const QString none;
        const QString notRtcm = "not RTCM 3 frames with a valid CRC";
        const int invalid = RXNAgnss::InvalidData;
        // The three 200 scenarios differ only in how the script delivers the answer; each must
        // hand over Frames unchanged and end in 5.
        QTest::newRow("200") << "ok" << Frames << QList<int>{1, 2, 200, 5} << none;
        QTest::newRow("200 in pieces") << "pieces" << Frames << QList<int>{1, 2, 200, 5} << none;
        QTest::newRow("slow within the deadline") << "slow" << Frames << QList<int>{1, 2, 200, 5} << none;
        // For these statuses, including 204 and the redirect 302, the status itself is the last
        // state: no data and no refusal follow.
        for (int code : {204, 400, 401, 404, 500, 503, 302})
            QTest::newRow(qPrintable(QString::number(code)))
                << QStringLiteral("status:%1").arg(code) << Frames << QList<int>{1, 2, code} << none;
        // An answer the service cuts off ends in 3 with neither data nor a refusal.
        QTest::newRow("cut short") << "cut" << Frames << QList<int>{1, 2, 200, 3} << none;
        QTest::newRow("HTML") << "ok" << QByteArray("<html><body>busy</body></html>\r\n")
                              << QList<int>{1, 2, 200, invalid} << notRtcm;
        QTest::newRow("corrupt frame") << "ok" << corrupt << QList<int>{1, 2, 200, invalid} << notRtcm;
        // There are two ways past the 1048576-byte bound: the body grows past it while being read,
        // or the announced length already exceeds it. Each ends in InvalidData with its own
        // reason.
        QTest::newRow("over the bound: dropped at the bound")
            << "huge" << Frames << QList<int>{1, 2, 200, invalid} << "answer over the bound of 1048576 bytes";
        QTest::newRow("over the bound: announced")
            << "announced" << Frames << QList<int>{1, 2, 200, invalid}
            << "answer of 4194304 bytes announced, over the bound of 1048576 bytes";
    }

    void answers()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, states);
        QFETCH(QString, refusal);
        Service service;
        QVERIFY(service.start(scenario, body));
        RXNAgnss client;
        // 8 s leaves room for the slow scenario and stays below the 20 s that exchange waits.
        client.setDeadlineMs(8000);
        client.setHost(QStringLiteral("127.0.0.1:%1").arg(service.port));
        QSignalSpy spy(&client, &RXNAgnss::stateUpdate);
        QSignalSpy data(&client, &RXNAgnss::ephDataReady);
        QSignalSpy refused(&client, &RXNAgnss::dataRefused);
        QCOMPARE(exchange(client, spy, 3), states);
        // Gives late signals time to arrive, so the counts below prove that nothing followed the
        // final state.
        QTest::qWait(300); // nothing more arrives later
        QCOMPARE(spy.size(), states.size());
        // Data is emitted exactly when the last state is 5.
        QCOMPARE(data.size(), states.last() == 5 ? 1 : 0);
        QCOMPARE(refused.size(), refusal.isEmpty() ? 0 : 1);
        if (!refused.isEmpty())
            QCOMPARE(refused[0][0].toString(), refusal);
        if (!data.isEmpty())
            QCOMPARE(data[0][0].toByteArray(), body);
    }

    // A silent service: the deadline ends the request, and the next one goes through.
    void deadlineThenNewRequest()
    {
        Service service;
        QVERIFY(service.start("silent", Frames));
        RXNAgnss client;
        client.setDeadlineMs(1500);
        client.setHost(QStringLiteral("http://127.0.0.1:%1").arg(service.port));
        QSignalSpy spy(&client, &RXNAgnss::stateUpdate);
        // The silent service never answers, so the 1500 ms deadline ends the first request in 3;
        // the second request on the same client then completes with 200 and 5.
        QCOMPARE(exchange(client, spy, 1), (QList<int>{1, 2, 3}));
        QCOMPARE(exchange(client, spy, 1), (QList<int>{1, 2, 200, 5}));
    }

    void noService()
    {
        // Takes a free local port from the system and closes it, so the client targets a port with
        // no listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        RXNAgnss client;
        client.setHost(QStringLiteral("127.0.0.1:%1").arg(port));
        QSignalSpy spy(&client, &RXNAgnss::stateUpdate);
        QCOMPARE(exchange(client, spy, 3), (QList<int>{1, 3}));
        // An empty host yields the same two states.
        client.setHost(QString());
        QCOMPARE(exchange(client, spy, 3), (QList<int>{1, 3}));
        spy.clear();
        // A mask of 0 must produce no state at all within 50 ms.
        client.requestData(0);
        QTest::qWait(50);
        QVERIFY(spy.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRXNAgnss)
#include "tst_rxnagnss.moc"
