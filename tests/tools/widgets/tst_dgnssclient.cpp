/*
 * Exercises the DGNSS client widget against an NTRIP caster on loopback built from QTcpServer,
 * with settings in a fresh INI file for each test. Each test fills the widget's inputs by object
 * name, calls onStartButton and waits on streamState. It then checks what the caster received, and
 * what reached the output: a pseudo-terminal pair, or the sendCommand signal when routed to the
 * main port. It also checks the health counters and the saved file. The tests emit sendComState
 * themselves to mark the main port open or closed, and refusal paths are checked through the
 * titles and texts answerBox records.
 */
#include "DGNSSClientWdt.h"
#include "DgnssDriver.h"
#include "PtyPair.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace
{

// RTCM 3 frames with valid CRCs (message 1005 and a short 1230) as a caster would send them.
QByteArray frames()
{
    // Every call builds the same bytes, so tests expecting two deliveries compare against frames()
    // + frames().
    return QByteArray::fromHex("d300133ed7d30202980edeef34b4bd62ac0941986f33360b98"
                               "d300084ce000000000000093d2a6");
}

// A caster on loopback that answers the first request with `answer` and keeps every connection.
struct Caster {
    QTcpServer server;
    // Accepted sockets in arrival order; the caster never closes them, so last() is the most
    // recent connection.
    QList<QTcpSocket *> clients;
    // Bytes from all clients appended together; tests clear it to look only at later traffic.
    QByteArray received;
    // Tests append frames to this status line or replace it with a refusal; an empty answer sends
    // nothing.
    QByteArray answer = "ICY 200 OK\r\n";

    bool listen()
    {
        if (!server.listen(QHostAddress::LocalHost))
            return false;
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                clients.append(s);
                QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                    // first stays true until the blank line ending a request head has arrived, so
                    // the answer is written once, when the whole head is in, even if it comes in
                    // pieces. Because received is shared across connections, a client that
                    // reconnects gets no answer unless received was cleared first.
                    const bool first = !received.contains("\r\n\r\n");
                    received += s->readAll();
                    if (first && received.contains("\r\n\r\n") && !answer.isEmpty())
                        s->write(answer);
                });
            }
        });
        return true;
    }
    // Null until a client connects; tests poll for that.
    QTcpSocket *last() const { return clients.isEmpty() ? nullptr : clients.last(); }
};

} // namespace

class TestDgnssClient : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    std::unique_ptr<QSettings> settings;

private slots:
    // init runs before every test function and the file name is the same each time, so clear gives
    // every test an empty INI.
    void init()
    {
        settings = std::make_unique<QSettings>(dir.filePath("NivaroConfig.ini"), QSettings::IniFormat);
        settings->clear();
    }

    void notConfigured()
    {
        // With nothing configured, starting reports an input/output device error.
        DGNSSClientWdt client(settings.get());
        const BoxSeen box = answerBox([&] { client.onStartButton(); });
        QCOMPARE(box.title, QString("connect"));
        QCOMPARE(box.text, QString("input/output device error"));
    }

    // type is the InComboBox index. Rows with type 1 carry a mount point and are refused for an
    // empty mount point, whitespace in the host or a control character in the mount point. Rows
    // with type 0 are refused for a non-numeric port, the port 70000, a dotted host of three
    // parts, or a part of 300, each with its own text.
    void inputChecks_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("mount");
        QTest::addColumn<QString>("text");
        QTest::newRow("no mount point") << 1 << "caster"
                                        << "2101"
                                        << ""
                                        << "invalid, please input again";
        QTest::newRow("space in host") << 1 << "cas ter"
                                       << "2101"
                                       << "M"
                                       << "invalid, please input again";
        QTest::newRow("control in mount point") << 1 << "caster"
                                                << "2101"
                                                << "M\tX"
                                                << "invalid, please input again";
        QTest::newRow("port") << 0 << "caster"
                              << "21x"
                              << ""
                              << "port error";
        QTest::newRow("port range") << 0 << "caster"
                                    << "70000"
                                    << ""
                                    << "port error";
        QTest::newRow("three parts") << 0 << "192.168.1"
                                     << "2101"
                                     << ""
                                     << "IP error";
        QTest::newRow("300") << 0 << "192.168.1.300"
                             << "2101"
                             << ""
                             << "IP format error";
    }

    void inputChecks()
    {
        QFETCH(int, type);
        QFETCH(QString, host);
        QFETCH(QString, port);
        QFETCH(QString, mount);
        QFETCH(QString, text);
        DGNSSClientWdt client(settings.get());
        client.findChild<QComboBox *>("InComboBox")->setCurrentIndex(type);
        BoxSeen box;
        // The lambda works on the TcpOptDialog that onInOptButton opens. The OK click inside
        // answerBox records the para box, and reject then closes the dialog so the modal call
        // returns.
        inDialog(
            "TcpOptDialog",
            [&](QWidget *d) {
                d->findChild<QComboBox *>("HostCombo")->setEditText(host);
                d->findChild<QLineEdit *>("PortEdit")->setText(port);
                d->findChild<QComboBox *>("MntPntCombo")->setEditText(mount);
                d->findChild<QLineEdit *>("UserNameEdit")->setText("u");
                d->findChild<QLineEdit *>("PasswordEdit")->setText("p");
                box = answerBox([&] { d->findChild<QPushButton *>("OkButton")->click(); });
                static_cast<QDialog *>(d)->reject();
            },
            [&] { client.onInOptButton(); });
        QCOMPARE(box.title, QString("para"));
        QCOMPARE(box.text, text);
    }

    // NTRIP into a second serial port: the request, the answer swallowed, the frames relayed and
    // saved byte for byte, the health counters, and the receiver's GGA going back to the caster.
    void relayToSecondPort()
    {
        // PtyPair needs socat; without it the test fails under CI and is skipped elsewhere.
        PtyPair pty;
        if (!pty.start()) {
            if (qgetenv("CI") == "true")
                QFAIL("socat is missing");
            QSKIP("socat is not installed");
        }
        Caster caster;
        // The frames follow the status line in the same write, so the client must drop the answer
        // line and relay only what comes after it.
        caster.answer = "ICY 200 OK\r\n" + frames();
        QVERIFY(caster.listen());
        DGNSSClientWdt client(settings.get());
        configureInput(client, 1, "127.0.0.1", QString::number(caster.server.serverPort()));
        configureOutput(client, true, pty.linkPath());
        client.findChild<QComboBox *>("NmeaComboBox")->setCurrentIndex(1);
        const QString save = dir.filePath("corrections.log");
        client.findChild<QCheckBox *>("SaveFileCheck")->setChecked(true);
        client.findChild<QLineEdit *>("SaveFileEdit")->setText(save);
        client.onStartButton();
        QVERIFY(QTest::qWaitFor([&] { return client.streamState() == DGNSSClientWdt::Relaying; }, 5000));
        // The request head must match byte for byte, including the mount path, User-Agent and
        // Basic Authorization line.
        QCOMPARE(caster.received,
                 QByteArray("GET /MOUNT HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: NTRIP "
                            "NtripClientPOSIX/1.50\r\nConnection: close\r\nAuthorization: Basic "
                            "dXNlcjpzM2NyZXQ=\r\n\r\n"));
        caster.last()->write(frames());
        // Two deliveries are expected: the frames sent with the answer and those written just
        // above.
        const QByteArray expected = frames() + frames();
        QCOMPARE(pty.readPeer(expected.size(), 5000, 100), expected);
        QCOMPARE(client.inputByteCount(), qint64(expected.size()));
        // Each delivery holds one 1005 frame and one 1230 frame, giving 4 frames over the two, and
        // no bytes may be counted as junk.
        QCOMPARE(client.health().frames, quint64(4));
        QCOMPARE(client.health().types.value(1005), quint64(2));
        QCOMPARE(client.health().types.value(1230), quint64(2));
        QCOMPARE(client.health().junk, quint64(0));
        // The output count may trail the bytes already seen at the peer, so it is polled rather
        // than compared once.
        QVERIFY(QTest::qWaitFor([&] { return client.outputByteCount() == expected.size(); }, 2000));

        // The receiver's GGA with a fix reaches the caster; one without does not.
        caster.received.clear();
        // The first GGA has quality 0 and an empty position, while the second has quality 1 and a
        // position; only the second may reach the caster.
        pty.peer()->write("$GPGGA,092750.000,,,,,0,0,,,M,,M,,*41\r\n"
                          "$GNGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*68\r\n");
        QVERIFY(QTest::qWaitFor([&] { return caster.received.contains("\r\n"); }, 5000));
        QCOMPARE(caster.received,
                 QByteArray("$GNGGA,092750.000,5321.6802,N,00630.3372,W,1,8,1.03,61.7,M,55.2,M,,*68\r\n"));

        // Stop before the save file is read back.
        client.onStopButtion();
        QFile saved(save);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expected);
        // The password is nowhere in the settings file.
        settings->sync();
        QFile ini(settings->fileName());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(!text.contains("s3cret"));
        QVERIFY(!text.contains("dXNlcjpzM2NyZXQ"));
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("reason");
        // A 401 answer must yield a reason naming the password, and a source table sent instead of
        // ICY must yield one naming the mount point; both follow an "input stream error" line.
        QTest::newRow("401") << QByteArray("HTTP/1.0 401 Unauthorized\r\n\r\n") << "password";
        QTest::newRow("source table") << QByteArray("SOURCETABLE 200 OK\r\n\r\nSTR;X\r\n") << "mount point";
    }

    void refused()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, reason);
        Caster caster;
        caster.answer = answer;
        QVERIFY(caster.listen());
        DGNSSClientWdt client(settings.get());
        configureInput(client, 1, "127.0.0.1", QString::number(caster.server.serverPort()));
        configureOutput(client, false);
        // Marks the main port open before starting, so a refusal is shown to come from the caster
        // answer alone.
        emit client.sendComState(true);
        QSignalSpy relayed(&client, &DGNSSClientWdt::sendCommand);
        // The wait for Stopped runs inside answerBox, so the box raised when the answer arrives is
        // recorded during that wait.
        const BoxSeen box = answerBox([&] {
            client.onStartButton();
            QVERIFY(QTest::qWaitFor([&] { return client.streamState() == DGNSSClientWdt::Stopped; }, 5000));
        });
        QCOMPARE(box.title, QString("Ntrip connect"));
        QVERIFY2(box.text.startsWith("input stream error\n") && box.text.contains(reason),
                 qPrintable(box.text));
        // No bytes of a refused answer may be relayed.
        QCOMPARE(relayed.count(), 0);
        QCOMPARE(client.streamState(), DGNSSClientWdt::Stopped);
    }

    // The main port closes while routed there: nothing is sent, the window says so, relaying and
    // counting go on; a caster that goes away is called again.
    void mainPortClosedAndReconnect()
    {
        Caster caster;
        QVERIFY(caster.listen());
        DGNSSClientWdt client(settings.get());
        configureInput(client, 0, "127.0.0.1", QString::number(caster.server.serverPort()));
        configureOutput(client, false);
        emit client.sendComState(true);
        QSignalSpy relayed(&client, &DGNSSClientWdt::sendCommand);
        client.onStartButton();
        QVERIFY(QTest::qWaitFor([&] { return caster.last() != nullptr; }, 5000));
        caster.last()->write(frames());
        QVERIFY(QTest::qWaitFor([&] { return relayed.count() == 1; }, 5000));
        // sendCommand carries the frames as a QString, and converting it back to Latin-1 must give
        // the original bytes, zero bytes included.
        QCOMPARE(relayed.at(0).at(0).toString().toLatin1(), frames()); // NULs included

        // With the main port closed, frames are still read and counted, but sendCommand is not
        // emitted again and PortLabel says closed.
        emit client.sendComState(false);
        caster.last()->write(frames());
        QVERIFY(QTest::qWaitFor([&] { return client.inputByteCount() == 2 * frames().size(); }, 5000));
        QCOMPARE(relayed.count(), 1);
        QVERIFY(client.findChild<QLabel *>("PortLabel")->text().contains("closed"));

        // Closing the caster side drops the link; the client enters Reconnecting with one attempt
        // counted, and the wait below allows RetryMs plus 5 s for the second connection.
        caster.last()->close();
        QVERIFY(QTest::qWaitFor([&] { return client.streamState() == DGNSSClientWdt::Reconnecting; }, 5000));
        QCOMPARE(client.reconnectAttempts(), 1);
        QVERIFY(client.findChild<QLabel *>("StateLabel")->text().contains("reconnecting"));
        emit client.sendComState(true);
        QVERIFY(QTest::qWaitFor([&] { return caster.clients.size() == 2; }, DGNSSClientWdt::RetryMs + 5000));
        caster.last()->write(frames());
        QVERIFY(QTest::qWaitFor([&] { return relayed.count() == 2; }, 5000));
        QCOMPARE(client.streamState(), DGNSSClientWdt::Relaying);
        // A successful reconnect returns to Relaying and resets the attempt count to 0.
        QCOMPARE(client.reconnectAttempts(), 0);
        client.onStopButtion();
    }

    // Typed position, cycle 500: reports at whole UTC seconds, one a second, after the request.
    void reportsAtWholeSeconds()
    {
        Caster caster;
        QVERIFY(caster.listen());
        DGNSSClientWdt client(settings.get());
        configureInput(client, 1, "127.0.0.1", QString::number(caster.server.serverPort()));
        configureOutput(client, false);
        emit client.sendComState(true);
        client.findChild<QComboBox *>("NmeaComboBox")->setCurrentIndex(2);
        client.findChild<QLineEdit *>("NMEACycleEdit")->setText("500");
        client.findChild<QLineEdit *>("LatEdit")->setText("-45.8775917");
        client.findChild<QLineEdit *>("LonEdit")->setText("170.5001260");
        client.findChild<QLineEdit *>("HgtEdit")->setText("10");
        client.onStartButton();
        QVERIFY(QTest::qWaitFor([&] { return caster.received.count("$GPGGA") >= 3; }, 6000));
        client.onStopButtion();
        // Everything after the request head's blank line is GGA traffic, split into lines at '\n'.
        const QByteArray head = caster.received.left(caster.received.indexOf("\r\n\r\n") + 4);
        QVERIFY(head.startsWith("GET /MOUNT "));
        const QList<QByteArray> lines = caster.received.mid(head.size()).split('\n');
        QTime previous;
        int reports = 0;
        for (const QByteArray &line : lines) {
            if (!line.startsWith("$GPGGA"))
                continue;
            // -45.8775917 is 45 degrees plus 0.8775917 × 60 = 52.655502 minutes, written
            // 4552.6555020,S; 170.5001260 gives 0.5001260 × 60 = 30.00756 minutes, written
            // 17030.0075600,E.
            QVERIFY2(line.contains(",4552.6555020,S,17030.0075600,E,1,00,1.0,"), line.constData());
            // "$GPGGA," is 7 characters, so mid(7, 10) is the hhmmss.zzz time field; for example
            // 092750.000 parses to 09:27:50.000, and its milliseconds must be 0.
            const QTime t = QTime::fromString(QString::fromLatin1(line.mid(7, 10)), "hhmmss.zzz");
            QVERIFY(t.isValid());
            QCOMPARE(t.msec(), 0);
            // Consecutive reports must be exactly one second apart.
            if (previous.isValid())
                QCOMPARE(previous.secsTo(t), 1);
            previous = t;
            ++reports;
        }
        QVERIFY(reports >= 3);
    }

    // A non-empty save file is truncated only when the user says so.
    void saveFileAsksBeforeTruncating()
    {
        Caster caster;
        QVERIFY(caster.listen());
        const QString save = dir.filePath("keep.log");
        {
            QFile f(save);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier corrections");
        }
        DGNSSClientWdt client(settings.get());
        configureInput(client, 0, "127.0.0.1", QString::number(caster.server.serverPort()));
        configureOutput(client, false);
        emit client.sendComState(true);
        client.findChild<QCheckBox *>("SaveFileCheck")->setChecked(true);
        client.findChild<QLineEdit *>("SaveFileEdit")->setText(save);
        // Answering No leaves the stream stopped and the file untouched; answering Yes starts the
        // stream and truncates the file, which is empty after stop.
        const BoxSeen no = answerBox([&] { client.onStartButton(); }, QMessageBox::No);
        QVERIFY(no.text.contains("not empty"));
        QCOMPARE(client.streamState(), DGNSSClientWdt::Stopped);
        QFile kept(save);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("earlier corrections"));
        answerBox([&] { client.onStartButton(); }, QMessageBox::Yes);
        QVERIFY(client.streamState() != DGNSSClientWdt::Stopped);
        client.onStopButtion();
        QCOMPARE(QFileInfo(save).size(), qint64(0));
    }

    // A password stored in clear by an older version leaves the settings file.
    void clearPasswordMovesOut()
    {
        // Constructing the client alone moves the value out: once the client is destroyed, the key
        // is gone from the settings and the value from the file.
        settings->setValue("TcpOptPara/Password", "old-clear");
        settings->sync();
        {
            DGNSSClientWdt client(settings.get());
        }
        settings->sync();
        QVERIFY(!settings->contains("TcpOptPara/Password"));
        QFile ini(settings->fileName());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("old-clear"));
    }
};

QTEST_MAIN(TestDgnssClient)
#include "tst_dgnssclient.moc"
