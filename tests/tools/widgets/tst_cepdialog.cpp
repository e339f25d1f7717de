/*
 * Drives the CEP dialog through its widgets as a user would. A Dialog fixture finds the file edit,
 * the reference latitude and longitude edits, the status label and the plot view by object name,
 * and fills them with set. Each test starts a run with PrecisionView and waits with waitIdle until
 * the dialog reports it is no longer running. Refusal rows expect a message box and no run.
 * equalsCli compares the finished plot with the JSON that the command-line tool prints for the
 * same log, and cancel checks that cancelling, or deleting the dialog mid-run, ends the work.
 */
#include "CEPDialog.h"
#include "CEPview.h"
#include "ModalBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

namespace
{

// Joins the directory fixed at build time by NIVARO_SHARED_DATA with /nmea/ and the name, so
// "a.log" becomes that directory followed by /nmea/a.log.
QString logPath(const char *name)
{
    return QStringLiteral(NIVARO_SHARED_DATA "/nmea/") + QLatin1String(name);
}

// dialog must stay the first member, because members are initialised in declaration order and the
// pointers below look children up inside it; findChild returns null when no child has that object
// name.
struct Dialog {
    CEPDialog dialog;
    QLineEdit *file = dialog.findChild<QLineEdit *>("LoadFileName");
    QLineEdit *lat = dialog.findChild<QLineEdit *>("refLat");
    QLineEdit *lon = dialog.findChild<QLineEdit *>("refLon");
    QLabel *status = dialog.findChild<QLabel *>("lb_status");
    CEPview *view = dialog.findChild<CEPview *>("cepView");

    void set(const QString &path, const QString &la, const QString &lo)
    {
        file->setText(path);
        lat->setText(la);
        lon->setText(lo);
    }
    // Polls isRunning while events are processed and returns false if the run has not ended within
    // 120 seconds, so a run that never ends fails the test instead of hanging it.
    bool waitIdle()
    {
        return QTest::qWaitFor([&] { return !dialog.isRunning(); }, 120000);
    }
};

} // namespace

class TestCepDialog : public QObject
{
    Q_OBJECT

private slots:
    // Each row holds inputs that must be refused, plus the exact box title and text expected: an
    // empty latitude, a path that cannot be opened, a latitude of 91 and non-numeric text.
    void refusals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString log = logPath("ublox-zed-f9p_hpg1.11.log");
        QTest::newRow("empty reference") << log << ""
                                         << "170"
                                         << "ref"
                                         << "The ref can't be empty!";
        QTest::newRow("missing file") << "/nonexistent/x.log"
                                      << "1"
                                      << "2"
                                      << "load file"
                                      << "file can't open!";
        QTest::newRow("latitude 91") << log << "91"
                                     << "0"
                                     << "ref"
                                     << "The ref is invalid! please input valid ref coordinates";
        QTest::newRow("abc") << log << "abc"
                             << "170"
                             << "ref"
                             << "The ref is invalid! please input valid ref coordinates";
    }

    void refusals()
    {
        QFETCH(QString, file);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(QString, title);
        QFETCH(QString, text);
        Dialog d;
        d.set(file, lat, lon);
        // answerBox runs PrecisionView and records the title and text of the box it raises, so the
        // box does not block the test.
        const BoxSeen box = answerBox([&] { d.dialog.PrecisionView(); });
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        // A refused input must not leave a run started.
        QVERIFY(!d.dialog.isRunning());
    }

    // The window and nivaro-cli share the core: same fixes, same values.
    void equalsCli()
    {
        const QString log = logPath("ublox-zed-f9p_hpg1.11.log");
        // When the real log is absent, the test fails if CI is "true" and is skipped otherwise.
        if (!QFile::exists(log)) {
            if (qgetenv("CI") == "true")
                QFAIL("real logs missing");
            QSKIP("real logs not found");
        }
        Dialog d;
        d.set(log, "-45.8775917", "170.5001260");
        d.dialog.PrecisionView();
        QVERIFY(d.waitIdle());
        QCOMPARE(d.status->text(), QString("100%"));
        QCOMPARE(d.view->plot().fixes, qint64(655));
        QVERIFY(!d.view->plot().marks.isEmpty());

        QProcess cli;
        // The CLI takes the reference as one comma-separated lat,lon argument with the same values
        // typed into the dialog, and it must finish within 60 seconds.
        cli.start(QStringLiteral(NIVARO_CLI), {"cep", log, "--ref", "-45.8775917,170.5001260"});
        QVERIFY(cli.waitForFinished(60000));
        const QByteArray json = cli.readAllStandardOutput();
        // The dialog's cep50 and cep95 are formatted to four decimals and must appear exactly as
        // the closing fields of the CLI's JSON, so both the rounding and the key order have to
        // match.
        QVERIFY(json.contains(
            QString::asprintf("\"cep50\":%.4f,\"cep95\":%.4f}", d.view->plot().cep50, d.view->plot().cep95)
                .toLatin1()));
    }

    // Cancel reaches a worker busy reading; no values, never "100%". Destroying the dialog during
    // a run returns promptly too.
    void cancel()
    {
        // Writes 10000 copies of one RMC sentence per block and 100 blocks, one million lines in
        // all, so reading lasts long enough for the cancel click to land while work is still going
        // on.
        QTemporaryDir dir;
        const QString big = dir.filePath("big.log");
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray line =
                "$GNRMC,011903.00,A,4552.65550,S,17030.00756,E,0.214,,120419,,,A,V*0F\r\n";
            QByteArray block;
            for (int i = 0; i < 10000; ++i)
                block += line;
            for (int i = 0; i < 100; ++i) // about 70 MB
                QVERIFY(f.write(block) == block.size());
        }
        Dialog d;
        d.set(big, "-45.8775917", "170.5001260");
        d.dialog.PrecisionView();
        // The run must still be going right after PrecisionView returns, or the cancel below would
        // test nothing.
        QVERIFY(d.dialog.isRunning());
        d.dialog.findChild<QPushButton *>("CancelButton")->click();
        QVERIFY(d.waitIdle());
        // After a cancel the status reads Cancelled, no fixes are plotted and the process button
        // is enabled again for a new run.
        QCOMPARE(d.status->text(), QString("Cancelled"));
        QCOMPARE(d.view->plot().fixes, qint64(0));
        QVERIFY(d.dialog.findChild<QPushButton *>("ProcessButton")->isEnabled());

        // A second dialog is created on the heap so it can be deleted while its run is busy; the
        // test only finishes once that delete returns.
        auto *running = new CEPDialog;
        running->findChild<QLineEdit *>("LoadFileName")->setText(big);
        running->findChild<QLineEdit *>("refLat")->setText("-45.8775917");
        running->findChild<QLineEdit *>("refLon")->setText("170.5001260");
        running->PrecisionView();
        QVERIFY(running->isRunning());
        delete running;
    }
};

QTEST_MAIN(TestCepDialog)
#include "tst_cepdialog.moc"
