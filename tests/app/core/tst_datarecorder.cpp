/*
 * Feeds real receiver logs to DataRecorder in blocks and checks the files it leaves in a temporary
 * folder. Each data row picks a mode and limit: mode 0 writes the chosen file as named, mode 1
 * numbers files from rec_001.log and splits by a count of GGA sentences, and mode 2 splits by size
 * in MiB. Every case reads the files back in name order and compares their joined bytes with the
 * input, so a lost or doubled byte at any split shows up. The failure rows place a device, a
 * folder or a plain file in the recorder's way and check the return value, the error text and that
 * the recorder falls idle.
 */
#include "DataRecorder.h"
#include "FileBytes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The recorder on real log bytes: how the files split, that together they hold exactly the bytes
// given, and that every failure ends the recording with the bytes before it kept.
class TestDataRecorder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splitsAndKeepsEveryByte_data();
    void splitsAndKeepsEveryByte();
    void namesAndRestart_data();
    void namesAndRestart();
    void failureEndsRecording_data();
    void failureEndsRecording();

private:
    QByteArray log;
    QByteArray bigLog;
};

void TestDataRecorder::initTestCase()
{
    const QString dir = QStringLiteral(NIVARO_SHARED_DATA "/nmea/");
    // An empty result from fileBytes is taken as a missing log, so both logs must hold bytes for
    // the tests to run.
    log = fileBytes(dir + "quectel-l76k-dual.log");
    bigLog = fileBytes(dir + "ublox-zed-f9p_hpg1.11.log");
    if (log.isEmpty() || bigLog.isEmpty()) {
        // On CI a missing log fails the run instead of skipping it, so the split tests cannot pass
        // there without real data.
        if (qgetenv("CI") == "true")
            QFAIL("real logs missing");
        QSKIP("real logs in ../shared/data/nmea are missing");
    }
    // Bytes a receiver may send that are not ASCII must pass unchanged.
    log.insert(log.indexOf("GGA,", 2000) - 3, QByteArray("\xb0\xff\x80 degree\r\n", 12));
}

void TestDataRecorder::splitsAndKeepsEveryByte_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("big");
    QTest::addColumn<int>("expectedFiles"); // 0: do not count

    QTest::newRow("one file") << 0 << qint64(0) << false << 1;
    QTest::newRow("every 2 epochs") << 1 << qint64(2) << false << 0;
    QTest::newRow("every epoch") << 1 << qint64(1) << false << 0;
    // In mode 2 the limit counts MiB, and this row uses the larger log and expects exactly two
    // files from it.
    QTest::newRow("every MiB") << 2 << qint64(1) << true << 2;
}

void TestDataRecorder::splitsAndKeepsEveryByte()
{
    QFETCH(int, mode);
    QFETCH(qint64, limit);
    QFETCH(bool, big);
    QFETCH(int, expectedFiles);
    // A reference picks one of the two members without copying the log for each row.
    const QByteArray &input = big ? bigLog : log;

    // Cuts at every position around the first "GGA," sentences, then one cut far in.
    QList<int> cuts;
    // This yields four GGA positions times eleven offsets, plus one cut in the middle: 45 cuts.
    // Offsets -5 to -1 fall on the '$', the talker letters and the line end before the sentence,
    // so a block boundary lands at every point around the marker.
    int at = -1;
    for (int n = 0; n < 4; ++n) {
        at = input.indexOf("GGA,", at + 1);
        for (int d = -5; d <= 5; ++d)
            cuts << at + d;
    }
    cuts << input.size() / 2;

    for (int cut : qAsConst(cuts)) {
        // A fresh folder for each cut keeps files from earlier cuts out of the listing below.
        QTemporaryDir dir;
        const QString path = dir.filePath("rec.log");
        DataRecorder recorder;
        QVERIFY(recorder.start(path, mode, limit));
        // The first part in 1000-byte blocks, the rest in 64 KiB blocks.
        for (int i = 0; i < cut; i += 1000)
            QVERIFY(recorder.recordText(input.mid(i, qMin(1000, cut - i))));
        for (int i = cut; i < input.size(); i += 65536)
            QVERIFY(recorder.recordText(input.mid(i, qMin(65536, input.size() - i))));
        QVERIFY(recorder.stop());

        // Sorting by name matches the split order because the index is zero-padded to three
        // digits.
        QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        if (mode == 0)
            QCOMPARE(files, QStringList{"rec.log"});
        else
            QCOMPARE(files.first(), QString("rec_001.log"));
        if (expectedFiles)
            QCOMPARE(files.size(), expectedFiles);
        QByteArray joined;
        for (int i = 0; i < files.size(); ++i) {
            const QByteArray bytes = fileBytes(dir.filePath(files[i]));
            joined += bytes;
            // In mode 1, every file except the last holds exactly limit GGA sentences. Every file
            // after the first must begin with a GGA sentence, so a split always falls just before
            // the line that starts a new epoch.
            if (mode == 1) {
                QCOMPARE(files[i], QString::asprintf("rec_%03d.log", i + 1));
                const int epochs = bytes.count("GGA,");
                if (i + 1 < files.size())
                    QCOMPARE(epochs, int(limit));
                if (i > 0)
                    QVERIFY2(QRegularExpression("^\\$..GGA,").match(QString::fromLatin1(bytes)).hasMatch(),
                             qPrintable(files[i]));
            }
            // After the cut, blocks are at most 65536 bytes long, so a split made only after the
            // block that passes 1 MiB leaves the first file between 1 MiB + 1 byte and 1 MiB +
            // 65536 bytes.
            if (mode == 2 && i == 0) {
                // The block that crossed 1 MiB stays in the first file.
                QVERIFY(bytes.size() > DataRecorder::MiB);
                QVERIFY(bytes.size() <= DataRecorder::MiB + 65536);
            }
        }
        // Joining the files must reproduce the input exactly, including the non-ASCII line
        // inserted in initTestCase.
        QVERIFY2(joined == input, qPrintable(QString("cut at %1").arg(cut)));
    }
}

void TestDataRecorder::namesAndRestart_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("firstFile");

    QTest::newRow("log") << "day.log"
                         << "day_001.log";
    // The last four characters go, whatever they are.
    QTest::newRow("other extension") << "track.txt"
                                     << "track_001.log";
    // The name loses "gpxx" and keeps its dot: "track.gpxx" becomes "track." + "_001.log".
    QTest::newRow("longer extension") << "track.gpxx"
                                      << "track._001.log";
    // "ab" is shorter than four characters and leaves an empty stem, but the file stays in the
    // chosen folder.
    QTest::newRow("short name keeps its folder") << "ab"
                                                 << "_001.log";
}

void TestDataRecorder::namesAndRestart()
{
    QFETCH(QString, chosen);
    QFETCH(QString, firstFile);
    QTemporaryDir dir;
    const QString path = dir.filePath(chosen);
    DataRecorder recorder;
    QVERIFY(!DataRecorder::splitFilesExist(path));
    QVERIFY(recorder.start(path, 1, 1));
    QCOMPARE(recorder.fileName(), dir.filePath(firstFile));
    // These bytes run 10 bytes past the second "GGA,". With a limit of one epoch, that second
    // epoch opens the second file, so the index reads 2.
    QVERIFY(recorder.recordText(log.left(log.indexOf("GGA,", log.indexOf("GGA,") + 1) + 10)));
    QCOMPARE(recorder.fileIndex(), 2);
    QVERIFY(recorder.stop());
    // stop() resets the index to 0, and split files from that recording remain on disk for
    // splitFilesExist to find.
    QCOMPARE(recorder.fileIndex(), 0);
    QVERIFY(DataRecorder::splitFilesExist(path));

    // A new recording starts again at _001 and replaces it.
    QVERIFY(recorder.start(path, 1, 1));
    QCOMPARE(recorder.fileName(), dir.filePath(firstFile));
    QVERIFY(recorder.recordText("x"));
    QVERIFY(recorder.stop());
    // The file holding only "x" shows that the new recording truncates the old _001 file rather
    // than appending to it.
    QCOMPARE(fileBytes(dir.filePath(firstFile)), QByteArray("x"));
}

void TestDataRecorder::failureEndsRecording_data()
{
    QTest::addColumn<QString>("where"); // "full", "dir", "below"
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("startFails");
    QTest::addColumn<QString>("message");

    // Opening /dev/full succeeds, but every write to it fails, so start passes and recordText
    // fails.
    QTest::newRow("disk full") << "full" << 0 << false << "Can't write file: ";
    // A folder named like the second split file lets start and the first epoch succeed, so the
    // failure comes when the second file must be opened.
    QTest::newRow("folder under the second split name") << "dir" << 1 << false << "Can't open file: ";
    // A path whose parent is a regular file cannot be opened, so start itself fails, in
    // single-file mode and in split mode alike.
    QTest::newRow("path below a regular file") << "below" << 0 << true << "Can't open file: ";
    QTest::newRow("split path below a regular file") << "below" << 2 << true << "Can't open file: ";
}

void TestDataRecorder::failureEndsRecording()
{
    QFETCH(QString, where);
    QFETCH(int, mode);
    QFETCH(bool, startFails);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath("rec.log");
    if (where == "full") {
        if (!QFile::exists("/dev/full"))
            QSKIP("no /dev/full");
        path = "/dev/full";
    } else if (where == "dir") {
        QVERIFY(QDir(dir.path()).mkdir("rec_002.log"));
    } else {
        QFile plain(dir.filePath("plain"));
        // Opening with WriteOnly creates an empty regular file; the QFile closes it when it leaves
        // scope.
        QVERIFY(plain.open(QIODevice::WriteOnly));
        path = dir.filePath("plain/rec.log");
    }

    DataRecorder recorder;
    QCOMPARE(recorder.start(path, mode, 1), !startFails);
    if (startFails) {
        QVERIFY(recorder.errorString().startsWith(message));
        QCOMPARE(recorder.fileIndex(), 0);
        QVERIFY(!recorder.isRecording());
        return;
    }
    const int second = log.indexOf("GGA,", log.indexOf("GGA,") + 1);
    // One block that reaches 200 bytes past the second GGA forces the change to rec_002.log within
    // a single call.
    const QByteArray block = log.left(second + 200);
    QVERIFY(!recorder.recordText(block));
    QVERIFY(recorder.errorString().startsWith(message));
    // The message must carry more than its prefix, such as the path or a reason after it.
    QVERIFY(recorder.errorString().size() > message.size() + 1);
    QVERIFY(!recorder.isRecording());
    QCOMPARE(recorder.fileIndex(), 0);
    // Idle: later blocks are refused without another failure.
    QVERIFY(!recorder.recordText(block));
    if (where == "dir")
        QCOMPARE(fileBytes(dir.filePath("rec_001.log")), log.left(second - 3));
}

QTEST_GUILESS_MAIN(TestDataRecorder)
#include "tst_datarecorder.moc"
