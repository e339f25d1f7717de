/*
 * Covers the NTRIP client's two halves. NtripRequest::build assembles the GET request with Basic
 * credentials and, past a size limit, returns empty bytes with an error text. NtripAnswer takes
 * the caster's reply in blocks until it reaches Relaying or Refused; once it relays, takePayload
 * hands over the bytes after the headers, and a refusal leaves a reason. The answer test acts as
 * the caller does: once relaying, later blocks bypass the recogniser.
 */
#include "NtripProtocol.h"

#include <QtTest>

// The request bytes and the recognition of the caster's answer, in whatever pieces it arrives.
class TestNtrip : public QObject
{
    Q_OBJECT

private slots:
    void request()
    {
        // The expected bytes include the fixed User-Agent, Connection: close and the Base64 of
        // "user:passwd".
        const NtripRequest::Built r = NtripRequest::build("MOUNT", "caster.example", "user", "passwd");
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.bytes, QByteArray("GET /MOUNT HTTP/1.1\r\nHost: caster.example\r\nUser-Agent: NTRIP "
                                     "NtripClientPOSIX/1.50\r\nConnection: close\r\nAuthorization: Basic "
                                     "dXNlcjpwYXNzd2Q=\r\n\r\n"));
    }

    void requestLimits_data()
    {
        QTest::addColumn<int>("mountLength");
        QTest::addColumn<int>("passwordLength");
        QTest::addColumn<bool>("accepted");
        // The text before the credentials with a one-character mount point.
        const int base =
            int(qstrlen("GET /M HTTP/1.1\r\nHost: h\r\nUser-Agent: NTRIP NtripClientPOSIX/1.50\r\n"
                        "Connection: close\r\nAuthorization: Basic "));
        // base counts a one-character mount, so a mount of length L gives base - 1 + L bytes
        // before the credentials; L = 960 - base makes exactly 959.
        const int longest = 1 + 959 - base;
        QTest::newRow("959 before the credentials") << longest << 1 << true;
        // One character more puts 960 bytes before the credentials, and the request is refused.
        QTest::newRow("960 before the credentials") << longest + 1 << 1 << false;
        // "u:" + 31 characters is 33 bytes, 44 in Base64: 959 + 44 > 995.
        QTest::newRow("credentials push it over 995") << longest << 31 << false;
        // "u:" + 25 is 27 bytes, 36 in Base64: exactly 995.
        QTest::newRow("exactly 995") << longest << 25 << true;
    }

    void requestLimits()
    {
        QFETCH(int, mountLength);
        QFETCH(int, passwordLength);
        QFETCH(bool, accepted);
        const NtripRequest::Built r =
            NtripRequest::build(QString(mountLength, 'M'), "h", "u", QString(passwordLength, 'p'));
        // A refusal yields no bytes and a non-empty error; acceptance yields the reverse.
        QCOMPARE(r.bytes.isEmpty(), !accepted);
        QCOMPARE(r.error.isEmpty(), accepted);
        if (!accepted)
            QVERIFY(r.error.contains("at most"));
    }

    void answer_data()
    {
        QTest::addColumn<QList<QByteArray>>("blocks");
        QTest::addColumn<bool>("closeAfter");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("reason");
        const QByteArray frame(
            "\xd3\x00\x13\x3e\xd7\xd3\x02\x02\x98\x0e\xde\xef\x34\xb4\xbd\x62\xac\x09\x41\x98\x6f"
            "\x33\x36\x0b\x98",
            25);
        // The 25-byte frame arrives in the same block as the status line and must come back whole
        // through takePayload.
        QTest::newRow("ICY with a first frame in one block")
            << QList<QByteArray>{"ICY 200 OK\r\n" + frame} << false << int(NtripAnswer::Relaying) << frame
            << QString();
        // The status line in four pieces, with CR and LF in different blocks.
        QTest::newRow("status line split") << QList<QByteArray>{"IC", "Y 200 O", "K\r", "\n" + frame} << false
                                           << int(NtripAnswer::Relaying) << frame << QString();
        // Refusal reasons are checked by a key word: "password" for 401, "mount point" for a
        // source table.
        QTest::newRow("401") << QList<QByteArray>{"HTTP/1.0 401 Unauthorized\r\n\r\n"} << false
                             << int(NtripAnswer::Refused) << QByteArray() << QString("password");
        QTest::newRow("source table")
            << QList<QByteArray>{"SOURCETABLE 200 OK\r\nContent-Type: text/plain\r\n\r\nSTR;MOUNT;...\r\n"}
            << false << int(NtripAnswer::Refused) << QByteArray() << QString("mount point");
        // The header end is split across blocks. The first 7 frame bytes arrive with the headers
        // and come from takePayload; the rest is relayed around the recogniser, and the two must
        // join into the whole frame.
        QTest::newRow("HTTP 200, headers split")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nContent-Type: gnss/data\r", "\n\r\n" + frame.left(7),
                                 frame.mid(7)}
            << false << int(NtripAnswer::Relaying) << frame << QString();
        // A chunked transfer encoding is refused even though the status is 200.
        QTest::newRow("HTTP 200 chunked")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n19\r\n" + frame}
            << false << int(NtripAnswer::Refused) << QByteArray() << QString("chunked");
        // Binary bytes where a status line belongs: refused as an unexpected answer.
        QTest::newRow("garbage") << QList<QByteArray>{QByteArray("\xd3\x00\x13"
                                                                 "garbage\r\n",
                                                                 12)}
                                 << false << int(NtripAnswer::Refused) << QByteArray()
                                 << QString("unexpected answer");
        QTest::newRow("HTTP 404") << QList<QByteArray>{"HTTP/1.1 404 Not Found\r\n\r\n"} << false
                                  << int(NtripAnswer::Refused) << QByteArray() << QString("404");
        // closed() after a partial status line must refuse the answer, with "closed" in the
        // reason.
        QTest::newRow("early close") << QList<QByteArray>{"ICY 2"} << true << int(NtripAnswer::Refused)
                                     << QByteArray() << QString("closed");
        // 5 KiB without a line end and 9000 header bytes without an end are both refused, so
        // neither can make the recogniser buffer without bound.
        QTest::newRow("5 KiB without CR LF")
            << QList<QByteArray>{QByteArray(5 * 1024, 'A')} << false << int(NtripAnswer::Refused)
            << QByteArray() << QString("no status line");
        QTest::newRow("endless headers")
            << QList<QByteArray>{"HTTP/1.1 200 OK\r\n", QByteArray(9000, 'h')} << false
            << int(NtripAnswer::Refused) << QByteArray() << QString("headers");
    }

    void answer()
    {
        QFETCH(QList<QByteArray>, blocks);
        QFETCH(bool, closeAfter);
        QFETCH(int, state);
        QFETCH(QByteArray, payload);
        QFETCH(QString, reason);
        NtripAnswer a;
        QByteArray relayed;
        for (const QByteArray &b : blocks) {
            // Once relaying, later blocks are the stream itself and go around the recogniser.
            if (a.state() == NtripAnswer::Relaying)
                relayed += b;
            else if (a.feed(b.constData(), b.size()) == NtripAnswer::Relaying)
                relayed += a.takePayload();
        }
        // The close is reported only after every block has been fed.
        if (closeAfter)
            a.closed();
        QCOMPARE(int(a.state()), state);
        QCOMPARE(relayed, payload);
        if (!reason.isEmpty())
            QVERIFY2(a.reason().contains(reason), qPrintable(a.reason()));
    }
};

QTEST_APPLESS_MAIN(TestNtrip)
#include "tst_ntrip.moc"
