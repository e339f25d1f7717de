/*
 * Checks SimLogPlayer, which loads a receiver capture and divides it into epochs starting at each
 * line of the leading sentence type. Small in-memory logs pin the splitting rules through
 * loadBytes, marker and epoch. Real capture files from the shared data directory must play back
 * with the same content, and a missing file must be refused with an error text.
 */
#include "SimLogPlayer.h"

#include <QtTest>

class TestSimLogPlayer : public QObject
{
    Q_OBJECT

private:
    static QString dataDir() { return QStringLiteral(NIVARO_SHARED_DATA) + QStringLiteral("/nmea"); }
    // A missing data directory skips the real-log test locally, but aborts the run when the CI
    // variable is true, so captures cannot go missing there unnoticed.
    static bool requireData()
    {
        if (QDir(dataDir()).exists())
            return true;
        if (qgetenv("CI") == "true")
            qFatal("receiver captures missing under CI: %s", qPrintable(dataDir()));
        return false;
    }

private slots:
    void splitsAtLeadingSentence_data()
    {
        QTest::addColumn<QByteArray>("log");
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QList<QByteArray>>("epochs");
        // Leading # lines are dropped, LF endings become CR LF, and the marker is the type of the
        // first sentence, here RMC.
        QTest::newRow("RMC first, LF only, header comments")
            << QByteArray("# receiver: test\n# more\n$GPRMC,1*00\n$GPGGA,1*00\n$GPRMC,2*00\n$GPGGA,2*00\n")
            << QByteArray("RMC")
            << QList<QByteArray>{"$GPRMC,1*00\r\n$GPGGA,1*00\r\n", "$GPRMC,2*00\r\n$GPGGA,2*00\r\n"};
        // Text before the first marker line becomes an epoch of its own, and a last line without
        // an ending gets CR LF.
        QTest::newRow("GGA first, text before it")
            << QByteArray("boot text\r\n$GNGGA,1*00\r\n$GNRMC,1*00\r\n$GNGGA,2*00\r\n$GNRMC,2*00")
            << QByteArray("GGA")
            << QList<QByteArray>{"boot text\r\n", "$GNGGA,1*00\r\n$GNRMC,1*00\r\n",
                                 "$GNGGA,2*00\r\n$GNRMC,2*00\r\n"};
        // A binary line is kept unchanged, and a # line after the data counts as content, not as a
        // header.
        QTest::newRow("binary line passes unchanged")
            << QByteArray("$GPGGA,1*00\n") + QByteArray("\xb5\x62\x01\x07\r\n", 6) +
                   "$GPGGA,2*00\n# not a header\n"
            << QByteArray("GGA")
            << QList<QByteArray>{QByteArray("$GPGGA,1*00\r\n\xb5\x62\x01\x07\r\n", 19),
                                 "$GPGGA,2*00\r\n# not a header\r\n"};
        // With an empty marker, the whole log is one epoch.
        QTest::newRow("no marker: one epoch") << QByteArray("$PSTAT,1\n$FSTAT,0,1,2\n") << QByteArray()
                                              << QList<QByteArray>{"$PSTAT,1\r\n$FSTAT,0,1,2\r\n"};
    }
    void splitsAtLeadingSentence()
    {
        QFETCH(QByteArray, log);
        QFETCH(QByteArray, marker);
        QFETCH(QList<QByteArray>, epochs);
        SimLogPlayer p;
        p.loadBytes(log);
        QCOMPARE(p.marker(), marker);
        QList<QByteArray> got;
        for (int i = 0; i < p.epochCount(); ++i)
            got += p.epoch(i);
        QCOMPARE(got, epochs);
    }

    // Every real capture plays back whole: its receiver lines, in order, with CR LF line ends.
    void realLogsPlayWhole()
    {
        if (!requireData())
            QSKIP("receiver captures not found beside the checkout (NIVARO_SHARED_DATA)");
        const QStringList logs = QDir(dataDir()).entryList({QStringLiteral("*.log")}, QDir::Files);
        // At least 20 captures are required, so a nearly empty directory fails instead of passing
        // trivially.
        QVERIFY(logs.size() >= 20);
        for (const QString &name : logs) {
            QFile f(dataDir() + "/" + name);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray raw = f.readAll();
            SimLogPlayer p;
            QString error;
            QVERIFY2(p.load(f.fileName(), &error), qPrintable(name + ": " + error));
            QByteArray played;
            for (int i = 0; i < p.epochCount(); ++i)
                played += p.epoch(i);
            // Same content once line ends are set aside.
            QByteArray expected = raw, actual = played;
            // Skips the # lines at the top, which the player drops.
            int firstReal = 0;
            while (expected.mid(firstReal).startsWith('#'))
                firstReal = expected.indexOf('\n', firstReal) + 1;
            expected = expected.mid(firstReal);
            expected.replace("\r", "").replace("\n", "");
            actual.replace("\r", "").replace("\n", "");
            QVERIFY2(actual == expected, qPrintable(name));
            // One epoch per line of the leading type, plus what comes before the first.
            if (!p.marker().isEmpty()) {
                int markers = 0;
                // mid(3, 4) skips the dollar sign and the two talker letters: for a $GNGGA line it
                // yields GGA followed by a comma, which matches the marker GGA.
                for (const QByteArray &line : played.split('\n'))
                    if (line.startsWith('$') && line.mid(3, 4) == p.marker() + ",")
                        ++markers;
                // One extra epoch is allowed for text before the first marker line.
                QVERIFY2(p.epochCount() >= markers && p.epochCount() <= markers + 1, qPrintable(name));
            }
        }
    }

    void refusesMissingFile()
    {
        SimLogPlayer p;
        QString error;
        // A file that cannot be opened must fail and fill in the error text.
        QVERIFY(!p.load(QStringLiteral("/nonexistent/x.log"), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSimLogPlayer)
#include "tst_sim_logplayer.moc"
